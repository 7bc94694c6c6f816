#pragma once
// A generator of one layout era on a real Firebird database: the era's fixture
// rows (two clients), the suite's settings file in a scratch program folder,
// and recorders for the message boxes, the window port and the progress bar.
// An era's tests derive a fixture that names its factory, its exercise and
// its fixture rows:
//   class Gerador2026 : public GeradorFixture {
//   public: Gerador2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}
//   };
#include "BaseDados.h"
#include "BaseSemParticao.h"
#include "DataPacket.h"
#include "DataSetDump.h"
#include "GeracaoPorta.h"
#include "Intercept.Tclientdataset.h"
#include "MIRVA.Datamodule.Interfaces.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "RecordingUi.h"
#include "TestArquivos.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The goals file of the planning module (LDOMETAS.XML): rows of goal number
// and value as typed.
inline QByteArray PacoteMetas(const std::vector<std::pair<const char*, const char*>>& metas)
{
    TClientDataSet cds;
    cds.AddField(QStringLiteral("COD"), TFieldType::ftString, 1);
    cds.AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString, 40);
    cds.AddField(QStringLiteral("VCRRA"), TFieldType::ftString, 20);
    cds.CreateDataSet();
    for (const auto& [cod, valor] : metas)
        cds.AppendRecord({QString::fromLatin1(cod), QStringLiteral("meta"), QString::fromLatin1(valor)});
    return WriteDataPacket(cds);
}

// The lines of a text file of the expected files, one a line, empty ones left
// out (an expected list of status or log rows).
inline std::vector<std::string> LinhasDoArquivo(const QString& caminho)
{
    std::vector<std::string> linhas;
    for (const QString& linha : LeTexto(caminho).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        linhas.push_back(linha.toStdString());
    return linhas;
}

class BarraGravada : public IBarraProgresso {
public:
    int PartsComplete() const override { return partes; }
    void SetPartsComplete(int p) override { partes = p; }
    int TotalParts() const override { return total; }
    void SetTotalParts(int t) override { total = t; }
    int partes = -1;
    int total = -1;
};

class PortaGravada : public IPortaGeracao {
public:
    PortaGravada() { SetPortaGeracao(this); }
    ~PortaGravada() override { SetPortaGeracao(nullptr); }
    void ProcessaMensagens() override { ++bombeios; }
    void AcrescentaSQL(const QStringList& linhas) override { sql += linhas; }
    void MostraListaErros(const QStringList& linhas) override { listas.push_back(linhas); }
    void ImprimeRelatorio(TRelatorioGeracao relatorio, TDataSet& dados) override
    {
        relatorios.push_back({relatorio, DumpRows(dados)});
    }
    void MostraSituacao(const QString& texto) override { situacoes << texto; }
    // The files opened by the run, in order, from the SQL trace.
    QStringList ArquivosAbertos() const
    {
        QStringList abertos;
        for (const QString& linha : sql)
            if (linha.startsWith(QLatin1String("--***** ")))
                abertos << linha.mid(8).chopped(6);
        return abertos;
    }

    int bombeios = 0;
    QStringList sql;
    std::vector<QStringList> listas;
    std::vector<std::pair<TRelatorioGeracao, std::vector<std::string>>> relatorios;
    // The status lines the run showed.
    QStringList situacoes;
};

// Releases a generator the only way its interface allows.
struct LiberaGerador {
    void operator()(IDmGerador* g) const { g->LimpaMemoria(); }
};
using GeradorPtr = std::unique_ptr<IDmGerador, LiberaGerador>;

// The six expense-execution files, which share the commitment number.
inline const QString kEmpenho = QStringLiteral("Empenho.xml");
inline const QString kLiquidacao = QStringLiteral("Liquidacao.xml");
inline const QString kComprovante = QStringLiteral("ComprovanteLiquidacao.xml");
inline const QString kPagamento = QStringLiteral("Pagamento.xml");
inline const QString kDeposito = QStringLiteral("DepositoPagamento.xml");
inline const QString kFinanceiro = QStringLiteral("PagamentoFinanceiro.xml");
inline const QStringList kArquivosDespesa = {kEmpenho, kLiquidacao, kComprovante, kPagamento, kDeposito, kFinanceiro};

// The value of `elemento` in each record of a written file, in file order.
inline QStringList Valores(const QString& xml, const QString& registro, const QString& elemento)
{
    QStringList valores;
    const QStringList registros = xml.split(QLatin1Char('<') + registro + QLatin1Char('>'));
    const QString abre = QLatin1Char('<') + elemento + QLatin1Char('>');
    for (qsizetype i = 1; i < registros.size(); ++i) {
        const qsizetype p = registros[i].indexOf(abre);
        valores << (p < 0 ? QStringLiteral("(none)")
                          : registros[i].mid(p + abre.size()).section(QLatin1Char('<'), 0, 0));
    }
    return valores;
}

// The text of element `nome` in one record's text.
inline QString ElementoDe(const QString& registro, const QString& nome)
{
    return registro.section(QLatin1Char('<') + nome + QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
}

// The deduction records (an operation kind other than "101") of a revenue
// file's records, as "account kind amount" with the amount of `campo`.
inline QStringList DeducoesDe(const QStringList& registros, const char* campo)
{
    QStringList deducoes;
    for (const QString& r : registros)
        if (ElementoDe(r, QStringLiteral("tipoOperacaoReceita")) != QLatin1String("101"))
            deducoes << ElementoDe(r, QStringLiteral("idContaReceitaOrcamentaria")) + QLatin1Char(' ') +
                            ElementoDe(r, QStringLiteral("tipoOperacaoReceita")) + QLatin1Char(' ') +
                            ElementoDe(r, QLatin1String(campo));
    return deducoes;
}

// In cents, what the synthetic revenue account of code prefix `prefixo`
// holds in `campo` beyond its analytic accounts' records (`registros`, one
// revenue record's text each): its revenue less what was withheld from it, so
// zero when its accounts' revenue records less their deduction records make
// it up, each withheld amount in one deduction record.
inline qint64 SinteticaMenosAnaliticas(const QStringList& registros, const QString& prefixo, const char* campo)
{
    // The file writes amounts with a point, whatever the locale; QString reads them the same way.
    auto centavos = [&](const QString& registro) {
        return qRound64(ElementoDe(registro, QLatin1String(campo)).toDouble() * 100);
    };
    const QString sintetica = prefixo.leftJustified(16, QLatin1Char('0'));
    qint64 resto = 0;
    for (const QString& r : registros) {
        const QString conta = ElementoDe(r, QStringLiteral("idContaReceitaOrcamentaria"));
        const bool receita = ElementoDe(r, QStringLiteral("tipoOperacaoReceita")) == QLatin1String("101");
        if (conta == sintetica && receita)
            resto += centavos(r);
        else if (conta.startsWith(prefixo) && ElementoDe(r, QStringLiteral("tipoNivelConta")) == QLatin1String("A"))
            resto += receita ? -centavos(r) : centavos(r);
    }
    return resto;
}

class GeradorFixture : public ::testing::Test {
protected:
    using Fabrica = std::function<IDmGerador*(TDM&)>;
    GeradorFixture(Fabrica fabrica, const char* ano, const char* arquivoDados)
        : m_fabrica(std::move(fabrica)), m_ano(QString::fromLatin1(ano)), m_dados(QString::fromUtf8(arquivoDados))
    {
    }

    // `extra` runs after the fixture rows (a case's own changes); with
    // `viaServidor` the generator reaches the database through the test server.
    void Prepara(const QString& extra = {}, bool viaServidor = false) { PreparaScript(LeTexto(m_dados) + extra, viaServidor); }

    // The same on a database made of `script` alone (another client than the era's fixture).
    void PreparaScript(const QString& script, bool viaServidor = false)
    {
        ASSERT_TRUE(tmp.isValid());
        db = std::make_unique<TestDatabase>(script);
        if (semParticao)
            tabelasAindaComDB = TornaSemParticao(*db);
        pastaExe = tmp.filePath(QStringLiteral("exe/"));
        base = tmp.filePath(QStringLiteral("base/"));
        saida = tmp.filePath(QStringLiteral("saida"));
        ASSERT_TRUE(QDir().mkpath(pastaExe));
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("ARQ") + m_ano));
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("DAVADI")));
        EscreveArquivo(pastaExe + QStringLiteral("VELD.INI"),
                       QStringLiteral("[VELD]\nAno=%1\nSO_Servidor=LINUX\nCaminho_Base_Dados=%2\n").arg(m_ano, base).toUtf8());
        EscreveArquivo(base + QStringLiteral("DAVADI/MIRVA_RECEITAS_2013.XML"), "<DATAPACKET/>");
        Platform::SetExecutableDirForTests(pastaExe);

        dm = std::make_unique<TDM>();
        dm->Conexao.BeforeConnect = nullptr;
        db->Configure(dm->Conexao, viaServidor);
        dm->DataModuleCreate();
        dm->CadCli->refreshConnection(1);
        gerador.reset(m_fabrica(*dm));
    }

    void TearDown() override
    {
        gerador.reset();
        dm.reset();
        Platform::SetExecutableDirForTests(QString());
    }

    static void EscreveArquivo(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
        f.write(conteudo);
    }

    // The window's calls for one run.
    void Roda(const QString& codigo, const QStringList& arquivos, const QString& entidade = QStringLiteral("1"))
    {
        gerador->SetReferencia(codigo);
        gerador->SetAno(m_ano);
        gerador->SetEntidade(entidade);
        gerador->SetCaminho(saida);
        gerador->SetTelaProgress(&barra);
        gerador->CriaArquivosSelecionados();
        for (const QString& a : arquivos)
            gerador->SetArquivosSelecionados(a.toUpper());
        gerador->Gerar();
    }

    // The generator as the era's own class.
    template <class G>
    G& GeradorComo()
    {
        return static_cast<G&>(*gerador);
    }

    // The status rows as "ARQUIVO | STATUS | TIPO_ARQUIVO | REGISTROS".
    std::vector<std::string> Situacoes()
    {
        std::vector<std::string> linhas;
        TClientDataSet& s = gerador->GetCdsGerando();
        if (!s.Active())
            return linhas;
        for (int r = 0; r < s.RecordCount(); ++r) {
            const auto& v = s.RowValues(r);
            linhas.push_back(v[0].toString().toStdString() + " | " + DumpValue(v[1]) + " | " +
                             v[2].toString().toStdString() + " | " + DumpValue(v[3]));
        }
        return linhas;
    }

    // The rows of a query on a connection of its own, each row's dumped values
    // joined by " | ".
    std::vector<std::string> Coluna(const QString& sql)
    {
        auto c = db->Connect();
        TFDQuery q(c.get());
        q.Open(sql);
        std::vector<std::string> v;
        for (; !q.Eof(); q.Next()) {
            std::string linha;
            for (int i = 0; i < q.FieldCount(); ++i)
                linha += (i ? " | " : "") + DumpValue(q.Fields(i).Value());
            v.push_back(linha);
        }
        return v;
    }
    // The journal locks: partition, entity, lock date.
    std::vector<std::string> Travas()
    {
        return Coluna(QStringLiteral("SELECT DB, EMPRESA, TRAVADIARIO FROM TABEMPRESA ORDER BY DB, EMPRESA"));
    }

    // The suite refuses journal changes of a locked entity, so a run must lift
    // the lock for its renumbering; the prefecture is locked for the whole year.
    QString DiarioTravado() const
    {
        return QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = '%1-12-31' WHERE DB = 1 AND EMPRESA = 1;"
                              "CREATE EXCEPTION DIARIO_TRAVADO 'diario travado';"
                              "SET TERM ^ ;"
                              "CREATE TRIGGER CONDIA_TRAVA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                              "  IF (EXISTS (SELECT 1 FROM TABEMPRESA E WHERE E.DB = NEW.DB AND E.EMPRESA = NEW.UG "
                              "      AND E.TRAVADIARIO >= NEW.DATAE)) THEN EXCEPTION DIARIO_TRAVADO; END^"
                              "SET TERM ; ^")
            .arg(m_ano);
    }

    // The fiscal goals' file (code, value as typed) that the budget remittance reads.
    void EscreveMetas(const std::vector<std::pair<const char*, const char*>>& metas)
    {
        EscreveArquivo(base + QStringLiteral("ARQ%1/LDOMETAS.XML").arg(m_ano), PacoteMetas(metas));
    }

    // A file the last run wrote, as text.
    QString Escrito(const QString& arquivo) const
    {
        return QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo));
    }

    // Hidden ones too: a partial file must not hide among the files to send.
    QStringList ArquivosEscritos(const QString& pasta) const
    {
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir tmp;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TDM> dm;
    GeradorPtr gerador;
    RecordingUi ui;
    PortaGravada porta;
    BarraGravada barra;
    QString pastaExe, base, saida;
    // Set before Prepara: the database takes the form of an older one of
    // client 1 alone, without the partition structure (BaseSemParticao.h).
    bool semParticao = false;
    QStringList tabelasAindaComDB;

private:
    Fabrica m_fabrica;
    QString m_ano;
    QString m_dados;
};

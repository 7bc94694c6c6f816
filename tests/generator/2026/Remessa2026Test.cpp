// Whole remittances of the 2026 layout: every file of the plan chosen, for
// the budget remittance, a month and both year-end remittances, one after the
// other on one database that holds rows for all 41 files.
#include "Esperados2026.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "DataPacket.h"
#include "EraSicap.h"

namespace {
QStringList Lista(std::initializer_list<const char*> nomes)
{
    QStringList lista;
    for (const char* nome : nomes)
        lista << QString::fromLatin1(nome);
    return lista;
}

const QStringList kCatalogo =
    Lista({"AcaoOrcamentaria.xml", "ContaReceitaOrcamentaria.xml", "Funcao.xml", "InfoRemessa.xml", "Orgao.xml",
        "Programa.xml", "RecursoVinculado.xml", "RubricaDespesa.xml", "SubFuncao.xml", "UnidadeOrcamentaria.xml"});
// Written every month and in both year-end remittances.
const QStringList kMensaisEFinais = Lista({"AlteracaoLei.xml", "AlteracaoOrcamentaria.xml", "AtivoFinanceiro.xml",
    "BalanceteDespesa.xml", "BalanceteReceita.xml", "BalanceteVerificacao.xml", "Credor.xml"});
// Written every month and in the first year-end remittance.
const QStringList kAteTreze =
    Lista({"Convenio.xml", "DividaConsolidada.xml", "MovimentoContabil.xml", "Precatorio.xml"});
const QStringList kMensais =
    Lista({"ComprovanteLiquidacao.xml", "DepositoPagamento.xml", "Empenho.xml", "Liquidacao.xml", "Pagamento.xml",
        "PagamentoFinanceiro.xml", "Receita.xml", "ReceitaDespesaExtraOrcamentaria.xml", "Transferencia.xml"});
const QStringList kOrcamento = Lista({"IndicadorPrevistoPPA.xml", "LeiOrcamentaria.xml", "LoaDespesa.xml",
    "LoaReceita.xml", "MetaFiscalAnexoI.xml", "ObjetivoPPA.xml", "Ppa.xml"});
const QStringList kFinais = Lista({"BemAtivoImobilizado.xml", "Departamento.xml", "MetasAlcancadasPPA.xml"});

QStringList Ordenada(QStringList lista)
{
    lista.sort();
    return lista;
}

struct Remessa {
    const char* codigo;
    QStringList arquivos;
};

// The lines of an expected list of the whole remittance of `codigo`: its
// status rows ("situacoes.txt", newest file on top) or its error log rows
// ("log.txt"), one a line.
std::vector<std::string> Linhas(const char* codigo, const char* lista)
{
    return LinhasDoArquivo(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/remessa/") + QString::fromLatin1(codigo) +
                           QLatin1Char('/') + QString::fromLatin1(lista));
}

const std::vector<Remessa>& Remessas()
{
    static const std::vector<Remessa> remessas = {
        {"00", Ordenada(kCatalogo + kOrcamento)},
        {"03", Ordenada(kCatalogo + kMensaisEFinais + kAteTreze + kMensais)},
        {"13", Ordenada(kCatalogo + kMensaisEFinais + kAteTreze + kFinais)},
        {"14",
            Ordenada(kCatalogo + kMensaisEFinais + kFinais + QStringList{QStringLiteral("IndicadorAlcancadoPPA.xml")})},
    };
    return remessas;
}
} // namespace

// A generator of the 2026 layout on `dados`, running whole remittances.
class RemessaInteira2026 : public GeradorFixture {
protected:
    explicit RemessaInteira2026(const char* dados) : GeradorFixture(&TdmGerador2026::New, "2026", dados) {}

    // Runs `r` with every file of the layout chosen; true when it ran to its
    // end and wrote exactly the files of its code.
    bool RodaRemessa(const Remessa& r)
    {
        Roda(QString::fromLatin1(r.codigo), ArquivosSicap(QStringLiteral("2026")));
        EXPECT_FALSE(gerador->GetParar());
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), r.arquivos);
        return !gerador->GetParar() && ArquivosEscritos(gerador->GetPathXML()) == r.arquivos;
    }
};

class Remessa2026 : public RemessaInteira2026 {
protected:
    Remessa2026() : RemessaInteira2026(MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}

    // The rows of every file's own tests together, then `depois`, and the
    // fiscal goals' data packet the budget remittance reads.
    void PreparaRemessa(const QString& depois = {})
    {
        QString extra;
        for (const char* script : {"despesa.sql", "movimentos.sql", "balancos.sql", "remessa.sql"})
            extra += LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/") + QString::fromLatin1(script));
        Prepara(extra + depois);
        EscreveMetas({{"7", "2500,5"}, {"1", "1500000"}, {"9", "77"}, {"1", "999"}});
    }

    // Runs the four remittances one after the other and compares each with
    // its expected files, status rows and error log.
    void ConfereRemessas();
    // The file expected of the current remittance: a department key starts
    // with the client's partition, "00" on a database without partitions.
    QString Esperado(const QStringList& pastas, const QString& arquivo) const
    {
        QString texto = QString::fromLatin1(EsperadoEm(pastas, arquivo));
        if (semParticao)
            texto.replace(QStringLiteral("<idDepartamento>01"), QStringLiteral("<idDepartamento>00"));
        return texto;
    }
};

// The four remittances one after the other, as an accountant sends them, on
// one database (the accounting movements renumber the journal as they go):
// each writes exactly the files of its code, byte for byte as the court reads
// them, with its status rows and its own error log.
TEST_F(Remessa2026, WritesEveryFileOfEachCode)
{
    PreparaRemessa();
    ConfereRemessas();
}

// A suite may keep with their time of day the dates that the files compare
// with the period's dates or set beside other dates: with each of them a
// date-time late in its day (31 December's at 23:30, and so on), the four
// remittances write the same files, status rows and error logs. Some dates
// set beside these stay dates (a debt's own act date, the receipts').
TEST_F(Remessa2026, DatesWithATimeOfDayGiveTheSameFiles)
{
    const std::pair<const char*, const char*> colunas[] = {
        {"CONDIA_TCE", "DATAE"},     {"DESALD", "DTLAN"},        {"ORDCAI", "DTLAN"},
        {"RATEIO_PAGAMENTO", "DTLAN"}, {"RECALP", "DTLAN"},       {"CADDECRETO", "DTLAN"},
        {"CADDECRETO", "DTLEI"},     {"CADDECRETO", "DATAPUB"},  {"PPA_CADASTRO", "DTINIALT"},
        {"PPA_CADASTRO", "DTPUBL"},  {"PT_MOVBEM", "DT_CONTABIL"}, {"PT_CADPAT", "DATAE_PAT"},
        {"PT_CADPAT", "DTPAG_PAT"},  {"ORDPAG", "DTPAG"},        {"CONTRATOS", "DTASSI"},
        {"CADCONV", "DATA"},
    };
    QString script;
    for (const auto& [tabela, coluna] : colunas)
        script += QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE TIMESTAMP;"
                                 "UPDATE %1 SET %2 = DATEADD(1410 MINUTE TO %2);")
                      .arg(QLatin1String(tabela), QLatin1String(coluna));
    PreparaRemessa(script);
    ConfereRemessas();
}

// An older database of client 1 alone, without the partition structure (no
// DB column on any table, no partition table): no query writes a partition
// condition or join, so every one opens, and the four remittances write the
// same files, status rows and error logs as on the partitioned database (the
// department keys aside, which number the one client "00").
TEST_F(Remessa2026, WithoutThePartitionStructureGiveTheSameFiles)
{
    semParticao = true;
    PreparaRemessa();
    // Only the tests' own recorder of the audit procedure keeps the column.
    EXPECT_EQ(tabelasAindaComDB, QStringList{QStringLiteral("ADDLOG_CHAMADAS")});
    ASSERT_FALSE(dm->CadCli->EstruturaDB());
    ConfereRemessas();
}

void Remessa2026::ConfereRemessas()
{
    for (const Remessa& r : Remessas()) {
        const QString codigo = QString::fromLatin1(r.codigo);
        SCOPED_TRACE("remittance " + codigo.toStdString());
        ASSERT_TRUE(RodaRemessa(r));
        const QStringList pastas = codigo == QLatin1String("00")
            ? QStringList{QStringLiteral("remessa/00"), codigo, QStringLiteral("comum")}
            : QStringList{QStringLiteral("remessa/") + codigo, codigo, QStringLiteral("mes"), QStringLiteral("comum")};
        for (const QString& arquivo : r.arquivos) {
            SCOPED_TRACE(arquivo.toStdString());
            EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)), Esperado(pastas, arquivo));
        }
        EXPECT_EQ(Situacoes(), Linhas(r.codigo, "situacoes.txt"));
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), Linhas(r.codigo, "log.txt"));
    }
}

class RemessaDemo2026 : public RemessaInteira2026 {
protected:
    RemessaDemo2026() : RemessaInteira2026(MIRVA_FIXTURES_DIR "/demo-data.sql") {}
};

// The demo database feeds every file: each remittance writes its files, and
// each file has records in one of them at least.
TEST_F(RemessaDemo2026, EveryFileHasRecords)
{
    Prepara();
    QSet<QString> comRegistros;
    for (const Remessa& r : Remessas()) {
        SCOPED_TRACE(std::string("remittance ") + r.codigo);
        ASSERT_TRUE(RodaRemessa(r));
        TClientDataSet& s = gerador->GetCdsGerando();
        for (int linha = 0; linha < s.RecordCount(); ++linha)
            if (s.RowValues(linha)[3].toInt64() > 0)
                comRegistros << s.RowValues(linha)[0].toString();
    }
    QStringList todos = ArquivosSicap(QStringLiteral("2026"));
    for (QString& a : todos)
        a = a.toUpper();
    QStringList vistos;
    for (const QString& a : comRegistros)
        vistos << a.toUpper();
    EXPECT_EQ(Ordenada(vistos), Ordenada(todos));
}

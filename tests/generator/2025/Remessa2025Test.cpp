// Whole 2025 remittances with every file of the layout chosen: the budget
// remittance, a month and both year-end remittances, one after the other on
// one database, on the fixture with every area's rows and on the demo's
// exercise 2025.
#include "Gerador2025Fixture.h"

#include "DataPacket.h"
#include "DataSetDump.h"
#include "DemoSh.h"
#include "EraSicap.h"
#include "PlanoEra.h"

#include <QSet>

#include <map>

namespace {
// The files a code writes: the plan's files of the code that have a builder.
QStringList ArquivosDoCodigo2025(int codigo)
{
    QStringList arquivos;
    for (const TArquivoPlano* a : ArquivosDoCodigo(TdmGerador2025::GruposPlano(), codigo))
        if (a->construtor)
            arquivos << QString::fromLatin1(LayoutDaTabela(TACP2021::Layouts(), a->tabela)->file);
    arquivos.sort();
    return arquivos;
}

const char* const kCodigos[] = {"00", "05", "13", "14"};
} // namespace

class RemessaInteira2025 : public Gerador2025Fixture {
protected:
    // Runs `codigo` with every file of the layout chosen; true when it ran to
    // its end and wrote exactly the files of its code.
    bool RodaRemessa(const char* codigo)
    {
        ui.boxes.clear();
        Roda(QString::fromLatin1(codigo), ArquivosSicap(QStringLiteral("2025")));
        EXPECT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        const QStringList esperados = ArquivosDoCodigo2025(QString::fromLatin1(codigo).toInt());
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
        return !gerador->GetParar() && ArquivosEscritos(gerador->GetPathXML()) == esperados;
    }
};

namespace {
// Several areas load the same revenue codes (the first-level code, the IPTU);
// a client's plan holds each code once, so the copies go before the runs.
const QString kPlanoReceitaUnico = QStringLiteral(
    "DELETE FROM RECTAB A WHERE EXISTS (SELECT 1 FROM RECTAB B WHERE B.DB = A.DB AND B.CODRE = A.CODRE "
    "AND B.RDB$DB_KEY < A.RDB$DB_KEY);");


// The lines of an expected list of the whole remittance of `codigo`: its
// status rows ("situacoes.txt", newest file on top) or its error log rows
// ("log.txt"), one a line.
std::vector<std::string> Linhas(const char* codigo, const char* lista)
{
    return LinhasDoArquivo(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2025/remessa/") + QString::fromLatin1(codigo) +
                           QLatin1Char('/') + QString::fromLatin1(lista));
}
} // namespace

class Remessa2025 : public RemessaInteira2025 {
protected:
    // Every area's rows, the lock trigger, and the fiscal goals' file the
    // budget remittance reads.
    void PreparaRemessa()
    {
        PreparaTodasAreas(kPlanoReceitaUnico + DiarioTravado());
        EscreveMetas({{"1", "1500000.00"}, {"3", "1450000.10"}, {"6", "-50000"}, {"8", "77"}});
    }

};

// The budget remittance, May and both year-end remittances one after the
// other on one database with every area's rows, as an accountant sends them:
// each writes exactly the files of its code, byte for byte, with its status
// rows and its own error log; after each the journal locks are back as they
// were, and at the end May's lines carry May's numbers and the year-end
// lines the numbers "13" gave them, the other client's untouched.
TEST_F(Remessa2025, WritesEveryFileOfEachCode)
{
    PreparaRemessa();
    const std::vector<std::string> travas = {"i:1 | i:1 | D:2025-12-31", "i:1 | i:2 | null",
                                             "i:2 | i:1 | D:2025-01-31"};
    ASSERT_EQ(Travas(), travas);
    for (const char* codigo : kCodigos) {
        SCOPED_TRACE(std::string("remittance ") + codigo);
        ASSERT_TRUE(RodaRemessa(codigo));
        const QString c = QString::fromLatin1(codigo);
        const QStringList pastas = c == QLatin1String("00")
            ? QStringList{QStringLiteral("remessa/00"), c, QStringLiteral("comum")}
            : QStringList{QStringLiteral("remessa/") + c, c, QStringLiteral("mes"), QStringLiteral("comum")};
        for (const QString& arquivo : ArquivosDoCodigo2025(c.toInt())) {
            SCOPED_TRACE(arquivo.toStdString());
            EXPECT_EQ(Escrito(arquivo), QString::fromLatin1(EsperadoEm(QStringLiteral("gerador2025"), pastas, arquivo)));
        }
        EXPECT_EQ(Situacoes(), Linhas(codigo, "situacoes.txt"));
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), Linhas(codigo, "log.txt"));
        EXPECT_EQ(Travas(), travas);
        EXPECT_FALSE(dm->Conexao.InTransaction());
        EXPECT_EQ(barra.partes, barra.total);
    }
    EXPECT_EQ(Numeros(), (std::vector<std::string>{
        "i:1 | i:9001 | i:100", "i:1 | i:9002 | i:100", "i:1 | i:9003 | i:101", "i:1 | i:9004 | i:101",
        "i:1 | i:9005 | i:9001", "i:1 | i:9006 | i:9001", "i:1 | i:9007 | i:9002", "i:1 | i:9008 | i:9002",
        "i:1 | i:9009 | null", "i:1 | i:9010 | i:9004", "i:1 | i:9011 | i:9004", "i:2 | i:9001 | i:777"}));
}

// An older database of client 1 alone, without the partition structure (no
// DB column on any table, no partition table): every code runs to its end
// and writes the same files as on the partitioned database, the department
// keys aside, which number the one client "00".
TEST_F(RemessaInteira2025, WithoutThePartitionStructureGiveTheSameFiles)
{
    std::map<QString, QString> particionada;
    for (const bool semDB : {false, true}) {
        SCOPED_TRACE(semDB ? "without partitions" : "partitioned");
        if (semDB) { // the partitioned run's generator, database and files go first
            gerador.reset();
            DM = nullptr;
            dm.reset();
            ASSERT_FALSE(saida.isEmpty());
            QDir(saida).removeRecursively();
        }
        semParticao = semDB;
        PreparaTodasAreas();
        if (semDB) {
            EXPECT_EQ(tabelasAindaComDB, QStringList{QStringLiteral("ADDLOG_CHAMADAS")});
            ASSERT_FALSE(dm->CadCli->EstruturaDB());
        }
        for (const char* codigo : kCodigos) {
            SCOPED_TRACE(codigo);
            ASSERT_TRUE(RodaRemessa(codigo));
            std::map<QString, QString> escritos;
            for (const std::string& linha : Situacoes())
                escritos[QStringLiteral("situacoes")] += QString::fromStdString(linha) + QLatin1Char('\n');
            for (const QString& arquivo : ArquivosEscritos(gerador->GetPathXML()))
                escritos[arquivo] = Escrito(arquivo);
            for (auto& [arquivo, texto] : escritos) {
                const QString chave = QString::fromLatin1(codigo) + QLatin1Char('/') + arquivo;
                if (!semDB) {
                    particionada[chave] = texto.replace(QStringLiteral("<idDepartamento>01"),
                                                        QStringLiteral("<idDepartamento>00"));
                    continue;
                }
                SCOPED_TRACE(arquivo.toStdString());
                EXPECT_EQ(texto, particionada[chave]);
            }
        }
    }
}

class RemessaDemo2025 : public RemessaInteira2025 {
protected:
    // The demo database of the exercise 2025 as demo.sh loads it: the demo's
    // client a year earlier, what only the 2025 layout reads, the reports' rows.
    void PreparaDemo()
    {
        const QString linhas = LinhasDaDemo(QStringLiteral("2025"));
        ASSERT_FALSE(linhas.isEmpty());
        PreparaScript(linhas);
    }
};

// The demo database of the exercise 2025 feeds every file the 2025 generator
// writes: each remittance runs to its end, and each file has records in one
// of them at least.
TEST_F(RemessaDemo2025, EveryFileHasRecords)
{
    PreparaDemo();
    QSet<QString> comRegistros, escritos;
    // The demo's month is March.
    for (const char* codigo : {"00", "03", "13", "14"}) {
        SCOPED_TRACE(codigo);
        ASSERT_TRUE(RodaRemessa(codigo));
        TClientDataSet& s = gerador->GetCdsGerando();
        const QStringList arquivos = ArquivosDoCodigo2025(QString::fromLatin1(codigo).toInt());
        for (int linha = 0; linha < s.RecordCount(); ++linha) {
            if (arquivos.contains(s.RowValues(linha)[0].toString(), Qt::CaseInsensitive))
                escritos << s.RowValues(linha)[0].toString();
            if (s.RowValues(linha)[3].toInt64() > 0)
                comRegistros << s.RowValues(linha)[0].toString();
        }
    }
    QStringList semRegistros;
    for (const QString& a : escritos)
        if (!comRegistros.contains(a))
            semRegistros << a;
    semRegistros.sort();
    EXPECT_EQ(semRegistros, QStringList{});
}



// A newcomer's runs of the demo's exercise meet only what the demo means to
// show: its journal lies in 2025 and agrees with the accounts module's revenue
// in every month and at the year's end, with no journal warning; where the
// revenue differs (a receipt the journal lacks), the expense comparison that
// follows finds the commitments booked too.
TEST_F(RemessaDemo2025, JournalAgreesWithTheAccountsInEveryPeriod)
{
    PreparaDemo();
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM DATAE) FROM CONDIA_TCE")),
              std::vector<std::string>{"i:2025"});
    const auto avisos = [this](const QString& inicio) {
        QStringList achados;
        for (const QString& t : ui.texts())
            if (t.startsWith(inicio))
                achados << t;
        return achados;
    };
    const QString receita = QStringLiteral("Receitas orçamentárias");
    const QString despesa = QStringLiteral("Despesas orçamentárias");
    for (const bool receitaForaDoDiario : {false, true}) {
        if (receitaForaDoDiario)
            for (int mes = 1; mes <= 12; ++mes)
                dm->Conexao.ExecSQL(QStringLiteral("INSERT INTO RECEIT (DB, FICHA, VAREC, DTLAN) VALUES (1, 1, 0.01, '%1')")
                                        .arg(QDate(2025, mes, 1).toString(Qt::ISODate)));
        for (int codigo = 1; codigo <= 14; ++codigo) {
            const QString c = QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
            SCOPED_TRACE(c.toStdString() + (receitaForaDoDiario ? " with a receipt out of the journal" : ""));
            ui.boxes.clear();
            Roda(c, {});
            EXPECT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
            EXPECT_EQ(avisos(receita).size(), receitaForaDoDiario ? 1 : 0) << ui.texts().join(u'\n').toStdString();
            EXPECT_EQ(avisos(despesa), QStringList{});
        }
    }
}

// March's journal file holds March 2025's lines only, each with its entry number.
TEST_F(RemessaDemo2025, MarchJournalFileHoldsItsOwnMonth)
{
    PreparaDemo();
    const QString arquivo = QStringLiteral("MovimentoContabil.xml");
    Roda(QStringLiteral("03"), {arquivo});
    ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
    const QString xml = Escrito(arquivo);
    const QStringList datas = Valores(xml, QStringLiteral("MovimentoContabil"), QStringLiteral("dataLancamento"));
    ASSERT_FALSE(datas.isEmpty());
    for (const QString& d : datas)
        EXPECT_TRUE(d.startsWith(QStringLiteral("2025-03"))) << d.toStdString();
    for (const QString& n : Valores(xml, QStringLiteral("MovimentoContabil"), QStringLiteral("numeroLancamento")))
        EXPECT_GT(n.toLongLong(), 0) << n.toStdString();
}

// The run of the oldest layout: the chart gate turned round before 2016,
// record tables of its own for every run, the 2021 remittances it shares
// with the 2021 layout, and whole remittances on a single-client database
// without the partition structure.
#include "GeradorAntigoFixture.h"

#include "ArquivosDoPlano.h"
#include "DemoSh.h"
#include "EraSicap.h"
#include "MensagensGerador.h"
#include "PlanoEra.h"
#include "UDMAcp.h"

namespace {
using namespace MensagensGerador;

const QString kPlano = QStringLiteral(
    "Existem Atualizações do Plano de Contas que devem ser aplicadas, atualize o plano de contas antes de continuar.");

// The written files of a code of this layout.
QStringList ArquivosDoCodigoAntigo(int codigo)
{
    return ArquivosEscritosDoCodigo(TdmGerador::GruposPlano(), TACP::Layouts(), codigo);
}
} // namespace

// The chart gate of an exercise (the parameter), on the fixture's chart with
// the two accounts the gate reads (both analytic) or with some of them gone.
class PortaoDoPlano : public GeradorAntigoFixture, public ::testing::WithParamInterface<int> {
protected:
    PortaoDoPlano() : GeradorAntigoFixture(GetParam()) {}
};

// Up to 2015 a chart still without the later accounts is the right one: the
// gate stops a chart that has either of them. A stop writes nothing: no
// folder, no status row, no log file.
TEST_P(PortaoDoPlano, StopsTheChartOfTheOtherPeriod)
{
    const bool antes2016 = GetParam() < 2016;
    struct Caso {
        const char* nome;
        const char* sql;
        bool para;
    };
    const Caso casos[] = {
        {"both accounts, 4339109 analytic", "", antes2016},
        {"neither account", "DELETE FROM CONPLA_TCE WHERE BALCO IN ('11214710000000000', '43391090000000000');",
            !antes2016},
        {"only 1121471", "DELETE FROM CONPLA_TCE WHERE BALCO = '43391090000000000';", true},
        {"only 4339109, analytic", "DELETE FROM CONPLA_TCE WHERE BALCO = '11214710000000000';", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara(QString::fromLatin1(c.sql));
        QDir(saida).removeRecursively();
        ui.boxes.clear();
        Roda(QStringLiteral("00"), ArquivosSicap(QStringLiteral("antigo")));
        EXPECT_EQ(gerador->GetParar(), c.para);
        if (c.para) {
            EXPECT_EQ(ui.texts(), QStringList{kPlano});
            EXPECT_FALSE(QDir(saida).exists());
            EXPECT_FALSE(gerador->GetCdsGerando().Active());
            EXPECT_FALSE(QFile::exists(pastaExe + QStringLiteral("LOG_MIRVA.XML")));
        } else {
            EXPECT_FALSE(ui.texts().contains(kPlano));
            EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), ArquivosDoCodigoAntigo(0));
        }
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Exercicio, PortaoDoPlano, ::testing::Values(2015, 2016));

class ExecucaoAntiga : public GeradorAntigoFixture {};

// Two runs on one module: each fills record tables of its own, so the second
// writes the same records as the first, not the first's again with its own;
// between runs the module holds no record tables.
TEST_F(ExecucaoAntiga, EveryRunHasItsOwnRecordTables)
{
    PreparaTodasAreas();
    const QStringList arquivos{QStringLiteral("Orgao.xml"), QStringLiteral("UnidadeOrcamentaria.xml"),
        QStringLiteral("Credor.xml"), QStringLiteral("InfoRemessa.xml")};
    Roda(QStringLiteral("01"), arquivos);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Gerador().AcpAtual(), nullptr);
    std::map<QString, QString> primeira;
    for (const QString& a : arquivos)
        primeira[a] = Escrito(a);
    EXPECT_TRUE(primeira[QStringLiteral("Orgao.xml")].contains(QStringLiteral("<Orgao>")));
    const std::vector<std::string> situacoes = Situacoes();

    Roda(QStringLiteral("01"), arquivos);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Gerador().AcpAtual(), nullptr);
    for (const QString& a : arquivos)
        EXPECT_EQ(Escrito(a), primeira[a]) << a.toStdString();
    EXPECT_EQ(Situacoes(), situacoes);
}

// A run that stops at a pre-check after a run that logged problems, on the
// same module, leaves no log file: the earlier run's is gone and the stop has
// nothing to log.
TEST_F(ExecucaoAntiga, AStopAfterARunWithProblemsLeavesNoLogFile)
{
    PreparaTodasAreas();
    Roda(QStringLiteral("00"), ArquivosSicap(QStringLiteral("antigo")));
    ASSERT_FALSE(gerador->GetParar());
    ASSERT_FALSE(Gerador().ArquivoLog().isEmpty()) << "the budget remittance of the fixture logs problems";
    ASSERT_TRUE(QFile::remove(base + QStringLiteral("DAVADI/MIRVA_RECEITAS_2013.XML")));
    ui.boxes.clear();
    Roda(QStringLiteral("00"), ArquivosSicap(QStringLiteral("antigo")));
    EXPECT_TRUE(gerador->GetParar());
    EXPECT_EQ(ui.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(pastaExe + QStringLiteral("LOG_MIRVA.XML")));
    EXPECT_EQ(Gerador().ArquivoLog(), QString());
}

// The whole remittances of 2019 ("00", a bimester and the two year-end ones)
// on the single-client database without the partition structure, every file
// of the window's list chosen: each runs to its end (no statement names a
// partition column or table) and writes every file of its code, each with
// its status row, the budget changes under the layout's own name.
TEST_F(ExecucaoAntiga, WholeRemittancesOnADatabaseWithoutPartitions)
{
    PreparaTodasAreas(AtivosDoLeiauteAntigo());
    struct Caso {
        const char* codigo;
        int arquivos;
    };
    for (const Caso& c : {Caso{"00", 15}, Caso{"03", 30}, Caso{"07", 24}, Caso{"08", 18}}) {
        SCOPED_TRACE(c.codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(c.codigo), ArquivosSicap(QStringLiteral("antigo")));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        const QStringList plano = ArquivosDoCodigoAntigo(QString::fromLatin1(c.codigo).toInt());
        EXPECT_EQ(plano.size(), c.arquivos);
        EXPECT_EQ(plano.contains(QStringLiteral("DecretoAlteracaoOrcamentaria.xml")), c.codigo != QLatin1String("00"));
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), plano);
        EXPECT_EQ(ArquivosDasSituacoes(Situacoes()), plano);
        EXPECT_EQ(barra.partes, c.arquivos);
        EXPECT_EQ(barra.total, c.arquivos);
    }
}

// The budget remittance of 2019 with every file chosen, on the whole fixture
// (each revenue code once in the plan, the journal locked, the collection
// goals written): every file byte for byte, its status rows and its error
// log. The files of this layout are its own (remessa/00); the others are the
// newer layouts' as they stand.
TEST_F(ExecucaoAntiga, BudgetRemittanceWritesTheExpectedFiles)
{
    PreparaTodasAreas(QStringLiteral("DELETE FROM RECTAB A WHERE EXISTS (SELECT 1 FROM RECTAB B WHERE B.DB = A.DB AND "
                                     "B.CODRE = A.CODRE AND B.RDB$DB_KEY < A.RDB$DB_KEY);") +
        DiarioTravado() + AtivosDoLeiauteAntigo());
    EscreveMetas({{"1", "1500000.00"}, {"3", "1450000.10"}, {"6", "-50000"}, {"8", "77"}});
    const QString codigo = QStringLiteral("00");
    Roda(codigo, ArquivosSicap(QStringLiteral("antigo")));
    ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
    const QStringList esperados = ArquivosDoCodigoAntigo(0);
    ASSERT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    const QString remessa = QStringLiteral("remessa/00");
    for (const QString& arquivo : esperados) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(Escrito(arquivo), QString::fromLatin1(Esperado(codigo, arquivo, {remessa, QStringLiteral("remessa/comum")}, {remessa})));
    }
    const QString pasta = QStringLiteral(MIRVA_FIXTURES_DIR "/geradorantigo/remessa/00/");
    EXPECT_EQ(Situacoes(), LinhasDoArquivo(pasta + QStringLiteral("situacoes.txt")));
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), LinhasDoArquivo(pasta + QStringLiteral("log.txt")));
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("Arquivos gerados com erros Impeditivos!"));
}

// The exercise 2021 on its partitioned database: "00" to "03" are this
// layout's, the later remittances the 2021 layout's, which this generator
// refuses before anything is written.
class Antiga2021 : public GeradorAntigoFixture {
protected:
    Antiga2021() : GeradorAntigoFixture(2021, true) {}
};

TEST_F(Antiga2021, WritesTheFirstBimestersOf2021Only)
{
    PreparaTodasAreas();
    const QStringList arquivos{QStringLiteral("Orgao.xml"), QStringLiteral("DecretoAlteracaoOrcamentaria.xml"),
        QStringLiteral("InfoRemessa.xml")};
    Roda(QStringLiteral("03"), arquivos);
    ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(QStringLiteral("03")));
    QStringList esperados = arquivos;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const char* codigo : {"04", "08"}) {
        SCOPED_TRACE(codigo);
        TearDown();
        PreparaTodasAreas();
        ui.boxes.clear();
        Roda(QString::fromLatin1(codigo), arquivos);
        EXPECT_TRUE(gerador->GetParar());
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("A remessa %1 do exercício 2021 não é gerada no leiaute SICAP "
                                                         "anterior ao de 2021!")
                                              .arg(QLatin1String(codigo))});
        EXPECT_FALSE(QDir(PastaDoCodigo(QString::fromLatin1(codigo))).exists());
        EXPECT_FALSE(gerador->GetCdsGerando().Active());
    }
}

// The demo database of the exercise 2019 as demo.sh loads it (a single-client
// database without the partition structure) feeds the remittances of the
// layout: each runs to its end and writes the files of its code.
TEST_F(GeradorAntigoFixture, DemoOf2019WritesEveryFileOfEachCode)
{
    const QString linhas = LinhasDaDemo(QStringLiteral("2019"));
    ASSERT_FALSE(linhas.isEmpty());
    semParticao = false; // the demo's own rows leave the partitions out
    PreparaScript(linhas);
    EXPECT_EQ(dm->CadCli->DB(), -1);
    for (const char* codigo : {"00", "02", "07", "08"}) {
        SCOPED_TRACE(codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(codigo), ArquivosSicap(QStringLiteral("antigo")));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        const QStringList esperados = ArquivosDoCodigoAntigo(QString::fromLatin1(codigo).toInt());
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
        EXPECT_EQ(ArquivosDasSituacoes(Situacoes()), esperados);
    }
}

// An exercise after 2021 is a newer layout's whatever its remittance: this
// generator stops before anything is written.
class Antiga2023 : public GeradorAntigoFixture {
protected:
    Antiga2023() : GeradorAntigoFixture(2023, true) {}
};

TEST_F(Antiga2023, RefusesTheLaterExercises)
{
    Prepara();
    for (const char* codigo : {"00", "03"}) {
        SCOPED_TRACE(codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(codigo), {QStringLiteral("Orgao.xml")});
        EXPECT_TRUE(gerador->GetParar());
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("A remessa %1 do exercício 2023 não é gerada no leiaute SICAP "
                                                         "anterior ao de 2021!")
                                              .arg(QLatin1String(codigo))});
        EXPECT_FALSE(QDir(saida).exists());
        EXPECT_FALSE(gerador->GetCdsGerando().Active());
    }
}


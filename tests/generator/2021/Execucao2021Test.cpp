// The run of the 2021 layout: the plan of each code against the 2022 one, the
// folders and progress totals, the remittances it refuses, the period its
// journal comparisons read, and whole remittances of the exercise 2021.
#include "Gerador2021Fixture.h"

#include "ArquivosDoPlano.h"
#include "DemoSh.h"
#include "EraSicap.h"
#include "MensagensGerador.h"
#include "PlanoEra.h"

namespace {
using namespace MensagensGerador;

// A code's files as "method file", a "|" where the label changes.
QStringList Etapas(TGeradorBase& g, const QString& codigo)
{
    QStringList etapas;
    for (const TEtapaGeracao& e : g.EtapasDoCodigo(codigo)) {
        if (e.mudaTipoAntes)
            etapas << QStringLiteral("|");
        etapas << e.metodo + QLatin1Char(' ') + e.arquivo;
    }
    return etapas;
}

// The written files of a 2021 code.
QStringList ArquivosDoCodigo2021(int codigo)
{
    return ArquivosEscritosDoCodigo(TdmGerador2021::GruposPlano(), TACP2021::Layouts(), codigo);
}

} // namespace

class Execucao2021 : public Gerador2021Fixture {};

// Every code runs the 2022 files in the 2022 order under the same labels,
// but for the year end: no departments file, and the asset file of the
// layout before 2023 in place of the 2023 one. The header stays last.
TEST_F(Execucao2021, EachCodeRunsThe2022PlanWithTheOlderYearEnd)
{
    Prepara();
    GeradorPtr g2022(TdmGerador2022::New(*dm));
    // Builder and file of the year-end rows that differ.
    const QString departamento = QStringLiteral("Departamento Departamento.xml");
    const QString bem2023 = QStringLiteral("BemAtivoImobilizado2023 BemAtivoImobilizado.xml");
    const QString bemAntigo = QStringLiteral("BemAtivoImobilizado BemAtivoImobilizado.xml");
    struct Caso {
        const char* codigo;
        int arquivos;
    };
    const Caso casos[] = {{"00", 15}, {"01", 30}, {"04", 30}, {"06", 30}, {"07", 24}, {"08", 18}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        QStringList esperadas = Etapas(static_cast<TGeradorBase&>(*g2022), codigo);
        const bool fimDeAno = esperadas.contains(departamento);
        EXPECT_EQ(fimDeAno, codigo == QLatin1String("07") || codigo == QLatin1String("08"));
        esperadas.removeAll(departamento);
        esperadas.replaceInStrings(bem2023, bemAntigo);
        const QStringList etapas = Etapas(Gerador(), codigo);
        EXPECT_EQ(etapas, esperadas);
        EXPECT_EQ(etapas.size() - etapas.count(QStringLiteral("|")), c.arquivos);
        EXPECT_EQ(etapas.contains(bemAntigo), fimDeAno);
        EXPECT_EQ(etapas.last(), QStringLiteral("InfoRemessa InfoRemessa.xml"));
    }
}

// The folder and the progress total of each code it writes, with no file
// chosen. A code outside "00" to "08", and the remittances of 2021 that the
// oldest layout sends, stop the run before anything is written: no folder,
// no status row, no log file.
TEST_F(Execucao2021, FoldersTotalsAndTheCodesItRefuses)
{
    Prepara();
    struct Caso {
        const char* codigo;
        const char* pasta;
        int total;
    };
    const Caso casos[] = {{"04", "BIM042021", 30}, {"06", "BIM062021", 30}, {"07", "BIM072021", 24},
        {"08", "BIM082021", 18}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(c.codigo), {});
        EXPECT_EQ(ui.texts(), QStringList{kSucesso});
        EXPECT_EQ(gerador->GetPathXML(), saida + QLatin1Char('/') + QLatin1String(c.pasta) + QLatin1Char('/'));
        EXPECT_EQ(barra.total, c.total);
        EXPECT_EQ(barra.partes, c.total);
    }
    struct Recusa {
        const char* codigo;
        QString mensagem;
    };
    const QString antiga = QStringLiteral(" do exercício 2021 é gerada no leiaute SICAP anterior ao de 2021!");
    const Recusa recusas[] = {{"09", QStringLiteral("error")}, {"13", QStringLiteral("error")},
        {"3", QStringLiteral("error")}, {"00", QStringLiteral("A remessa 00") + antiga},
        {"01", QStringLiteral("A remessa 01") + antiga}, {"03", QStringLiteral("A remessa 03") + antiga}};
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.codigo);
        TearDown();
        Prepara();
        ui.boxes.clear();
        Roda(QString::fromLatin1(r.codigo), ArquivosSicap(QStringLiteral("2021")));
        EXPECT_TRUE(gerador->GetParar());
        EXPECT_EQ(ui.texts(), QStringList{r.mensagem});
        EXPECT_FALSE(QDir(saida).exists());
        EXPECT_FALSE(gerador->GetCdsGerando().Active());
        EXPECT_FALSE(QFile::exists(pastaExe + QStringLiteral("LOG_MIRVA.XML")));
    }
}

// The revenue of the accounts module is compared with the journal over the
// period's days, first and last included: the bimester's two months ("04":
// 1 July to 31 August), the whole year at the year end ("07" and "08", every
// entity's remittance still compared for the chosen entity); a receipt
// outside them changes nothing.
TEST_F(Execucao2021, JournalComparisonReadsThePeriodsDays)
{
    struct Caso {
        const char* codigo;
        const char* quando;
        bool aviso;
    };
    const Caso casos[] = {{"04", "2021-06-30 23:59:59", false}, {"04", "2021-07-01 00:00:00", true},
        {"04", "2021-08-31 23:59:59", true}, {"04", "2021-09-01 00:00:00", false},
        {"07", "2020-12-31 23:59:59", false}, {"07", "2021-01-01 00:00:00", true},
        {"07", "2021-12-31 23:59:59", true}, {"07", "2022-01-01 00:00:00", false},
        {"08", "2020-12-31 23:59:59", false}, {"08", "2021-01-01 00:00:00", true},
        {"08", "2021-12-31 23:59:59", true}, {"08", "2022-01-01 00:00:00", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.quando);
        Prepara(QStringLiteral("INSERT INTO RECDIS (DB, FICHA, EMPRESA, EXTRA) VALUES (1, 4001, 1, 'N');"
                               "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4001, 4001, 50, '%1');")
                    .arg(QLatin1String(c.quando)));
        ui.boxes.clear();
        Roda(QString::fromLatin1(c.codigo), {});
        EXPECT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        ASSERT_FALSE(ui.texts().isEmpty());
        EXPECT_EQ(ui.texts().first().startsWith(QStringLiteral("Receitas orçamentárias lançadas no periodo")), c.aviso);
        EXPECT_EQ(ui.texts().last(), kSucesso);
        TearDown();
    }
}

// Whole remittances of 2021 from its fourth bimester on, every file of the
// window's list chosen: each file of
// the code's plan is written once and has its status row; the year end has
// the older asset file and no departments.
TEST_F(Execucao2021, WholeRemittancesWriteEveryFileOfTheirCode)
{
    PreparaTodasAreas(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/patrimonio.sql")));
    struct Caso {
        const char* codigo;
        int arquivos;
    };
    for (const Caso& c : {Caso{"04", 30}, Caso{"07", 24}, Caso{"08", 18}}) {
        SCOPED_TRACE(c.codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(c.codigo), ArquivosSicap(QStringLiteral("2021")));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        const QStringList plano = ArquivosDoCodigo2021(QString::fromLatin1(c.codigo).toInt());
        EXPECT_EQ(plano.size(), c.arquivos);
        EXPECT_FALSE(plano.contains(QStringLiteral("Departamento.xml")));
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), plano);
        EXPECT_EQ(ArquivosDasSituacoes(Situacoes()), plano);
        EXPECT_EQ(barra.partes, c.arquivos);
        EXPECT_EQ(barra.total, c.arquivos);
    }
}

// The demo database of the exercise 2021 as demo.sh loads it feeds the
// fourth bimester of the 2021 layout: it runs to its end and writes its files.
TEST_F(Gerador2021Fixture, DemoOf2021WritesTheFourthBimester)
{
    const QString linhas = LinhasDaDemo(QStringLiteral("2021"));
    ASSERT_FALSE(linhas.isEmpty());
    PreparaScript(linhas);
    Roda(QStringLiteral("04"), ArquivosSicap(QStringLiteral("2021")));
    ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
    const QStringList esperados = ArquivosDoCodigo2021(4);
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    EXPECT_EQ(ArquivosDasSituacoes(Situacoes()), esperados);
}

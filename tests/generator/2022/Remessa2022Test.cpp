// Whole 2022-layout remittances of the exercise 2023 with every file of the
// layout chosen, on the 2025 fixture with every area's rows moved to 2023.
#include "Gerador2022Fixture.h"

#include "DemoSh.h"
#include "EraSicap.h"
#include "PlanoEra.h"

namespace {
// The files a code writes, sorted: the plan's files of the code.
QStringList ArquivosDoCodigo2022(int codigo)
{
    QStringList arquivos;
    for (const TArquivoPlano* a : ArquivosDoCodigo(TdmGerador2022::GruposPlano(), codigo))
        if (a->construtor)
            arquivos << QString::fromLatin1(LayoutDaTabela(TACP2021::Layouts(), a->tabela)->file);
    arquivos.sort();
    return arquivos;
}

// Several areas load the same revenue codes; a client's plan holds each code once.
const QString kPlanoReceitaUnico =
    QStringLiteral("DELETE FROM RECTAB A WHERE EXISTS (SELECT 1 FROM RECTAB B WHERE B.DB = A.DB AND B.CODRE = A.CODRE "
                   "AND B.RDB$DB_KEY < A.RDB$DB_KEY);");
} // namespace

class Remessa2022 : public Gerador2022Fixture {
protected:
    void PreparaRemessa()
    {
        PreparaTodasAreas(kPlanoReceitaUnico + DiarioTravado());
        EscreveMetas({{"1", "1500000.00"}, {"3", "1450000.10"}, {"6", "-50000"}, {"8", "77"}});
    }

    // Runs `codigo` with every file of the layout chosen, and compares every
    // file it wrote, its status rows and its error log with the expected ones
    // (the run's own, then those every whole run shares); the journal locks
    // are back as they were.
    void ConfereRemessa(const QString& codigo, const QStringList& pastas2025)
    {
        const std::vector<std::string> travas = Travas();
        ASSERT_EQ(travas, (std::vector<std::string>{"i:1 | i:1 | D:2023-12-31", "i:1 | i:2 | null",
                              "i:2 | i:1 | D:2023-01-31"}));
        ui.boxes.clear();
        Roda(codigo, ArquivosSicap(QStringLiteral("2022")));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        ConfereArquivosDaRemessa(codigo, ArquivosDoCodigo2022(codigo.toInt()), pastas2025);
        EXPECT_EQ(Travas(), travas);
        EXPECT_FALSE(dm->Conexao.InTransaction());
    }
};

// The budget remittance: the catalogue and the five budget-law files under
// the catalogue's label, the plan file second, the header last as
// "Orçamento"; the plan counts the change that takes effect on 1 January.
TEST_F(Remessa2022, BudgetRemittance)
{
    PreparaRemessa();
    ConfereRemessa(QStringLiteral("00"), {QStringLiteral("remessa/00")});
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("Arquivos gerados com erros Impeditivos!"));
}

// The third bimester with every file chosen: each of the 30 files once, in
// the plan's order, the catalogue, the registers and the creditors under the
// catalogue's label and the rest under "03º Bimestre", every file over May
// and June.
TEST_F(Remessa2022, ThirdBimester)
{
    PreparaRemessa();
    ConfereRemessa(QStringLiteral("03"), {QStringLiteral("remessa/05")});
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(QStringLiteral("03")));
    EXPECT_EQ(barra.total, 30);
}

// The first year-end remittance: 25 files under "07ª Remessa", the journal
// of the year's closing, the commitment and liquidation files without
// records, the agreements of November and December.
TEST_F(Remessa2022, FirstYearEnd)
{
    PreparaRemessa();
    ConfereRemessa(QStringLiteral("07"), {QStringLiteral("remessa/13")});
    EXPECT_EQ(barra.total, 25);
}

// The last year-end remittance: 19 files under "08ª Remessa", every entity's
// rows, no registers and no journal.
TEST_F(Remessa2022, LastYearEnd)
{
    PreparaRemessa();
    ConfereRemessa(QStringLiteral("08"), {QStringLiteral("remessa/14")});
    EXPECT_EQ(barra.total, 19);
}

// The demo database of the exercise 2023 as demo.sh loads it (the demo's
// client three years earlier) feeds every remittance of the layout: each runs
// to its end and writes every file of its code.
TEST_F(Gerador2022Fixture, DemoOf2023WritesEveryFileOfEachCode)
{
    const QString linhas = LinhasDaDemo(QStringLiteral("2023"));
    ASSERT_FALSE(linhas.isEmpty());
    PreparaScript(linhas);
    // The demo's month is March: the second bimester.
    for (const char* codigo : {"00", "02", "07", "08"}) {
        SCOPED_TRACE(codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(codigo), ArquivosSicap(QStringLiteral("2022")));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), ArquivosDoCodigo2022(QString::fromLatin1(codigo).toInt()));
    }
}

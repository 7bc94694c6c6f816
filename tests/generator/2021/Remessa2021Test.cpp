// Whole 2021-layout remittances of the exercise 2021 with every file of the
// layout chosen, on the 2025 fixture with every area's rows moved to 2021,
// the 2021 layout's own rows and the asset registry of the older asset file.
// Each file is compared byte for byte with its expected one: the 2021 whole
// run's own (gerador2021/remessa/<code>, then remessa/comum) where this
// layout or its own rows change it, else the one it shares along the chain.
#include "Gerador2021Fixture.h"

#include "ArquivosDoPlano.h"
#include "EraSicap.h"
#include "PlanoEra.h"

namespace {
// Several areas load the same revenue codes; a client's plan holds each code once.
const QString kPlanoReceitaUnico =
    QStringLiteral("DELETE FROM RECTAB A WHERE EXISTS (SELECT 1 FROM RECTAB B WHERE B.DB = A.DB AND B.CODRE = A.CODRE "
                   "AND B.RDB$DB_KEY < A.RDB$DB_KEY);");

// The journal's routine entries of the prefecture's year that the areas' rows
// leave out: the receipts of April 2 (20.00) and May 31 (80.00) of the balance
// rows, and every month's budget commitments (OR, GL, ES, AD). With them the
// accounts module and the journal agree over the year, as a database whose
// routine entries were made does.
const QString kRotinasDoDiario = QStringLiteral(
    "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) VALUES (1, '62120000000000000', '2021-04-30', 1, 1, 0, 20.00);"
    "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) VALUES (1, '62120000000000000', '2021-05-31', 1, 1, 0, 80.00);"
    "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) VALUES (1, '52292000000000000', '2021-03-31', 1, 1, 2334.56, 0);"
    "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) VALUES (1, '52292000000000000', '2021-04-30', 1, 1, 3160.00, 0);"
    "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) VALUES (1, '52292000000000000', '2021-05-31', 1, 1, 3180.00, 0);"
    "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) VALUES (1, '52292000000000000', '2021-12-31', 1, 1, 100.00, 0);");
} // namespace

class Remessa2021 : public Gerador2021Fixture {
protected:
    void PreparaRemessa(const QString& extra = {})
    {
        PreparaTodasAreas(kPlanoReceitaUnico + DiarioTravado() +
            LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/patrimonio.sql")) + extra);
        EscreveMetas({{"1", "1500000.00"}, {"3", "1450000.10"}, {"6", "-50000"}, {"8", "77"}});
    }

    // Runs `codigo` with every file of the layout chosen and compares every
    // file it wrote, its status rows and its error log with the expected ones.
    void ConfereRemessa(const QString& codigo, const QStringList& pastas2025)
    {
        ui.boxes.clear();
        Roda(codigo, ArquivosSicap(QStringLiteral("2021")));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        const QStringList esperados =
            ArquivosEscritosDoCodigo(TdmGerador2021::GruposPlano(), TACP2021::Layouts(), codigo.toInt());
        EXPECT_EQ(ArquivosDasSituacoes(Situacoes()), esperados);
        ConfereArquivosDaRemessa(codigo, esperados, pastas2025);
    }

    // The run's messages: the journal agrees with the accounts module, so the
    // only one is the closing notice of the logged problems.
    void ConfereAvisos()
    {
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
    }
};

// The fourth bimester: every file of its code over July and August; the
// cash accounts open with the stored balance and the journal before July.
// The files of the period's movements are empty (the rows are of other
// months), those read to date or over earlier years keep their rows; the
// status rows give each file its record count and its worst problem.
TEST_F(Remessa2021, FourthBimester)
{
    PreparaRemessa();
    ConfereRemessa(QStringLiteral("04"), {});
    EXPECT_EQ(barra.total, 30);
}

// The first year-end remittance: one agreement record per agreement whose
// link the court's table maps (the December agreement's link has no row),
// the September law of the 2021 rows among the law changes, the year's
// journal with the 2021 rows' movements of the cash account (openings aside),
// the asset file of the layout before 2023, the year's balances and budget
// changes by the court's resource codes. With the journal's routine entries
// made, the year's comparison with the accounts module warns of nothing.
TEST_F(Remessa2021, FirstYearEnd)
{
    PreparaRemessa(kRotinasDoDiario);
    ConfereRemessa(QStringLiteral("07"), {QStringLiteral("remessa/13")});
    EXPECT_EQ(barra.total, 24);
    ConfereAvisos();
}

// The last year-end remittance: every entity's rows, the cash accounts of
// both entities as the chosen entity's.
TEST_F(Remessa2021, LastYearEnd)
{
    PreparaRemessa(kRotinasDoDiario);
    ConfereRemessa(QStringLiteral("08"), {QStringLiteral("remessa/14")});
    EXPECT_EQ(barra.total, 18);
    ConfereAvisos();
}

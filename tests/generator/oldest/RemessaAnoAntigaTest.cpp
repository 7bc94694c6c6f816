// The year-end remittances of 2019 on the single-client database without the
// partition structure, every file of the window's list chosen, on the whole
// fixture (each revenue code once in the plan, the journal locked, the
// collection goals written, the bank accounts moving in the exercise): every
// file byte for byte, the status rows and the error log. The files this
// layout or its rows write differently from the newer layouts are its own
// (geradorantigo/remessa/<code>, then remessa/comum); the others are the
// ones the newer layouts' whole runs expect.
#include "GeradorAntigoFixture.h"

namespace {
struct RemessaAnual {
    const char* codigo;
    const char* remessa2025; // the 2025 whole run of the same period
    int arquivos;
};

void PrintTo(const RemessaAnual& r, std::ostream* os) { *os << r.codigo; }

// The bank accounts of both entities (gerador2021/balancos.sql) move in the
// exercise; their journal lines stay in 2021, where only the year-end opening
// balance, which takes the opening entries whatever their date, still sees
// them.
const QString kContasNoExercicio = QStringLiteral(
    "UPDATE ORDCAI SET DTLAN = DATEADD(-2 YEAR TO DTLAN) WHERE DB = 1 AND CONTA BETWEEN '2101' AND '2104';");
} // namespace

class RemessaAnoAntiga : public GeradorAntigoFixture, public ::testing::WithParamInterface<RemessaAnual> {};

// "07" is the prefecture's year (its laws, changes, balances, bank accounts
// and the journal's movements); "08" every entity's rows, each law once, the
// chamber's bank account as the chosen entity's.
TEST_P(RemessaAnoAntiga, WritesTheExpectedFiles)
{
    ConfereRemessa(QString::fromLatin1(GetParam().codigo), {QString::fromLatin1(GetParam().remessa2025)},
        kContasNoExercicio);
    // The run ends with the problems' notice (before it, the year's journal
    // check may warn: the fixture's receipts and journal are not one year's).
    EXPECT_EQ(ui.texts().value(ui.texts().size() - 1), QStringLiteral("Arquivos gerados com erros Impeditivos!"))
        << ui.texts().join(u'\n').toStdString();
    // The journal lock the renumbering lifted is back in place.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT EMPRESA, TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")),
        std::vector<std::string>{"i:1 | D:2019-12-31"});
    EXPECT_EQ(barra.partes, GetParam().arquivos);
    EXPECT_EQ(barra.total, GetParam().arquivos);
}

INSTANTIATE_TEST_SUITE_P(Codigo, RemessaAnoAntiga,
    ::testing::Values(RemessaAnual{"07", "remessa/13", 24}, RemessaAnual{"08", "remessa/14", 18}),
    [](const ::testing::TestParamInfo<RemessaAnual>& i) { return std::string("Remessa") + i.param.codigo; });

// The agreements and the older asset file of the 2021 layout
// (gerador2021/registros.sql: agreements of September and October).
#include "Gerador2021Fixture.h"
#include "../2022/Linhas2022.h"

namespace {
const QString kConvenio = QStringLiteral("Convenio.xml");
const QString kBem = QStringLiteral("BemAtivoImobilizado.xml");
} // namespace

class Registros2021 : public Gerador2021Fixture {};

// One record per agreement, with the court's code of the agreement's own link
// (two resource lines still make one record); a link without a court code
// goes without one; a link the court's table lacks, a value of zero or less
// and another client's agreement give no record.
TEST_F(Registros2021, OneAgreementPerRecordWithItsOwnResource)
{
    Prepara();
    Roda(QStringLiteral("05"), {kConvenio});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Escrito(kConvenio), QString::fromLatin1(Esperado(QStringLiteral("05"), kConvenio)));
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"Convenio.xml | i:1 | Relacional | i:3"}));
}

// The first year-end remittance takes November's and December's agreements
// (none of the fixture's), the last one writes no agreement file.
TEST_F(Registros2021, YearEndAgreements)
{
    Prepara();
    Roda(QStringLiteral("07"), {kConvenio});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Valores(Escrito(kConvenio), QStringLiteral("Convenio"), QStringLiteral("numero")), QStringList());
    Roda(QStringLiteral("08"), {kConvenio});
    EXPECT_FALSE(QFile::exists(PastaDoCodigo(QStringLiteral("08")) + kConvenio));
}

// Both year-end remittances send the asset file of the layout before 2023:
// an asset of an earlier year that kept no value is left out (0003), a
// depreciation goes as its size, a movement without percentage as "0", the
// commitment's number only when it is of the exercise.
TEST_F(Registros2021, YearEndSendsTheOlderAssetFile)
{
    for (const char* codigo : {"07", "08"}) {
        SCOPED_TRACE(codigo);
        PreparaAreas({"registros"}, LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/patrimonio.sql")));
        Roda(QString::fromLatin1(codigo), {kBem});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Linhas(Escrito(kBem), QStringLiteral("BemAtivoImobilizado"),
                         {"numeroRegistroBem", "numeroEmpenho", "data", "valor", "alteracaoBemAtivoImobilizado",
                          "percentual"}),
                  (QStringList{
                      QStringLiteral("120001 2021030000007 2021-03-10 1000.00 01 0"),
                      QStringLiteral("120001 2021030000007 2021-11-30 150.00 02 0"),
                      QStringLiteral("120002 0000000000000 2019-06-01 500.00 01 0"),
                      QStringLiteral("120002 0000000000000 2021-08-01 50.00 06 10.00"),
                      QStringLiteral("120004 0000000000000 2021-01-20 400.00 01 0"),
                  }));
    }
}

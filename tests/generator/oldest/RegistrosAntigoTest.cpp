// The agreements, debts, court-ordered debts and fixed assets of the oldest
// layout on a single-client database of 2019 (the register rows of the
// fixture, the agreements of gerador2021/registros.sql moved into 2019).
#include "GeradorAntigoFixture.h"
#include "../2022/Linhas2022.h"

#include <QRegularExpression>

namespace {
const QString kConvenio = QStringLiteral("Convenio.xml");
const QString kDivida = QStringLiteral("DividaConsolidada.xml");
const QString kPrecatorio = QStringLiteral("Precatorio.xml");
const QString kBem = QStringLiteral("BemAtivoImobilizado.xml");
} // namespace

class RegistrosAntigo : public GeradorAntigoFixture {};

// An agreement's resource is the digits of its court code, zero-padded to
// nine ("1.0010" gives 000010010); a link without a court code leaves it
// empty, as the 2021 layout does.
TEST_F(RegistrosAntigo, AgreementResourceIsItsCodesDigits)
{
    Prepara();
    Roda(QStringLiteral("05"), {kConvenio});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Escrito(kConvenio), QString::fromLatin1(Esperado(QStringLiteral("05"), kConvenio)));
}

// The consolidated debt in one statement at the period's end: the
// contract's value in place of the opening balance (none without a contract,
// nor for a contract without value), no account; the element whose field
// name ends in a blank is written under its name.
TEST_F(RegistrosAntigo, DebtsWithTheContractValue)
{
    PreparaAreas({"registros"});
    Roda(QStringLiteral("07"), {kDivida, kPrecatorio});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Escrito(kDivida), QString::fromLatin1(Esperado(QStringLiteral("07"), kDivida)));
    // The court-ordered debts as in the newer layouts, without the write-off.
    static const QRegularExpression baixa(QStringLiteral("<valorDesincorporado>[^<]*</valorDesincorporado>\r?\n"));
    const QString precatorio = QString::fromLatin1(Esperado(QStringLiteral("07"), kPrecatorio));
    ASSERT_TRUE(precatorio.contains(baixa));
    EXPECT_EQ(Escrito(kPrecatorio), QString(precatorio).remove(baixa));
}

// Every asset with movements up to the period's end is listed, also one of
// an earlier year whose movements add up to nothing (0003); rows are grouped
// by the asset's number, so 6105, registered under 6104's number with the
// same commitment, adds its acquisition of the same day to 0004's record;
// the other rules are the older asset file's.
TEST_F(RegistrosAntigo, AssetFileListsEveryAsset)
{
    PreparaAreas({"registros"},
        AtivosDoLeiauteAntigo() +
            QStringLiteral(
                "INSERT INTO PT_CADPAT (DB, CODIGO_PAT, DATAE_PAT, ORIG_PAT, CODIGO_GRU_PAT, CHAPA_PAT, DISCR_PAT, "
                "CODIGO_CPL_PAT) VALUES (1, 6105, '2019-01-20', 'C', '12', '0004', 'ARMARIO', '123110102');\n"
                "INSERT INTO PT_CADPAT_EMPEN (CODIGO_PTE, CODIGO_PAT_PTE, PKEMP_PTE) VALUES (4, 6105, 6104);\n"
                "INSERT INTO PT_MOVBEM (DB, CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DATA_MOV, CODIGO_CPL_MOV, "
                "DEPRECIACAO_MOV, VALOR_MOV, PERCENTUAL_MOV) VALUES (1, 6105, 6001, 'A', '2019-01-20', '123110102', "
                "'N', 100.00, NULL);\n"));
    Roda(QStringLiteral("07"), {kBem});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Linhas(Escrito(kBem), QStringLiteral("BemAtivoImobilizado"),
                     {"numeroRegistroBem", "numeroEmpenho", "data", "valor", "alteracaoBemAtivoImobilizado",
                      "percentual"}),
              (QStringList{
                  QStringLiteral("120001 2019030000007 2019-03-10 1000.00 01 0"),
                  QStringLiteral("120001 2019030000007 2019-11-30 150.00 02 0"),
                  QStringLiteral("120002 0000000000000 2017-06-01 500.00 01 0"),
                  QStringLiteral("120002 0000000000000 2019-08-01 50.00 06 10.00"),
                  QStringLiteral("120003 0000000000000 2017-06-01 300.00 01 0"),
                  QStringLiteral("120003 0000000000000 2018-12-31 300.00 02 0"),
                  QStringLiteral("120004 0000000000000 2019-01-20 500.00 01 0"),
              }));
}

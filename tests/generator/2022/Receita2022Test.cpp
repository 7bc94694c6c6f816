// The revenue files of the 2022 layout: the account plan in the order of the
// court's identifier, and the revenue of a bimester month by month, on the
// 2025 revenue rows moved to 2023 with the April and May rows of
// gerador2022/receita.sql.
#include "Gerador2022Fixture.h"
#include "Linhas2022.h"

#include <algorithm>

namespace {
const QString kConta = QStringLiteral("ContaReceitaOrcamentaria.xml");
const QString kReceita = QStringLiteral("Receita.xml");
} // namespace

class Receita2022 : public Gerador2022Fixture {
protected:
    void PreparaReceita()
    {
        PreparaAreas({"receita"}, LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/receita.sql")));
    }
};

// The second bimester reads March and April, each month its own pass into
// one record per account and kind: the IPTU's March and April receipts in
// one record, the ITBI's April receipt with "0.00" in March. February's and
// May's receipts reach no field.
TEST_F(Receita2022, TheBimesterMonthByMonthIntoOneRecordPerKey)
{
    PreparaReceita();
    Roda(QStringLiteral("02"), {kReceita});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList linhas =
        Linhas(Escrito(kReceita), QStringLiteral("Receita"),
               {"idContaReceitaOrcamentaria", "tipoOperacaoReceita", "realizadaFevereiro", "realizadaMarco",
                "realizadaAbril", "realizadaMaio"});
    // (March's 1233.00 holds the receipt of March of the year before: the
    // month is all the query asks, as in the monthly layouts.)
    EXPECT_EQ(QueComecam(linhas, QStringLiteral("1112500100000000 101")),
              QStringList{QStringLiteral("1112500100000000 101 0.00 1233.00 50.00 0.00")});
    EXPECT_EQ(QueComecam(linhas, QStringLiteral("1112530100000000 101")),
              QStringList{QStringLiteral("1112530100000000 101 0.00 0.00 30.00 0.00")});
    // Only March and April carry values in any record.
    for (const char* mes : {"realizadaJaneiro", "realizadaFevereiro", "realizadaMaio", "realizadaJunho",
                            "realizadaDezembro"})
        for (const QString& v : Valores(Escrito(kReceita), QStringLiteral("Receita"), QString::fromLatin1(mes)))
            EXPECT_EQ(v, QStringLiteral("0.00")) << mes;
}

// The account plan goes by the court's identifier, the account of earlier
// years' revenue among the others, not level by level.
TEST_F(Receita2022, AccountPlanInIdentifierOrder)
{
    PreparaReceita();
    Roda(QStringLiteral("02"), {kConta});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList ids =
        Valores(Escrito(kConta), QStringLiteral("ContaReceitaOrcamentaria"), QStringLiteral("idContaReceitaOrcamentaria"));
    QStringList ordenados = ids;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(ids, ordenados);
    EXPECT_TRUE(ids.contains(QStringLiteral("9900000000000000")));
    // Level by level the level-2 accounts would come before the level-3 ones.
    EXPECT_LT(ids.indexOf(QStringLiteral("1110000000000000")), ids.indexOf(QStringLiteral("1300000000000000")));
}

// The expense execution and payment files of the 2022 layout on the 2025
// expense rows moved to 2023 (gerador2025/despesa.sql: commitments of April
// and May, payments of April and May).
#include "Gerador2022Fixture.h"
#include "Linhas2022.h"

class Despesa2022 : public Gerador2022Fixture {};

// Each bimester reads its own two months: the second the April commitment
// and payments, the third May's; the deductions go with the payments made
// up to the bimester's end. The deduction reaches its commitment from the
// deduction itself, so a liquidation that lost its link to the view still
// carries its deductions.
TEST_F(Despesa2022, EachBimesterReadsItsMonths)
{
    struct Caso {
        const char* codigo;
        QStringList empenhos;
        QStringList pagamentos;
        QStringList deducoes;
    };
    const Caso casos[] = {
        {"02", {QStringLiteral("2023040000480 3000.00 +")},
         {QStringLiteral("2023040000480 1500.00 +"), QStringLiteral("2023040000480 500.00 +")},
         {QStringLiteral("2023040000480 45.00 +")}},
        // May's movements (the reinforcement and annulment of April's 480
        // carry its number); of the carried-over lines only the annulment.
        {"03",
         {QStringLiteral("2022080000088 100.00 -"), QStringLiteral("2023040000480 200.00 E"),
          QStringLiteral("2023040000480 500.00 -"), QStringLiteral("2023050000501 1500.00 +"),
          QStringLiteral("2023050000504 80.00 +"), QStringLiteral("2023050000505 50.00 +")},
         {QStringLiteral("2022080000088 -300.00 -"), QStringLiteral("2023040000480 50.00 -"),
          QStringLiteral("2023040000480 200.00 +"), QStringLiteral("2023050000501 300.00 +"),
          QStringLiteral("2023050000501 300.00 +"), QStringLiteral("2023050000501 100.00 -"),
          QStringLiteral("2023050000501 400.00 +"), QStringLiteral("2023050000504 80.00 +"),
          QStringLiteral("2023050000504 8.00 +"), QStringLiteral("2023050000505 50.00 +")},
         {QStringLiteral("2023040000480 45.00 +"), QStringLiteral("2023050000504 8.00 +"),
          QStringLiteral("2023050000504 3.00 -")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        PreparaAreas({"despesa"}, QStringLiteral("UPDATE DESSUB SET FK_VIEWLIQ = NULL;"));
        Roda(QString::fromLatin1(c.codigo), {kEmpenho, kPagamento, kDeposito});
        ASSERT_FALSE(gerador->GetParar());
        const QStringList empenhos =
            Linhas(Escrito(kEmpenho), QStringLiteral("Empenho"), {"numeroEmpenho", "valor", "sinal"});
        const QStringList pagamentos =
            Linhas(Escrito(kPagamento), QStringLiteral("Pagamento"), {"numeroEmpenho", "valor", "sinal"});
        EXPECT_EQ(empenhos, c.empenhos);
        EXPECT_EQ(pagamentos, c.pagamentos);
        EXPECT_EQ(Linhas(Escrito(kDeposito), QStringLiteral("DepositoPagamento"), {"numeroEmpenho", "valor", "sinal"}),
                  c.deducoes);
    }
}

// A payment of a commitment carried over on line 8500 goes as "-" whatever
// the line's account: the carried-over commitments are the lines 8000 to
// 9000.
TEST_F(Despesa2022, CarriedOverPaymentsByTheirLineNumber)
{
    PreparaAreas({"despesa"}, QStringLiteral("UPDATE DESDIS SET BALCO = '631100000' WHERE DB = 1 AND FICHA = 8500;"));
    Roda(QStringLiteral("03"), {kPagamento});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList pagamentos =
        Linhas(Escrito(kPagamento), QStringLiteral("Pagamento"), {"numeroEmpenho", "valor", "sinal"});
    EXPECT_TRUE(pagamentos.contains(QStringLiteral("2022080000088 -300.00 -"))) << pagamentos.join(u',').toStdString();
}

// The first year-end remittance writes the commitment and liquidation files
// without records and no voucher file; the last one none of them.
TEST_F(Despesa2022, YearEndWritesEmptyCommitmentsAndLiquidations)
{
    PreparaAreas({"despesa"});
    Roda(QStringLiteral("07"), kArquivosDespesa);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(ArquivosEscritos(PastaDoCodigo(QStringLiteral("07"))), (QStringList{kEmpenho, kLiquidacao}));
    EXPECT_TRUE(Valores(Escrito(kEmpenho), QStringLiteral("Empenho"), QStringLiteral("numeroEmpenho")).isEmpty());
    EXPECT_TRUE(Valores(Escrito(kLiquidacao), QStringLiteral("Liquidacao"), QStringLiteral("numeroEmpenho")).isEmpty());
    EXPECT_TRUE(Escrito(kEmpenho).contains(QStringLiteral("<Sicap")));
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"Liquidacao.xml | i:3 | 07ª Remessa | i:0",
                                                      "Empenho.xml | i:3 | 07ª Remessa | i:0"}));

    Roda(QStringLiteral("08"), kArquivosDespesa);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_TRUE(ArquivosEscritos(PastaDoCodigo(QStringLiteral("08"))).isEmpty());
}

// The expense execution and payment files of the 2021 layout on the 2025
// expense rows moved to 2021 (commitments of April and May). The link 01/0001
// is the court's 1500000; the cases below take the code row of the link
// 01/0002 (line 5002, commitment 504) away.
#include "../2022/Linhas2022.h"
#include "PlanoDespesa.h"
#include "Gerador2021Fixture.h"

class Despesa2021 : public Gerador2021Fixture {};

// The cases of May, in the third bimester of the exercise after 2021.
class Despesa2021Maio : public Gerador2021Fixture {
protected:
    Despesa2021Maio() : Gerador2021Fixture(kAnoSeguinte) {}
};

// The resource is the court's nine-digit code of the link. A commitment or a
// deduction whose link has no code row goes as 001000000; a payment whose
// budget line has none is left out of the payments by account, and only
// there.
TEST_F(Despesa2021Maio, ResourceIsTheCourtsCodeOfTheLink)
{
    struct Caso {
        const QString* arquivo;
        const char* registro;
        QStringList linhas; // numeroEmpenho idRecursoVinculado valor
    };
    const Caso casos[] = {
        {&kEmpenho, "Empenho",
         {QStringLiteral("2020080000088 1500000 100.00"), QStringLiteral("2021040000480 1500000 200.00"),
          QStringLiteral("2021040000480 1500000 500.00"), QStringLiteral("2021050000501 1500000 1500.00"),
          QStringLiteral("2021050000504 001000000 80.00"), QStringLiteral("2021050000505 1500000 50.00")}},
        {&kDeposito, "DepositoPagamento",
         {QStringLiteral("2021040000480 1500000 45.00"), QStringLiteral("2021050000504 001000000 8.00"),
          QStringLiteral("2021050000504 001000000 3.00")}},
        // 504's payment through its line 5002 is not sent.
        {&kFinanceiro, "PagamentoFinanceiro", {}},
    };
    PreparaAreas({"despesa"}, QStringLiteral("DELETE FROM VINCODIGO WHERE VINGRUPO = '01' AND VINCODIGO = '0002';"));
    Roda(QStringLiteral("03"), {kEmpenho, kDeposito, kFinanceiro});
    ASSERT_FALSE(gerador->GetParar());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        const QStringList linhas =
            Linhas(EscritoEm2021(*c.arquivo), QString::fromLatin1(c.registro), {"numeroEmpenho", "idRecursoVinculado", "valor"});
        if (c.arquivo == &kFinanceiro) {
            ASSERT_FALSE(linhas.isEmpty());
            EXPECT_TRUE(QueComecam(linhas, QStringLiteral("2021050000504")).isEmpty()) << linhas.join(u',').toStdString();
            for (const QString& l : linhas)
                EXPECT_EQ(l.section(u' ', 1, 1), QStringLiteral("1500000")) << l.toStdString();
        } else {
            EXPECT_EQ(linhas, c.linhas);
        }
    }
}

// The first year-end remittance writes the commitment and liquidation files
// without records (status 3); the last one none of the six files.
TEST_F(Despesa2021, YearEndWritesEmptyCommitmentsAndLiquidations)
{
    struct Caso {
        const char* codigo;
        QStringList arquivos;
        std::vector<std::string> situacoes;
    };
    const Caso casos[] = {
        {"07", {kEmpenho, kLiquidacao},
         {"Liquidacao.xml | i:3 | 07ª Remessa | i:0", "Empenho.xml | i:3 | 07ª Remessa | i:0"}},
        {"08", {}, {}},
    };
    PreparaAreas({"despesa"});
    for (const auto& [codigo, arquivos, situacoes] : casos) {
        SCOPED_TRACE(codigo);
        Roda(QString::fromLatin1(codigo), kArquivosDespesa);
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(ArquivosEscritos(PastaDoCodigo(QString::fromLatin1(codigo))), arquivos);
        for (const QString& arquivo : arquivos) {
            EXPECT_TRUE(Escrito(arquivo).contains(QStringLiteral("<Sicap>")));
            EXPECT_FALSE(Escrito(arquivo).contains(QStringLiteral("<numeroEmpenho>")));
        }
        EXPECT_EQ(Situacoes(), situacoes);
    }
}

// Every query of these files opens for every code, with and without the
// partition structure.
class ConsultasDespesa2021 : public Gerador2021Fixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ConsultasDespesa2021, EveryQueryOpensForEveryCode)
{
    semParticao = GetParam();
    PreparaTodasAreas();
    EXPECT_GT(AbreConsultasDespesa(Gerador(), *dm, TdmGerador2021::GruposPlano(), QStringLiteral("2021")), 0);
}

INSTANTIATE_TEST_SUITE_P(Gerador, ConsultasDespesa2021, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("SemParticao") : std::string("Particionada");
                         });

// The revenue files of the oldest layout, on the single-client database of
// 2019 with the rows of gerador2021/receita.sql and geradorantigo/receita.sql:
// the plan always ending with the account of earlier years' revenue, the
// revenue of every month from January with zero rows taken, the accounting
// account of each revenue and revenue balance record.
#include "GeradorAntigoFixture.h"
#include "../2021/RemessasReceita.h"
#include "../2022/Linhas2022.h"

#include <gtest/gtest.h>

namespace {
const QString& kConta = kContaReceita;
const QString& kBalancete = kBalanceteReceita;
} // namespace

class ReceitaAntigo : public RemessasReceita<GeradorAntigoFixture> {};

// The budget, the third bimester and both year-end remittances write the
// revenue files as expected. Every plan ends with the fixed account of
// earlier years' revenue, although the plan has a code "9900" of its own.
// The third bimester's revenue carries January to June; its records are
// counted with those whose twelve months are all zero, which the file leaves
// out.
TEST_F(ReceitaAntigo, RemittancesWriteTheExpectedFiles)
{
    PreparaReceita();
    ConfereRemessas({
        {"00", {kConta}, {"ContaReceitaOrcamentaria.xml | i:0 | Relacional | i:18"}},
        {"03", {kConta, kReceita, kBalancete},
         {"Receita.xml | i:0 | 03º Bimestre | i:17", "BalanceteReceita.xml | i:1 | 03º Bimestre | i:17",
          "ContaReceitaOrcamentaria.xml | i:0 | Relacional | i:18"}},
        {"07", {kConta, kBalancete},
         {"BalanceteReceita.xml | i:1 | 07ª Remessa | i:17", "ContaReceitaOrcamentaria.xml | i:0 | 07ª Remessa | i:18"}},
        {"08", {kConta, kBalancete},
         {"BalanceteReceita.xml | i:1 | 08ª Remessa | i:20", "ContaReceitaOrcamentaria.xml | i:0 | 08ª Remessa | i:18"}},
    });
    const QStringList plano = Linhas(Escrito(kConta), QStringLiteral("ContaReceitaOrcamentaria"),
        {"idContaReceitaOrcamentaria", "nome"});
    EXPECT_EQ(QueComecam(plano, QStringLiteral("9900")),
        (QStringList{QStringLiteral("9900000000000000 RECURSOS DE EXERCICIOS ANTERIORES"),
            QStringLiteral("9900000000000000 Recursos Arrecadados em Exercicios Anteriores")}));
}

// The third bimester's revenue: a record found in several months gets each
// month's value, a zero row still makes its record (written only when another
// month has a value), and each record carries the accounting account of the
// code it reports under or that code's origin: "62131010000000000" for
// revenue of earlier years (a code of the suite's own whose origin begins
// with "9"), "62120000000000000" for any other; the creditor is empty.
TEST_F(ReceitaAntigo, BimesterRevenueFromJanuaryWithItsAccountingAccount)
{
    PreparaReceita();
    Roda(QStringLiteral("03"), {kReceita, kBalancete});
    ASSERT_FALSE(gerador->GetParar());
    const QString receita = Escrito(kReceita);
    const QStringList linhas = Linhas(receita, QStringLiteral("Receita"),
        {"idContaReceitaOrcamentaria", "contaContabil", "idRecursoVinculado", "realizadaJaneiro", "realizadaFevereiro",
         "realizadaMarco", "realizadaAbril", "realizadaMaio", "realizadaJunho", "tipoOperacaoReceita"});
    const struct {
        const char* conta;
        QStringList linhas;
    } casos[] = {
        {"1112500100000000", {"1112500100000000 62120000000000000 001000000 0.00 500.00 1233.00 0.00 -12.00 0.00 101",
                              "1112500100000000 62120000000000000 001000000 0.00 0.00 -120.00 0.00 0.00 0.00 105"}},
        {"1112500300000000", {"1112500300000000 62120000000000000 001000000 0.00 60.00 0.00 0.00 0.00 0.00 101"}},
        {"1990990200000000", {"1990990200000000 62131010000000000 010210021 0.00 0.00 0.00 0.00 12.00 0.00 101"}},
        {"1990000000000000", {"1990000000000000 62120000000000000  0.00 0.00 11.00 0.00 12.00 0.00 101"}},
        // Every month zero: counted, not written.
        {"1112530100000000", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QueComecam(linhas, QString::fromLatin1(c.conta)), c.linhas) << c.conta;
    for (const QString& credor : Valores(receita, QStringLiteral("Receita"), QStringLiteral("idCredor")))
        EXPECT_EQ(credor, QString());

    const QStringList balancete = Linhas(Escrito(kBalancete), QStringLiteral("BalanceteReceita"),
        {"idContaReceitaOrcamentaria", "contaContabil", "idRecursoVinculado"});
    EXPECT_EQ(QueComecam(balancete, QStringLiteral("1990")),
        (QStringList{QStringLiteral("1990000000000000 62120000000000000 000000000"),
            QStringLiteral("1990990200000000 62131010000000000 010210021")}));
}

// The 2026 era's plan, layout and window list agree, and each code runs its
// builders in the plan's order.
#include "BaseDados.h"
#include "EraSicap.h"
#include "PlanoEra.h"
#include "UDMAcp2026.h"
#include "uDm_Gerador2026.h"

#include <gtest/gtest.h>

TEST(Era2026, PlanLayoutAndWindowAgree)
{
    // An empty list from ConfereEra means the 2026 plan groups, the 2026 layouts and the window's
    // file list for era (2026, 1) agree.
    EXPECT_EQ(ConfereEra(TdmGerador2026::GruposPlano(), TACP2026::Layouts(), ArquivosSicap(EraSicap(2026, 1))),
              QStringList());
}

// The check itself finds each kind of disagreement.
TEST(Era2026, ConsistencyCheckFindsEachDisagreement)
{
    // The plan gives nome a width of 101, one more than the layout's 100, so a width message is
    // expected.
    static constexpr TColunaArquivo kLarga[] = {{"nome", "NOME", "S", 101}};
    static constexpr TColunaArquivo kFalta[] = {{"sigla", "SIGLA", "S", 2}};
    static constexpr TColunaArquivo kValor[] = {{"nome", "VALOR", "V", 300}};
    const auto layouts = TACP2026::Layouts();
    struct Caso {
        TArquivoPlano arquivo;
        const char* problema;
    };
    const Caso casos[] = {
        {{"Orgao", "Orgao", nullptr, kLarga}, "Orgao: element nome holds 100, not 101"},
        {{"Orgao", "Orgao", nullptr, kFalta}, "Orgao: element sigla is not in Orgao.xml"},
        {{"Orgao", "ReceitaCache"}, "Orgao: table ReceitaCache has no file in the layout"},
    };
    // Only the first layout table is passed, so the check knows Orgao.xml and no other file.
    const std::span<const TTabelaLayout> soOrgao = layouts.subspan(0, 1);
    auto confere = [&](std::span<const TArquivoPlano> arquivos, const QStringList& janela) {
        const TGrupoPlano grupos[] = {{.codigos = TCodigos::Faixa(0, 14), .arquivos = arquivos}};
        return ConfereEra(grupos, soOrgao, janela);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.problema);
        // Each bad row is checked only for its own message being among those returned, not for
        // being the only one.
        EXPECT_TRUE(confere({&c.arquivo, 1}, {QStringLiteral("Orgao.xml")}).contains(QString::fromUtf8(c.problema)));
    }
    const TArquivoPlano valor[] = {{"Orgao", "Orgao", nullptr, kValor}};
    EXPECT_EQ(confere(valor, {QStringLiteral("Orgao.xml")}), QStringList()); // amounts are never cut
    const TArquivoPlano duas[] = {{"Orgao", "Orgao"}, {"Outro", "Orgao"}};
    // Two plan rows write Orgao.xml, so the second row ("Outro") is reported per code. Extra.xml
    // is on the window's list but in no row. Its message comes first.
    EXPECT_EQ(confere(duas, {QStringLiteral("Orgao.xml"), QStringLiteral("Extra.xml")}),
              (QStringList{QStringLiteral("Extra.xml of the window's list is in no plan row"),
                           QStringLiteral("Outro: Orgao.xml is written twice for code 00")}) +
                  [] {
                      QStringList outros;
                      // arg pads to two decimal digits, so c = 1 gives "01".
                      for (int c = 1; c <= 14; ++c)
                          outros << QStringLiteral("Outro: Orgao.xml is written twice for code %1").arg(c, 2, 10, QLatin1Char('0'));
                      return outros;
                  }());
}

TEST(Era2026, PlanPerCode)
{
    TDM dm;
    TdmGerador2026 g{dm};
    auto metodos = [&](const char* codigo) {
        QStringList m;
        // The steps come back in the plan's order for the code, and only each step's method name
        // is kept.
        for (const TEtapaGeracao& e : g.EtapasDoCodigo(QString::fromLatin1(codigo)))
            m << e.metodo;
        return m;
    };
    EXPECT_EQ(metodos("00").size(), 17);
    EXPECT_EQ(metodos("07").size(), 30);
    EXPECT_EQ(metodos("13").size(), 24);
    EXPECT_EQ(metodos("14").size(), 21);
    // mid(10) drops the first ten builders of code 14, leaving the last 11 of its 21.
    EXPECT_EQ(metodos("14").mid(10),
              (QStringList{QStringLiteral("Credor"), QStringLiteral("AlteracoesLeis"), QStringLiteral("BalanceteDespesa"),
                           QStringLiteral("BalanceteVerificacao"), QStringLiteral("BalanceteReceita"),
                           QStringLiteral("AtivoFinanceiro"), QStringLiteral("DecretoAlteracaoOrcamentaria"),
                           QStringLiteral("Departamento"), QStringLiteral("BemAtivoImobilizado2023"),
                           QStringLiteral("MetasAlcancadasPPA"), QStringLiteral("IndicadorAlcancadoPPA")}));
}

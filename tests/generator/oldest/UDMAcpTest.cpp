// The record tables of the oldest layout: the 2021 ones without the record
// types the older files did not have.
#include "UDMAcp.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The forty record types of the layout, each writing a file of its own: the
// 2023 asset file, the departments and the 2025 remittance header are not
// among them, so InfoRemessa.xml comes from the bimonthly header alone.
TEST(AcpAntigo, FortyTablesOneForEachFile)
{
    const QStringList esperadas{QStringLiteral("Orgao"), QStringLiteral("Funcao"), QStringLiteral("SubFuncao"),
        QStringLiteral("Programa"), QStringLiteral("Projativ"), QStringLiteral("Unidade"),
        QStringLiteral("RubricaDespesa"), QStringLiteral("Credor"), QStringLiteral("RecursoVinculado"),
        QStringLiteral("AlteracaoDotacao"), QStringLiteral("Empenhos"), QStringLiteral("Liquidacao"),
        QStringLiteral("Pagamento"), QStringLiteral("DepositoPagamento"), QStringLiteral("PagamentoFinanceiro"),
        QStringLiteral("BalanceteDespesa"), QStringLiteral("BalanceteReceita"), QStringLiteral("Receita"),
        QStringLiteral("ComprovanteLiquidacao"), QStringLiteral("ContaDisponibilidade"),
        QStringLiteral("RecDespExtraOrcamentarias"), QStringLiteral("Transferencias"),
        QStringLiteral("AlteracoesLeis"), QStringLiteral("InfoRemessa"), QStringLiteral("PPA"),
        QStringLiteral("LoaReceita"), QStringLiteral("LoaDespesa"), QStringLiteral("LeisOrcamentarias"),
        QStringLiteral("MetasFiscaisAnexoI"), QStringLiteral("PpaLoa"), QStringLiteral("BalanceteVerificacao"),
        QStringLiteral("DeclaracaoPublicacaoRGF"), QStringLiteral("DeclaracaoPublicacaoRREO"),
        QStringLiteral("ContaReceita"), QStringLiteral("MovimentoContabil"), QStringLiteral("BemAtivoImobilizado"),
        QStringLiteral("ReceitaCache"), QStringLiteral("Convenio"), QStringLiteral("DividaConsolidada"),
        QStringLiteral("Precatorio")};
    ASSERT_EQ(esperadas.size(), 40);

    TACP acp;
    QStringList tabelas;
    QStringList arquivos;
    for (const TTabelaLayout& t : TACP::Layouts()) {
        tabelas << QString::fromUtf8(t.table);
        EXPECT_NE(acp.Tabela(QString::fromUtf8(t.table)), nullptr) << t.table;
        if (t.file)
            arquivos << QString::fromUtf8(t.file);
    }
    EXPECT_EQ(tabelas.size(), 40);
    for (const char* ausente : {"BemAtivoImobilizado2023", "Departamento", "InfoRemessa2025"}) {
        EXPECT_FALSE(tabelas.contains(QLatin1String(ausente))) << ausente;
        EXPECT_EQ(acp.Tabela(QLatin1String(ausente)), nullptr) << ausente;
    }
    QStringList faltam;
    for (const QString& t : esperadas)
        if (!tabelas.contains(t))
            faltam << t;
    EXPECT_EQ(faltam.join(u' '), QString());

    // No two tables write the same file.
    QStringList repetidos;
    for (const QString& a : arquivos)
        if (arquivos.count(a) > 1 && !repetidos.contains(a))
            repetidos << a;
    EXPECT_EQ(repetidos.join(u' '), QString());
    EXPECT_EQ(arquivos.count(QStringLiteral("InfoRemessa.xml")), 1);
}

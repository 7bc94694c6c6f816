#pragma once
#include "ModuloRegistros.h"

#include <span>

// The record tables of the 2025 layout, which the 2022 and 2021 layouts fill
// too: one in-memory table per SICAP record type. A field's display label is
// the element name, the field order is the element order and a text field's
// size is the element's widest value. Each table is also a member named after
// it. The layout is the 2026 one with the differences of the older files.
class TACP2021 : public TModuloRegistros {
public:
    TACP2021();

    QString Name() const { return QStringLiteral("ACP2021"); }

    // Every table of the module, in declaration order.
    static std::span<const TTabelaLayout> Layouts();

    // Each table by its name.
    TClientDataSet& Orgao = TabelaDeclarada("Orgao");
    TClientDataSet& Funcao = TabelaDeclarada("Funcao");
    TClientDataSet& SubFuncao = TabelaDeclarada("SubFuncao");
    TClientDataSet& Programa = TabelaDeclarada("Programa");
    TClientDataSet& Projativ = TabelaDeclarada("Projativ");
    TClientDataSet& Unidade = TabelaDeclarada("Unidade");
    TClientDataSet& RubricaDespesa = TabelaDeclarada("RubricaDespesa");
    TClientDataSet& InfoRemessa2025 = TabelaDeclarada("InfoRemessa2025");
    TClientDataSet& InfoRemessa = TabelaDeclarada("InfoRemessa");
    TClientDataSet& ContaReceita = TabelaDeclarada("ContaReceita");
    TClientDataSet& RecursoVinculado = TabelaDeclarada("RecursoVinculado");
    TClientDataSet& Credor = TabelaDeclarada("Credor");
    TClientDataSet& Departamento = TabelaDeclarada("Departamento");
    TClientDataSet& LeisOrcamentarias = TabelaDeclarada("LeisOrcamentarias");
    TClientDataSet& LoaReceita = TabelaDeclarada("LoaReceita");
    TClientDataSet& LoaDespesa = TabelaDeclarada("LoaDespesa");
    TClientDataSet& AlteracoesLeis = TabelaDeclarada("AlteracoesLeis");
    TClientDataSet& AlteracaoDotacao = TabelaDeclarada("AlteracaoDotacao");
    TClientDataSet& PPA = TabelaDeclarada("PPA");
    TClientDataSet& PpaLoa = TabelaDeclarada("PpaLoa");
    TClientDataSet& MetasFiscaisAnexoI = TabelaDeclarada("MetasFiscaisAnexoI");
    TClientDataSet& DeclaracaoPublicacaoRGF = TabelaDeclarada("DeclaracaoPublicacaoRGF");
    TClientDataSet& DeclaracaoPublicacaoRREO = TabelaDeclarada("DeclaracaoPublicacaoRREO");
    TClientDataSet& Convenio = TabelaDeclarada("Convenio");
    TClientDataSet& DividaConsolidada = TabelaDeclarada("DividaConsolidada");
    TClientDataSet& Precatorio = TabelaDeclarada("Precatorio");
    TClientDataSet& BemAtivoImobilizado2023 = TabelaDeclarada("BemAtivoImobilizado2023");
    TClientDataSet& BemAtivoImobilizado = TabelaDeclarada("BemAtivoImobilizado");
    TClientDataSet& Empenhos = TabelaDeclarada("Empenhos");
    TClientDataSet& Liquidacao = TabelaDeclarada("Liquidacao");
    TClientDataSet& ComprovanteLiquidacao = TabelaDeclarada("ComprovanteLiquidacao");
    TClientDataSet& Pagamento = TabelaDeclarada("Pagamento");
    TClientDataSet& DepositoPagamento = TabelaDeclarada("DepositoPagamento");
    TClientDataSet& PagamentoFinanceiro = TabelaDeclarada("PagamentoFinanceiro");
    TClientDataSet& Receita = TabelaDeclarada("Receita");
    TClientDataSet& ReceitaCache = TabelaDeclarada("ReceitaCache");
    TClientDataSet& RecDespExtraOrcamentarias = TabelaDeclarada("RecDespExtraOrcamentarias");
    TClientDataSet& Transferencias = TabelaDeclarada("Transferencias");
    TClientDataSet& MovimentoContabil = TabelaDeclarada("MovimentoContabil");
    TClientDataSet& BalanceteVerificacao = TabelaDeclarada("BalanceteVerificacao");
    TClientDataSet& BalanceteDespesa = TabelaDeclarada("BalanceteDespesa");
    TClientDataSet& BalanceteReceita = TabelaDeclarada("BalanceteReceita");
    TClientDataSet& ContaDisponibilidade = TabelaDeclarada("ContaDisponibilidade");
};

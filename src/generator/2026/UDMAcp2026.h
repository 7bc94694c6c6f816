#pragma once
#include "Intercept.Tclientdataset.h"
#include "LayoutRegistro.h"

#include <span>
#include <vector>

// The record tables of the 2026 layout: one in-memory table per SICAP record
// type. A field's display label is the element name, the field order is the
// element order and a text field's size is the element's widest value. The
// tables are declared (closed, without fields) when the module is made; a
// builder prepares its table with PreparaTabela when it starts its file.
class TACP2026 {
public:
    TACP2026();
    TACP2026(const TACP2026&) = delete;
    TACP2026& operator=(const TACP2026&) = delete;

    QString Name() const { return QStringLiteral("ACP2026"); }

    // Every table of the module, in declaration order.
    static std::span<const TTabelaLayout> Layouts();
    // The table of that name (exact), nullptr when none.
    TClientDataSet* Tabela(const QString& nome);

    TClientDataSet Orgao, Funcao, SubFuncao, Programa, Projativ, Unidade, RubricaDespesa, InfoRemessa2025;
    TClientDataSet ContaReceita, RecursoVinculado, Credor, Departamento;
    TClientDataSet LeisOrcamentarias, LoaReceita, LoaDespesa;
    TClientDataSet AlteracoesLeis, AlteracaoDotacao;
    TClientDataSet PPA, ObjetivoPPA, IndicadorPrevistoPPA, IndicadorAlcancadoPPA, MetasAlcancadasPPA;
    TClientDataSet MetasFiscaisAnexoI;
    TClientDataSet Convenio, DividaConsolidada, Precatorio, BemAtivoImobilizado2023;
    TClientDataSet Empenhos, Liquidacao, ComprovanteLiquidacao;
    TClientDataSet Pagamento, DepositoPagamento, PagamentoFinanceiro;
    TClientDataSet Receita, ReceitaCache;
    TClientDataSet RecDespExtraOrcamentarias, Transferencias;
    TClientDataSet MovimentoContabil, BalanceteVerificacao, BalanceteDespesa, BalanceteReceita, AtivoFinanceiro;
};

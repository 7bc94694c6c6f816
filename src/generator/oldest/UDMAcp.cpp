#include "UDMAcp.h"

namespace {

using F = TCampoLayout;

// The consolidated debt: the contract's value in place of the opening
// balance and the incorporations, no account.
constexpr F kDividaConsolidada[] = {
    {.element = "tipo", .width = 2},
    {.element = "documento", .width = 20},
    {.element = "idCredor", .width = 14, .field = "idcredor"},
    {.element = "data", .width = 10},
    {.element = "valor", .width = 15},
    {.element = "valorAmortizadoBimestral", .width = 15, .field = "valorAmortizadoBimestral "},
    {.element = "valorAmortizado", .width = 15},
    {.element = "valorCancelamento", .width = 15},
    {.element = "valorReconhecido", .width = 15},
    {.element = "saldoAtual", .width = 15},
};

// What the oldest files change from the 2021 ones, file group by file group.
constexpr TDiferencaLayout kDiferencas[] = {
    // ---- Catalogue, expense-item and resource files.

    // ---- Budget-law, planning and budget-change files.
    {.tabela = "AlteracaoDotacao", .arquivo = "DecretoAlteracaoOrcamentaria.xml"},
    {.tabela = "AlteracaoDotacao", .elemento = "idRecursoVinculado", .largura = 9},
    {.tabela = "AlteracaoDotacao", .elemento = "sinal", .removeCampo = true},
    {.tabela = "AlteracoesLeis", .elemento = "sinal", .removeCampo = true},

    // ---- Revenue files and the revenue balance.

    // ---- Expense execution, payment, creditor, transfer and extra-budget files.

    // ---- Balances, trial balance, cash accounts and accounting movements.

    // ---- Agreements, debts, judicial debts and fixed assets.
    {.tabela = "Convenio", .elemento = "idRecurdoVinculado", .largura = 9},
    {.tabela = "DividaConsolidada", .nova = kDividaConsolidada, .substitui = true},
    {.tabela = "Precatorio", .elemento = "valorDesincorporado", .removeCampo = true},
    {.tabela = "BemAtivoImobilizado2023", .remove = true},
    {.tabela = "Departamento", .remove = true},
};

} // namespace

TACP::TACP() : TModuloRegistros(Layouts()) {}

std::span<const TTabelaLayout> TACP::Layouts()
{
    static const TLayoutDerivado layout(TACP2021::Layouts(), kDiferencas);
    return layout.Tabelas();
}

#include "UDMAcp.h"

namespace {

using F = TCampoLayout;

// The revenue files' accounting account and creditor.
constexpr F kContaContabil = {.element = "contaContabil", .width = 17};
constexpr F kCredor = {.element = "idCredor", .width = 14};

// What the oldest files change from the 2021 ones, file group by file group.
constexpr TDiferencaLayout kDiferencas[] = {
    // ---- Catalogue, expense-item and resource files.

    // ---- Budget-law, planning and budget-change files.
    {.tabela = "AlteracaoDotacao", .arquivo = "DecretoAlteracaoOrcamentaria.xml"},

    // ---- Revenue files and the revenue balance.
    // The accounting account after the unit, nine-digit resources, the
    // creditor after the resource, no kind of account, the operation last.
    {.tabela = "Receita", .apos = "idUnidadeOrcamentaria", .campo = kContaContabil},
    {.tabela = "Receita", .elemento = "idRecursoVinculado", .largura = 9},
    {.tabela = "Receita", .apos = "idRecursoVinculado", .campo = kCredor},
    {.tabela = "Receita", .elemento = "tipoNivelConta", .removeCampo = true},
    {.tabela = "Receita", .elemento = "tipoOperacaoReceita", .removeCampo = true},
    {.tabela = "Receita", .apos = "realizadaDezembro", .campo = {.element = "tipoOperacaoReceita", .width = 3}},
    {.tabela = "ReceitaCache", .apos = "idUnidadeOrcamentaria", .campo = kContaContabil},
    {.tabela = "ReceitaCache", .apos = "idContaReceitaOrcamentaria", .campo = kCredor},
    {.tabela = "BalanceteReceita", .apos = "idUnidadeOrcamentaria", .campo = kContaContabil},
    {.tabela = "BalanceteReceita", .elemento = "idRecursoVinculado", .largura = 9},

    // ---- Expense execution, payment, creditor, transfer and extra-budget files.

    // ---- Balances, trial balance, cash accounts and accounting movements.

    // ---- Agreements, debts, judicial debts and fixed assets.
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

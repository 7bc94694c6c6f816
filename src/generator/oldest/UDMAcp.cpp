#include "UDMAcp.h"

namespace {

using F = TCampoLayout;

constexpr F kTransferencias[] = {
    {.element = "idRecursoVinculado", .width = 10},
    {.element = "numeroLancamento", .width = 13},
    {.element = "tipoTransferencia", .width = 2},
    {.element = "data", .width = 10},
    {.element = "valor", .width = 15},
    {.element = "descricao", .width = 255},
};

// What the oldest files change from the 2021 ones, file group by file group.
constexpr TDiferencaLayout kDiferencas[] = {
    // ---- Catalogue, expense-item and resource files.

    // ---- Budget-law, planning and budget-change files.
    {.tabela = "AlteracaoDotacao", .arquivo = "DecretoAlteracaoOrcamentaria.xml"},

    // ---- Revenue files and the revenue balance.

    // ---- Expense execution, payment, creditor, transfer and extra-budget files.
    // The commitments carry an accounting account, the liquidations and
    // payments an operation code; a transfer record is a movement line.
    {.tabela = "Empenhos", .apos = "idProjetoAtividade", .campo = {.element = "contaContabil", .width = 20}},
    {.tabela = "Empenhos", .elemento = "idRecursoVinculado", .largura = 9},
    {.tabela = "Liquidacao", .apos = "historico", .campo = {.element = "codigoOperacao", .width = 3}},
    {.tabela = "Pagamento", .apos = "historico", .campo = {.element = "codigoOperacao", .width = 3}},
    {.tabela = "DepositoPagamento", .elemento = "idRecursoVinculado", .largura = 20},
    {.tabela = "PagamentoFinanceiro", .elemento = "idRecursoVinculado", .largura = 20},
    {.tabela = "RecDespExtraOrcamentarias", .elemento = "idRecursoVinculado", .largura = 17},
    {.tabela = "Transferencias", .nova = kTransferencias, .substitui = true},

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

#include "UDMAcp.h"

namespace {

using F = TCampoLayout;

// A transfer record: one movement line on the origin account's resource.
constexpr F kTransferencias[] = {
    {.element = "idRecursoVinculado", .width = 10},
    {.element = "numeroLancamento", .width = 13},
    {.element = "tipoTransferencia", .width = 2},
    {.element = "data", .width = 10},
    {.element = "valor", .width = 15},
    {.element = "descricao", .width = 255},
};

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

// The revenue files' accounting account and creditor.
constexpr F kContaContabil = {.element = "contaContabil", .width = 17};
constexpr F kCredor = {.element = "idCredor", .width = 14};

// What the oldest files change from the 2021 ones, file group by file group.
constexpr TDiferencaLayout kDiferencas[] = {
    // ---- Catalogue, expense-item and resource files.
    // The remittance header is the bimonthly one only: the 2025 header would
    // be a second table writing InfoRemessa.xml.
    {.tabela = "InfoRemessa2025", .remove = true},
    {.tabela = "RecursoVinculado", .elemento = "idRecursoVinculado", .largura = 9},

    // ---- Budget-law, planning and budget-change files.
    {.tabela = "LoaDespesa", .apos = "idRubricaDespesa", .campo = {.element = "contaContabil", .width = 20}},
    {.tabela = "LoaDespesa", .elemento = "idRecursoVinculado", .largura = 9},
    {.tabela = "LoaReceita", .apos = "idRecursoVinculado", .campo = {.element = "contaContabil", .width = 17}},
    {.tabela = "LoaReceita", .elemento = "idRecursoVinculado", .largura = 9},
    {.tabela = "AlteracaoDotacao", .arquivo = "DecretoAlteracaoOrcamentaria.xml"},
    {.tabela = "AlteracaoDotacao", .elemento = "idRecursoVinculado", .largura = 9},
    {.tabela = "AlteracaoDotacao", .elemento = "sinal", .removeCampo = true},
    {.tabela = "AlteracoesLeis", .elemento = "sinal", .removeCampo = true},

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
    // The expense balance: the nine-digit resource, the linked-resource
    // changes wider, no extraordinary-credit breakdown, no updated
    // appropriation (32 fields).
    {.tabela = "BalanceteDespesa", .elemento = "idRecursoVinculado", .largura = 9},
    {.tabela = "BalanceteDespesa", .elemento = "creditoExtraordinarioSuperavitFinanceiro", .removeCampo = true},
    {.tabela = "BalanceteDespesa", .elemento = "creditoExtraordinarioExcessoArrecadacao", .removeCampo = true},
    {.tabela = "BalanceteDespesa", .elemento = "creditoExtraordinarioAnulacaoDotacao", .removeCampo = true},
    {.tabela = "BalanceteDespesa", .elemento = "creditoExtraordinarioOperacaoCredito", .removeCampo = true},
    {.tabela = "BalanceteDespesa", .elemento = "suplementaRecursoVinculado", .largura = 15},
    {.tabela = "BalanceteDespesa", .elemento = "reducaoRecursoVinculado", .largura = 15},
    {.tabela = "BalanceteDespesa", .elemento = "dotacaoAtualizada", .removeCampo = true},
    {.tabela = "ContaDisponibilidade", .elemento = "idRecursoVinculado", .largura = 9},
    // The movements carry no entry type (seven fields).
    {.tabela = "MovimentoContabil", .elemento = "tipo", .removeCampo = true},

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

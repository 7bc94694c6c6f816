#include "UDMAcp2021.h"

#include "UDMAcp2026.h"

namespace {

using F = TCampoLayout;

// The remittance header of the bimonthly layouts: the bimester is a whole
// number in the place of the remittance code.
constexpr F kInfoRemessa[] = {
    {.element = "idUnidadeGestora", .width = 14},
    {.element = "bimestre", .type = TFieldType::ftInteger},
    {.element = "exercicio", .width = 4},
    {.element = "dataInicio", .width = 10},
    {.element = "dataFim", .width = 10},
    {.element = "dataGeracao", .width = 10},
    {.element = "sistema", .width = 2},
};

// The asset file before the asset layout of 2023: one record per movement.
constexpr F kBemAtivoImobilizado[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "numeroRegistroBem", .width = 20},
    {.element = "descricao", .width = 255},
    {.element = "numeroEmpenho", .width = 20},
    {.element = "data", .width = 10},
    {.element = "valor", .width = 15},
    {.element = "setor", .width = 255},
    {.element = "numeroTombamento", .width = 20},
    {.element = "contaContabil", .width = 20},
    {.element = "estadoBem", .width = 2},
    {.element = "alteracaoBemAtivoImobilizado", .width = 2},
    {.element = "percentual", .width = 20},
};

constexpr const char* kAcao = "idAcaoOrcamentaria";
constexpr const char* kProjeto = "idProjetoAtividade";

// What the 2025 files change from the 2026 ones. The budget action is still
// the project or activity; the multi-year plan has no objectives,
// indicators or reached goals; the cash accounts are their own file.
constexpr TDiferencaLayout kDiferencas[] = {
    {.tabela = "Programa", .apos = "nome", .campo = {.element = "objetivo", .width = 255}},
    {.tabela = "Projativ", .elemento = kAcao, .rotulo = kProjeto, .arquivo = "ProjetoAtividade.xml"},
    {.tabela = "InfoRemessa", .apos = "InfoRemessa2025", .arquivo = "InfoRemessa.xml", .nova = kInfoRemessa},
    {.tabela = "LoaDespesa", .elemento = kAcao, .rotulo = kProjeto},
    {.tabela = "AlteracaoDotacao", .elemento = kAcao, .rotulo = kProjeto},
    {.tabela = "PPA", .elemento = kAcao, .rotulo = kProjeto},
    {.tabela = "ObjetivoPPA", .remove = true},
    {.tabela = "IndicadorPrevistoPPA", .remove = true},
    {.tabela = "IndicadorAlcancadoPPA", .remove = true},
    {.tabela = "MetasAlcancadasPPA", .remove = true},
    // Record types the layout keeps but no run writes; their elements are
    // not known, so they are declared without fields.
    {.tabela = "PpaLoa", .apos = "PPA", .arquivo = "PpaLoa.xml", .acrescenta = true},
    {.tabela = "DeclaracaoPublicacaoRGF", .apos = "MetasFiscaisAnexoI", .arquivo = "DeclaracaoPublicacaoRGF.xml",
     .acrescenta = true},
    {.tabela = "DeclaracaoPublicacaoRREO", .apos = "DeclaracaoPublicacaoRGF", .arquivo = "DeclaracaoPublicacaoRREO.xml",
     .acrescenta = true},
    {.tabela = "BemAtivoImobilizado", .apos = "BemAtivoImobilizado2023", .arquivo = "BemAtivoImobilizado.xml",
     .nova = kBemAtivoImobilizado},
    // Process, contract and agreement numbers keep their first eleven characters.
    {.tabela = "Empenhos", .elemento = kAcao, .rotulo = kProjeto},
    {.tabela = "Empenhos", .elemento = "numeroProcesso", .largura = 11},
    {.tabela = "Empenhos", .elemento = "numeroContrato", .largura = 11},
    {.tabela = "Empenhos", .elemento = "numeroConvenio", .largura = 11},
    {.tabela = "DepositoPagamento", .elemento = "contaContabil", .nomeCampo = "DepositoPagamentoCodContaBalancete"},
    {.tabela = "BalanceteDespesa", .elemento = kAcao, .rotulo = kProjeto},
    {.tabela = "BalanceteReceita", .elemento = "valorReceitaRealizadaMensal", .rotulo = "valorReceitaRealizadaBimestral"},
    {.tabela = "AtivoFinanceiro", .nome = "ContaDisponibilidade", .arquivo = "ContaDisponibilidade.xml"},
};

} // namespace

TACP2021::TACP2021() : TModuloRegistros(Layouts()) {}

std::span<const TTabelaLayout> TACP2021::Layouts()
{
    static const TLayoutDerivado layout(TACP2026::Layouts(), kDiferencas);
    return layout.Tabelas();
}

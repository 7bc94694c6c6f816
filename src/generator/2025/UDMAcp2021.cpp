#include "UDMAcp2021.h"

#include "UDMAcp2026.h"

namespace {
constexpr TCampoLayout kContaDisponibilidade[] = {{.element = "contaContabil", .width = 17}};
constexpr TDiferencaLayout kDiferencas[] = {
    {.tabela = "Projativ", .arquivo = "ProjetoAtividade.xml"},
    {.tabela = "ContaDisponibilidade", .arquivo = "ContaDisponibilidade.xml", .nova = kContaDisponibilidade},
    // Commitments: the project or activity, and eleven characters of the
    // process, contract and agreement numbers.
    {.tabela = "Empenhos", .elemento = "idAcaoOrcamentaria", .rotulo = "idProjetoAtividade"},
    {.tabela = "Empenhos", .elemento = "numeroProcesso", .largura = 11},
    {.tabela = "Empenhos", .elemento = "numeroContrato", .largura = 11},
    {.tabela = "Empenhos", .elemento = "numeroConvenio", .largura = 11},
};
} // namespace

std::span<const TTabelaLayout> TACP2021::Layouts()
{
    static const TLayoutDerivado layout(TACP2026::Layouts(), kDiferencas);
    return layout.Tabelas();
}

TACP2021::TACP2021() : TModuloRegistros(Layouts()) {}

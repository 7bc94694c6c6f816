#include "UDMAcp2021.h"

#include "UDMAcp2026.h"

namespace {
constexpr TCampoLayout kContaDisponibilidade[] = {{.element = "contaContabil", .width = 17}};
constexpr TDiferencaLayout kDiferencas[] = {
    {.tabela = "Projativ", .arquivo = "ProjetoAtividade.xml"},
    {.tabela = "ContaDisponibilidade", .arquivo = "ContaDisponibilidade.xml", .nova = kContaDisponibilidade},
    // Budget-law and planning files.
    {.tabela = "LoaDespesa", .elemento = "idAcaoOrcamentaria", .rotulo = "idProjetoAtividade"},
    {.tabela = "PPA", .elemento = "idAcaoOrcamentaria", .rotulo = "idProjetoAtividade"},
};
} // namespace

std::span<const TTabelaLayout> TACP2021::Layouts()
{
    static const TLayoutDerivado layout(TACP2026::Layouts(), kDiferencas);
    return layout.Tabelas();
}

TACP2021::TACP2021() : TModuloRegistros(Layouts()) {}

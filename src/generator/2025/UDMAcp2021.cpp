#include "UDMAcp2021.h"

#include "UDMAcp2026.h"

namespace {
constexpr TCampoLayout kContaDisponibilidade[] = {{.element = "contaContabil", .width = 17}};
constexpr TDiferencaLayout kDiferencas[] = {
    {.tabela = "Projativ", .arquivo = "ProjetoAtividade.xml"},
    {.tabela = "Projativ", .elemento = "idAcaoOrcamentaria", .rotulo = "idProjetoAtividade"},
    {.tabela = "Programa", .apos = "nome", .campo = {.element = "objetivo", .width = 255}},
    {.tabela = "ContaDisponibilidade", .arquivo = "ContaDisponibilidade.xml", .nova = kContaDisponibilidade},
};
} // namespace

std::span<const TTabelaLayout> TACP2021::Layouts()
{
    static const TLayoutDerivado layout(TACP2026::Layouts(), kDiferencas);
    return layout.Tabelas();
}

TACP2021::TACP2021() : TModuloRegistros(Layouts()) {}

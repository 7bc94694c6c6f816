#pragma once
// The plain columns of the register, debt, asset and budget change files, for
// the eras whose records of these files map as this era's do.
#include "RegistroArquivo.h"

#include <span>

namespace Registros2026 {
std::span<const TColunaArquivo> ColunasConvenio();
std::span<const TColunaArquivo> ColunasDividaConsolidada();
std::span<const TColunaArquivo> ColunasPrecatorio();
std::span<const TColunaArquivo> ColunasDepartamento();
std::span<const TColunaArquivo> ColunasAlteracoesLeis();
std::span<const TColunaArquivo> ColunasAlteracaoDotacao();
} // namespace Registros2026

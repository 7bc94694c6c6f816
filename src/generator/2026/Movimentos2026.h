#pragma once
// The plain columns of the month's movement files whose builders live in
// their own source files; the plan of the era names them.
#include "RegistroArquivo.h"

#include <span>

namespace Movimentos2026 {
std::span<const TColunaArquivo> ColunasRecDespExtraOrcamentarias();
std::span<const TColunaArquivo> ColunasTransferencias();
std::span<const TColunaArquivo> ColunasMovimentoContabil();
} // namespace Movimentos2026

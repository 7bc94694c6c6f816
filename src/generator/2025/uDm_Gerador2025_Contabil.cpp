// The trial balance, the cash accounts and the accounting movements of the
// 2025 layout: the 2026 builders and queries. The cash-account file of this
// layout is the bank accounts' resources only; the journal's financial
// assets outside them came with the financial-assets file.
#include "uDm_Gerador2025.h"

bool TdmGerador2025::AtivosSemContaBancaria() const
{
    return false;
}

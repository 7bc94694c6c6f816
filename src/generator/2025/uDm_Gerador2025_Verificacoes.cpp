// The pre-checks the 2025 run adds to the shared ones.
#include "uDm_Gerador2025.h"

void TdmGerador2025::ConfereDiario() {}

bool TdmGerador2025::VerificaPeriodo()
{
    return true;
}

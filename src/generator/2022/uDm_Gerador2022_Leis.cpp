// The budget-law, planning and budget-change files of the 2022 layout where
// they differ from the 2025 ones.
#include "uDm_Gerador2022.h"

QDate TdmGerador2022::LimiteAlteracoesPPA() const
{
    // A plan change that takes effect on the exercise's first day counts.
    return QDate(ExercicioCliente(), 1, 2);
}

QString TdmGerador2022::NumeroLei(const char* coluna) const { return QLatin1String(coluna); }

// The catalogue files of the 2022 layout where they differ from the 2025
// ones: the bimonthly header, the older item levels and the year-end
// resources.
#include "uDm_Gerador2022.h"

void TdmGerador2022::PoeCodigoRemessa(TRegistroArquivo& r)
{
    r.Campo("bimestre").SetAsInteger(Ret(u"I", Bim, 1).toInt());
}

bool TdmGerador2022::OitavoGrupoDaRubricaENivel() const
{
    // The client's own exercise, not the window's: the items are the court's
    // table of that year.
    return ExercicioCliente() < 2024;
}

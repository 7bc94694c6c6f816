#pragma once
// The generator of each layout era, as the program registers it for the
// generator windows, for tests that run more than one era.
#include "uDm_Gerador.h"
#include "uDm_Gerador2021.h"
#include "uDm_Gerador2022.h"
#include "uDm_Gerador2025.h"
#include "uDm_Gerador2026.h"

#include <QString>

using FabricaEra = IDmGerador* (*)(TDM&);

// "2026", "2025", "2022", "2021"; any other era is the oldest.
inline FabricaEra FabricaDaEra(const QString& era)
{
    if (era == QLatin1String("2026"))
        return &TdmGerador2026::New;
    if (era == QLatin1String("2025"))
        return &TdmGerador2025::New;
    if (era == QLatin1String("2022"))
        return &TdmGerador2022::New;
    if (era == QLatin1String("2021"))
        return &TdmGerador2021::New;
    return &TdmGerador::New;
}

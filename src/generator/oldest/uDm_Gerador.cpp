#include "uDm_Gerador.h"

IDmGerador* TdmGerador::New(TDM& dm_) { return new TdmGerador(dm_); }

TdmGerador::TdmGerador(TDM& dm_) : TdmGerador(dm_, RegrasEra(QStringLiteral("antigo"))) {}

TdmGerador::TdmGerador(TDM& dm_, const TRegrasEra& regras) : TdmGerador2021(dm_, regras) {}

TdmGerador::~TdmGerador() = default;

std::span<const TGrupoPlano> TdmGerador::GruposPlano()
{
    return TdmGerador2021::GruposPlano();
}

std::span<const TGrupoPlano> TdmGerador::Grupos() const { return GruposPlano(); }

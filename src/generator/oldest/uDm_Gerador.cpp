#include "uDm_Gerador.h"

#include "UDMAcp.h"

IDmGerador* TdmGerador::New(TDM& dm_) { return new TdmGerador(dm_); }

TdmGerador::TdmGerador(TDM& dm_) : TdmGerador(dm_, RegrasEra(QStringLiteral("antigo"))) {}

TdmGerador::TdmGerador(TDM& dm_, const TRegrasEra& regras) : TdmGerador2021(dm_, regras) {}

TdmGerador::~TdmGerador() = default;

std::span<const TGrupoPlano> TdmGerador::GruposPlano()
{
    return TdmGerador2021::GruposPlano();
}

std::span<const TGrupoPlano> TdmGerador::Grupos() const { return GruposPlano(); }

std::span<const TTabelaLayout> TdmGerador::Tabelas() const { return TACP::Layouts(); }

std::unique_ptr<TModuloRegistros> TdmGerador::NovoModuloRegistros() const { return std::make_unique<TACP>(); }

bool TdmGerador::RemessaDoLeiaute()
{
    // Skips the 2021 generator's own refusal: the first 2021 remittances are this layout's.
    if (!TdmGerador2022::RemessaDoLeiaute())
        return false;
    const int exercicio = Ano.trimmed().toInt();
    if (exercicio < 2021 || RemessaAntigaDe2021())
        return true;
    Para(QStringLiteral("A remessa ") + FMes + QStringLiteral(" do exercício ") + Ano.trimmed() +
             QStringLiteral(" não é gerada no leiaute SICAP anterior ao de 2021!"),
         TMsgDlgType::mtWarning);
    return false;
}

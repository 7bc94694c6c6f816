#include "uDm_Gerador.h"

#include "UDMAcp.h"

IDmGerador* TdmGerador::New(TDM& dm_) { return new TdmGerador(dm_); }

TdmGerador::TdmGerador(TDM& dm_) : TdmGerador(dm_, RegrasEra(QStringLiteral("antigo"))) {}

TdmGerador::TdmGerador(TDM& dm_, const TRegrasEra& regras) : TdmGerador2021(dm_, regras) {}

TdmGerador::~TdmGerador() = default;

std::span<const TGrupoPlano> TdmGerador::GruposPlano()
{
    static const TPlanoDerivado plano(TdmGerador2021::GruposPlano(), [](const TArquivoPlano& a) -> std::optional<TArquivoPlano> {
        return ArquivoRegistros(a);
    });
    return plano.Grupos();
}

std::span<const TGrupoPlano> TdmGerador::Grupos() const { return GruposPlano(); }

std::span<const TTabelaLayout> TdmGerador::Tabelas() const { return TACP::Layouts(); }

std::unique_ptr<TModuloRegistros> TdmGerador::NovoModuloRegistros() const { return std::make_unique<TACP>(); }

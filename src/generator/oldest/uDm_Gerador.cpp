#include "uDm_Gerador.h"

#include "UDMAcp.h"

#include <cstring>

IDmGerador* TdmGerador::New(TDM& dm_) { return new TdmGerador(dm_); }

TdmGerador::TdmGerador(TDM& dm_) : TdmGerador(dm_, RegrasEra(QStringLiteral("antigo"))) {}

TdmGerador::TdmGerador(TDM& dm_, const TRegrasEra& regras) : TdmGerador2021(dm_, regras) {}

TdmGerador::~TdmGerador() = default;

std::span<const TGrupoPlano> TdmGerador::GruposPlano()
{
    static const TPlanoDerivado plano(TdmGerador2021::GruposPlano(), [](const TArquivoPlano& a) {
        TArquivoPlano b = a;
        // The initial appropriations carry the budget's accounting account.
        if (std::strcmp(a.metodo, "LOADespesa") == 0)
            b.colunas = ColunasLoaDespesa();
        return std::optional<TArquivoPlano>(b);
    });
    return plano.Grupos();
}

std::span<const TGrupoPlano> TdmGerador::Grupos() const { return GruposPlano(); }

std::span<const TTabelaLayout> TdmGerador::Tabelas() const { return TACP::Layouts(); }

std::unique_ptr<TModuloRegistros> TdmGerador::NovoModuloRegistros() const { return std::make_unique<TACP>(); }

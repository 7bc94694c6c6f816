#include "uDm_Gerador2021.h"

#include "LinhasPlano.h"

#include <cstring>

namespace {
using G = TdmGerador2021;

bool eh(const TArquivoPlano& a, const char* metodo) { return std::strcmp(a.metodo, metodo) == 0; }
} // namespace

IDmGerador* TdmGerador2021::New(TDM& dm_) { return new TdmGerador2021(dm_); }

TdmGerador2021::TdmGerador2021(TDM& dm_) : TdmGerador2021(dm_, RegrasEra(QStringLiteral("2021"))) {}

TdmGerador2021::TdmGerador2021(TDM& dm_, const TRegrasEra& regras) : TdmGerador2022(dm_, regras) {}

TdmGerador2021::~TdmGerador2021() = default;

std::span<const TGrupoPlano> TdmGerador2021::GruposPlano()
{
    // The 2022 plan without the departments file, and the asset file of the
    // layout before 2023 at the year end: "07" writes 24 files, "08" 18.
    static const TPlanoDerivado plano(TdmGerador2022::GruposPlano(), [](const TArquivoPlano& a) -> std::optional<TArquivoPlano> {
        if (eh(a, "Departamento"))
            return std::nullopt;
        if (eh(a, "BemAtivoImobilizado2023"))
            return TArquivoPlano ARQ(BemAtivoImobilizado, "BemAtivoImobilizado");
        TArquivoPlano b = ArquivoRegistros(ArquivoDespesa(a).value_or(a));
        // ---- Balances: the expense balance's own builder.
        if (eh(a, "BalanceteDespesa"))
            b.construtor = Construtor(&G::BalanceteDespesa);
        // The initial appropriations carry the nine-digit resource.
        if (eh(a, "LOADespesa"))
            b.colunas = ColunasLoaDespesa();
        return b;
    });
    return plano.Grupos();
}

std::span<const TGrupoPlano> TdmGerador2021::Grupos() const { return GruposPlano(); }

bool TdmGerador2021::RemessaAntigaDe2021() const
{
    return Ano.trimmed() == QLatin1String("2021") && FMes.toInt() <= 3;
}

bool TdmGerador2021::RemessaDoLeiaute()
{
    if (!TdmGerador2022::RemessaDoLeiaute())
        return false;
    if (!RemessaAntigaDe2021())
        return true;
    // Written in this layout, they would reach the court in a layout it did
    // not take for those bimesters.
    Para(QStringLiteral("A remessa ") + FMes +
             QStringLiteral(" do exercício 2021 é gerada no leiaute SICAP anterior ao de 2021!"),
         TMsgDlgType::mtWarning);
    return false;
}

#pragma once
#include "uDm_Gerador2022.h"

// The generator of the 2021 layout from the fourth bimester of 2021 on,
// written as its differences from the 2022 one: the court reads its own
// nine-digit resource code (VINCODIGO.VINCULO_TCE) where the newer layouts
// read the suite's fourteen digits, the year end has no departments file and
// sends the older asset file. The remittances "00" to "03" of 2021 belong to
// the oldest layout, which is written as this one's differences in turn.
class TdmGerador2021 : public TdmGerador2022 {
public:
    // The only way to make one, on the data module (main connection and client
    // record) of whoever creates it; the caller releases it with LimpaMemoria.
    static IDmGerador* New(TDM& dm);

    // The plan of the era: its groups of files in call order.
    static std::span<const TGrupoPlano> GruposPlano();

    explicit TdmGerador2021(TDM& dm);
    ~TdmGerador2021() override;

protected:
    TdmGerador2021(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;

    // ---- The run: the remittances of the exercise 2021 before its fourth
    // bimester belong to the oldest layout and stop here with a message.
    bool RemessaDoLeiaute() override;
    // The remittance is one of the exercise 2021 that the oldest layout writes ("00" to "03").
    bool RemessaAntigaDe2021() const;
};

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

    // ==== Agreements, debts, fixed assets and budget changes of this layout
    // (uDm_Gerador2021_Registros.cpp, _Leis.cpp): the court's resource code
    // of the agreement itself and of the changed line.
public:
    // `base` with the column of element `elemento` replaced by `nova`, or
    // left out when `nova` names no element.
    static std::vector<TColunaArquivo> TrocaColuna(std::span<const TColunaArquivo> base, const char* elemento,
                                                   const TColunaArquivo& nova);
    // A plan row of those files as this layout writes it (any other row as it is).
    static TArquivoPlano ArquivoRegistros(TArquivoPlano a);

protected:
    std::pair<QString, QString> RecursosDoConvenio() const override;
    QString LinhaOrdinaria() const override;
    QString RecursoPadraoAlteracoes() const override;
};

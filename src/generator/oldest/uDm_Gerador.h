#pragma once
#include "uDm_Gerador2021.h"

// The generator of the oldest layout: every exercise up to 2020 and the
// remittances "00" to "03" of 2021, written as its differences from the 2021
// one.
class TdmGerador : public TdmGerador2021 {
public:
    // The only way to make one, on the data module (main connection and client
    // record) of whoever creates it; the caller releases it with LimpaMemoria.
    static IDmGerador* New(TDM& dm);

    // The plan of the era: its groups of files in call order.
    static std::span<const TGrupoPlano> GruposPlano();

    explicit TdmGerador(TDM& dm);
    ~TdmGerador() override;

protected:
    TdmGerador(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;
    // The oldest layout's own record tables; a run gets a fresh module.
    std::span<const TTabelaLayout> Tabelas() const override;
    std::unique_ptr<TModuloRegistros> NovoModuloRegistros() const override;

    // ==== Revenue files and the revenue balance (uDm_Gerador_Receita.cpp).
    // The plan always ends with the account of earlier years' revenue; the
    // revenue file reads every month from January, zero rows included; both
    // revenue files send the accounting account of each row.
    bool AcrescentaContaAnosAnteriores() override { return true; }
    int PrimeiroMesReceita() const override { return 1; }
    bool ReceitaComValorZero() const override { return true; }
    QString ColunaContaContabilReceita() const override;
    void PoeContaContabilReceita(TClientDataSet& registro) override;
};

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

    // ==== Agreements, debts, fixed assets and budget changes of this layout
    // (uDm_Gerador_Registros.cpp, _Leis.cpp).
public:
    // A plan row of those files as this layout writes it (any other row as it is).
    static TArquivoPlano ArquivoRegistros(TArquivoPlano a);
    std::vector<TConsultaArquivo> MontaSQLDividaConsolidada() const override;

protected:
    bool OmiteBemSemSaldo() const override { return false; }
    TMontaLinha LinhaConvenio() const override;
    QString TipoAlteracaoSQL() const override;
    bool SinalAlteracoesLeis() const override { return false; }
    QString PercentualLei() const override;
};

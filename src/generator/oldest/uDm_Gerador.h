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

    // ==== Expense execution, payment, transfer and extra-budget files
    // (uDm_Gerador_Despesa.cpp, _Credores.cpp).
public:
    // The plan row of one of these files as this layout writes it; nullopt
    // for the other files.
    static std::optional<TArquivoPlano> ArquivoDespesa(const TArquivoPlano& arquivo);
    // One record per movement line of the period's transfers, on the origin
    // account's resource.
    void Transferencias(const TArquivoPlano& etapa);
    std::vector<TConsultaArquivo> MontaSQLTransferencias() const override;

protected:
    QString ColunasDoLeiaute(const char* construtor) const override;
    void ConfereLinhaExtraOrcamentaria(TRegistroArquivo& registro, bool novo) override;
    // A court code stored empty (not missing) for a row's link (query columns
    // `vinculo`, VINGRUPO and VINCODIGO): logged; true when so.
    bool VinculoSemInformacao(const TField& vinculo, const TField& grupo, const TField& codigo);
};

#pragma once
#include "UDMAcp2021.h"
#include "uDm_Gerador2026.h"

#include <memory>

// The generator of the 2025 layout (the exercise 2025), written as its
// differences from the 2026 one: its own plan, record tables and queries,
// the pre-checks the 2025 run adds, and the builders whose records the 2026
// ones do not map alike. Every file whose records map as in 2026 keeps the
// 2026 builder with this era's query.
class TdmGerador2025 : public TdmGerador2026 {
public:
    // The only way to make one; the caller releases it with LimpaMemoria.
    static IDmGerador* New();

    // The plan of the era: its groups of files in call order.
    static std::span<const TGrupoPlano> GruposPlano();

    explicit TdmGerador2025(TDM& dm);
    ~TdmGerador2025() override;

    // The record tables of the current run (null between runs).
    TACP2021* Acp2021Atual() const { return Acp2021.get(); }

    // ---- Catalogue files and the expense-item and resource catalogues.

    // ---- Budget-law and planning files.
    std::vector<TConsultaArquivo> MontaSQLLeisOrcamentarias() const override;
    std::vector<TChecagemLei> ChecagensLeisOrcamentarias() const override;
    std::vector<TConsultaArquivo> MontaSQLLoaReceita() const override;
    // The query of one level (1 to 11) of the budgeted revenue, with the
    // deduction term of the level.
    QString MontaSQLLoaReceita(int nivel) const;
    std::vector<TConsultaArquivo> MontaSQLLOADespesa() const override;
    std::vector<TConsultaArquivo> MontaSQLPPA() const override;

    // ---- Revenue files.

protected:
    TdmGerador2025(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;
    std::span<const TTabelaLayout> Tabelas() const override;
    TClientDataSet* TabelaRegistros(const QString& tabela) override;
    const TEraLayout& Layout() const override;
    void IniciaArquivos() override;
    void EncerraArquivos() override;

    // ---- Pre-checks the 2025 run adds to the shared ones.
    void ConfereDiario() override;
    bool VerificaPeriodo() override;

private:
    std::unique_ptr<TACP2021> Acp2021;
};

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
    // The period's budget revenue in the accounts module against the journal,
    // and the same for the committed expense: false, after a warning with both
    // totals, when they differ. Neither stops a run.
    bool ConfereReceitaDiario(QDate dtIni, QDate dtFim);
    bool ConfereDespesaDiario(QDate dtIni, QDate dtFim);
    // The entity's trial balance of the closing month has been calculated.
    bool verificaBalancete();
    // The journal's closing entries: of the whole client at the first
    // year-end remittance, of every entity with budget lines at the last.
    bool verificaEncerramentoCliente();
    bool verificaEncerramentoEntidades();
    // How many closing entries the journal holds (of one entity, or of all when null).
    qint64 lancamentosEncerramento(const TValue& entidade);
    std::map<QString, TValue> parametrosDiario(QDate dtIni, QDate dtFim) const;
    // FROM and WHERE of the entity's journal lines of the period on `contas`, closing entries left out.
    QString lancamentosDiario(const QString& contas) const;

private:
    std::unique_ptr<TACP2021> Acp2021;
};

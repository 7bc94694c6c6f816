#pragma once
#include "uDm_Gerador2025.h"

// The generator of the 2022 layout (the exercises 2022 to 2024), written as
// its differences from the 2025 one: remittances every two months ("00" the
// budget, "01" to "06" the bimesters, "07" and "08" the year end), its own
// order of files, and the queries and builders its files change. The 2021
// layout is written as this one's differences in turn, so each difference
// stands where that era can change it again.
class TdmGerador2022 : public TdmGerador2025 {
public:
    // The only way to make one, on the data module (main connection and client
    // record) of whoever creates it; the caller releases it with LimpaMemoria.
    static IDmGerador* New(TDM& dm);

    // The plan of the era: its groups of files in call order.
    static std::span<const TGrupoPlano> GruposPlano();

    explicit TdmGerador2022(TDM& dm);
    ~TdmGerador2022() override;

    // The remittance code and the two months of its period, under the names
    // this layout's queries give them ("11" and "12" at the year end).
    QString& Bim = FMes;
    QString& Mes1 = MesInicial;
    QString& Mes2 = MesAtual;

protected:
    TdmGerador2022(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;

    // ---- Catalogue, expense-item and resource files.
    // The header names the bimester, a whole number ("00" is 0).
    void PoeCodigoRemessa(TRegistroArquivo& r) override;
    // Up to the exercise 2023 the court's item table had nine levels.
    bool OitavoGrupoDaRubricaENivel() const override;
    // The last year-end remittance takes every entity's expense lines too.
    bool RecursosDespesaSoDaEntidade() const override { return false; }

    // ---- Budget-law, planning and budget-change files.
    QDate LimiteAlteracoesPPA() const override;
    QString NumeroLei(const char* coluna) const override;
    bool ReducaoDoExcessoComSinal() const override { return false; }

    // ==== Revenue, expense-execution, payment, creditor, balance,
    // accounting-movement and register files of this layout
    // (uDm_Gerador2022_Despesa.cpp, _Registros.cpp). Every month condition
    // of the 2025 queries reads the bimester through the era's periodicity.
public:
    // The first year-end remittance writes the commitment and liquidation
    // files with no records.
    void SemRegistros(const TArquivoPlano& etapa);
    // The asset file of the exercises before the asset layout of 2023: one
    // record per asset and group of movements up to the period's end (the
    // eras before 2022 name it in their plans).
    void BemAtivoImobilizado(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLBemAtivoImobilizado() const;
    // That file leaves out an asset of an earlier year whose movements add
    // up to nothing.
    virtual bool OmiteBemSemSaldo() const { return true; }

protected:
    // The revenue account plan goes by the court's identifier.
    bool ContasReceitaPorIdentificador() const override { return true; }
    // The cash-account file writes exactly the accounts the trial balance wrote.
    bool ContaComValorSemBalancete() const override { return false; }
    // Kind 3102 keeps its own code.
    QString TiposBemOutrosMoveis() const override;
    QString EmpenhoDaDeducao() const override;
    QString LinhasDeRestos(const QString& linha) const override;
};

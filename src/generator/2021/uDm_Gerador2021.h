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

    // ---- Catalogue, expense-item, resource, budget-law and planning files
    // (uDm_Gerador2021_Catalogo.cpp).
    // The court's resource registry of the exercise year, with the synthetic
    // resource, instead of the resources the suite's rows use.
    std::vector<TConsultaArquivo> MontaSQLRecursoVinculado() const override;
    // The plain columns of the initial appropriations: the nine-digit resource.
    static std::span<const TColunaArquivo> ColunasLoaDespesa();

protected:
    TdmGerador2021(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;

    // ---- Catalogue, expense-item, resource, budget-law and planning files.
    void RegistroRecursoVinculado(TClientDataSet& t) override;
    // The registry's code as the resource file writes it: nine digits, read
    // as a number up to the exercise 2021 and as its digits after it.
    QString IdRecursoVinculado(const TValue& codigo) const;
    // Whether that reading depends on the client's exercise.
    virtual bool RecursoVinculadoPorExercicio() const { return true; }
    // This layout reads the court's item table of nine levels whatever the
    // client's exercise.
    bool OitavoGrupoDaRubricaENivel() const override { return true; }
    QString RecursoPadraoOrcamento() const override;
    bool RecursoReceitaDaEntidade() const override { return false; }
    QString RecursoLoaDespesa() const override;
    QString JuncaoRecursoLoaDespesa() const override;
    QString DeducaoLoaReceita(int nivel) const override;
    void PoeRecursoLoaReceita(TClientDataSet& t, const QString& tipo) override;
    QDate LimiteAlteracoesPPA() const override;
};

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

    // ==== Revenue files and the revenue balance (uDm_Gerador2021_Receita.cpp).
public:
    // The revenue account plan in one query: every eligible account once,
    // under its full code, whatever its level.
    using TdmGerador2025::MontaSQLContaReceita;
    std::vector<TConsultaArquivo> MontaSQLContaReceita() const override;
    // The plan's accounts beginning with "9", as its last run wrote them
    // (CODIGO, DESCRICAO, TIPO, NIVEL), and the data packet they are kept in
    // beside the program's settings.
    TClientDataSet cdsContas9{QStringLiteral("cdsContas9")};
    static QString ArquivoContas9();

protected:
    bool ContasReceitaPorIdentificador() const override { return false; }
    bool AcrescentaContaAnosAnteriores() override;
    void ContasReceitaIniciadas() override;
    void ContaReceitaEscrita(const QString& codre) override;
    void ContasReceitaConcluidas() override;
    // The court's nine-digit resources; a line without one is of "001000000".
    QString RecursoReceitaPadrao() const override { return QStringLiteral("001000000"); }
    int LarguraRecursoReceita() const override { return 9; }
    QString CodigoForaDaReceita() const override { return QStringLiteral("9000"); }
    bool PrevisaoReceitaComoNoFimDoAno() const override { return true; }
};

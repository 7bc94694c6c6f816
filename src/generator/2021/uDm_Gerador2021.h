#pragma once
#include "uDm_Gerador2022.h"

#include <initializer_list>
#include <optional>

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

    // ==== Expense execution, payment, transfer and extra-budget files
    // (uDm_Gerador2021_Despesa.cpp, _Credores.cpp): the resource is the
    // court's code of the row's link, joined from VINCODIGO.
public:
    // The plan row of one of these files as this layout writes it; nullopt
    // for the other files.
    static std::optional<TArquivoPlano> ArquivoDespesa(const TArquivoPlano& arquivo);
    // The plain columns `base` with `elemento` read through Ret `tipo`,
    // `tamanho`, followed by `mais`; made once and kept (plan rows point
    // into them).
    static std::span<const TColunaArquivo> ColunasDaEra(std::span<const TColunaArquivo> base, const char* elemento,
                                                        const char* tipo, int tamanho,
                                                        std::initializer_list<TColunaArquivo> mais = {});

protected:
    QString JuncaoVinculo(const QString& alias, const QString& linha, bool interna) const override;
    QString RecursoSemVinculoDespesa() const override { return QStringLiteral("001000000"); }
    QString RecursoEmpenho(bool restos) const override;
    QString RecursoDeducao() const override;
    QString RecursoPagamentoFinanceiro() const override;
    QString RecursoTransferencia() const override;
    QString DetalheTransferencia() const override;
    QString RecursoExtraPagamento() const override;
    QString RecursoExtraRecebimento() const override;
};

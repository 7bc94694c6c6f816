#pragma once
#include "uDm_Gerador2021.h"

#include <initializer_list>
#include <string_view>
#include <vector>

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

    // ---- Catalogue, expense-item, resource, budget-law and planning files
    // (uDm_Gerador_Catalogo.cpp).
    // The initial appropriations with the budget's accounting account.
    static std::span<const TColunaArquivo> ColunasLoaDespesa();

protected:
    TdmGerador(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;

    // ---- Catalogue, expense-item, resource, budget-law and planning files.
    // The registry's code is read as a number whatever the exercise.
    bool RecursoVinculadoPorExercicio() const override { return false; }
    QString ColunasAposRubricaLoaDespesa() const override;
    void PoeRecursoLoaReceita(TClientDataSet& t, const QString& tipo) override;
    // The oldest layout's own record tables; a run gets a fresh module.
    std::span<const TTabelaLayout> Tabelas() const override;
    std::unique_ptr<TModuloRegistros> NovoModuloRegistros() const override;

    // A plan row's plain columns without the elements `fora`, kept for the
    // program's life (the plan points into them).
    static std::vector<TColunaArquivo>& ColunasSem(std::span<const TColunaArquivo> base,
                                                   std::initializer_list<std::string_view> fora);

    // ==== Expense balance and trial balance (uDm_Gerador_Balancos.cpp).
public:
    // The expense balance: the 2021 columns but the extraordinary-credit
    // breakdown, the detailed budget's movements written as zero.
    void BalanceteDespesa(const TArquivoPlano& etapa);
    static std::span<const TColunaArquivo> ColunasBalanceteDespesa(std::span<const TColunaArquivo> base);

protected:
    TPecasBalanceteDespesa PecasBalanceteDespesa() const override;
    QString SistemaContabilDaConta() const override;
    int PrefixoSinteticaComSaldo(int nivel) const override;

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

    // ---- The run: the exercise 2021 from its fourth bimester on, and the
    // later exercises, are sent in newer layouts and stop here with a message.
    bool RemessaDoLeiaute() override;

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

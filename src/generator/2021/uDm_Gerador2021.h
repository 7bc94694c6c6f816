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

    // ==== Expense balance, trial balance and cash accounts
    // (uDm_Gerador2021_Balancos.cpp).
public:
    // The expense balance by the court's code: its own updated appropriation,
    // no linked-resource changes.
    void BalanceteDespesa(const TArquivoPlano& etapa);
    // The updated appropriation of the line whose thirteen classification
    // parts and court code `linha` holds, in the main query's order.
    TValue CalculaDotacaoAtualizada(const std::vector<TValue>& linha);
    // The court code of the link of alias `vinculo` as the balance reads it:
    // "001000000" when the link has none, or has it empty.
    static QString CodigoTce(const QString& vinculo);
    // The commitments of the period that the balance counts in none of its
    // records (EMPRESA, NUMEROEMPENHO, DATA, FICHA, VINGRUPO, VINCODIGO, VALOR).
    QString TextoSQLEmpenhosForaDoBalancete() const;
    std::vector<TConsultaArquivo> MontaSQLAtivoFinanceiro() const override;
    // A synthetic account of level 3 or deeper over an analytic account of
    // the same statement whose opening or closing balance nets to something.
    bool SINTETICA_COM_SALDO(const TLinhaBalancete& linha, const std::vector<TLinhaBalancete>& linhas) const;

protected:
    TPecasBalanceteDespesa PecasBalanceteDespesa() const override;
    // The balance's file from its query, with `linha` for each record, after
    // an impeditive problem for each commitment of the period it counts in
    // none of its records.
    void GeraBalanceteDespesa(const TArquivoPlano& etapa, const TMontaLinha& linha);
    void EmpenhosForaDoBalancete();
    bool ExcluiTipo32NoEncerramento() const override { return false; }
    bool EscreveLinhaBalancete(const TLinhaBalancete& l, const std::vector<TLinhaBalancete>& linhas) const override;
    bool ListaContasDoBalancete() const override { return false; }
    int DigitosRecursoContaDisponibilidade() const override { return 9; }
    bool ContaComValorSemBalancete() const override { return true; }
    // How many leading characters of a synthetic account's code its analytic
    // accounts share, by its level; 0 when the level has no such rule.
    virtual int PrefixoSinteticaComSaldo(int nivel) const;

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

    // ---- The run: the remittances of the exercise 2021 before its fourth
    // bimester belong to the oldest layout and stop here with a message.
    bool RemessaDoLeiaute() override;
    // The remittance is one of the exercise 2021 that the oldest layout writes ("00" to "03").
    bool RemessaAntigaDe2021() const;

    // ==== Agreements, debts, fixed assets and budget changes of this layout
    // (uDm_Gerador2021_Registros.cpp, _Leis.cpp): the court's resource code
    // of the agreement itself and of the changed line.
public:
    // `base` with the column of element `elemento` replaced by `nova`, or
    // left out when `nova` names no element.
    static std::vector<TColunaArquivo> TrocaColuna(std::span<const TColunaArquivo> base, const char* elemento,
                                                   const TColunaArquivo& nova);
    // A plan row of those files as this layout writes it (any other row as it is).
    static TArquivoPlano ArquivoRegistros(TArquivoPlano a);

protected:
    std::pair<QString, QString> RecursosDoConvenio() const override;
    QString LinhaOrdinaria() const override;
    QString RecursoPadraoAlteracoes() const override;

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

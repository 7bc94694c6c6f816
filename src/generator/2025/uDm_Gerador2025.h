#pragma once
#include "UDMAcp2021.h"
#include "uDm_Gerador2026.h"

#include <QDate>

#include <memory>

// The generator of the 2025 layout (the exercise 2025), written as its
// differences from the 2026 one: its own plan, record tables and queries,
// the pre-checks the 2025 run adds, and the builders whose records the 2026
// ones do not map alike. Every file whose records map as in 2026 keeps the
// 2026 builder with this era's query.
class TdmGerador2025 : public TdmGerador2026 {
public:
    // The only way to make one, on the data module (main connection and client
    // record) of whoever creates it; the caller releases it with LimpaMemoria.
    static IDmGerador* New(TDM& dm);

    // The plan of the era: its groups of files in call order.
    static std::span<const TGrupoPlano> GruposPlano();
    // The plan row of a builder (by its name), for an era that calls the
    // same builder in another order; raises EProgrammingError when none.
    static const TArquivoPlano& ArquivoDoPlano(const char* metodo);

    explicit TdmGerador2025(TDM& dm);
    ~TdmGerador2025() override;


    // ---- Catalogue files and the expense-item and resource catalogues.
    // Every file but the projects keeps the 2026 builder with this era's query;
    // the remittance header's query is the 2026 one.
    std::vector<TConsultaArquivo> MontaSQLOrgao() const override;
    std::vector<TConsultaArquivo> MontaSQLUnidade() const override;
    std::vector<TConsultaArquivo> MontaSQLFuncao() const override;
    std::vector<TConsultaArquivo> MontaSQLSubFuncao() const override;
    std::vector<TConsultaArquivo> MontaSQLPrograma() const override;
    void ProjAtiv(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLProjAtiv() const;
    std::vector<TConsultaArquivo> MontaSQLRubricaDespesa() const override;
    using TdmGerador2026::MontaSQLRecursoVinculado;
    QString MontaSQLRecursoVinculado(const QString& Referencia, bool FiltraEmpresa) const override;
    // The function, sub-function and programme files share one query scheme:
    // the classification table, its key, the code column's name and the
    // columns after the name.
    struct TClassificacao {
        const char* tabela;
        const char* chave;
        const char* coluna;
        const char* demais = "";
        bool programaDoPlano = false; // plan actions reach it through the plan's programme
    };
    std::vector<TConsultaArquivo> MontaSQLClassificacao(const TClassificacao& c) const;
    // The plan actions (alias A) that make up the budget: new ones, and
    // included ones whose alteration starts by the exercise's first day, by
    // the alteration law of alias `lei`.
    QString AcoesDoOrcamento(const QString& lei) const;
    // The catalogue files keep to the chosen entity at "00" and wherever the run does.
    bool FiltroCatalogo() const;
    // The resources of the expense lines at the year end are the chosen
    // entity's even where the run takes every entity's.
    virtual bool RecursosDespesaSoDaEntidade() const { return true; }

    // ---- Budget-law and planning files.
    std::vector<TConsultaArquivo> MontaSQLLeisOrcamentarias() const override;
    std::vector<TChecagemLei> ChecagensLeisOrcamentarias() const override;
    std::vector<TConsultaArquivo> MontaSQLLoaReceita() const override;
    // The query of one level (1 to 11) of the budgeted revenue, with the
    // deduction term of the level.
    QString MontaSQLLoaReceita(int nivel) const;
    std::vector<TConsultaArquivo> MontaSQLLOADespesa() const override;
    std::vector<TConsultaArquivo> MontaSQLPPA() const override;
    // The resource of a budget line or revenue account whose code is unknown.
    virtual QString RecursoPadraoOrcamento() const;
    // The budgeted revenue's resource is read from the entity's own lines.
    virtual bool RecursoReceitaDaEntidade() const { return true; }
    // The resource of an initial appropriation (budget line A), the joins
    // after the entity's (B) it reads, and further columns after the item
    // (each followed by ", ").
    virtual QString RecursoLoaDespesa() const;
    virtual QString JuncaoRecursoLoaDespesa() const { return {}; }
    virtual QString ColunasAposRubricaLoaDespesa() const { return {}; }

    // ---- Revenue files.
    using TdmGerador2026::MontaSQLContaReceita;
    QString MontaSQLContaReceita(int nivel) const override;
    using TdmGerador2026::MontaSQLReceita;
    QString MontaSQLReceita(int nivel) const override;

    // ---- Agreements, debts, fixed assets, departments and budget changes.
    // The plain columns of the budget changes file.
    static std::span<const TColunaArquivo> ColunasAlteracaoDotacao();
    // ---- Creditor, transfer and extra-budget files: the 2026 builders and,
    // for the transfers, its query as well (the 2025 text is the same).
    std::vector<TConsultaArquivo> MontaSQLCredor() const override;
    std::vector<TConsultaArquivo> MontaSQLRecDespExtraOrcamentarias() const override;
    // The resource of an extra-budget payment and of a receipt, as SQL.
    virtual QString RecursoExtraPagamento() const;
    virtual QString RecursoExtraRecebimento() const;
    // The plain columns of the transfers: no description.
    static std::span<const TColunaArquivo> ColunasTransferencias();
    // ---- Expense execution and payment files (commitments, liquidations
    // and their documents, payments, deductions, payments by account): the
    // 2026 builders and queries, but for the order that names an annulled
    // payment.
    std::vector<TConsultaArquivo> MontaSQLPagamento() const override;

protected:
    TdmGerador2025(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;
    std::span<const TTabelaLayout> Tabelas() const override;
    const TEraLayout& Layout() const override;
    std::unique_ptr<TModuloRegistros> NovoModuloRegistros() const override;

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

    // ---- Budget-law and planning files.
    // The multi-year plan file counts the plan changes (and the actions they
    // include) that take effect before this day.
    virtual QDate LimiteAlteracoesPPA() const;

    // ---- Agreements, debts, fixed assets, departments and budget changes.
    QString OrdemPublicacaoLei() const override;
    QString OrdemPercentualLei() const override;

    // ---- Trial balance, cash accounts and accounting movements.
    bool AtivosSemContaBancaria() const override;

    // ---- Creditor and extra-budget rules of the 2025 layout.
    bool RecusaTipoCredorDesconhecido() const override;
    bool SomaExtraOrcamentariasIguais() const override;

    // ---- Budget balances: the 2026 builders and, for the expense, its query
    // (the 2025 text is the same); the revenue of the period is the month's.
    // A deduction row's forecast sums only the deductions of its own kind, as
    // in 2026: summed over the account, two kinds on one code would each
    // carry both.
    bool RealizadoDoMes() const override { return true; }

    // ---- Revenue files.
    // SQL condition, introduced by AND: the forecast deduction `rd` (a row of
    // RECORC_DEDUCOES) is the chosen entity's (every entity's at the last
    // year-end remittance).
    QString DeducaoPrevista(const QString& rd) const;
    // The entity, its unit and the exercise as the revenue queries' first columns.
    QString ColunasEntidadeReceita() const;
    // The revenue account plan's columns (the entity's, then CODRE as the SQL
    // `codigo`, NOMRE and TIPO) over RECTAB A, and A's synthetic origin Z.
    QString ColunasContaReceita(const QString& codigo) const;
    QString OrigemContaReceita() const;
    // The codes beginning with these four characters are no revenue of their
    // own (besides the deductions, "95"): the extra-budget code.
    virtual QString CodigoForaDaReceita() const { return QStringLiteral("9999"); }
};

#pragma once
#include "GeradorEra.h"
#include "PlanoEra.h"
#include "UDMAcp2026.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The log row of a journal renumbering that failed and changed nothing: the
// problem and its correction, by what the database said.
std::pair<QString, QString> FalhaDaNumeracao(const QString& arquivo, const EDatabaseError& erro);

// The generator of the 2026 layout (exercises from 2026 on).
class TdmGerador2026 : public TGeradorEra {
public:
    // The only way to make one, on the data module (main connection and client
    // record) of whoever creates it; the caller releases it with LimpaMemoria.
    static IDmGerador* New(TDM& dm);

    // The plan of the era: its groups of files in call order.
    static std::span<const TGrupoPlano> GruposPlano();

    // Catalogue builders.
    void InfoRemessa(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLInfoRemessa() const;
    void Orgao(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLOrgao() const;
    void Unidade(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLUnidade() const;
    void Funcao(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLFuncao() const;
    void SubFuncao(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLSubFuncao() const;
    void Programa(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLPrograma() const;
    void AcaoOrcamentaria(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLAcaoOrcamentaria() const;
    void RubricaDespesa(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLRubricaDespesa() const;

    // Register files.
    void ContaReceita(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLContaReceita() const;
    void RecursoVinculado(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLRecursoVinculado() const;
    // The record of the current row of the resource query, or none.
    virtual void RegistroRecursoVinculado(TClientDataSet& t);
    void Credor(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLCredor() const;
    void Departamento(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLDepartamento() const;
    // The query of one level (1 to 11) of the revenue account plan; the
    // entity and the level go in as the parameters EMPRESA and NIVEL where
    // the text names them.
    virtual QString MontaSQLContaReceita(int nivel) const;
    // The query of the resource links of a remittance code; the entity goes in
    // as the parameter EMPRESA. An older layout gives its own text.
    virtual QString MontaSQLRecursoVinculado(const QString& codigo, bool filtraEntidade) const;

    // Budget law files.
    void LeisOrcamentarias(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLLeisOrcamentarias() const;
    // A date of the budget laws that must be filled: its query column and the
    // problem logged when it is empty.
    struct TChecagemLei {
        const char* coluna;
        QString problema;
        QString correcao;
    };
    // The dates the budget-law file checks, in the order it logs them.
    virtual std::vector<TChecagemLei> ChecagensLeisOrcamentarias() const;
    void LoaReceita(const TArquivoPlano& etapa);
    // The budgeted revenue's queries, one for each level (1 to 11), in order.
    virtual std::vector<TConsultaArquivo> MontaSQLLoaReceita() const;
    void LOADespesa(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLLOADespesa() const;
    // The query of one level (1 to 11) of the budgeted revenue; `deducao` is
    // the deduction term added to the budgeted value from level 8 on.
    QString MontaSQLLoaReceita(int nivel, const QString& deducao) const;

    // Agreements, consolidated debt and court-ordered debts.
    void Convenio(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLConvenio() const;
    void DividaConsolidada(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLDividaConsolidada() const;
    void Precatorio(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLPrecatorio() const;
    void BemAtivoImobilizado2023(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLBemAtivoImobilizado2023() const;

    // The expense cycle of the month: commitments, liquidations, payments.
    void Empenhos(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLEmpenhos() const;
    void Liquidacao(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLLiquidacao() const;
    void ComprovanteLiquidacao(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLComprovanteLiquidacao() const;
    void Pagamento(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLPagamento() const;
    void DepositoPagamento(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLDepositoPagamento() const;
    void PagamentoFinanceiro(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLPagamentoFinanceiro() const;
    QString TextoSQLEmpenhos() const;
    QString TextoSQLLiquidacao() const;
    // The FROM clause of the liquidations with their commitment (B), budget line (C) and entity (D).
    QString JuncaoLiquidacao() const;
    QString TextoSQLComprovanteLiquidacao() const;
    // The payments; an annulled payment is named by the first order of
    // what it annuls in `ordemDasOrdens` (an ORDER BY list on ORDPAG Z).
    QString TextoSQLPagamento(const QString& ordemDasOrdens = QStringLiteral("Z.ORDPGSEQ")) const;
    QString TextoSQLDepositoPagamento() const;
    // The deduction's commitment (E) and its budget line (F), joined from the
    // deduction (A, a DESCSUB row) and its sub-commitment (H).
    virtual QString EmpenhoDaDeducao() const;
    // The condition on the extra-budget expense line `linha` (a DESDIS row)
    // that makes it a line of commitments carried over from earlier years.
    virtual QString LinhasDeRestos(const QString& linha) const;
    QString TextoSQLPagamentoFinanceiro() const;
    // The exercise of the data partition, as an SQL subquery.
    QString ExercicioSQL() const;
    // ---- Where an older layout reads the resource of the expense,
    // payment, transfer and extra-budget files otherwise (its court's own
    // code, kept beside the suite's resource link), and the constant columns
    // its records carry. This layout reads the suite's code and adds none.
    // The join of that code (alias `alias`, a VINCODIGO row) to the link of
    // row `linha`; `interna` where a row without one is not selected.
    virtual QString JuncaoVinculo(const QString& alias, const QString& linha, bool interna = false) const;
    // The code a commitment, deduction or payment without resource writes.
    virtual QString RecursoSemVinculoDespesa() const { return QStringLiteral("15000000000000"); }
    // A commitment's resource column, of the budget's or (`restos`) of the
    // carried-over commitments' select.
    virtual QString RecursoEmpenho(bool restos) const;
    // A deduction's and a payment's resource, before the default above.
    virtual QString RecursoDeducao() const;
    virtual QString RecursoPagamentoFinanceiro() const;
    // A transfer leg's resource column and the account detail it is read from.
    virtual QString RecursoTransferencia() const;
    virtual QString DetalheTransferencia() const;
    // Columns after the last one of a builder's selects (`construtor`, the
    // builder's name), each a constant or an aggregate.
    virtual QString ColunasDoLeiaute(const char* construtor) const;
    // After the extra-budget builder stored a row (`novo`: as a record of its
    // own; otherwise summed into an earlier one), for a layout that checks it.
    virtual void ConfereLinhaExtraOrcamentaria(TRegistroArquivo& registro, bool novo);

    // Fiscal goals file.
    void MetasFiscaisAnexoI(const TArquivoPlano& etapa);

    // Revenue, extra-budget movements and transfers of the month.
    void Receita(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLReceita() const;
    void RecDespExtraOrcamentarias(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLRecDespExtraOrcamentarias() const;
    void Transferencias(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLTransferencias() const;
    // The query of one level (1 to 11) of the revenue realised in the month;
    // the entity, the revenue organ and unit, the level and the month go in
    // as parameters.
    virtual QString MontaSQLReceita(int nivel) const;

    // Accounting movements: renumbers the period's journal entries, then
    // writes them.
    void MovimentoContabil(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLMovimentoContabil() const;

    // Multi-year plan files.
    void PPA(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLPPA() const;
    void ObjetivoPPA(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLObjetivoPPA() const;
    void IndicadorPrevistoPPA(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLIndicadorPrevistoPPA() const;
    void IndicadorAlcancadoPPA(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLIndicadorAlcancadoPPA() const;
    void MetasAlcancadasPPA(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLMetasAlcancadasPPA() const;
    // The query of the planned indicators, or with `alcancados` of the
    // indicators achieved in the plan's years.
    QString MontaSQLIndicadoresPPA(bool alcancados) const;
    // The exercise of the open client record.
    int ExercicioCliente() const;

    // Balance files.
    void BalanceteVerificacao(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLBalanceteVerificacao() const;
    // The trial balance read level by level: per pass, one statement of
    // levels 1 to 9 and one of levels 10 and 11, each summing the journal
    // once per level. The file reads the journal once instead; these stay as
    // the reference that reading is held to. `passe` is 1, or 2 at the year end.
    std::vector<TConsultaArquivo> ConsultasBalancetePorNivel(int passe) const;
    // Every pass's statements, in the order the run would open them.
    std::vector<TConsultaArquivo> MontaSQLBalanceteVerificacaoPorNivel() const;
    // One statement of the trial balance, its sums not yet netted: the
    // account's columns as the chart gives them (CODCONTABALANCETE,
    // DESCRICAO, TIPONIVELCONTA, D_C, IDENTIFICADOR_SUP_FINAN, NUMNIVELCONTA,
    // SISTEMACONTABIL) and the six sums rounded to the cent.
    struct TLinhaBalancete {
        // The places of the account's columns in `conta`.
        enum Coluna { Codigo, Descricao, NumeroNivel, TipoNivel, DC, Indicador, Sistema };
        int passe = 1;
        std::vector<TValue> conta;
        std::array<Currency, 6> somas{};
    };
    // The statements the file writes, pass by pass, accounts with a sum only;
    // empty when the run was cancelled.
    std::vector<TLinhaBalancete> LinhasBalanceteVerificacao();
    void BalanceteDespesa(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLBalanceteDespesa() const;
    // The query the expense balance's file is written from, its bounds read.
    TConsultaArquivo ConsultaBalanceteDespesa();
    void BalanceteReceita(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLBalanceteReceita() const;
    // Month conditions bounded by dates as well. A condition on a receipt's
    // month (of any year) also gets the dates of that month in each year the
    // client's receipts have, when those are four at most (none before a
    // revenue file has looked); the expense balance's execution of the
    // exercise's months, the dates of those months (the exercise as the
    // database holds it). The same rows meet both, and the engine can take
    // them from an index on the date. Off (`false`), the files' queries
    // read by the month conditions alone.
    bool AnosDosRecebimentos() const { return m_primeiroAnoRecebimentos > 0; }
    void SetLimitesPorData(bool usa)
    {
        m_limitesPorData = usa;
        if (!usa)
            m_primeiroAnoRecebimentos = m_ultimoAnoRecebimentos = m_exercicioDaBase = 0;
    }
    void AtivoFinanceiro(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLAtivoFinanceiro() const;
    // The main query of the expense balance for the run's period.
    QString TextoSQLBalanceteDespesa() const;
    QString linhasDoOrcamento() const;
    // The balance's budget lines `a` (entity `b`, link `c`): from the table
    // to the end of the conditions that keep a line in the balance.
    QString LinhasDoBalancete() const;
    // The conditions that keep a commitment `z` in the balance's committed
    // column, its line aside: the period, the exercise, and neither a
    // cancellation nor a movement of a cancelled commitment.
    QString EmpenhoDoBalancete() const;
    // The entity filter and the values of the balance's parameters for the
    // run's period (ParametrosUsados keeps those a text names).
    bool FiltroBalanceteDespesa() const;
    std::map<QString, TValue> ParametrosBalanceteDespesa() const;
    QString exercicioDoBalancete() const;
    QString executadoNoPeriodo(const char* coluna) const;
    // The updated appropriation of one budget line up to the end of the
    // period; `chave` holds the line's eighteen key parts in the order the
    // main query reads them. Null when the line has no appropriation row.
    TValue CalculaDotacaoAtualizadaFonte(const std::vector<TValue>& chave);
    // The updated appropriation of the budget line that the condition
    // `linha(linha, vinculo)` picks, with the values `valores` it names: the
    // condition is written for a line of the aliases given (its row and its
    // resource link), as it is asked of the budget lines and of the changes.
    TValue DotacaoAtualizada(const std::function<QString(const QString& linha, const QString& vinculo)>& linha,
                             std::map<QString, TValue> valores);
    // A change column of the expense balance: its name, its condition on the
    // change z of line y (link v; {ORD} the era's ordinary-line test) and
    // whether it is summed negated.
    struct TAlteracaoDespesa {
        const char* nome;
        QString condicao;
        bool negativa;
    };
    // The pieces of the expense balance's queries an older layout changes.
    struct TPecasBalanceteDespesa {
        QString mesmaLinha;    // line y (link v) is the balance's line a (link c)
        QString ordinaria;     // a change of line y that is neither special nor extraordinary
        QString recurso;       // the resource columns, the last one CODRECVINCULADO's expression
        QString agrupaRecurso; // the resource's part of the grouping, last
        QString ordem;         // ORDER BY
        std::span<const TAlteracaoDespesa> alteracoes;
        int ateReducao = 0;    // the first columns, which make up the updated appropriation
    };
    virtual TPecasBalanceteDespesa PecasBalanceteDespesa() const;

    // Budget change files.
    void AlteracoesLeis(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLAlteracoesLeis() const;
    void DecretoAlteracaoOrcamentaria(const TArquivoPlano& etapa);
    virtual std::vector<TConsultaArquivo> MontaSQLDecretoAlteracaoOrcamentaria() const;

    // The record tables of the current run (null between runs).
    TModuloRegistros* AcpAtual() const { return Acp.get(); }

    // Components.
    TClientDataSet cdstemp{QStringLiteral("cdstemp")};
    TClientDataSet CdsXML{QStringLiteral("CdsXML")};

    explicit TdmGerador2026(TDM& dm);
    ~TdmGerador2026() override;

protected:
    // `coluna` (a date and time) within :INICIO and the day before :DEPOIS.
    static QString periodoDiario(const QString& coluna);
    // An era written as this one's differences gives its own rules.
    TdmGerador2026(TDM& dm, const TRegrasEra& regras);
    std::span<const TGrupoPlano> Grupos() const override;
    std::span<const TTabelaLayout> Tabelas() const override;
    TClientDataSet* TabelaRegistros(const QString& tabela) override;
    const TEraLayout& Layout() const override;
    void IniciaArquivos() override;
    void EncerraArquivos() override;
    // The era's record tables for one run.
    virtual std::unique_ptr<TModuloRegistros> NovoModuloRegistros() const;

    // The fixed assets' department key as SQL over the movement M: the
    // partition in two digits, then the sector in four.
    QString ChaveSetor() const;
    // Logs the asset row of qryGeral whose unit lacks its organ or its budget
    // unit (columns CODIGO_DES, CODORGAO, CODUNDORCAMENTARIA).
    void ConfereUnidadeDoBem();
    // The budget change laws' query: the ORDER BY that picks which decree of
    // a law (W) gives its publication date, and which authorisation of it (Z)
    // its percentage.
    virtual QString OrdemPublicacaoLei() const;
    virtual QString OrdemPercentualLei() const;
    // A law-number column of those queries as they compare it.
    virtual QString NumeroLei(const char* coluna) const;
    // The values the budget changes' period condition (the period's months,
    // or the year-end dates) takes.
    std::map<QString, TValue> ParametrosPeriodoAlteracoes(bool anual) const;
    // A negative change of kind 2 (a reduction of the excess of revenue)
    // keeps its sign in the budget changes file.
    virtual bool ReducaoDoExcessoComSinal() const { return true; }
    // The budget changes file: the kind of change of movement A on budget
    // line B as an SQL CASE, what makes line B an ordinary one, and the
    // resource code of a line whose link gives none.
    virtual QString TipoAlteracaoSQL() const;
    virtual QString LinhaOrdinaria() const;
    virtual QString RecursoPadraoAlteracoes() const;
    // The percentage of a law of the decrees (X.NUMLEIALTERACAO), as SQL.
    virtual QString PercentualLei() const;
    // The law changes file writes the sign of the change.
    virtual bool SinalAlteracoesLeis() const { return true; }
    // The agreements' resource as SQL and the FROM clause (without the word)
    // of the agreements A it reads it from.
    virtual std::pair<QString, QString> RecursosDoConvenio() const;
    // What the agreements file does to each record after its plain columns.
    virtual TMontaLinha LinhaConvenio() const { return {}; }
    // One SELECT of the consolidated debt over the instalment summary of the
    // day parameter `data`: the court's kind of debt, then `colunas` (the
    // other five columns of its group, each followed by ", "), then `valores`.
    QString SelectDivida(const char* data, const QString& colunas, const QString& valores) const;
    // The debt's entity, document and date as those SELECTs read them, and
    // the sums of the summary at the period's end.
    static QString DocumentoDivida();
    static QString SomasDividaNoFim();
    // Creditor and extra-budget rules an era may change. A creditor whose
    // document kind is neither a company ("01") nor a person ("02") is
    // logged; rows of the extra-budget query that format to one record (same
    // resource, number, account, direction, kind and movement) add their
    // values into the first one instead of making records of their own.
    virtual bool RecusaTipoCredorDesconhecido() const { return false; }
    virtual bool SomaExtraOrcamentariasIguais() const { return false; }
    // ---- Trial balance and cash accounts: the pieces an older layout changes.
    // The account's accounting system as SQL over chart row A.
    virtual QString SistemaContabilDaConta() const;
    // The year-end's first pass leaves the entries of kind 32 out.
    virtual bool ExcluiTipo32NoEncerramento() const { return true; }
    // Whether a statement row with a sum goes to the file; `linhas` are every
    // statement's rows.
    virtual bool EscreveLinhaBalancete(const TLinhaBalancete&, const std::vector<TLinhaBalancete>&) const
    {
        return true;
    }
    // The trial balance keeps the accounts it wrote, and the cash-account
    // file reads them.
    virtual bool ListaContasDoBalancete() const { return true; }
    // The values the cash-account queries take: the revenue organ and unit,
    // the period's dates, its last month and the month before it, the year's
    // first day.
    std::map<QString, TValue> ParametrosAtivoFinanceiro() const;
    // The characters of the cash account's resource code.
    virtual int DigitosRecursoContaDisponibilidade() const { return 14; }

    // Accounting balances: the monthly cash-account file also reports the
    // journal's financial assets that belong to no bank account's resource.
    virtual bool AtivosSemContaBancaria() const { return true; }
    // A cash account with amounts is written even when the run's trial
    // balance did not write its account (otherwise only those it wrote are).
    virtual bool ContaComValorSemBalancete() const { return true; }
    // The asset kinds the fixed-assets file reports as other movable assets
    // ("1199"), as an SQL list.
    virtual QString TiposBemOutrosMoveis() const { return QStringLiteral("'8101', '5101', '3102'"); }
    // A revenue balance rule an era may change: the revenue of the period is
    // that of the remittance's month (not of its two-month period), written
    // under the bimonthly element of such a layout.
    virtual bool RealizadoDoMes() const { return false; }
    // The revenue account plan listed by the court's identifier, the account
    // of earlier years' revenue among the others, instead of level by level.
    virtual bool ContasReceitaPorIdentificador() const { return false; }

    // ---- Revenue files and the revenue balance: what an older layout changes.
    // The resource of a revenue line without one, and the width of a
    // resource code (a synthetic account's is that many zeros).
    virtual QString RecursoReceitaPadrao() const { return QStringLiteral("15000000000000"); }
    virtual int LarguraRecursoReceita() const { return 14; }
    // The first month the revenue file reads (it reads up to the period's last).
    virtual int PrimeiroMesReceita() const { return MesInicial.toInt(); }
    // A revenue row whose value is zero still makes or updates its record.
    virtual bool ReceitaComValorZero() const { return false; }
    // The accounting account of a revenue row: a last column of the revenue
    // and revenue balance queries (", ... AS BALCO_TCE"), and the record's
    // field it fills; neither in this layout.
    virtual QString ColunaContaContabilReceita() const { return {}; }
    virtual void PoeContaContabilReceita(TClientDataSet& registro) { (void)registro; }
    // The revenue balance of an ordinary period takes its forecasts as the
    // year end does (a code under a synthetic origin by its prefix, any other
    // by its origin).
    virtual bool PrevisaoReceitaComoNoFimDoAno() const { return false; }
    // The revenue account plan: the account of earlier years' revenue is
    // added when the chosen entity collects revenue and the plan has no such
    // code; a layout that keeps the plan's accounts beginning with "9" in a
    // list of its own is told when the plan starts, of each account written
    // (its row current in qryGeral) and when the last one is written.
    virtual bool AcrescentaContaAnosAnteriores();
    bool PlanoTemContaAnosAnteriores();
    virtual void ContasReceitaIniciadas() {}
    virtual void ContaReceitaEscrita(const QString& codre) { (void)codre; }
    virtual void ContasReceitaConcluidas() {}

    // The query of LeiOrcamentaria.xml over the client row A, with the
    // columns `antes` before the laws and `depois` after them.
    QString TextoSQLLeis(const QString& antes, const QString& depois) const;

    // The remittance's code in its header record: "remessa", two digits.
    virtual void PoeCodigoRemessa(TRegistroArquivo& r);
    // Whether the expense items' eighth group is a level of its own (and
    // the ninth the level after it), as the court's older item tables had it.
    virtual bool OitavoGrupoDaRubricaENivel() const { return false; }

    // The deduction term of a level of the budgeted revenue: the entity's
    // budgeted deductions under the level's prefix of RECTAB row A, taken off
    // its value from level 8 on (empty text below it).
    virtual QString DeducaoLoaReceita(int nivel) const;
    // The resource of a budgeted revenue record of account kind `tipo` (the
    // query's current row).
    virtual void PoeRecursoLoaReceita(TClientDataSet& t, const QString& tipo);
    // The values the budgeted revenue's queries take: the entity, the revenue
    // organ and unit.
    std::map<QString, TValue> ParametrosLoaReceita() const;

private:
    // Revenue: logs the deduction receipts that lack the line they are withheld from.
    void verificaDeducoesSemRetencao();
    // Accounting movements: clears and renumbers the entry numbers of the
    // period in one transaction; false (with the problem logged) when it failed
    // and nothing was changed.
    bool renumeraLancamentos();
    // The trial balance's two statements (levels 1 to 9, levels 10 and 11)
    // of pass 1, or of pass 2 at the year end, and the values they take.
    QStringList SQLBalanceteVerificacaoPorNivel(int passe) const;
    std::map<QString, TValue> ParametrosBalancete() const;
    // The period's first and last day as the debt files' instalment summary
    // takes them (INICIO, FIM).
    std::map<QString, TValue> DatasDoResumo() const;
    // The opening, movement and closing conditions on the journal line Z of
    // a pass; `rasos` for levels 1 to 9, which also take the closing events
    // and leave kind 32 out of the year's first pass.
    std::array<QString, 3> CondicoesBalancete(int passe, bool rasos) const;
    // Those of each pass's two level groups, in order: pass 1 levels 1 to
    // 9, pass 1 levels 10 and 11, then pass 2's at the year end.
    std::vector<std::array<QString, 3>> GruposBalancete() const;
    // The accounts the trial balance would write, into the account list,
    // for a run whose trial balance is not chosen.
    void MontaListaContaContabil();
    // The query of one level (1 to 11) of the revenue balance.
    QString MontaSQLBalanceteReceita(int nivel) const;
protected:
    // The receipts' bounds: the period's months, the bimester's, the year's
    // up to the period's end, and one month of the revenue file (its :MES).
    enum class TRecebidos { NoPeriodo, NoBimestre, NoAno, NoMes };
    std::pair<int, int> MesesDosRecebimentos(TRecebidos faixa) const;
    // The date condition on `coluna` of a bound on the receipts of their
    // years (its values named by NomeDosRecebimentos + "_DE" and "_ATE" and
    // the year's place), or nothing.
    QString DatasDosRecebimentos(TRecebidos faixa, const QString& coluna = QStringLiteral("RECEIT.DTLAN")) const;
    // Those values, for the months `primeiro` to `ultimo`, into `valores`.
    void PoeDatasDosRecebimentos(TRecebidos faixa, int primeiro, int ultimo, std::map<QString, TValue>& valores) const;
    static QString NomeDosRecebimentos(TRecebidos faixa);

private:
    void LeAnosDosRecebimentos();
    // The exercise of the expense balance's execution bounds.
    void LeExercicioDaBase();
    // The expense balance's execution bounds, from the first day to the day
    // after the last; invalid dates when the balance has none.
    std::pair<QDate, QDate> DatasDaExecucao() const;
    bool LimitesDaExecucao() const { return DatasDaExecucao().first.isValid(); }
    bool m_limitesPorData = true;
    int m_primeiroAnoRecebimentos = 0;
    int m_ultimoAnoRecebimentos = 0;
    int m_exercicioDaBase = 0;

    std::unique_ptr<TModuloRegistros> Acp;
};

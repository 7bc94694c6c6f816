#pragma once
#include "GeradorClassificacao.h"
#include "PlanoEra.h"
#include "UDMAcp2026.h"

#include <memory>
#include <vector>

// State shared by the run driver and the builders of the 2026 layout, kept
// from one run to the next.
namespace uDm_Gerador2026 {
// The catalogue and balance builders filter by the chosen entity (every code but "14").
extern bool FiltraEntidade;
// The entity and budget unit that receive the revenue, found by the pre-checks.
extern QString EmpresaReceita;
extern QString UnidadeReceita;
} // namespace uDm_Gerador2026

// The generator of the 2026 layout (exercises from 2026 on).
class TdmGerador2026 final : public TGeradorClassificacao {
public:
    // The only way to make one; the caller releases it with LimpaMemoria.
    static IDmGerador* New();

    // Pre-check repair: the 18-digit cash account becomes the 17-digit one in
    // the chart, the accounts and the journal, with the entity's journal lock
    // lifted for the length of the repair. All of it or nothing.
    void ACERTA_ERRO();

    // The plan of the era: its groups of files in call order.
    static std::span<const TGrupoPlano> GruposPlano();

    // Catalogue builders.
    void InfoRemessa(const TArquivoPlano& etapa);
    void Orgao(const TArquivoPlano& etapa);
    void Unidade(const TArquivoPlano& etapa);
    void Funcao(const TArquivoPlano& etapa);
    void SubFuncao(const TArquivoPlano& etapa);
    void Programa(const TArquivoPlano& etapa);
    void AcaoOrcamentaria(const TArquivoPlano& etapa);
    void RubricaDespesa(const TArquivoPlano& etapa);

    // Register files.
    void ContaReceita(const TArquivoPlano& etapa);
    void RecursoVinculado(const TArquivoPlano& etapa);
    void Credor(const TArquivoPlano& etapa);
    void Departamento(const TArquivoPlano& etapa);
    // The query of one level (1 to 11) of the revenue account plan.
    QString MontaSQLContaReceita(int nivel) const;
    // The query of the resource links of a remittance code; the entity goes in
    // as the parameter EMPRESA.
    QString MontaSQLRecursoVinculado(const QString& codigo, bool filtraEntidade) const;

    // Budget law files.
    void LeisOrcamentarias(const TArquivoPlano& etapa);
    void LoaReceita(const TArquivoPlano& etapa);
    void LOADespesa(const TArquivoPlano& etapa);
    // The query of one level (1 to 11) of the budgeted revenue; `deducao` is
    // the deduction term added to the budgeted value from level 8 on.
    QString MontaSQLLoaReceita(int nivel, const QString& deducao) const;

    // Agreements, consolidated debt and court-ordered debts.
    void Convenio(const TArquivoPlano& etapa);
    void DividaConsolidada(const TArquivoPlano& etapa);
    void Precatorio(const TArquivoPlano& etapa);
    void BemAtivoImobilizado2023(const TArquivoPlano& etapa);

    // The expense cycle of the month: commitments, liquidations, payments.
    void Empenhos(const TArquivoPlano& etapa);
    void Liquidacao(const TArquivoPlano& etapa);
    void ComprovanteLiquidacao(const TArquivoPlano& etapa);
    void Pagamento(const TArquivoPlano& etapa);
    void DepositoPagamento(const TArquivoPlano& etapa);
    void PagamentoFinanceiro(const TArquivoPlano& etapa);
    QString MontaSQLEmpenhos() const;
    QString MontaSQLLiquidacao() const;
    QString MontaSQLComprovanteLiquidacao() const;
    QString MontaSQLPagamento() const;
    QString MontaSQLDepositoPagamento() const;
    QString MontaSQLPagamentoFinanceiro() const;
    // The document number of a commitment, as the commitment file writes it
    // and every file that refers to the commitment repeats it.
    QString NumeroEmpenho(const TValue& ano, const TValue& mes, const TValue& numero) const;
    // Binds a record's commitment number to its query's columns, once per file.
    struct TNumeroEmpenho;
    // The exercise of the data partition, as an SQL subquery.
    QString ExercicioSQL() const;

    // Fiscal goals file.
    void MetasFiscaisAnexoI(const TArquivoPlano& etapa);

    // Revenue, extra-budget movements and transfers of the month.
    void Receita(const TArquivoPlano& etapa);
    void RecDespExtraOrcamentarias(const TArquivoPlano& etapa);
    void Transferencias(const TArquivoPlano& etapa);
    // The query of one level (1 to 11) of the revenue realised in the month;
    // the entity, the revenue organ and unit, the level and the month go in
    // as parameters.
    QString MontaSQLReceita(int nivel) const;

    // Accounting movements: renumbers the period's journal entries, then
    // writes them.
    void MovimentoContabil(const TArquivoPlano& etapa);

    // Multi-year plan files.
    void PPA(const TArquivoPlano& etapa);
    void ObjetivoPPA(const TArquivoPlano& etapa);
    void IndicadorPrevistoPPA(const TArquivoPlano& etapa);
    void IndicadorAlcancadoPPA(const TArquivoPlano& etapa);
    void MetasAlcancadasPPA(const TArquivoPlano& etapa);
    // The query of the planned indicators, or with `alcancados` of the
    // indicators achieved in the plan's years.
    QString MontaSQLIndicadoresPPA(bool alcancados) const;
    // The exercise of the open client record.
    int ExercicioCliente() const;

    // Balance files.
    void BalanceteVerificacao(const TArquivoPlano& etapa);
    void BalanceteDespesa(const TArquivoPlano& etapa);
    void BalanceteReceita(const TArquivoPlano& etapa);
    void AtivoFinanceiro(const TArquivoPlano& etapa);
    // The main query of the expense balance for the run's period.
    QString MontaSQLBalanceteDespesa() const;
    // The updated appropriation of one budget line up to the end of the
    // period; `chave` holds the line's eighteen key parts in the order the
    // main query reads them. Null when the line has no appropriation row.
    TValue CalculaDotacaoAtualizadaFonte(const std::vector<TValue>& chave);

    // Budget change files.
    void AlteracoesLeis(const TArquivoPlano& etapa);
    void DecretoAlteracaoOrcamentaria(const TArquivoPlano& etapa);

    // The record tables of the current run (null between runs).
    TACP2026* AcpAtual() const { return Acp.get(); }

    // Components.
    TFDQuery qryEntidade;
    TFDQuery qryErro_Vin;
    TFDQuery qryREC_ERRO;
    TClientDataSet cdstemp{QStringLiteral("cdstemp")};
    TClientDataSet CdsXML{QStringLiteral("CdsXML")};

    explicit TdmGerador2026(TDM& dm);
    ~TdmGerador2026() override;

protected:
    std::span<const TGrupoPlano> Grupos() const override;
    std::span<const TTabelaLayout> Tabelas() const override;
    TClientDataSet* TabelaRegistros(const QString& tabela) override;
    const TEraLayout& Layout() const override;
    bool VerificacoesIniciais() override;
    void IniciaArquivos() override;
    void EncerraArquivos() override;

private:
    bool verificaPlanoContas();
    bool verificaOrgaoUnidadeReceita();
    void acertaNiveisPlano();
    bool verificaArquivoAuxiliar();
    void avisaPagamentosSemEmpenho();
    bool verificaVinculos();
    bool verificaReceitasNivel11();
    // The revenue code a RECTAB row `a` stands for (`z`: the row's synthetic
    // origin, left-joined), as SQL.
    QString CodigoReceitaResolvido(const QString& a, const QString& z) const;
    // SQL condition: row `a` is imported, or `codigo` is a code of the suite's
    // own whose origin is an imported synthetic code.
    QString ReceitaImportada(const QString& a, const QString& codigo) const;
    // Revenue: logs the deduction receipts that lack the line they are withheld from.
    void verificaDeducoesSemRetencao();
    // Accounting movements: clears and renumbers the entry numbers of the
    // period in one transaction; false (with the problem logged) when it failed
    // and nothing was changed.
    bool renumeraLancamentos();
    // The trial balance's two statements (levels 1 to 9, levels 10 and 11)
    // of pass 1, or of pass 2 at the year end, and the values they take.
    QStringList SQLBalanceteVerificacao(int passe) const;
    std::map<QString, TValue> ParametrosBalancete() const;
    // The accounts the trial balance would write, into the account list,
    // for a run whose trial balance is not chosen.
    void MontaListaContaContabil();
    // The query of one level (1 to 11) of the revenue balance.
    QString MontaSQLBalanceteReceita(int nivel) const;

    std::unique_ptr<TACP2026> Acp;
};

/*
 * Builds the 2026 layout's remittance files from a fixed plan. Column tables pair each file
 * element with its query column, Ret kind and size. kPlano groups the files by the remittance
 * codes they run for, in call order, and Grupos hands that plan to the base generator.
 * IniciaArquivos opens a fresh TACP2026 module for the run, and TabelaRegistros resolves record
 * tables by name in it until EncerraArquivos drops the module. The trial balance's account list is
 * closed at both ends of a run, so one run never inherits another's accounts.
 */
#include "uDm_Gerador2026.h"

#include "Transacao.h"

#include "AuditoriaGeracao.h"
#include "Balancetes2026.h"
#include "BaseDados.h"
#include "Era2026.h"
#include "Movimentos2026.h"
#include "Registros2026.h"
#include "Exceptions.h"
#include "LinhasPlano.h"
#include "Funcoes.h"
#include "TrataErros.h"
#include "uDm_Gerador2026_Catalogo.h"
#include "uDm_Gerador2026_Despesa.h"
#include "uDm_Gerador2026_Leis.h"

#include <QFile>

namespace {
using G = TdmGerador2026;
using C = TColunaArquivo;

// Plain columns of the builders: element, query column, Ret kind and size.
constexpr C kColunasPrograma[] = {
    {"idPrograma", "CODPROGRAMA", "I", 4},
    {"nome", "NOME", "S", 100},
    {"publicoAlvo", "PUBLICOALVO", "S", 255},
};
// Read by the AcaoOrcamentaria builder, whose records go into the Projativ table, not a table
// named after the builder.
constexpr C kColunasAcao[] = {
    {"idAcaoOrcamentaria", "CODPROJATIVIDADE", "I", 4},
    {"identificador", "IDENTIFICADOR", "I", 2},
    {"nome", "NOME", "S", 100},
};

// Register, budget, plan and debt files.
constexpr C kColunasDepartamento[] = {{"idDepartamento", "CHAVE_SETOR", "S", 6}, {"nome", "SETORNOME", "S", 255}};
// idPrograma is an integer of size 4, as in kColunasPrograma, so an objective carries its program
// key in the same kind as the program record.
constexpr C kColunasObjetivoPPA[] = {
    {"idObjetivoPpa", "IDOBJETIVO", "I", 3},
    {"idPrograma", "CODPROGRAMA", "I", 4},
    {"descricaoObjetivo", "OBJETIVO", "S", 150},
};
// The four yearly goals are V columns read from INDICE1 to INDICE4 in order, one element per plan
// year.
constexpr C kColunasIndicadorPrevistoPPA[] = {
    {"idIndicadorPrevistoPpa", "IDINDICADOR", "I", 3}, {"idObjetivoPpa", "IDOBJETIVO", "I", 3},
    {"idPrograma", "CODPROGRAMA", "I", 4},             {"nomeIndicador", "NOMEINDICADOR", "S", 100},
    {"medidaIndicador", "MEDIDAINDICADOR", "S", 15},   {"metaIndicador1ano", "INDICE1", "V", 2},
    {"metaIndicador2ano", "INDICE2", "V", 2},          {"metaIndicador3ano", "INDICE3", "V", 2},
    {"metaIndicador4ano", "INDICE4", "V", 2},
};
constexpr C kColunasMetasAlcancadasPPA[] = {
    {"idOrgao", "CODORGAO", "I", 2},
    {"idUnidadeOrcamentaria", "CODUNIDADEORCAMENTARIA", "S", 4},
    {"idPrograma", "CODPROGRAMA", "S", 4},
    {"idAcaoOrcamentaria", "CODPROJATIVIDADE", "S", 4},
    {"metaFisicaAlcançadaAno", "VALOR_ALCANCADO", "V", 2},
};
// The resource key is text of 14, the same width as the default code RecursoSemVinculoDespesa
// gives; the three dates share kind D and size 10.
constexpr C kColunasConvenio[] = {
    {"idRecurdoVinculado", "IDRECURSOVINCULADO", "S", 14}, {"formaParticipacao", "FORMAPARTICIPACAO", "I", 1},
    {"cnpj", "CNPJ", "S", 14},                            {"numero", "NUMERO", "I", 11},
    {"data", "DATA", "D", 10},                            {"inicioVigencia", "INICIOVIGENCIA", "D", 10},
    {"finalVigencia", "FIMVIGENCIA", "D", 10},            {"valor", "VALOR", "V", 2},
    {"valorContrapartida", "VALORCONTRAPARTIDA", "V", 2},
};
// Other translation units read this table through Registros2026::ColunasDividaConsolidada, so
// changing it changes them too.
constexpr C kColunasDividaConsolidada[] = {
    {"tipo", "TIPO", "S", 2},
    {"documento", "CONTRATO", "I", 20},
    {"idCredor", "CNPJ", "I", 14},
    {"data", "DTCONTRATO", "D", 10},
    {"saldoInicial", "SALDOINICIAL", "V", 2},
    {"incorporacaoDivida", "INCORPORACAODIVIDA", "V", 2},
    {"valorAmortizadoBimestral", "AMORTIZADO", "V", 2},
    {"valorAmortizado", "AMORTIZADO", "V", 2},
    {"valorCancelamento", "CANCELADO", "V", 2},
    {"valorReconhecido", "RECONHECIDO", "V", 2},
    {"saldoAtual", "SALDO_ATUAL", "V", 2},
    {"contaContabil", "CONTACONTABIL", "S", 17},
};
constexpr C kColunasPrecatorio[] = {
    {"tipo", "NATUREZA", "S", 2},
    {"origem", "ORIGEM_PROCESSO", "S", 2},
    {"saldoInicial", "SALDO_INICIAL", "V", 2},
    {"valorReconhecido", "RECONHECIMENTO", "V", 2},
    {"valorDesincorporado", "DESINCORPORADO", "V", 2},
    {"valorPago", "PAGO", "V", 2},
    {"inclusoOrcamento", "DOTACAO", "V", 2},
};

// Budget changes and the expense balance.
constexpr C kColunasAlteracoesLeis[] = {
    {"numeroLeiAlteracao", "NUMLEIALTERACAO", "S", 20},
    {"dataPublicacaoLeiAlteracao", "DATAPUBLEIALTERACAO", "D", 10},
    {"lei", "LEI", "S", 2},
    {"percentualCreditoAdicional", "AUTPERC", "V", 2},
};
// The change rows carry the whole budget-line key, from organ through resource link, before the
// document, the change and its sign. The DecretoAlteracaoOrcamentaria builder writes them into the
// AlteracaoDotacao table.
constexpr C kColunasAlteracaoDotacao[] = {
    {"idOrgao", "CODORGAO", "I", 2},
    {"idUnidadeOrcamentaria", "CODUNDORCAMENTARIA", "S", 4},
    {"idFuncao", "CODFUNCAO", "S", 2},
    {"idSubFuncao", "CODSUBFUNCAO", "S", 3},
    {"idPrograma", "CODPROGRAMA", "S", 4},
    {"idAcaoOrcamentaria", "CODPROJATIVIDADE", "S", 4},
    {"idRubricaDespesa", "CODRUBRICA", "S", 16},
    {"idRecursoVinculado", "CODRECVINCULADO", "S", 14},
    {"numeroDocumento", "NUMDOCUMENTO", "S", 5},
    {"dataDocumento", "DATADOCUMENTO", "D", 10},
    {"dataAlteracao", "DATAALTERACAO", "D", 10},
    {"numeroAlteracao", "NUMALTERACAO", "S", 5},
    {"tipoAlteracao", "TIPOALTERACAO", "S", 2},
    {"valorAlteracao", "VALORALTERACAO", "V", 2},
    {"sinal", "SINAL", "S", 1},
};

// The builders in call order, group by group: the codes each group runs for,
// and for each file its record table, its builder, its plain columns and its
// queries (MontaSQL + the builder's name). The label changes after the
// catalogue files.
const TArquivoPlano kCatalogo[] = {
    ARQ(ContaReceita, "ContaReceita"),
    ARQ(Funcao, "Funcao", Catalogo2026::kColunasFuncao),
    ARQ(InfoRemessa, "InfoRemessa2025"),
    ARQ(Orgao, "Orgao", Catalogo2026::kColunasOrgao),
    ARQ(Programa, "Programa", kColunasPrograma),
    ARQ(AcaoOrcamentaria, "Projativ", kColunasAcao),
    ARQ(RecursoVinculado, "RecursoVinculado"),
    ARQ(RubricaDespesa, "RubricaDespesa", Catalogo2026::kColunasRubrica),
    ARQ(SubFuncao, "SubFuncao", Catalogo2026::kColunasSubFuncao),
    ARQ(Unidade, "Unidade", Catalogo2026::kColunasUnidade),
};
// Runs for code 0 only. MetasFiscaisAnexoI uses ARQ_SEM_SQL, matching the generator, which
// declares no MontaSQL function for it.
const TArquivoPlano kOrcamento[] = {
    ARQ(LeisOrcamentarias, "LeisOrcamentarias"),
    ARQ(LoaReceita, "LoaReceita"),
    ARQ(LOADespesa, "LoaDespesa", Leis2026::kColunasLoaDespesa),
    ARQ_SEM_SQL(MetasFiscaisAnexoI, "MetasFiscaisAnexoI"),
    ARQ(PPA, "PPA", Leis2026::kColunasPPA),
    ARQ(ObjetivoPPA, "ObjetivoPPA", kColunasObjetivoPPA),
    ARQ(IndicadorPrevistoPPA, "IndicadorPrevistoPPA", kColunasIndicadorPrevistoPPA),
};
// MovimentoContabil comes first in this group; its builder renumbers the period's journal entries
// before writing them.
const TArquivoPlano kDiarioERegistros[] = {
    ARQ(MovimentoContabil, "MovimentoContabil", Movimentos2026::ColunasMovimentoContabil()),
    ARQ(Convenio, "Convenio", kColunasConvenio),
    ARQ(DividaConsolidada, "DividaConsolidada", kColunasDividaConsolidada),
    ARQ(Precatorio, "Precatorio", kColunasPrecatorio),
};
// BalanceteVerificacao must stay ahead of AtivoFinanceiro, because the cash-account file reads the
// account list the trial balance keeps. Moving it later would leave that list unfilled when the
// cash accounts are read.
const TArquivoPlano kBalancetes[] = {
    ARQ(Credor, "Credor"),
    ARQ(AlteracoesLeis, "AlteracoesLeis", kColunasAlteracoesLeis),
    ARQ(BalanceteDespesa, "BalanceteDespesa", Balancetes2026::kColunasBalanceteDespesa),
    ARQ(BalanceteVerificacao, "BalanceteVerificacao"),
    ARQ(BalanceteReceita, "BalanceteReceita"),
    ARQ(AtivoFinanceiro, "AtivoFinanceiro"),
    ARQ(DecretoAlteracaoOrcamentaria, "AlteracaoDotacao", kColunasAlteracaoDotacao),
};
// The expense files follow the cycle's order: commitments, then liquidations and their receipts,
// then the three payment files.
const TArquivoPlano kExecucaoMensal[] = {
    ARQ(RecDespExtraOrcamentarias, "RecDespExtraOrcamentarias", Movimentos2026::ColunasRecDespExtraOrcamentarias()),
    ARQ(Transferencias, "Transferencias", Movimentos2026::ColunasTransferencias()),
    ARQ(Receita, "Receita"),
    ARQ(Empenhos, "Empenhos", Despesa2026::kColunasEmpenho),
    ARQ(Liquidacao, "Liquidacao", Despesa2026::kColunasLiquidacao),
    ARQ(ComprovanteLiquidacao, "ComprovanteLiquidacao", Despesa2026::kColunasComprovanteLiquidacao),
    ARQ(Pagamento, "Pagamento", Despesa2026::kColunasPagamento),
    ARQ(DepositoPagamento, "DepositoPagamento", Despesa2026::kColunasDepositoPagamento),
    ARQ(PagamentoFinanceiro, "PagamentoFinanceiro", Despesa2026::kColunasPagamentoFinanceiro),
};
const TArquivoPlano kFimDeAno[] = {
    ARQ(Departamento, "Departamento", kColunasDepartamento),
    ARQ(BemAtivoImobilizado2023, "BemAtivoImobilizado2023"),
    ARQ(MetasAlcancadasPPA, "MetasAlcancadasPPA", kColunasMetasAlcancadasPPA),
};
// Only code 14 writes the achieved indicators.
const TArquivoPlano kUltimaRemessa[] = {
    ARQ(IndicadorAlcancadoPPA, "IndicadorAlcancadoPPA"),
};

// Groups run top to bottom, each only when the run's code is in its list. Code 0, for example,
// matches only the catalogue and budget groups, since every other range starts at 1. mudaTipo is
// set on the first group alone.
const TGrupoPlano kPlano[] = {
    {.codigos = TCodigos::Faixa(0, 14), .mudaTipo = true, .arquivos = kCatalogo},
    {.codigos = {0}, .arquivos = kOrcamento},
    {.codigos = TCodigos::Faixa(1, 13), .arquivos = kDiarioERegistros},
    {.codigos = TCodigos::Faixa(1, 14), .arquivos = kBalancetes},
    {.codigos = TCodigos::Faixa(1, 12), .arquivos = kExecucaoMensal},
    {.codigos = {13, 14}, .arquivos = kFimDeAno},
    {.codigos = {14}, .arquivos = kUltimaRemessa},
};
} // namespace

IDmGerador* TdmGerador2026::New(TDM& dm_) { return new TdmGerador2026(dm_); }

// Delegates with the rules named "2026"; a derived era passes its own TRegrasEra through the
// protected constructor instead.
TdmGerador2026::TdmGerador2026(TDM& dm_) : TdmGerador2026(dm_, RegrasEra(QStringLiteral("2026"))) {}

TdmGerador2026::TdmGerador2026(TDM& dm_, const TRegrasEra& regras) : TGeradorEra(dm_, regras)
{
    // The constructor adds the codigo field once, so cdstemp already has it at the start of every
    // run of this instance.
    cdstemp.AddField(QStringLiteral("codigo"), TFieldType::ftString);
}

TdmGerador2026::~TdmGerador2026() = default;

// Static, so the plan can be read without a generator. Grupos returns the same array, so both
// views always list the same groups.
std::span<const TGrupoPlano> TdmGerador2026::GruposPlano()
{
    return kPlano;
}

std::span<const TGrupoPlano> TdmGerador2026::Grupos() const
{
    return kPlano;
}

std::span<const TTabelaLayout> TdmGerador2026::Tabelas() const
{
    return TACP2026::Layouts();
}

// Gives null outside a run, because Acp exists only between IniciaArquivos and EncerraArquivos.
// Within a run the name must match exactly, or TACP2026::Tabela gives null.
TClientDataSet* TdmGerador2026::TabelaRegistros(const QString& tabela)
{
    return Acp ? Acp->Tabela(tabela) : nullptr;
}

const TEraLayout& TdmGerador2026::Layout() const
{
    return Era2026();
}

void TdmGerador2026::IniciaArquivos()
{
    // The entity filter is off only when the run's month equals the rules' final last remittance;
    // every other month filters by entity.
    FiltraEntidade = FMes != Regras().UltimaRemessaFinal();
    // Read before the module is made, so the numbering mode is already set when any builder of the
    // run starts.
    LeModoNumeracao();
    // The trial balance's account list belongs to one run.
    FechaListaContaContabil();
    // A new module each run, so no records survive from an earlier run. A derived era supplies
    // different tables by overriding NovoModuloRegistros.
    Acp = NovoModuloRegistros();
}

std::unique_ptr<TModuloRegistros> TdmGerador2026::NovoModuloRegistros() const
{
    return std::make_unique<TACP2026>();
}

void TdmGerador2026::EncerraArquivos()
{
    // Also when the run was cancelled before the financial assets closed it.
    FechaListaContaContabil();
    // From here on TabelaRegistros and AcpAtual give null until the next IniciaArquivos.
    Acp.reset();
}

namespace Registros2026 {
// These accessors expose the file-local column tables to other translation units as read-only
// spans over the same arrays.
std::span<const TColunaArquivo> ColunasConvenio() { return kColunasConvenio; }
std::span<const TColunaArquivo> ColunasDividaConsolidada() { return kColunasDividaConsolidada; }
std::span<const TColunaArquivo> ColunasPrecatorio() { return kColunasPrecatorio; }
std::span<const TColunaArquivo> ColunasDepartamento() { return kColunasDepartamento; }
std::span<const TColunaArquivo> ColunasAlteracoesLeis() { return kColunasAlteracoesLeis; }
std::span<const TColunaArquivo> ColunasAlteracaoDotacao() { return kColunasAlteracaoDotacao; }
} // namespace Registros2026

/*
 * Lays out the 2025 generator as a plan: each group in `kPlano` pairs a set of remittance codes
 * with a table of file rows, and each row names a builder, the record table it fills and the
 * column map its query is written through. `GruposPlano` and `Grupos` both hand out this same
 * plan, and `ArquivoDoPlano` looks a builder up in it. The constructors pass the 2025 era rules to
 * the 2026 generator, so every builder this class does not override runs as in 2026. The record
 * tables come from `TACP2021` and the file layout from `Era2025`.
 */
#include "uDm_Gerador2025.h"

#include "Balancetes2026.h"
#include "BaseDados.h"
#include "Era2025.h"
#include "Exceptions.h"
#include "LinhasPlano.h"
#include "uDm_Gerador2026_Catalogo.h"
#include "Registros2026.h"
#include "Movimentos2026.h"
#include "uDm_Gerador2026_Despesa.h"
#include "uDm_Gerador2026_Leis.h"

#include <cstring>

namespace {
using G = TdmGerador2025;
using C = TColunaArquivo;

// Catalogue files whose records the 2026 ones do not map alike: the
// programme carries its objective, the project is named as such.
constexpr C kColunasPrograma[] = {
    {"idPrograma", "CODPROGRAMA", "I", 4},
    {"nome", "NOME", "S", 100},
    {"objetivo", "OBJETIVO", "S", 255},
    {"publicoAlvo", "PUBLICOALVO", "S", 255},
};
// Two codes per project: the project code, then the two-character identifier that the projects
// query derives from the entity's type.
constexpr C kColunasProjAtiv[] = {
    {"idProjetoAtividade", "CODPROJATIVIDADE", "I", 4},
    {"identificador", "IDENTIFICADOR", "I", 2},
    {"nome", "NOME", "S", 100},
};

// The builders in call order, group by group (see the 2026 plan for the row
// shape).
const TArquivoPlano kCatalogo[] = {
    ARQ(ContaReceita, "ContaReceita"),
    ARQ(Funcao, "Funcao", Catalogo2026::kColunasFuncao),
    ARQ(InfoRemessa, "InfoRemessa2025"),
    ARQ(Orgao, "Orgao", Catalogo2026::kColunasOrgao),
    ARQ(Programa, "Programa", kColunasPrograma),
    ARQ(ProjAtiv, "Projativ", kColunasProjAtiv),
    ARQ(RecursoVinculado, "RecursoVinculado"),
    ARQ(RubricaDespesa, "RubricaDespesa", Catalogo2026::kColunasRubrica),
    ARQ(SubFuncao, "SubFuncao", Catalogo2026::kColunasSubFuncao),
    ARQ(Unidade, "Unidade", Catalogo2026::kColunasUnidade),
};
// The initial appropriations and the plan's actions map their rows as in
// 2026; this layout names the action element after the project or activity.
constexpr auto kColunasLoaDespesa =
    ColunasComElemento(Leis2026::kColunasLoaDespesa, "idAcaoOrcamentaria", "idProjetoAtividade");
// The multi-year plan takes the same element rename as the initial appropriations, so both stay
// aligned with the project code of `kColunasProjAtiv`.
constexpr auto kColunasPPA = ColunasComElemento(Leis2026::kColunasPPA, "idAcaoOrcamentaria", "idProjetoAtividade");
// Sent only at "00". `MetasFiscaisAnexoI` is the only row in the plan with no query built by this
// generator.
const TArquivoPlano kOrcamento[] = {
    ARQ(LeisOrcamentarias, "LeisOrcamentarias"),
    ARQ(LoaReceita, "LoaReceita"),
    ARQ(LOADespesa, "LoaDespesa", kColunasLoaDespesa),
    ARQ_SEM_SQL(MetasFiscaisAnexoI, "MetasFiscaisAnexoI"),
    ARQ(PPA, "PPA", kColunasPPA),
};
// Sent for months 1 to 13, so the first year-end remittance carries the journal but the last one
// does not.
const TArquivoPlano kDiarioERegistros[] = {
    ARQ(MovimentoContabil, "MovimentoContabil", Movimentos2026::ColunasMovimentoContabil()),
    ARQ(Convenio, "Convenio", Registros2026::ColunasConvenio()),
    ARQ(DividaConsolidada, "DividaConsolidada", Registros2026::ColunasDividaConsolidada()),
    ARQ(Precatorio, "Precatorio", Registros2026::ColunasPrecatorio()),
};
// The expense balance names the project or activity where 2026 names the
// budget action.
constexpr auto kColunasBalanceteDespesa =
    ColunasComElemento(Balancetes2026::kColunasBalanceteDespesa, "idAcaoOrcamentaria", "idProjetoAtividade");
// The cash accounts row is written out in full rather than through `ARQ` because its builder
// (`AtivoFinanceiro`) and its query both carry names that differ from the file's name.
const TArquivoPlano kBalancetes[] = {
    ARQ(Credor, "Credor"),
    ARQ(AlteracoesLeis, "AlteracoesLeis", Registros2026::ColunasAlteracoesLeis()),
    ARQ(BalanceteDespesa, "BalanceteDespesa", kColunasBalanceteDespesa),
    ARQ(BalanceteVerificacao, "BalanceteVerificacao"),
    ARQ(BalanceteReceita, "BalanceteReceita"),
    // The cash accounts: the financial-assets builder on the renamed table.
    {"ContaDisponibilidade", "ContaDisponibilidade", Construtor(&G::AtivoFinanceiro), {},
     MontaSQL(&G::MontaSQLAtivoFinanceiro)},
    ARQ(DecretoAlteracaoOrcamentaria, "AlteracaoDotacao", G::ColunasAlteracaoDotacao()),
};
// The commitment file names the project or activity where 2026 names the
// budget action.
constexpr auto kColunasEmpenho =
    ColunasComElemento(Despesa2026::kColunasEmpenho, "idAcaoOrcamentaria", "idProjetoAtividade");
// Monthly only (1 to 12). The rows run from revenue and extra-budget items to the expense chain,
// from commitments through liquidations to payments.
const TArquivoPlano kExecucaoMensal[] = {
    ARQ(RecDespExtraOrcamentarias, "RecDespExtraOrcamentarias", Movimentos2026::ColunasRecDespExtraOrcamentarias()),
    ARQ(Transferencias, "Transferencias", G::ColunasTransferencias()),
    ARQ(Receita, "Receita"),
    ARQ(Empenhos, "Empenhos", kColunasEmpenho),
    ARQ(Liquidacao, "Liquidacao", Despesa2026::kColunasLiquidacao),
    ARQ(ComprovanteLiquidacao, "ComprovanteLiquidacao", Despesa2026::kColunasComprovanteLiquidacao),
    ARQ(Pagamento, "Pagamento", Despesa2026::kColunasPagamento),
    ARQ(DepositoPagamento, "DepositoPagamento", Despesa2026::kColunasDepositoPagamento),
    ARQ(PagamentoFinanceiro, "PagamentoFinanceiro", Despesa2026::kColunasPagamentoFinanceiro),
};
// Only the two year-end remittances (13 and 14) write the departments and the fixed assets.
const TArquivoPlano kFimDeAno[] = {
    ARQ(Departamento, "Departamento", Registros2026::ColunasDepartamento()),
    ARQ(BemAtivoImobilizado2023, "BemAtivoImobilizado2023"),
};

// "00" writes 15 files, a month 30, "13" 23 and "14" 19.
const TGrupoPlano kPlano[] = {
    {.codigos = TCodigos::Faixa(0, 14), .mudaTipo = true, .arquivos = kCatalogo},
    {.codigos = {0}, .arquivos = kOrcamento},
    {.codigos = TCodigos::Faixa(1, 13), .arquivos = kDiarioERegistros},
    {.codigos = TCodigos::Faixa(1, 14), .arquivos = kBalancetes},
    {.codigos = TCodigos::Faixa(1, 12), .arquivos = kExecucaoMensal},
    {.codigos = {13, 14}, .arquivos = kFimDeAno},
};
} // namespace

// Allocates on the heap and hands ownership to the caller.
IDmGerador* TdmGerador2025::New(TDM& dm_) { return new TdmGerador2025(dm_); }

// The era rules are looked up by the exercise's name, and every other member is built by the 2026
// constructor.
TdmGerador2025::TdmGerador2025(TDM& dm_) : TdmGerador2025(dm_, RegrasEra(QStringLiteral("2025"))) {}

TdmGerador2025::TdmGerador2025(TDM& dm_, const TRegrasEra& regras) : TdmGerador2026(dm_, regras) {}

TdmGerador2025::~TdmGerador2025() = default;

std::span<const TGrupoPlano> TdmGerador2025::GruposPlano()
{
    // Static, so an era can read the 2025 plan without creating a generator. It is the same array
    // that `Grupos` returns.
    return kPlano;
}

const TArquivoPlano& TdmGerador2025::ArquivoDoPlano(const char* metodo)
{
    // Walks the groups in plan order and compares each row's `metodo` by `strcmp`, so `metodo`
    // must not be null. A name found in several groups gives the first match; for instance
    // `Credor` appears only in `kBalancetes`, so that row is returned.
    for (const TGrupoPlano& grupo : kPlano)
        for (const TArquivoPlano& a : grupo.arquivos)
            if (std::strcmp(a.metodo, metodo) == 0)
                return a;
    // Reaching this line means no row in any group matched.
    throw EProgrammingError(QStringLiteral("No 2025 plan row for %1").arg(QLatin1String(metodo)));
}

std::span<const TGrupoPlano> TdmGerador2025::Grupos() const
{
    return kPlano;
}

std::span<const TTabelaLayout> TdmGerador2025::Tabelas() const
{
    // The layouts and the record module made in `NovoModuloRegistros` both come from `TACP2021`,
    // so the tables declared there and the tables listed here agree.
    return TACP2021::Layouts();
}

const TEraLayout& TdmGerador2025::Layout() const
{
    return Era2025();
}

std::unique_ptr<TModuloRegistros> TdmGerador2025::NovoModuloRegistros() const
{
    // Each call makes a fresh module, and the caller owns it.
    return std::make_unique<TACP2021>();
}

#include "uDm_Gerador2025.h"

#include "BaseDados.h"
#include "Era2025.h"
#include "Exceptions.h"

namespace {
using G = TdmGerador2025;
using C = TColunaArquivo;

// The builders in call order, group by group (see the 2026 plan for the row
// shape). A row without a builder is a file this version does not write yet.
#define ARQ(metodo, tabela, ...)                                                                                        \
    {#metodo, tabela, Construtor(&G::metodo), std::span<const TColunaArquivo>(__VA_ARGS__),                            \
     MontaSQL(&G::MontaSQL##metodo)}
#define ARQ_SEM_SQL(metodo, tabela, ...)                                                                                \
    {#metodo, tabela, Construtor(&G::metodo), std::span<const TColunaArquivo>(__VA_ARGS__)}
#define AINDA_NAO(metodo, tabela) {#metodo, tabela}
const TArquivoPlano kCatalogo[] = {
    AINDA_NAO(ContaReceita, "ContaReceita"),
    AINDA_NAO(Funcao, "Funcao"),
    AINDA_NAO(InfoRemessa, "InfoRemessa2025"),
    AINDA_NAO(Orgao, "Orgao"),
    AINDA_NAO(Programa, "Programa"),
    AINDA_NAO(ProjAtiv, "Projativ"),
    AINDA_NAO(RecursoVinculado, "RecursoVinculado"),
    AINDA_NAO(RubricaDespesa, "RubricaDespesa"),
    AINDA_NAO(SubFuncao, "SubFuncao"),
    AINDA_NAO(Unidade, "Unidade"),
};
// The initial appropriations and the plan's actions map their rows as in
// 2026; this layout names the action element after the project or activity.
const TColunasDerivadas kColunasLoaDespesa(TdmGerador2026::ColunasLoaDespesa(),
                                           {{"idAcaoOrcamentaria", "idProjetoAtividade"}});
const TColunasDerivadas kColunasPPA(TdmGerador2026::ColunasPPA(), {{"idAcaoOrcamentaria", "idProjetoAtividade"}});
const TArquivoPlano kOrcamento[] = {
    ARQ(LeisOrcamentarias, "LeisOrcamentarias"),
    ARQ(LoaReceita, "LoaReceita"),
    ARQ(LOADespesa, "LoaDespesa", kColunasLoaDespesa.Colunas()),
    ARQ_SEM_SQL(MetasFiscaisAnexoI, "MetasFiscaisAnexoI"),
    ARQ(PPA, "PPA", kColunasPPA.Colunas()),
};
const TArquivoPlano kDiarioERegistros[] = {
    AINDA_NAO(MovimentoContabil, "MovimentoContabil"),
    AINDA_NAO(Convenio, "Convenio"),
    AINDA_NAO(DividaConsolidada, "DividaConsolidada"),
    AINDA_NAO(Precatorio, "Precatorio"),
};
const TArquivoPlano kBalancetes[] = {
    AINDA_NAO(Credor, "Credor"),
    AINDA_NAO(AlteracoesLeis, "AlteracoesLeis"),
    AINDA_NAO(BalanceteDespesa, "BalanceteDespesa"),
    AINDA_NAO(BalanceteVerificacao, "BalanceteVerificacao"),
    AINDA_NAO(BalanceteReceita, "BalanceteReceita"),
    AINDA_NAO(ContaDisponibilidade, "ContaDisponibilidade"),
    AINDA_NAO(DecretoAlteracaoOrcamentaria, "AlteracaoDotacao"),
};
const TArquivoPlano kExecucaoMensal[] = {
    AINDA_NAO(RecDespExtraOrcamentarias, "RecDespExtraOrcamentarias"),
    AINDA_NAO(Transferencias, "Transferencias"),
    AINDA_NAO(Receita, "Receita"),
    AINDA_NAO(Empenhos, "Empenhos"),
    AINDA_NAO(Liquidacao, "Liquidacao"),
    AINDA_NAO(ComprovanteLiquidacao, "ComprovanteLiquidacao"),
    AINDA_NAO(Pagamento, "Pagamento"),
    AINDA_NAO(DepositoPagamento, "DepositoPagamento"),
    AINDA_NAO(PagamentoFinanceiro, "PagamentoFinanceiro"),
};
const TArquivoPlano kFimDeAno[] = {
    AINDA_NAO(Departamento, "Departamento"),
    AINDA_NAO(BemAtivoImobilizado2023, "BemAtivoImobilizado2023"),
};
#undef ARQ
#undef ARQ_SEM_SQL
#undef AINDA_NAO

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

IDmGerador* TdmGerador2025::New()
{
    if (!DM)
        throw EProgrammingError(QStringLiteral("TdmGerador2025::New before the data module DM exists"));
    return new TdmGerador2025(*DM);
}

TdmGerador2025::TdmGerador2025(TDM& dm_) : TdmGerador2025(dm_, RegrasEra(QStringLiteral("2025"))) {}

TdmGerador2025::TdmGerador2025(TDM& dm_, const TRegrasEra& regras) : TdmGerador2026(dm_, regras) {}

TdmGerador2025::~TdmGerador2025() = default;

std::span<const TGrupoPlano> TdmGerador2025::GruposPlano()
{
    return kPlano;
}

std::span<const TGrupoPlano> TdmGerador2025::Grupos() const
{
    return kPlano;
}

std::span<const TTabelaLayout> TdmGerador2025::Tabelas() const
{
    return TACP2021::Layouts();
}

TClientDataSet* TdmGerador2025::TabelaRegistros(const QString& tabela)
{
    return Acp2021 ? Acp2021->Tabela(tabela) : nullptr;
}

const TEraLayout& TdmGerador2025::Layout() const
{
    return Era2025();
}

void TdmGerador2025::IniciaArquivos()
{
    FiltraEntidade = FMes != Regras().UltimaRemessaFinal();
    LeModoNumeracao();
    // The trial balance's account list belongs to one run.
    FechaListaContaContabil();
    Acp2021 = std::make_unique<TACP2021>();
}

void TdmGerador2025::EncerraArquivos()
{
    // Also when the run was cancelled before the cash accounts closed it.
    FechaListaContaContabil();
    Acp2021.reset();
}

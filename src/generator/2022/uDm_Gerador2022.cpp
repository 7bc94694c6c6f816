#include "uDm_Gerador2022.h"

#include "LinhasPlano.h"

#include <vector>

namespace {
using G = TdmGerador2022;

// A file this layout writes as the 2025 one does, by its builder's name.
TArquivoPlano De2025(const char* metodo)
{
    return TdmGerador2025::ArquivoDoPlano(metodo);
}

// The same file written without records.
TArquivoPlano SemRegistrosDe(TArquivoPlano arquivo)
{
    arquivo.construtor = Construtor(&G::SemRegistros);
    return arquivo;
}
} // namespace

IDmGerador* TdmGerador2022::New(TDM& dm_) { return new TdmGerador2022(dm_); }

TdmGerador2022::TdmGerador2022(TDM& dm_) : TdmGerador2022(dm_, RegrasEra(QStringLiteral("2022"))) {}

TdmGerador2022::TdmGerador2022(TDM& dm_, const TRegrasEra& regras) : TdmGerador2025(dm_, regras) {}

TdmGerador2022::~TdmGerador2022() = default;

std::span<const TGrupoPlano> TdmGerador2022::GruposPlano()
{
    // The builders in call order, group by group. The catalogue, the
    // registers, the budget laws and the creditors carry the catalogue's
    // label; the files after the creditors the period's.
    static const std::vector<TArquivoPlano> catalogo{
        De2025("Orgao"),
        De2025("Unidade"),
        De2025("Funcao"),
        De2025("SubFuncao"),
        De2025("Programa"),
        De2025("ProjAtiv"),
        De2025("RecursoVinculado"),
        De2025("RubricaDespesa"),
        De2025("ContaReceita"),
    };
    static const std::vector<TArquivoPlano> registros{
        De2025("Convenio"), De2025("DividaConsolidada"), De2025("Precatorio")};
    // The multi-year plan comes second.
    static const std::vector<TArquivoPlano> orcamento{De2025("LeisOrcamentarias"), De2025("PPA"), De2025("LoaReceita"),
        De2025("LOADespesa"), De2025("MetasFiscaisAnexoI")};
    static const std::vector<TArquivoPlano> credores{De2025("Credor")};
    static const std::vector<TArquivoPlano> bimestre{
        De2025("MovimentoContabil"),
        De2025("RecDespExtraOrcamentarias"),
        De2025("Transferencias"),
        De2025("AlteracoesLeis"),
        De2025("DecretoAlteracaoOrcamentaria"),
        De2025("BalanceteDespesa"),
        De2025("BalanceteVerificacao"),
        De2025("BalanceteReceita"),
        De2025("Receita"),
        De2025("Empenhos"),
        De2025("Liquidacao"),
        De2025("ComprovanteLiquidacao"),
        De2025("Pagamento"),
        De2025("DepositoPagamento"),
        De2025("PagamentoFinanceiro"),
        De2025("ContaDisponibilidade"),
    };
    // The first year-end remittance still sends the journal, the commitments
    // and the liquidations of the year.
    static const std::vector<TArquivoPlano> setima{De2025("MovimentoContabil"), SemRegistrosDe(De2025("Empenhos")),
                                                   SemRegistrosDe(De2025("Liquidacao"))};
    static const std::vector<TArquivoPlano> fimDeAno{
        De2025("AlteracoesLeis"),
        De2025("DecretoAlteracaoOrcamentaria"),
        De2025("BalanceteDespesa"),
        De2025("BalanceteVerificacao"),
        De2025("BalanceteReceita"),
        De2025("ContaDisponibilidade"),
        De2025("Departamento"),
        De2025("BemAtivoImobilizado2023"),
    };
    // The remittance header goes last, in the bimonthly layout.
    static const std::vector<TArquivoPlano> informacao{ARQ(InfoRemessa, "InfoRemessa")};

    // "00" writes 15 files, a bimester 30, "07" 25 and "08" 19.
    static const TGrupoPlano plano[] = {
        {.codigos = TCodigos::Faixa(0, 8), .arquivos = catalogo},
        {.codigos = TCodigos::Faixa(1, 7), .arquivos = registros},
        {.codigos = {0}, .arquivos = orcamento},
        {.codigos = TCodigos::Faixa(1, 8), .mudaTipo = true, .arquivos = credores},
        {.codigos = TCodigos::Faixa(1, 6), .arquivos = bimestre},
        {.codigos = {7}, .arquivos = setima},
        {.codigos = {7, 8}, .arquivos = fimDeAno},
        {.codigos = TCodigos::Faixa(0, 8), .arquivos = informacao},
    };
    return plano;
}

std::span<const TGrupoPlano> TdmGerador2022::Grupos() const { return GruposPlano(); }

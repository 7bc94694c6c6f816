// The expense balance and the trial balance of the oldest layout. The
// expense balance has no updated appropriation and tests each credit on the
// line's own kind and appropriation as the older court tables read them;
// the trial balance sends every account's own accounting system.
#include "uDm_Gerador.h"

#include <string_view>
#include <vector>

namespace {
using TAlteracao = TdmGerador2026::TAlteracaoDespesa;

// The change columns; the year end counts an excess of revenue on a line
// without a kind as a special credit too, and an extraordinary credit
// whatever the line's appropriation.
std::vector<TAlteracao> alteracoes(bool anual)
{
    const QString especial = QStringLiteral("(y.credito = 'ES') and ");
    const QString vinculado =
        QStringLiteral(" and substring(") + TdmGerador2021::CodigoTce(QStringLiteral("v")) + QStringLiteral(" from 1 for 4) <> '0010'");
    return {
        {"cSuplRedDotacao", QStringLiteral("(y.credito is null or y.credito = 'OR') and z.valor > 0 and z.ie = 1"), false},
        {"cSuplSupeFinanceiro", QStringLiteral("y.dotac <> 0 and z.ie in (3,5) and z.valor <> 0"), false},
        {"cSuplExcArrecadacao", QStringLiteral("y.dotac <> 0 and z.ie = 2 and z.valor <> 0"), false},
        {"cSuplOpeCredito", QStringLiteral("y.dotac <> 0 and z.ie = 4 and z.valor <> 0"), false},
        {"cEspRedDotacao", especial + QStringLiteral("z.valor > 0 and z.ie = 1"), false},
        {"cEspSupeFinanceiro", especial + QStringLiteral("z.valor <> 0 and z.ie in (3,5)"), false},
        {"cEspExcArrecadacao",
         (anual ? QStringLiteral("(y.credito is null or y.credito = 'ES') and ") : especial) +
             QStringLiteral("z.valor <> 0 and z.ie = 2"),
         false},
        {"cEspOpeCredito", especial + QStringLiteral("z.valor <> 0 and z.ie = 4"), false},
        {"cExtraordinario",
         QStringLiteral("z.valor <> 0 ") + (anual ? QString() : QStringLiteral("and y.dotac = 0 ")) +
             QStringLiteral("and (y.credito = 'EX')"),
         false},
        {"redDotOrcamentaria", QStringLiteral("z.valor < 0 and z.ie = 1"), true},
        // Every kind of movement of a resource the court does not take as free.
        {"suplRecVinculado", QStringLiteral("z.valor > 0") + vinculado, false},
        {"redRecVinculado", QStringLiteral("z.valor < 0") + vinculado, true},
    };
}
} // namespace

TdmGerador2026::TPecasBalanceteDespesa TdmGerador::PecasBalanceteDespesa() const
{
    static const std::vector<TAlteracao> anuais = alteracoes(true);
    static const std::vector<TAlteracao> bimestrais = alteracoes(false);
    TPecasBalanceteDespesa pecas = TdmGerador2021::PecasBalanceteDespesa();
    pecas.alteracoes = Regras().RemessaFinal(Bim) ? anuais : bimestrais;
    pecas.ateReducao = 0;
    return pecas;
}

void TdmGerador::BalanceteDespesa(const TArquivoPlano& etapa)
{
    GeraBalanceteDespesa(etapa, [](TRegistroArquivo& registro) {
        TField& aumento = registro.Campo("aumentoMovimentoOrcamentoQdd");
        TField& reducao = registro.Campo("reducaoMovimentoOrcamentoQdd");
        return [&aumento, &reducao] {
            // The detailed budget's movements came to the court later.
            aumento.SetAsString(QStringLiteral("0.00"));
            reducao.SetAsString(QStringLiteral("0.00"));
        };
    });
}

std::span<const TColunaArquivo> TdmGerador::ColunasBalanceteDespesa(std::span<const TColunaArquivo> base)
{
    // The elements the record has no field for, or that the builder fills.
    std::vector<TColunaArquivo>& colunas =
        ColunasSem(base, {"creditoExtraordinarioSuperavitFinanceiro", "creditoExtraordinarioExcessoArrecadacao",
                          "creditoExtraordinarioAnulacaoDotacao", "creditoExtraordinarioOperacaoCredito",
                          "aumentoMovimentoOrcamentoQdd", "reducaoMovimentoOrcamentoQdd"});
    for (TColunaArquivo& c : colunas)
        if (std::string_view(c.elemento) == "idRecursoVinculado")
            c.tamanho = 9;
    return colunas;
}

// ------------------------------------------------------------ trial balance

QString TdmGerador::SistemaContabilDaConta() const
{
    return QStringLiteral("A.GRUPO");
}

int TdmGerador::PrefixoSinteticaComSaldo(int nivel) const
{
    // Level 3 has no such rule in this layout.
    return nivel <= 3 ? 0 : TdmGerador2021::PrefixoSinteticaComSaldo(nivel);
}

// The expense execution and payment files of the 2021 layout: the court
// reads its own nine-digit resource code, kept in VINCODIGO beside the
// suite's link (group and code). A commitment or a deduction without such a
// row goes as the unlinked resources' code; a payment whose budget line has
// none is not sent.
#include "uDm_Gerador2021.h"

#include <cstring>
#include <deque>
#include <vector>

std::span<const TColunaArquivo> TdmGerador2021::ColunasDaEra(std::span<const TColunaArquivo> base, const char* elemento,
                                                             const char* tipo, int tamanho,
                                                             std::initializer_list<TColunaArquivo> mais)
{
    // Each list lives as long as the plans that point into it.
    static std::deque<std::vector<TColunaArquivo>> listas;
    std::vector<TColunaArquivo> colunas(base.begin(), base.end());
    for (TColunaArquivo& c : colunas)
        if (std::strcmp(c.elemento, elemento) == 0) {
            c.tipo = tipo;
            c.tamanho = tamanho;
        }
    colunas.insert(colunas.end(), mais.begin(), mais.end());
    return listas.emplace_back(std::move(colunas));
}

std::optional<TArquivoPlano> TdmGerador2021::ArquivoDespesa(const TArquivoPlano& a)
{
    // The files whose resource is the nine-digit code, kept as read.
    for (const char* metodo : {"Empenhos", "DepositoPagamento", "PagamentoFinanceiro", "Transferencias",
                               "RecDespExtraOrcamentarias"})
        if (std::strcmp(a.metodo, metodo) == 0) {
            TArquivoPlano arquivo = a;
            arquivo.colunas = ColunasDaEra(a.colunas, "idRecursoVinculado", "S", 9);
            return arquivo;
        }
    return std::nullopt;
}

QString TdmGerador2021::JuncaoVinculo(const QString& alias, const QString& linha, bool interna) const
{
    return (interna ? QStringLiteral(" INNER JOIN VINCODIGO ") : QStringLiteral(" LEFT JOIN VINCODIGO ")) + alias +
           QStringLiteral(" ON %1.VINGRUPO = %2.VINGRUPO AND %1.VINCODIGO = %2.VINCODIGO").arg(alias, linha) +
           MesmoDB(alias, linha);
}

QString TdmGerador2021::RecursoEmpenho(bool) const
{
    // The budget's commitments and the carried-over ones alike: the link
    // the commitment itself carries.
    return QStringLiteral("COALESCE(E.VINCULO_TCE, '") + RecursoSemVinculoDespesa() + QStringLiteral("')");
}

QString TdmGerador2021::RecursoDeducao() const
{
    return QStringLiteral("X.VINCULO_TCE");
}

QString TdmGerador2021::RecursoPagamentoFinanceiro() const
{
    // The budget line's link, not the commitment's.
    return QStringLiteral("W.VINCULO_TCE");
}

// The agreements of the 2021 layout: one record per agreement, with the
// court's nine-digit code of the agreement's own resource link. The debts,
// the court-ordered debts and the older asset file are the 2022 ones.
#include "uDm_Gerador2021.h"

#include "Exceptions.h"

#include <cstring>

std::vector<TColunaArquivo> TdmGerador2021::TrocaColuna(std::span<const TColunaArquivo> base, const char* elemento,
                                                        const TColunaArquivo& nova)
{
    std::vector<TColunaArquivo> colunas;
    bool achou = false;
    for (const TColunaArquivo& c : base) {
        if (std::strcmp(c.elemento, elemento) != 0) {
            colunas.push_back(c);
            continue;
        }
        achou = true;
        if (nova.elemento)
            colunas.push_back(nova);
    }
    if (!achou)
        throw EProgrammingError(QStringLiteral("No column '%1' to replace").arg(QLatin1String(elemento)));
    return colunas;
}

TArquivoPlano TdmGerador2021::ArquivoRegistros(TArquivoPlano a)
{
    // The court's resource code has nine characters.
    if (std::strcmp(a.metodo, "Convenio") == 0) {
        static const auto colunas =
            TrocaColuna(a.colunas, "idRecurdoVinculado", {"idRecurdoVinculado", "IDRECURSOVINCULADO", "S", 9});
        a.colunas = colunas;
    } else if (std::strcmp(a.metodo, "DecretoAlteracaoOrcamentaria") == 0) {
        static const auto colunas =
            TrocaColuna(a.colunas, "idRecursoVinculado", {"idRecursoVinculado", "CODRECVINCULADO", "S", 9});
        a.colunas = colunas;
    }
    return a;
}

std::pair<QString, QString> TdmGerador2021::RecursosDoConvenio() const
{
    // The agreement's own link; an agreement whose link the court's table
    // lacks is not sent, one whose court code is not filled goes without it.
    return {QStringLiteral("W.VINCULO_TCE"),
            QStringLiteral("CADCONV A INNER JOIN VINCODIGO W ON W.VINGRUPO = A.VINGRUPO AND W.VINCODIGO = A.VINCODIGO") +
                MesmoDB(QStringLiteral("W"), QStringLiteral("A"))};
}

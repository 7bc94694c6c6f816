// The agreements, debts, fixed assets, departments and budget changes of the
// 2025 layout. Their records map as the 2026 ones do and their queries are
// the 2026 ones but for what is here.
#include "uDm_Gerador2025.h"

#include "Registros2026.h"

#include <cstring>
#include <vector>

std::span<const TColunaArquivo> TdmGerador2025::ColunasAlteracaoDotacao()
{
    // The 2025 layout names the action of a budget line "idProjetoAtividade".
    static const std::vector<TColunaArquivo> colunas = [] {
        const auto base = Registros2026::ColunasAlteracaoDotacao();
        std::vector<TColunaArquivo> c(base.begin(), base.end());
        for (TColunaArquivo& coluna : c)
            if (std::strcmp(coluna.elemento, "idAcaoOrcamentaria") == 0)
                coluna.elemento = "idProjetoAtividade";
        return c;
    }();
    return colunas;
}

QString TdmGerador2025::OrdemPublicacaoLei() const
{
    // The publication of the law's newest decree: the latest entry, and of
    // two entered on one day the later decree.
    return QStringLiteral("W.DTLAN DESC NULLS LAST, W.DECRETO DESC");
}

QString TdmGerador2025::OrdemPercentualLei() const
{
    // The latest authorisation recorded for the law.
    return QStringLiteral("Z.PK_AUTORCAM DESC");
}

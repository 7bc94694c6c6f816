// The expense execution and payment files of a month. Their records map as
// the 2026 ones do, and so do their queries but one: an annulled payment is
// named by the newest order of what it annuls.
#include "uDm_Gerador2025.h"

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLPagamento() const
{
    // The latest payment date first, then the highest sequence of that day.
    return {{TextoSQLPagamento(QStringLiteral("Z.DTPAG DESC, Z.ORDPGSEQ DESC")), true,
        {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

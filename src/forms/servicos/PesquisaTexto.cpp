/*
 * Text helpers for the parameter windows' queries. Particao returns empty without a client record.
 */
#include "PesquisaTexto.h"

#include "classe.cadcli.h"

namespace PesquisaTexto {

QString EscapaLike(const QString& texto)
{
    QString s = texto;
    // The backslash is escaped first; otherwise the escapes added for "%" and "_" would be
    // doubled. "a_b" becomes "a\_b".
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s;
}

QString Particao(TCadCli* cadCli, const QString& alias, const QString& conector)
{
    return cadCli ? cadCli->FiltraDB(alias, conector) : QString();
}

bool Vazio(const QString& texto)
{
    // Any character up to the space, control characters included, counts as blank.
    for (const QChar c : texto)
        if (c > QLatin1Char(' '))
            return false;
    return true;
}

} // namespace PesquisaTexto

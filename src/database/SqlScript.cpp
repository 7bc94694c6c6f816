/*
 * Splits script text into statements and runs them in order on a connection. Split reads one
 * character at a time, keeps quoted text whole, drops comments, and cuts a statement at each
 * terminator. A "SET TERM" statement changes the terminator and is not kept as a statement. Run
 * adds the failing statement's text to any database error, and RunFile passes a UTF-8 file to Run.
 */
#include "SqlScript.h"

#include "Exceptions.h"
#include "Intercept.FireDAC.h"

#include <QFile>
#include <QRegularExpression>

namespace SqlScript {

QStringList Split(const QString& script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&](const QString& text) {
        const QString stmt = text.trimmed();
        if (stmt.isEmpty())
            return;
        // "SET TERM ^ ;" is a directive of the reader, not a statement.
        QString body = stmt;
        // With ";" in force, "SET TERM ^ ;" is cut at the ";" as "SET TERM ^", which makes "^" the
        // terminator; a later "SET TERM ; ^" is cut at "^" and brings ";" back.
        if (auto m = setTerm.match(body); m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote runs to the next quote of the same kind, or to the end of an unclosed
            // script, so a terminator or comment marker inside it stays in the statement.
            const qsizetype end = script.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            current += script.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            // The newline itself is kept, so it still separates the words on either side of the
            // comment.
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (script.mid(i, term.size()) == term) {
            // "SET TERM x" ends with the old terminator.
            flush(current);
            current.clear();
            i += term.size();
        } else {
            current += c;
            ++i;
        }
    }
    flush(current);
    return out;
}

void Run(TFDConnection& connection, const QString& script)
{
    for (const QString& stmt : Split(script)) {
        try {
            connection.ExecSQLPositional(stmt, {});
        } catch (const EDatabaseError& e) {
            // Only the first 400 characters of the statement are added; the error code, SQL state
            // and statement of the original error carry over.
            EDatabaseError comComando(e.Message() + QStringLiteral("\nIn statement:\n") + stmt.left(400), e.ErrorCode(),
                                      e.SQLState(), e.ErrorCodes(), e.CodeArguments());
            comComando.SetStatement(e.Statement());
            throw comComando;
        }
    }
}

void RunFile(TFDConnection& connection, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot read the script %1").arg(path));
    Run(connection, QString::fromUtf8(f.readAll()));
}

} // namespace SqlScript

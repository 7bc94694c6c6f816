#pragma once
// Small pieces the builders of every era share: the revenue-code levels, one
// field of the record being appended, the parameters a query text uses.
#include "DataSet.h"

#include <QRegularExpression>
#include <QString>

#include <map>

namespace Construtores {
// The prefix that identifies a revenue code of each level (1 to 11), and what
// fills the rest of its 23 characters.
inline constexpr int kPrefixo[] = {1, 2, 3, 5, 8, 10, 12, 15, 18, 21, 23};
inline const char* const kMascara[] = {"000.00.0.0.00.00.00.00", "00.00.0.0.00.00.00.00", "0.00.0.0.00.00.00.00",
                                       "00.0.0.00.00.00.00",     "0.0.00.00.00.00",       "0.00.00.00.00",
                                       "00.00.00.00",            "00.00.00",              "00.00",
                                       "00",                     ""};

// The code of a level as SQL: the first characters of the revenue code
// `codigo` (an SQL expression) that identify the level, then the zeros of the
// levels below.
inline QString CodigoNivelSQL(const QString& codigo, int nivel)
{
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) || '%3'")
        .arg(codigo)
        .arg(kPrefixo[nivel - 1])
        .arg(QLatin1String(kMascara[nivel - 1]));
}

// The months of an appropriation as the SQL columns JANEIRO to DEZEMBRO: each
// a twelfth of `total` (an SQL sum) as the engine divides it, cut to cents;
// December also takes what the twelve cuts left, so the months add up to it.
inline QString DuodecimosSQL(const QString& total)
{
    const QString duodecimo = QStringLiteral("CAST(%1 / 12 AS NUMERIC(14,2))").arg(total);
    QString meses;
    for (const char* mes : {"JANEIRO", "FEVEREIRO", "MARCO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
                            "OUTUBRO", "NOVEMBRO"})
        meses += duodecimo + QStringLiteral(" AS %1, ").arg(QLatin1String(mes));
    return meses + QStringLiteral("(%1) + (CAST(%2 AS NUMERIC(14,2)) - (%1 * 12)) AS DEZEMBRO").arg(duodecimo, total);
}

// Fills one field of the record being appended (element names are UTF-8).
inline void poe(TDataSet& tabela, const char* elemento, const QString& valor)
{
    tabela.FieldByName(QString::fromUtf8(elemento)).SetAsString(valor);
}

// The values of `todos` that the query text names, so one table of values
// serves statements that use part of it.
inline std::map<QString, TValue> ParametrosUsados(const QString& texto, const std::map<QString, TValue>& todos)
{
    std::map<QString, TValue> params;
    for (const auto& [nome, valor] : todos)
        if (texto.contains(QRegularExpression(QLatin1Char(':') + nome + QStringLiteral("\\b"))))
            params.emplace(nome, valor);
    return params;
}
} // namespace Construtores

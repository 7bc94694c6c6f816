#pragma once
// An older exercise's rows written from a newer one's: every year moved.
#include <QRegularExpression>
#include <QString>

// `texto` with every year from 2010 to 2039 moved by `anos` (a year is four
// digits with no digit beside them: dates, law numbers, exercises).
inline QString MoveAnos(const QString& texto, int anos)
{
    static const QRegularExpression ano(QStringLiteral("(?<![0-9])20[1-3][0-9](?![0-9])"));
    QString saida;
    qsizetype desde = 0;
    for (auto it = ano.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        saida += texto.mid(desde, m.capturedStart() - desde) + QString::number(m.captured().toInt() + anos);
        desde = m.capturedEnd();
    }
    return saida + texto.mid(desde);
}

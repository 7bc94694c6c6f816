#pragma once
// An older exercise's rows written from a newer one's: every year moved.
#include <QRegularExpression>
#include <QString>

// `texto` with every year from 2010 to 2039 moved by `anos`: four digits
// with no digit beside them (dates, law numbers, exercises), and the year
// that opens a document number (commitments, liquidations, payments,
// processes, contracts, agreements).
inline QString MoveAnos(const QString& texto, int anos)
{
    static const QRegularExpression ano(QStringLiteral(
        "(?<![0-9])20[1-3][0-9](?![0-9])|(?<=<numeroEmpenho>|<numeroLiquidacao>|<numeroPagamento>|<numeroProcesso>|"
        "<numeroContrato>|<numeroConvenio>)20[1-3][0-9]"));
    QString saida;
    qsizetype desde = 0;
    for (auto it = ano.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        saida += texto.mid(desde, m.capturedStart() - desde) + QString::number(m.captured().toInt() + anos);
        desde = m.capturedEnd();
    }
    return saida + texto.mid(desde);
}

#include "FormatoBR.h"

QString FormataValorBR(Currency valor, int casas)
{
    // Currency gives fixed text with a point and no grouping: "-1234567.89".
    QString texto = valor.toString(casas);
    QString sinal;
    if (texto.startsWith(QLatin1Char('-'))) {
        texto.remove(0, 1);
        // A value that rounds to zero prints without a sign.
        if (texto.count(QLatin1Char('0')) + texto.count(QLatin1Char('.')) != texto.size())
            sinal = QStringLiteral("-");
    }
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    QString inteiro = ponto < 0 ? texto : texto.left(ponto);
    const QString decimais = ponto < 0 ? QString() : texto.mid(ponto + 1);
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return decimais.isEmpty() ? sinal + inteiro : sinal + inteiro + QLatin1Char(',') + decimais;
}

QString FormataDataBR(QDate data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

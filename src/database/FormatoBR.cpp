/*
 * Converts amounts and dates between internal values and Brazilian text without using the system
 * locale. The two formatters build the text by hand. The two readers first check the text against
 * a fixed pattern, then pass a normalised form to Currency::parse or QDate.
 */
#include "FormatoBR.h"

#include <QRegularExpression>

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
    // Points go in from the right every three digits while i stays above zero: for "1234567", i
    // runs 4 then 1, giving "1234.567" and then "1.234.567"; a part of three digits or fewer gets
    // none.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return decimais.isEmpty() ? sinal + inteiro : sinal + inteiro + QLatin1Char(',') + decimais;
}

QString FormataDataBR(QDate data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<Currency> LeValorBR(QStringView texto)
{
    static const QRegularExpression formato(
        QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d{1,4}))?$"));
    const auto m = formato.match(texto.trimmed().toString());
    if (!m.hasMatch())
        return std::nullopt;
    // The group points are dropped and the comma becomes a point, so "-1.234,5" reaches
    // Currency::parse as "-1234.5".
    QString numero = m.captured(1) + m.captured(2).remove(QLatin1Char('.'));
    if (m.hasCaptured(3))
        numero += QLatin1Char('.') + m.captured(3);
    return Currency::parse(numero);
}

std::optional<QDate> LeDataBR(QStringView texto)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const auto m = formato.match(texto.trimmed().toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate data(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
}

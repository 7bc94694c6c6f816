#include "EChkCNPJ.h"

#include <QRegularExpression>

namespace {

QString normaliza(const QString& s)
{
    // Trimmed as the suite trims (everything up to the blank); blanks inside stay.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= u' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= u' ')
        --e;
    static const QRegularExpression separadores(QStringLiteral("[./-]"));
    return s.mid(b, e - b).remove(separadores);
}

bool soZeros(const QString& t)
{
    static const QRegularExpression zeros(QStringLiteral("^[0]+$"));
    return zeros.match(t).hasMatch();
}

// [0-9] rather than \d: the digits are valued by their code, and \d would also
// take digits of other scripts.
bool baseUtil(const QString& t)
{
    static const QRegularExpression base(QStringLiteral("^[A-Z0-9]{12}"));
    return base.match(t).hasMatch() && !soZeros(t.left(12));
}

// Modulo 11 with the weights 6,5,4,3,2,9,8,7,6,5,4,3,2 aligned to the right; a
// character counts its code minus 48 (digits 0..9, letters A..Z 17..42).
int digitoModulo11(QStringView t)
{
    static constexpr int pesos[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const qsizetype desloca = 13 - t.size();
    int soma = 0;
    for (qsizetype i = 0; i < t.size(); ++i)
        soma += (t.at(i).unicode() - 48) * pesos[i + desloca];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

QString TEvCheckCNPJ::CalculaDV(const QString& BaseCNPJ)
{
    const auto recusa = [&] {
        return EEvCheckCNPJ(QStringLiteral("CNPJ %1 não é válido para o cálculo do DV").arg(BaseCNPJ));
    };
    if (BaseCNPJ.isEmpty())
        throw recusa();
    const QString t = normaliza(BaseCNPJ);
    static const QRegularExpression doze(QStringLiteral("[A-Z0-9]{12}"));
    if (!doze.match(t).hasMatch() || soZeros(t) || !baseUtil(t))
        throw recusa();
    const QString base = t.left(12);
    const int d1 = digitoModulo11(base);
    const int d2 = digitoModulo11(base + QChar(u'0' + d1));
    return QString::number(d1) + QString::number(d2);
}

bool TEvCheckCNPJ::IsValid(const QString& CNPJ)
{
    if (CNPJ.isEmpty())
        return false;
    const QString t = normaliza(CNPJ);
    static const QRegularExpression forma(QStringLiteral("[A-Z0-9]{12}[0-9]{2}"));
    if (!forma.match(t).hasMatch() || soZeros(t))
        return false;
    // The form may sit anywhere in the text, but the digits are those of its start:
    // a start that is no usable base is simply not a valid CNPJ.
    if (!baseUtil(t))
        return false;
    return CalculaDV(t.left(12)) == t.mid(12, 2);
}

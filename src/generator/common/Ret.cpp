/*
 * Turns query values into element text for the file builders: Ret picks a formatter by kind (date,
 * amount, text, right-aligned text, integer), then cuts every result but the amount to `tamanho`.
 * Text cleaning runs the court's accent remover and then blanks control characters below 0x20
 * other than tab. LimpaTextoBytes does the same to single-byte text through a 256-entry table
 * built on first use. CabeNoCampo and AtribuiValor store an amount whole and report when it is
 * wider than its field.
 */
#include "Ret.h"

#include "DataSet.h"
#include "Exceptions.h"
#include "Funcoes.h"
#include "FuncoesTCE.h"
#include "PackedRow.h"

#include <algorithm>
#include <array>

namespace {

QString textOf(const TValue& valor)
{
    // Null reads as empty text.
    return valor.isNull() ? QString() : valor.toString();
}

QString left(const QString& s, int n)
{
    // QString::left gives the whole string for a negative count; here a zero or negative width
    // gives empty text, so Ret("S", "abc", -1) is "".
    return n <= 0 ? QString() : s.left(n);
}

// yyyy-mm-dd; four-digit years written by hand, the rest by Qt's formatter.
QString isoDate(QDate d)
{
    int y = 0, m = 0, dd = 0;
    d.getDate(&y, &m, &dd);
    // Years of other digit counts go to Qt's formatter. A four-digit year is built by hand, digit
    // by digit: 2024-03-07 yields '2','0','2','4','-','0','3','-','0','7'.
    if (y < 1000 || y > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    const char16_t text[10] = {char16_t(u'0' + y / 1000),      char16_t(u'0' + y / 100 % 10),
                               char16_t(u'0' + y / 10 % 10),   char16_t(u'0' + y % 10),
                               u'-',                           char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10),        u'-',
                               char16_t(u'0' + dd / 10),       char16_t(u'0' + dd % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString retDate(const TValue& valor)
{
    if (valor.isNull())
        return {};
    // A date-time keeps only its date.
    if (const QDate* d = valor.get<QDate>())
        return isoDate(*d);
    if (const QDateTime* dt = valor.get<QDateTime>())
        return isoDate(dt->date());
    // Any other stored type, such as a number, cannot be a date and raises.
    const QString* s = valor.get<QString>();
    if (!s)
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(valor.toString()));
    const QString text = s->trimmed();
    if (text.isEmpty())
        return {};
    // Day/month/year is tried first, with one- or two-digit day and month, so "3/4/2024" is 3
    // April. Only then is ISO tried.
    QDate date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The amount of a text: one decimal separator, comma or point, no grouping.
Currency amountOfText(const QString& raw)
{
    // "12,5" becomes "12.5"; "1.234,56" holds both separators and raises, since grouping is not
    // read.
    QString text = raw.trimmed();
    const bool comma = text.contains(QLatin1Char(','));
    if (comma && text.contains(QLatin1Char('.')))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(raw));
    if (comma)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (auto c = Currency::parse(text))
        return *c;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(raw));
}

QString retAmount(const TValue& valor, int tamanho)
{
    // Null or blank text gives "0.00" even when `tamanho` is 1.
    const QString zero = QStringLiteral("0.00");
    if (valor.isNull())
        return zero;
    Currency amount;
    if (const QString* s = valor.get<QString>()) {
        if (s->trimmed().isEmpty())
            return zero;
        amount = amountOfText(*s);
    } else if (valor.is<Currency>() || valor.is<qint64>() || valor.is<double>()) {
        amount = valor.toCurrency();
    } else {
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(valor.toString()));
    }
    // `tamanho` picks the decimals only (1 gives one decimal, any other value two); the amount is
    // never cut.
    return amount.toString(tamanho == 1 ? 1 : 2);
}

} // namespace

QString LimpaControles(const QString& texto)
{
    auto controle = [](QChar c) { return c.unicode() < 0x20 && c.unicode() != '\t'; };
    // Written only when needed: a text with nothing to blank stays shared.
    if (std::none_of(texto.cbegin(), texto.cend(), controle))
        return texto;
    QString limpo = texto;
    for (QChar& c : limpo)
        if (controle(c))
            c = QLatin1Char(' ');
    return limpo;
}

QString LimpaTexto(const QString& texto)
{
    return LimpaControles(FuncoesTCE::RemoveAcentos(texto));
}

// Each byte maps to one byte, so `para` receives exactly `n` bytes.
bool LimpaTextoBytes(const char* de, size_t n, char* para)
{
    // The cleaner's table and the blanking of control characters, composed
    // once, with whether everything it writes can stand in a file as it is.
    struct Tabela {
        std::array<unsigned char, 256> para{};
        bool plana = true;
        Tabela()
        {
            for (int b = 0; b < 256; ++b) {
                const unsigned char c = RemoveAcentosByte(static_cast<unsigned char>(b));
                para[size_t(b)] = c < 0x20 && c != '\t' ? ' ' : c;
                plana = plana && PlainByte(para[size_t(b)]);
            }
        }
    };
    // Built once on first call. C++ makes the initialisation of a function-local static
    // thread-safe.
    static const Tabela tabela;
    for (size_t i = 0; i < n; ++i)
        para[i] = char(tabela.para[static_cast<unsigned char>(de[i])]);
    if (tabela.plana)
        return true;
    // The bytes written are scanned only when some table entry is not plain.
    for (size_t i = 0; i < n; ++i)
        if (!PlainByte(static_cast<unsigned char>(para[i])))
            return false;
    return true;
}

namespace {

QString retText(const TValue& valor, int tamanho)
{
    return LimpaTexto(left(textOf(valor), tamanho));
}

QString retInteger(const TValue& valor, int tamanho)
{
    // A stored integer's digits are its magnitude, with no leading zeros.
    if (const qint64* n = valor.get<qint64>()) {
        // 0 - quint64(n) takes the magnitude without signed overflow, even for the lowest qint64.
        // The sign is dropped: -42 with width 5 gives "00042".
        const quint64 magnitude = *n < 0 ? 0 - quint64(*n) : quint64(*n);
        QString digits = QString::number(magnitude);
        if (digits.size() < tamanho)
            digits = digits.rightJustified(tamanho, QLatin1Char('0'));
        return digits;
    }
    const QString text = textOf(valor);
    QString digits;
    digits.reserve(text.size());
    // Every non-digit is dropped: "12.345-6" gives "123456".
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    if (digits.isEmpty())
        return QStringLiteral("0");
    if (digits.size() <= 10)
        digits = QString::number(digits.toLongLong());
    if (digits.size() < tamanho)
        digits = digits.rightJustified(tamanho, QLatin1Char('0'));
    return digits;
}

} // namespace

QString Ret(QStringView tipo, const TValue& valor, int tamanho)
{
    // Kinds match without case, so "d" is "D".
    auto is = [&](const char* k) { return tipo.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    QString result;
    if (is("D")) {
        result = retDate(valor);
    } else if (is("V")) {
        // The amount leaves before the final cut, unlike every other kind.
        return retAmount(valor, tamanho);
    } else if (is("S")) {
        result = retText(valor, tamanho);
    } else if (is("SB")) {
        // The padding is measured on the raw text, before the cut and the cleaning. "ab" with
        // width 5 gives "   ab"; text as long as the width or longer gets none.
        const qsizetype original = textOf(valor).size();
        result = retText(valor, tamanho);
        if (original < tamanho)
            result.prepend(QString(tamanho - original, QLatin1Char(' ')));
    } else if (is("I")) {
        result = retInteger(valor, tamanho);
    } else {
        throw EProgrammingError(QStringLiteral("Ret: unknown kind '%1'").arg(tipo));
    }
    // Cuts from the right: integer "123456" with width 4 gives "1234".
    return left(result, tamanho);
}

bool CabeNoCampo(const TField& campo, QStringView texto)
{
    // Fields that are not text, or that have no positive size, store any text whole.
    if (campo.DataType() != TFieldType::ftString || campo.Size() <= 0)
        return true;
    return texto.size() <= campo.Size();
}

bool AtribuiValor(TField& campo, const TValue& valor, int tamanho)
{
    const QString texto = Ret(u"V", valor, tamanho);
    // An amount cut to its field would be another amount: it is kept whole and
    // the caller reports that it does not fit.
    campo.SetAsStringWhole(texto);
    return CabeNoCampo(campo, texto);
}

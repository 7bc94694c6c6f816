/*
 * Implements a fixed-point currency whose raw qint64 counts 1/10000 units, and the cell value type
 * built on it. Currency converts to and from scaled integers, doubles and text, and always rounds
 * half away from zero through divRound. The shared fixedChars writer formats the digits. TValue's
 * conversions work on whichever alternative the variant holds and raise EConvertError when no rule
 * applies. compare builds an ordering from those conversions.
 */
#include "Value.h"

#include "Exceptions.h"

#include <cmath>
#include <limits>

namespace {
// Computes 10^n by repeated multiplication; a zero or negative n gives 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Divides rounding half away from zero.
qint64 divRound(qint64 value, qint64 divisor)
{
    // Division truncates toward zero and the remainder takes the sign of value. For -15/10, q is
    // -1 and rem is -5, and 2*5 >= 10 moves q to -2; for 14/10, 2*4 < 10 keeps 1. The divisor must
    // be positive.
    qint64 q = value / divisor;
    qint64 rem = value % divisor;
    if (2 * (rem < 0 ? -rem : rem) >= divisor)
        q += value < 0 ? -1 : 1;
    return q;
}

[[noreturn]] void outOfRange(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is out of the range of a currency value").arg(text));
}

// The text of `raw` units of 10^-decimals: a minus unless zero, the whole
// part, and a point with `decimals` digits when there are any.
int fixedChars(qint64 raw, int decimals, char* out)
{
    const bool negative = raw < 0;
    // The magnitude is built without negating raw directly, so that the minimum qint64 still
    // yields 2^63 as an unsigned value.
    const quint64 mag = negative ? quint64(-(raw + 1)) + 1 : quint64(raw);
    const quint64 div = quint64(pow10(decimals));
    char* p = out;
    if (negative && mag != 0)
        *p++ = '-';
    char digits[20];
    int n = 0;
    // The n == 0 test writes a single "0" for a zero whole part; 20 slots hold the largest
    // quint64.
    for (quint64 whole = mag / div; n == 0 || whole != 0; whole /= 10)
        digits[n++] = char('0' + whole % 10);
    while (n > 0)
        *p++ = digits[--n];
    if (decimals > 0) {
        *p++ = '.';
        quint64 frac = mag % div;
        // Writes the fraction from right to left, padding with zeros: raw -12345 at 4 places gives
        // "-1.2345", and raw 45 gives "0.0045".
        for (int i = decimals - 1; i >= 0; --i, frac /= 10)
            p[i] = char('0' + frac % 10);
        p += decimals;
    }
    return int(p - out);
}

QString fixedText(qint64 raw, int decimals)
{
    char text[32];
    return QString::fromLatin1(text, fixedChars(raw, decimals, text));
}
} // namespace

// Scale 2 with value 12345 (123.45) multiplies by 100 to raw 1234500. Scale 6 with 1234567 divides
// by 100, rounding, to raw 12346 (1.2346).
Currency Currency::fromScaled(qint64 value, int scale)
{
    if (scale == Decimals)
        return fromRaw(value);
    if (scale < Decimals) {
        const qint64 factor = pow10(Decimals - scale);
        if (value > std::numeric_limits<qint64>::max() / factor || value < std::numeric_limits<qint64>::min() / factor)
            outOfRange(QString::number(value) + QStringLiteral("E-") + QString::number(scale));
        return fromRaw(value * factor);
    }
    return fromRaw(divRound(value, pow10(scale - Decimals)));
}

Currency Currency::fromDouble(double v)
{
    // Scale is exact in a double, so only the product can carry binary error.
    const double scaled = v * double(Scale);
    // 2^63 is exact in a double; anything at or past it has no raw value.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9223372036854775808.0)
        outOfRange(QString::number(v, 'g', 17));
    // std::round rounds half away from zero; the nudge absorbs the binary error of
    // values such as 1.00005 that are meant to be exact decimals.
    const double nudged = scaled + (scaled >= 0 ? 1e-7 : -1e-7) * std::max(1.0, std::fabs(scaled) * 1e-9);
    // A product meant to be a half but landing at 10000.4999999999 crosses 10000.5 after the nudge
    // and rounds to 10001. The nudge grows with magnitude: at 1e12 it is 1e-4.
    return fromRaw(qint64(std::round(nudged)));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    // Takes an optional sign, then digits with at most one point; ".5" and "5." are accepted, and
    // a lone sign is refused.
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+')) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    qint64 whole = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    bool seenPoint = false, seenDigit = false, roundUp = false;
    for (QChar ch : text) {
        if (ch == QLatin1Char('.')) {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        // Refuses non-ASCII digits that QChar::isDigit accepts.
        if (!ch.isDigit() || ch.unicode() > '9')
            return std::nullopt;
        seenDigit = true;
        const int d = ch.unicode() - '0';
        if (!seenPoint) {
            if (whole > (std::numeric_limits<qint64>::max() - d) / 10)
                return std::nullopt;
            whole = whole * 10 + d;
        } else if (fracDigits < Decimals) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == Decimals) {
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // Pads the fraction to four places: "1.5" has frac 5 from one digit, which becomes 5000.
    for (int i = std::min(fracDigits, Decimals); i < Decimals; ++i)
        frac *= 10;
    // The range is that of the raw value: one step further on the negative side.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    const quint64 fraction = quint64(frac) + (roundUp ? 1 : 0);
    // "922337203685477.5808" is refused, but with a minus it fits, as raw 2^63 negated. A round-up
    // can carry: "0.99995" gives fraction 10000, so raw is 10000.
    if (quint64(whole) > (limit - fraction) / quint64(Scale))
        return std::nullopt;
    const quint64 magnitude = quint64(whole) * quint64(Scale) + fraction;
    return fromRaw(negative ? qint64(0 - magnitude) : qint64(magnitude));
}

// For 12.345 (raw 123450) at 2 places, step is 100, divRound gives 1235, and the result is raw
// 123500.
Currency Currency::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, Decimals);
    const qint64 step = pow10(Decimals - decimals);
    return fromRaw(divRound(m_raw, step) * step);
}

QString Currency::toString(int decimals) const
{
    char text[32];
    return QString::fromLatin1(text, toChars(decimals, text));
}

int Currency::toChars(int decimals, char* out) const
{
    decimals = std::clamp(decimals, 0, Decimals);
    // Rounds the raw value to units of 10^-decimals first, then prints those units with that many
    // places.
    return fixedChars(divRound(m_raw, pow10(Decimals - decimals)), decimals, out);
}

QString Currency::toString() const
{
    // The text always carries four places, so trimming stops at the point at the latest: 12.5000
    // becomes "12.5", and 0.0000 becomes "0".
    QString text = fixedText(m_raw, Decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

namespace {
QString doubleText(double d)
{
    // Uses 15 significant digits in the shortest of fixed or exponent form.
    return QString::number(d, 'g', 15);
}

[[noreturn]] void badConversion(const TValue& v, const char* to)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value").arg(v.toString(), QLatin1String(to)));
}
} // namespace

QString TValue::toString() const
{
    // A QByteArray is shown as its bytes read as Latin-1; null gives an empty string.
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, double>)
                return doubleText(x);
            else if constexpr (std::is_same_v<T, Currency>)
                return x.toString();
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, QDate>)
                return x.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, QTime>)
                return x.toString(QStringLiteral("HH:mm:ss"));
            else if constexpr (std::is_same_v<T, QDateTime>)
                return x.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else
                return QString::fromLatin1(x);
        },
        m_v);
}

qint64 TValue::toInt64() const
{
    if (auto p = get<qint64>())
        return *p;
    if (auto p = get<bool>())
        return *p ? 1 : 0;
    // A double is rounded half away from zero; 9.2e18 stays below 2^63, so the cast cannot
    // overflow.
    if (auto p = get<double>()) {
        if (std::isfinite(*p) && std::fabs(*p) < 9.2e18)
            return qint64(std::llround(*p));
        badConversion(*this, "integer");
    }
    // Rounding to whole units first makes the division exact.
    if (auto p = get<Currency>())
        return p->rounded(0).raw() / Currency::Scale;
    if (isNull())
        return 0;
    if (auto p = get<QString>()) {
        bool ok = false;
        // Text must be a whole integer after trimming, so "1.5" raises.
        const qint64 v = p->trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    badConversion(*this, "integer");
}

double TValue::toDouble() const
{
    if (auto p = get<double>())
        return *p;
    if (auto p = get<qint64>())
        return double(*p);
    if (auto p = get<Currency>())
        return p->toDouble();
    // Dates, times and bytes fall through to the error.
    if (auto p = get<bool>())
        return *p ? 1 : 0;
    if (isNull())
        return 0;
    if (auto p = get<QString>()) {
        bool ok = false;
        const double v = p->trimmed().toDouble(&ok);
        if (ok)
            return v;
    }
    badConversion(*this, "floating point");
}

Currency TValue::toCurrency() const
{
    if (auto p = get<Currency>())
        return *p;
    // An integer beyond 922337203685477 raises from fromScaled.
    if (auto p = get<qint64>())
        return Currency::fromScaled(*p, 0);
    if (auto p = get<double>())
        return Currency::fromDouble(*p);
    if (isNull())
        return {};
    if (auto p = get<QString>()) {
        if (auto c = Currency::parse(*p))
            return *c;
    }
    badConversion(*this, "currency");
}

bool TValue::toBool() const
{
    if (auto p = get<bool>())
        return *p;
    if (isNull())
        return false;
    if (auto p = get<qint64>())
        return *p != 0;
    if (auto p = get<QString>()) {
        // Trimmed and upper-cased, so " t " is true; text outside the listed spellings raises, and
        // so do doubles and currency.
        const QString t = p->trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("0") || t.isEmpty())
            return false;
    }
    badConversion(*this, "boolean");
}

QDate TValue::toDate() const
{
    if (auto p = get<QDate>())
        return *p;
    if (auto p = get<QDateTime>())
        return p->date();
    if (isNull())
        return {};
    if (auto p = get<QString>()) {
        const QString t = p->trimmed();
        // Reads the first ten characters as yyyy-MM-dd and then as dd/MM/yyyy, so a date followed
        // by a time still parses.
        QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
    }
    badConversion(*this, "date");
}

QDateTime TValue::toDateTime() const
{
    if (auto p = get<QDateTime>())
        return *p;
    if (auto p = get<QDate>())
        return p->startOfDay();
    if (isNull())
        return {};
    if (auto p = get<QString>()) {
        const QString t = p->trimmed();
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODate);
        // Text without a readable time becomes its date at midnight; toDate raises when the text
        // holds no date either.
        if (!dt.isValid()) {
            const QDate d = toDate();
            return d.startOfDay();
        }
        return dt;
    }
    badConversion(*this, "date and time");
}

int TValue::compare(const TValue& a, const TValue& b, bool caseInsensitive)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    auto numeric = [](const TValue& v) { return v.is<qint64>() || v.is<double>() || v.is<Currency>() || v.is<bool>(); };
    if (numeric(a) && numeric(b)) {
        // Whole numbers compare as they are: scaled to currency, sixteen-digit
        // integers would overflow and sort at random.
        auto integer = [](const TValue& v) { return v.is<qint64>() || v.is<bool>(); };
        if (integer(a) && integer(b)) {
            const qint64 x = a.toInt64(), y = b.toInt64();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Any double in the pair sends the comparison through doubles.
        if (a.is<double>() || b.is<double>()) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // An integer past the currency range is beyond any currency value.
        constexpr qint64 limit = std::numeric_limits<qint64>::max() / Currency::Scale;
        if (auto i = a.get<qint64>(); i && (*i > limit || *i < -limit))
            return *i > 0 ? 1 : -1;
        // The sign is reversed here because b is the larger side.
        if (auto i = b.get<qint64>(); i && (*i > limit || *i < -limit))
            return *i > 0 ? -1 : 1;
        const Currency x = a.toCurrency(), y = b.toCurrency();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (auto x = a.get<QDate>(), y = b.get<QDate>(); x && y)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    // A date against a date-time compares as the start of that day.
    if ((a.is<QDate>() || a.is<QDateTime>()) && (b.is<QDate>() || b.is<QDateTime>())) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Any other pairing, such as a number and text, compares as text: 10 against "9" gives "10"
    // before "9".
    return QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

bool isInvalidTemporal(const TValue& v)
{
    // Null and every non-temporal value give false.
    if (auto d = v.get<QDate>())
        return !d->isValid();
    if (auto t = v.get<QTime>())
        return !t->isValid();
    if (auto dt = v.get<QDateTime>())
        return !dt->isValid();
    return false;
}

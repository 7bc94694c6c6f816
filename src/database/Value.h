#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <compare>
#include <cstdint>
#include <optional>
#include <variant>

// Exact decimal with four places (the currency type of the suite). Amounts are
// never carried in binary floating point: a sum of cents must stay a sum of cents.
class Currency {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromInt(qint64 v) { return fromRaw(v * Scale); }
    // A value scaled by 10^scale (as the database sends NUMERIC/DECIMAL), rounded half away from zero.
    // Raises EConvertError when the value lies outside the currency range.
    static Currency fromScaled(qint64 value, int scale);
    // Rounds half away from zero at the fourth place. Raises EConvertError for
    // infinities, NaN and values outside the currency range.
    static Currency fromDouble(double v);
    // Accepts "-1234.5", "1234,56" is refused: the point is the only decimal separator.
    static std::optional<Currency> parse(QStringView text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Rounded half away from zero to `decimals` places (0..4).
    Currency rounded(int decimals) const;
    // Fixed text with `decimals` places and a point, after rounding: (12.345).toString(2) == "12.35".
    QString toString(int decimals) const;
    // The same text as ASCII bytes in `out` (room for 32); answers their count.
    int toChars(int decimals, char* out) const;
    // Shortest text: no trailing zeros, no point for whole numbers.
    QString toString() const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 m_raw = 0;
};

// One cell of a dataset. Null is explicit (std::monostate), never a sentinel value.
class TValue {
public:
    using Storage = std::variant<std::monostate, bool, qint64, double, Currency, QString, QDate, QTime, QDateTime, QByteArray>;

    TValue() = default;
    TValue(std::monostate) {}
    TValue(bool v) : m_v(v) {}
    TValue(int v) : m_v(qint64(v)) {}
    TValue(qint64 v) : m_v(v) {}
    TValue(double v) : m_v(v) {}
    TValue(Currency v) : m_v(v) {}
    TValue(const QString& v) : m_v(v) {}
    TValue(QString&& v) : m_v(std::move(v)) {}
    TValue(const char* v) : m_v(QString::fromUtf8(v)) {}
    TValue(QDate v) : m_v(v) {}
    TValue(QTime v) : m_v(v) {}
    TValue(const QDateTime& v) : m_v(v) {}
    TValue(const QByteArray& v) : m_v(v) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    const Storage& storage() const { return m_v; }
    template <class T> bool is() const { return std::holds_alternative<T>(m_v); }
    template <class T> const T* get() const { return std::get_if<T>(&m_v); }

    // Conversions. Text of numbers and dates is locale-independent: a point for
    // decimals, dates as yyyy-MM-dd. Failed conversions raise EConvertError.
    QString toString() const;
    qint64 toInt64() const;
    double toDouble() const;
    Currency toCurrency() const;
    bool toBool() const;
    QDate toDate() const;
    QDateTime toDateTime() const;

    bool operator==(const TValue& o) const { return m_v == o.m_v; }
    // Ordering for indexes and Locate: null first, numbers compared as numbers.
    static int compare(const TValue& a, const TValue& b, bool caseInsensitive = false);

private:
    Storage m_v;
};

// An invalid QDate, QTime or QDateTime: Qt's way of saying "no value".
bool isInvalidTemporal(const TValue& v);

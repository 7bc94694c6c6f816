/*
 * Tests Currency, a fixed-point amount stored as a 64-bit count of ten-thousandths, and
 * TValue::compare. Amounts arriving as scaled integers, doubles or text must round half away from
 * zero at the fourth place, and printing to fewer places rounds the same way. Values beyond the
 * raw range are refused, with EConvertError or an empty parse, never wrapped round. Integers of
 * any size must compare numerically with each other and with currency values.
 */
#include "Exceptions.h"
#include "Value.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// These are the ends of the raw range: kMin is -922337203685477.5808 and kMax is
// 922337203685477.5807.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Every way into a currency value rounds half away from zero at the fourth place,
// the same on both sides of zero.
TEST(Currency, RoundsHalfAwayFromZeroOnEveryWayIn)
{
    struct Case {
        const char* what;
        Currency actual;
        qint64 raw;
    };
    // fromScaled(15, 5) is 1.5 ten-thousandths and rounds to 2, and -15 rounds to -2, not -1. For
    // kMin with six places, the dropped -0.08 of a unit rounds to nothing, matching kMin / 100.
    const Case cases[] = {
        {"scaled 0.00015", Currency::fromScaled(15, 5), 2},
        {"scaled -0.00015", Currency::fromScaled(-15, 5), -2},
        {"scaled -0.00014", Currency::fromScaled(-14, 5), -1},
        {"scaled -0.000049999999", Currency::fromScaled(-49999999, 12), 0},
        {"scaled 1.23 (NUMERIC 15,2)", Currency::fromScaled(123, 2), 12300},
        {"scaled min with 6 places", Currency::fromScaled(kMin, 6), kMin / 100},
        {"double 1.00005", Currency::fromDouble(1.00005), 10001},
        {"double -1.00005", Currency::fromDouble(-1.00005), -10001},
        {"double -0.00005", Currency::fromDouble(-0.00005), -1},
        {"double 0.000049", Currency::fromDouble(0.000049), 0},
        {"text 1.00005", *Currency::parse(u"1.00005"), 10001},
        {"text -1.00005", *Currency::parse(u"-1.00005"), -10001},
        {"text -0.000049999", *Currency::parse(u"-0.000049999"), 0},
        {"text 2.999950", *Currency::parse(u"2.999950"), 30000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual.raw(), c.raw) << c.what;

    // Raw -50 is -0.0050, which rounds to -0.01 at two places. Raw -49 is -0.0049, which rounds to
    // 0.00 with no minus sign. Raw -5000 is -0.5, which rounds to -1.
    const struct {
        qint64 raw;
        int decimals;
        const char* text;
    } texts[] = {
        {-50, 2, "-0.01"},
        {-49, 2, "0.00"},
        {50, 2, "0.01"},
        {-5000, 0, "-1"},
        {kMin, 4, "-922337203685477.5808"},
        {kMin, 2, "-922337203685477.58"},
        {kMin, 0, "-922337203685478"},
        {kMax, 2, "922337203685477.58"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(Currency::fromRaw(t.raw).toString(t.decimals), QString::fromLatin1(t.text)) << t.raw << " " << t.decimals;
}

// A value the four-place raw number cannot hold is refused, never wrapped round
// into some other amount.
TEST(Currency, RefusesValuesOutsideItsRange)
{
    // The trailing 9 in .58069 rounds it down onto kMax. In the loop, .58075 rounds up to one past
    // kMax and is refused.
    EXPECT_EQ(Currency::parse(u"922337203685477.5807")->raw(), kMax);
    EXPECT_EQ(Currency::parse(u"-922337203685477.5808")->raw(), kMin);
    EXPECT_EQ(Currency::parse(u"922337203685477.58069")->raw(), kMax);
    for (const char16_t* text : {u"922337203685477.5808", u"-922337203685477.5809", u"922337203685477.58075",
                                 u"99999999999999999999", u"1000000000000000"})
        EXPECT_FALSE(Currency::parse(text).has_value()) << QString::fromUtf16(text).toStdString();

    // Two places need a factor of 100 to reach four, which overflows kMax / 10.
    EXPECT_THROW(Currency::fromScaled(kMax / 10, 2), EConvertError);
    EXPECT_THROW(Currency::fromScaled(kMin / 10, 2), EConvertError);
    // 10^15 × 10^4 = 10^19, which is beyond kMax, about 9.22×10^18. 922337203685477 × 10^4 still
    // fits.
    EXPECT_THROW(Currency::fromScaled(1000000000000000LL, 0), EConvertError);
    EXPECT_EQ(Currency::fromScaled(922337203685477LL, 0).raw(), 9223372036854770000LL);
    for (double v : {1e20, -1e20, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(Currency::fromDouble(v), EConvertError) << v;
    // An integer too large for the currency range is refused on conversion as well.
    EXPECT_THROW(TValue(qint64(1000000000000000LL)).toCurrency(), EConvertError);
}

// Indexes and Locate order by TValue::compare: integers of any size keep their
// numeric order, also against currency values.
TEST(TValueCompare, OrdersLargeIntegersAsNumbers)
{
    // 9007199254740993 and 9007199254740992 lie beyond 2^53, where a double cannot tell them
    // apart, so only an integer comparison orders them. Raw 50001 is 5.0001, and true compares
    // equal to 1.
    const struct {
        TValue a, b;
        int expected;
    } cases[] = {
        {qint64(1), qint64(1000000000000000LL), -1},
        {qint64(-1000000000000000LL), qint64(1), -1},
        {qint64(9007199254740993LL), qint64(9007199254740992LL), 1},
        {kMax, kMin, 1},
        {qint64(1000000000000000LL), Currency::fromInt(5), 1},
        {Currency::fromInt(5), qint64(-1000000000000000LL), 1},
        {qint64(5), Currency::fromRaw(50001), -1},
        {true, qint64(1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TValue::compare(c.a, c.b), c.expected) << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
}

} // namespace

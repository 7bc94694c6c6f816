/*
 * Checks Ret, which turns a value into the text a remittance field holds for a given kind and
 * size, along with the field-fit check and the byte-wise text cleaner. Each kind's cases run
 * through one loop that names the call in its trace. Amounts round and use a dot for decimals,
 * integers keep their digits and are padded or cut to size, texts lose accents and markup
 * characters, and dates come out as yyyy-mm-dd. Unreadable amounts and dates raise EConvertError,
 * and an unknown kind raises EProgrammingError. A lower-case kind gives the same result as its
 * upper-case form in the cases shown.
 */
#include "DataSet.h"
#include "Exceptions.h"
#include "Ret.h"
#include "Win1252.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    const char* kind;
    TValue value;
    int size;
    QString expected;
};

// Traces each case with its kind, value and size, so a failing row can be identified among the
// others.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("Ret(%1, '%2', %3)").arg(QLatin1String(c.kind), c.value.toString()).arg(c.size).toStdString());
        EXPECT_EQ(Ret(QString::fromLatin1(c.kind), c.value, c.size), c.expected);
    }
}

} // namespace

// Halves round away from zero (0,005 gives 0.01; -2,25 at size 1 gives -2.3). A blank or null
// amount is 0.00, and a result that rounds to zero loses its sign. 0,00495 first becomes 0.0050 at
// four places, then 0.01. A raw currency counts ten-thousandths, so 15 is 0.0015 and gives 0.00.
TEST(Ret, Amounts)
{
    check({
        {"V", "1234,5", 16, "1234.50"},
        {"V", "-0,005", 2, "-0.01"},
        {"V", "0,005", 2, "0.01"},
        {"V", "", 2, "0.00"},
        {"V", "", 1, "0.00"},
        {"V", "   ", 2, "0.00"},
        {"V", TValue(), 2, "0.00"},
        {"V", "2,25", 1, "2.3"},
        {"V", "-2,25", 1, "-2.3"},
        {"V", "1234.5", 2, "1234.50"},
        // Wider than any field: never cut.
        {"V", "123456789012345,678", 2, "123456789012345.68"},
        {"V", "-0,001", 2, "0.00"},
        // Held with four places first, as the suite's currency type.
        {"V", "0,00495", 2, "0.01"},
        {"v", "7", 2, "7.00"},
        {"V", Currency::fromRaw(-12345), 2, "-1.23"},
        {"V", Currency::fromRaw(15), 2, "0.00"},
        {"V", Currency::fromRaw(50), 2, "0.01"},
        {"V", qint64(42), 2, "42.00"},
        {"V", 0.125, 2, "0.13"},
    });
}

// Either a dot or a comma may mark the decimals, but not both as in 1.234,50; repeated commas,
// trailing letters and a date value raise EConvertError.
TEST(Ret, AmountsThatCannotBeRead)
{
    for (const char* text : {"abc", "1.234,50", "1,2,3", "12a"})
        EXPECT_THROW(Ret(u"V", text, 2), EConvertError) << text;
    EXPECT_THROW(Ret(u"V", QDate(2026, 1, 1), 2), EConvertError);
}

// Non-digits are dropped before padding (007.654-3 gives 00076543), and a longer result keeps its
// first size digits. Text with no digits gives an unpadded 0. Up to ten digits are read as a
// number, so 0000000042 at size 3 becomes 042, while eleven digits stay text and cut to 000.
// Stored integers lose their sign, and the lowest qint64 gives its full magnitude.
TEST(Ret, Integers)
{
    check({
        {"I", "007.654-3", 8, "00076543"},
        {"I", "abc", 8, "0"},
        {"I", "", 14, "0"},
        {"I", TValue(), 3, "0"},
        {"I", "12345678901234", 14, "12345678901234"},
        {"I", "987654", 4, "9876"},
        {"I", "0", 4, "0000"},
        {"I", "05", 2, "05"},
        // Ten digits are still read as a number (beyond 32 bits).
        {"I", "9876543210", 12, "009876543210"},
        {"I", "0009876543210", 13, "0009876543210"},
        {"I", "09876543210", 11, "09876543210"},
        {"I", "0000000042", 3, "042"},
        // Eleven digits and more keep their leading zeros.
        {"I", "00000000042", 3, "000"},
        {"I", qint64(7), 2, "07"},
        // Stored integers: the digits of the magnitude, as their text would give.
        {"I", qint64(-42), 4, "0042"},
        {"I", qint64(0), 1, "0"},
        {"I", qint64(12345678901234), 14, "12345678901234"},
        {"I", qint64(987654), 4, "9876"},
        {"I", std::numeric_limits<qint64>::min(), 19, "9223372036854775808"},
        {"i", "-15", 3, "015"},
    });
}

// S cleans the text, then cuts it to size. Accents are stripped and & becomes E. Quotes, angle
// marks and commas become spaces, º becomes o, and an en dash becomes a hyphen. A character
// outside the code page becomes a space. SB pads on the left with spaces, so an empty SB value is
// all spaces where S gives an empty text.
TEST(Ret, Texts)
{
    check({
        {"S", "Ação & cia", 20, "Acao E cia"},
        {"S", "a<b", 10, "a b"},
        {"S", "Açúcar & Cia., nº 5", 30, "Acucar E Cia.  no 5"},
        {"S", "abcdef", 3, "abc"},
        {"S", "", 5, ""},
        {"S", TValue(), 5, ""},
        {"S", "x\"y'z>", 10, "x y z "},
        {"S", "1–2", 5, "1-2"},
        {"S", "Ωmega", 10, " mega"},
        // Control characters would make the file unreadable; tab is allowed.
        {"S", QStringLiteral("a\nb\rc\x01" "d\te"), 20, QStringLiteral("a b c d\te")},
        {"S", QStringLiteral("a\x0C" "b"), 5, "a b"},
        {"SB", "12", 5, "   12"},
        {"SB", "abcdef", 4, "abcd"},
        {"SB", "ç", 3, "  c"},
        {"SB", "", 2, "  "},
    });
}

// Day/month/year with one or two digits and ISO text both come out as yyyy-mm-dd. Years below 1000
// are zero-filled, a date-time keeps only its date, and size 4 leaves just the year. An impossible
// day, a slashed year-first form and words raise EConvertError.
TEST(Ret, Dates)
{
    check({
        {"D", "31/12/2026", 10, "2026-12-31"},
        {"D", "1/2/2026", 10, "2026-02-01"},
        {"D", "2026-03-04", 10, "2026-03-04"},
        {"D", "", 10, ""},
        {"D", TValue(), 10, ""},
        {"D", QDate(2028, 2, 29), 10, "2028-02-29"},
        {"D", QDate(1000, 1, 1), 10, "1000-01-01"},
        {"D", QDate(9999, 12, 31), 10, "9999-12-31"},
        {"D", QDate(999, 10, 9), 10, "0999-10-09"},
        {"D", QDateTime(QDate(2026, 5, 6), QTime(23, 59)), 10, "2026-05-06"},
        {"d", "31/12/2026", 4, "2026"},
    });
    for (const char* text : {"31/02/2026", "2026/12/31", "amanhã"})
        EXPECT_THROW(Ret(u"D", text, 10), EConvertError) << text;
}

TEST(Ret, UnknownKindIsAProgrammingError)
{
    EXPECT_THROW(Ret(u"X", "1", 2), EProgrammingError);
}

// The value field is 10 wide. 1234567,891 rounds to 1234567.89, ten characters, and fits.
// 12345678,9 becomes 12345678.90, eleven characters, so AtribuiValor returns false yet stores the
// value uncut. The integer field accepts a 12-digit text.
TEST(Ret, AmountWiderThanItsFieldIsReported)
{
    TDataSet ds(QStringLiteral("T"));
    TFieldDef valorDef, nivelDef;
    valorDef.Name = QStringLiteral("valor");
    valorDef.Size = 10;
    nivelDef.Name = QStringLiteral("nivel");
    nivelDef.DataType = TFieldType::ftInteger;
    ds.FieldDefs() = {valorDef, nivelDef};
    ds.CreateDataSet();
    ds.Append();
    TField& valor = ds.FieldByName("valor");

    EXPECT_TRUE(AtribuiValor(valor, "1234567,891"));
    EXPECT_EQ(valor.AsString(), "1234567.89");
    EXPECT_FALSE(AtribuiValor(valor, "12345678,9"));
    EXPECT_EQ(valor.AsString(), "12345678.90"); // kept whole: a cut amount would be another amount
    EXPECT_TRUE(CabeNoCampo(ds.FieldByName("nivel"), u"123456789012"));
}

// The byte form of the cleaner agrees with the text form on every byte of
// the code page, and what it writes needs no escaping in a file.
TEST(Ret, CleaningBytesMatchesCleaningText)
{
    // All 256 byte values are cleaned at once: the byte cleaner must succeed on the whole code
    // page and match decoding, cleaning the text and encoding it back.
    char todos[256];
    for (int b = 0; b < 256; ++b)
        todos[b] = char(b);
    char limpos[256];
    EXPECT_TRUE(LimpaTextoBytes(todos, sizeof todos, limpos));
    const QString esperado = LimpaTexto(Win1252::Decode(QByteArrayView(todos, 256)));
    EXPECT_EQ(QByteArray(limpos, 256), Win1252::Encode(esperado));
}

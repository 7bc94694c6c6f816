// Amounts and dates as a person types them, read the Brazilian way whatever
// the machine's locale.
#include "FormatoBR.h"

#include <gtest/gtest.h>

// Each case pairs typed text with the amount's canonical text, or with nothing when the text must
// be refused. A dot may only split thousands into groups of three, a comma marks the decimals, at
// most four decimals are kept, and surrounding spaces are ignored.
TEST(FormatoBR, ReadsAmountsAsTyped)
{
    struct Caso {
        const char* texto;
        std::optional<const char*> valor; // as Currency::toString gives it
    };
    const Caso casos[] = {
        {"1.234,56", "1234.56"},  {"1234,5", "1234.5"},   {"-12", "-12"},         {" 0,0001 ", "0.0001"},
        {"12.345.678", "12345678"}, {"1234.56", {}},       {"1.23,4", {}},         {"12,34567", {}},
        {"1,234.56", {}},          {"", {}},              {"abc", {}},            {"1.2345", {}},
    };
    for (const auto& c : casos) {
        const auto lido = LeValorBR(QString::fromUtf8(c.texto));
        SCOPED_TRACE(c.texto);
        // Presence is asserted first, so the dereference below never touches an empty optional.
        ASSERT_EQ(lido.has_value(), c.valor.has_value());
        if (lido) {
            EXPECT_EQ(lido->toString(), QString::fromUtf8(*c.valor));
        }
    }
}

TEST(FormatoBR, ReadsDatesAsTyped)
{
    EXPECT_EQ(LeDataBR(u"05/03/2026"), QDate(2026, 3, 5));
    EXPECT_EQ(LeDataBR(u" 29/02/2024 "), QDate(2024, 2, 29));
    // Only DD/MM/YYYY with two-digit day and month and a four-digit year passes, and days that do
    // not exist in that month or year are refused.
    for (const char* invalida : {"29/02/2026", "31/04/2026", "5/3/2026", "2026-03-05", "", "05/03/26"})
        EXPECT_EQ(LeDataBR(QString::fromUtf8(invalida)), std::nullopt) << invalida;
}

/*
 * Tests for TEvCriptografa's encodings. The bin form masks each character and reverses the text,
 * and the hex form writes each bin character as two upper-case digits. The salted form (128)
 * starts with a salt byte taken from a random source that can be replaced. Every test gets its
 * instance from comChave, so the key is set before any encode or decode call. Fixed vectors pin
 * exact outputs, and loops over every code from 0 to 255 check round trips. Other tests cover bad
 * hex, empty keys, the Text/CriptoBin/CriptoHex properties staying consistent, and the default key
 * as a static setting.
 */
#include "ECripto.h"

#include <gtest/gtest.h>

namespace {

// Builds an instance and sets its key before returning it, so the tests never encode with the key
// the constructor chose.
TEvCriptografa comChave(const QString& chave)
{
    TEvCriptografa c;
    c.SetKey(chave);
    return c;
}

// Returns every code from 0 to 255 once, in order. Two copies make a 512-character text, so
// positions run past 255.
QString todos256()
{
    QString s;
    for (int i = 0; i < 256; ++i)
        s += QChar(char16_t(i));
    return s;
}

TEST(TEvCriptografa, BinFormFixedVectors)
{
    const TEvCriptografa c = comChave(QStringLiteral("ABCD"));
    // Reversed "zyx", masks 'B'+1, 'C'+2, 'D'+3.
    EXPECT_EQ(c.TextToCriptoBin(QStringLiteral("xyz")), QStringLiteral("9<?"));
    // Each output character becomes two upper-case digits: '9' is 39, '<' is 3C and '?' is 3F.
    EXPECT_EQ(c.TextToCriptoHex(QStringLiteral("xyz")), QStringLiteral("393C3F"));
    // Decoding with the same key gives back the original text, in its original order.
    EXPECT_EQ(c.CriptoBinToText(QStringLiteral("9<?")), QStringLiteral("xyz"));
    // One character uses the key's second character; with a one-character key, the first.
    EXPECT_EQ(c.TextToCriptoBin(QStringLiteral("A")), QString(QChar(char16_t('A' ^ ('B' + 1)))));
    // With a one-character key, position 1 has no second key character to use, so the mask is
    // 'k'+1.
    EXPECT_EQ(comChave(QStringLiteral("k")).TextToCriptoBin(QStringLiteral("A")),
              QString(QChar(char16_t('A' ^ ('k' + 1)))));
    // Position 5 wraps to the key's second character again.
    EXPECT_EQ(c.TextToCriptoBin(QStringLiteral("Aaaaa")).at(4), QChar(char16_t('A' ^ ('B' + 5))));
    // The high byte of a 16-bit character passes.
    EXPECT_EQ(c.TextToCriptoBin(QStringLiteral("\u0141")), QString(QChar(char16_t(0x0141 ^ ('B' + 1)))));
    // An empty text gives an empty result with a non-empty key.
    EXPECT_EQ(c.TextToCriptoBin(QString()), QString());
}

TEST(TEvCriptografa, HexRoundTripsEveryCharacterCode)
{
    // Four keys: the built-in default, a plain four-character key, a one-character key, and one
    // whose characters go past the Latin-1 range.
    for (const QString& chave : {TEvCriptografa::BuiltInDefaultKey(), QStringLiteral("ABCD"), QStringLiteral("z"),
                                 QStringLiteral("\u00FF\u0100#!")}) {
        const TEvCriptografa c = comChave(chave);
        for (int code = 0; code < 256; ++code) {
            // Each code from 0 to 255 sits third in a four-character text, between ordinary
            // letters.
            const QString t = QStringLiteral("ab") + QChar(char16_t(code)) + QStringLiteral("c");
            const QString hex = c.TextToCriptoHex(t);
            // Two digits per character and no lower-case digits, for every code and every key.
            EXPECT_EQ(hex.size(), 2 * t.size());
            EXPECT_EQ(hex, hex.toUpper());
            EXPECT_EQ(c.CriptoHexToText(hex), t) << code;
            EXPECT_EQ(c.CriptoBinToText(c.TextToCriptoBin(t)), t) << code;
        }
        // A long text: masks of positions past 255 wrap to a byte.
        const QString longo = todos256() + todos256();
        EXPECT_EQ(c.CriptoHexToText(c.TextToCriptoHex(longo)), longo);
    }
}

TEST(TEvCriptografa, HexDecodingQuirks)
{
    const TEvCriptografa c = comChave(QStringLiteral("ABCD"));
    // Lower-case hex digits decode the same as upper-case ones.
    EXPECT_EQ(c.CriptoHexToText(QStringLiteral("393c3f")), QStringLiteral("xyz"));
    EXPECT_EQ(c.CriptoHexToText(QStringLiteral("393C3F7")), QStringLiteral("xyz")); // odd digit ignored
    // A non-hex digit counts -1: 16 * -1 + 9 = -7, the byte 249.
    EXPECT_EQ(c.CriptoHexToText(QStringLiteral("Z9")), c.CriptoBinToText(QString(QChar(char16_t(249)))));
    // Above 255 only the low byte travels.
    EXPECT_EQ(c.CriptoHexToText(c.TextToCriptoHex(QStringLiteral("\u0141"))), QStringLiteral("A"));
    EXPECT_EQ(c.CriptoHexToText(QString()), QString());
}

TEST(TEvCriptografa, EmptyKeyFailsForNonEmptyText)
{
    const TEvCriptografa c = comChave(QString());
    // With an empty key, bin encoding, hex encoding and hex decoding all throw for non-empty
    // input.
    EXPECT_THROW(c.TextToCriptoBin(QStringLiteral("a")), EEvCriptografa);
    EXPECT_THROW(c.TextToCriptoHex(QStringLiteral("a")), EEvCriptografa);
    EXPECT_THROW(c.CriptoHexToText(QStringLiteral("41")), EEvCriptografa);
    // An empty text skips the key check and returns empty.
    EXPECT_EQ(c.TextToCriptoHex(QString()), QString());
    // The salted form does not throw: with an empty key it returns an empty string in both
    // directions.
    EXPECT_EQ(c.TextToCripto128(QStringLiteral("a")), QString());
    EXPECT_EQ(c.Cripto128ToText(QStringLiteral("1041")), QString());
    // A key made only of blanks counts as empty for the salted form.
    EXPECT_EQ(comChave(QStringLiteral("   ")).TextToCripto128(QStringLiteral("a")), QString());
}

TEST(TEvCriptografa, SaltedFormWithAFixedSalt)
{
    TEvCriptografa c = comChave(QStringLiteral("ABCD"));
    // A fixed salt of 0x10 makes the salted output the same on every call, so it can be compared
    // with a literal.
    c.SetRandomSource([] { return 0x10; });
    // ((16 + 'x') mod 255) xor 'A' = C9; ((C9 + 'y') mod 255) xor 'B' = 01.
    EXPECT_EQ(c.TextToCripto128(QStringLiteral("xy")), QStringLiteral("10C901"));
    EXPECT_EQ(c.Cripto128ToText(QStringLiteral("10C901")), QStringLiteral("xy"));
    // Lower-case hex is accepted when decoding the salted form.
    EXPECT_EQ(c.Cripto128ToText(QStringLiteral("10c901")), QStringLiteral("xy"));
    // A text of only whitespace encodes to an empty string.
    EXPECT_EQ(c.TextToCripto128(QStringLiteral(" \t ")), QString());

    // Every salt and every code from 1 to 254 come back; the key index wraps.
    QString t;
    // The text holds the codes 1 to 254, so 254 characters cross the key's length many times.
    for (int code = 1; code < 255; ++code)
        t += QChar(char16_t(code));
    for (int salt = 0; salt < 256; ++salt) {
        c.SetRandomSource([salt] { return salt; });
        const QString s = c.TextToCripto128(t);
        // One salt byte plus one byte per character, two digits each: 254 characters give 510
        // digits.
        EXPECT_EQ(s.size(), 2 * (t.size() + 1));
        // The first two digits read as hex are the salt the source returned.
        EXPECT_EQ(s.left(2).toInt(nullptr, 16), salt);
        EXPECT_EQ(c.Cripto128ToText(s), t) << salt;
    }
}

TEST(TEvCriptografa, SaltedFormDiffersPerCallAndRefusesBadText)
{
    TEvCriptografa c = comChave(QStringLiteral("ABCD"));
    int next = 7;
    // The source counts up from 7, so two calls get the salts 7 and 8 and produce different
    // outputs for the same text.
    c.SetRandomSource([&] { return next++; });
    const QString a = c.TextToCripto128(QStringLiteral("senha"));
    const QString b = c.TextToCripto128(QStringLiteral("senha"));
    EXPECT_NE(a, b);
    EXPECT_EQ(c.Cripto128ToText(a), QStringLiteral("senha"));
    EXPECT_EQ(c.Cripto128ToText(b), QStringLiteral("senha"));

    EXPECT_THROW(c.Cripto128ToText(QStringLiteral("10")), EEvCriptografa);   // salt only
    EXPECT_THROW(c.Cripto128ToText(QStringLiteral("10G1")), EEvCriptografa); // not hex
    // Non-hex digits in the salt position are refused as well.
    EXPECT_THROW(c.Cripto128ToText(QStringLiteral("XY41")), EEvCriptografa);
}

TEST(TEvCriptografa, PublishedPairStaysConsistent)
{
    TEvCriptografa c = comChave(QStringLiteral("ABCD"));
    // Setting Text derives both encoded properties with the current key.
    c.SetText(QStringLiteral("xyz"));
    EXPECT_EQ(c.CriptoBin(), QStringLiteral("9<?"));
    EXPECT_EQ(c.CriptoHex(), QStringLiteral("393C3F"));

    // Setting the hex form decodes it into Text and derives CriptoBin again. 393C decodes to "yz".
    c.SetCriptoHex(QStringLiteral("393C"));
    EXPECT_EQ(c.Text(), QStringLiteral("yz"));
    EXPECT_EQ(c.CriptoBin(), c.TextToCriptoBin(c.Text()));

    c.SetCriptoBin(QStringLiteral("9<?"));
    EXPECT_EQ(c.Text(), QStringLiteral("xyz"));
    EXPECT_EQ(c.CriptoHex(), QStringLiteral("393C3F"));

    // The key it holds changes nothing; a new key empties all three texts.
    c.SetKey(QStringLiteral("ABCD"));
    EXPECT_EQ(c.Text(), QStringLiteral("xyz"));
    // A different key clears all three properties, because text encoded with the old key cannot be
    // read with the new one.
    c.SetKey(QStringLiteral("WXYZ"));
    EXPECT_EQ(c.Text(), QString());
    EXPECT_EQ(c.CriptoBin(), QString());
    EXPECT_EQ(c.CriptoHex(), QString());
    // Setting an empty Text leaves the hex form empty.
    c.SetText(QString());
    EXPECT_EQ(c.CriptoHex(), QString());
}

TEST(TEvCriptografa, DefaultKeyIsASettingWithTheBuiltInValue)
{
    EXPECT_EQ(TEvCriptografa().Key(), TEvCriptografa::BuiltInDefaultKey());
    EXPECT_EQ(TEvCriptografa::BuiltInDefaultKey().size(), 4);
    // SetDefaultKey changes the key that instances created afterwards start with.
    TEvCriptografa::SetDefaultKey(QStringLiteral("$$$$"));
    EXPECT_EQ(TEvCriptografa().Key(), QStringLiteral("$$$$"));
    // The built-in key is put back, so later tests in the same process start from it.
    TEvCriptografa::SetDefaultKey(TEvCriptografa::BuiltInDefaultKey());
    EXPECT_EQ(TEvCriptografa().Key(), TEvCriptografa::BuiltInDefaultKey());
}

} // namespace

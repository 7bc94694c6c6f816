#include "Win1252.h"

#include <gtest/gtest.h>

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Win1252::Decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Win1252::Encode(text), all);
}

TEST(Win1252, SignsOfTheHighRange)
{
    struct Case {
        char16_t unicode;
        unsigned char byte;
    };
    const Case cases[] = {
        {u'€', 0x80}, {u'–', 0x96}, {u'—', 0x97}, {u'‡', 0x87}, {u'“', 0x93}, {u'”', 0x94},
        {u'Ÿ', 0x9F}, {u'ç', 0xE7}, {u'ã', 0xE3}, {u'º', 0xBA}, {u'\u00A0', 0xA0}, {u'A', 0x41},
        // The five bytes the code page leaves undefined travel as the C1 points.
        {0x0081, 0x81}, {0x008D, 0x8D}, {0x008F, 0x8F}, {0x0090, 0x90}, {0x009D, 0x9D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(Win1252::ToUnicode(c.byte), c.unicode);
        EXPECT_EQ(static_cast<unsigned char>(Win1252::FromUnicode(c.unicode)), c.byte);
    }
}

TEST(Win1252, CharactersOutsideBecomeQuestionMarks)
{
    // A C1 point that is not one of the five, a Greek letter, a CJK ideograph,
    // an emoji (one surrogate pair, one character) and a lone surrogate.
    const QString text = QString::fromUtf8("a\u0080b\u03A9c\u4E2Dd\U0001F600e") + QChar(0xD800) + QStringLiteral("f");
    EXPECT_EQ(Win1252::Encode(text), QByteArray("a?b?c?d?e?f"));
}

TEST(Win1252, EncodeAppendKeepsWhatIsThere)
{
    QByteArray out("x=");
    Win1252::EncodeAppend(u"Ação €", out);
    EXPECT_EQ(out, QByteArray("x=A\xE7\xE3o \x80"));
}

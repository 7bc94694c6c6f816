/*
 * Converts between Unicode and the single-byte code page. A 32-entry table gives the code points
 * of bytes 0x80-0x9F, and every other byte maps to the code point of the same value. Encoding
 * walks the UTF-16 units of the text and emits one byte per character, with surrogates handled
 * before the per-character lookup. Encode is EncodeAppend on an empty array, and Decode runs the
 * same mapping one byte at a time.
 */
#include "Win1252.h"

#include <array>

namespace {
// Unicode of the bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char fromHigh(char32_t cp)
{
    // Linear search over the 32 entries; a match at index i gives byte 0x80 + i.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return char(0x80 + i);
    return Win1252::Unmappable;
}
} // namespace

namespace Win1252 {

char FromUnicode(char32_t cp)
{
    // Values below 0x80 and in 0xA0-0xFF are identical in both sets: U+00E9 gives byte 0xE9.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    // U+0080-U+009F other than the five pass-through points are not in the code page.
    return fromHigh(cp);
}

char16_t ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

void EncodeAppend(QStringView text, QByteArray& out)
{
    const qsizetype n = text.size();
    const char16_t* p = text.utf16();
    // Each unit, or each surrogate pair, yields exactly one byte, so n bytes always suffice.
    out.reserve(out.size() + n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            out.append(char(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            out.append(Unmappable); // outside the Basic Multilingual Plane: never in the code page
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out.append(Unmappable);
        } else {
            out.append(FromUnicode(c));
        }
    }
}

QByteArray Encode(QStringView text)
{
    QByteArray out;
    EncodeAppend(text, out);
    return out;
}

QString Decode(QByteArrayView bytes)
{
    // One UTF-16 unit per byte, since ToUnicode never leaves the Basic Multilingual Plane, so the
    // string is sized once and filled in place.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = ToUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

} // namespace Win1252

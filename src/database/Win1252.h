#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The suite's 8-bit code page (Windows-1252, the database's WIN1252 character
// set). Bytes 0x80-0x9F carry the typographic signs; the five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) pass as U+0081, U+008D,
// U+008F, U+0090, U+009D, so every byte survives a round trip. Everything else
// is Latin-1.
namespace Win1252 {

inline constexpr char Unmappable = '?';

// The byte of one Unicode code point; '?' when the code page lacks it.
char FromUnicode(char32_t codePoint);
// The Unicode code point of one byte.
char16_t ToUnicode(unsigned char byte);

// A surrogate pair is one character and becomes one '?'; a lone surrogate too.
QByteArray Encode(QStringView text);
// Appends the encoding to `out`: the hot path of the file writers.
void EncodeAppend(QStringView text, QByteArray& out);
QString Decode(QByteArrayView bytes);

} // namespace Win1252

/*
 * Implements the three cipher forms. Bin reverses the text and XORs each character's low byte with
 * a mask from key character plus position, so masking again and reversing restores it. Hex writes
 * each Bin character's low byte as two uppercase hex digits, which drops any high byte. The 128
 * form starts with a random salt byte and chains each output byte to the one before it. The
 * setters keep Text, CriptoBin and CriptoHex consistent by recomputing the other two from
 * whichever one changed.
 */
#include "ECripto.h"
#include "ETexto.h"

#include <QRandomGenerator>

// Four punctuation characters; a build may choose another with
// -DMIRVA_CRIPTO_DEFAULT_KEY="...".
#ifndef MIRVA_CRIPTO_DEFAULT_KEY
#define MIRVA_CRIPTO_DEFAULT_KEY "#@%!"
#endif

namespace {

QString& defaultKeySetting()
{
    // Set from the built-in key on first use; SetDefaultKey replaces it for every TEvCriptografa
    // constructed after that call.
    static QString key = TEvCriptografa::BuiltInDefaultKey();
    return key;
}


QString reversed(const QString& s)
{
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        r[s.size() - 1 - i] = s.at(i);
    return r;
}

// Each character's low byte is masked by (key character + position); the key is
// walked from its second character, and the high byte passes unchanged.
QString maskByPosition(const QString& s, const QString& key)
{
    if (s.isEmpty())
        return {};
    if (key.isEmpty())
        throw EEvCriptografa(QStringLiteral("Division by zero"));
    const qsizetype L = key.size();
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype p = 1; p <= s.size(); ++p) {
        // The key index is p % L, so with a four-character key positions 1, 2, 3 and 4 use key
        // characters 1, 2, 3 and 0. Decoding computes the same mask, so the XOR undoes itself.
        const char16_t mask = char16_t((key.at(p % L).unicode() + p) & 0xFF);
        r[p - 1] = QChar(char16_t(s.at(p - 1).unicode() ^ mask));
    }
    return r;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// A pair of the salted form, read as a hexadecimal integer.
int hexPair(const QString& s, qsizetype pos)
{
    const QString pair = s.mid(pos, 2);
    // A pair read past the end of the text is empty and fails like a pair with a non-hex digit.
    bool ok = !pair.isEmpty();
    int v = 0;
    for (QChar c : pair) {
        const int d = hexDigit(c);
        ok = ok && d >= 0;
        v = v * 16 + d;
    }
    if (!ok)
        throw EEvCriptografa(QStringLiteral("'$%1' is not a valid integer value").arg(pair));
    return v;
}

// For example, 10 becomes "0A".
QString hex2(int v) { return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0')); }

} // namespace

QString TEvCriptografa::BuiltInDefaultKey() { return QStringLiteral(MIRVA_CRIPTO_DEFAULT_KEY); }
QString TEvCriptografa::DefaultKey() { return defaultKeySetting(); }
void TEvCriptografa::SetDefaultKey(const QString& key) { defaultKeySetting() = key; }

TEvCriptografa::TEvCriptografa()
    : FKey(DefaultKey()), FRandom([] { return int(QRandomGenerator::global()->bounded(256)); })
{
}

QString TEvCriptografa::TextToCriptoBin(const QString& SText) const { return maskByPosition(reversed(SText), FKey); }

QString TEvCriptografa::CriptoBinToText(const QString& SText) const { return reversed(maskByPosition(SText, FKey)); }

QString TEvCriptografa::TextToCriptoHex(const QString& SText) const
{
    QString r;
    r.reserve(SText.size() * 2);
    for (QChar c : TextToCriptoBin(SText))
        r += hex2(c.unicode() & 0xFF);
    return r;
}

QString TEvCriptografa::CriptoHexToText(const QString& SText) const
{
    QString bin;
    // The loop needs both digits of a pair, so a trailing odd character is ignored.
    for (qsizetype i = 0; i + 1 < SText.size(); i += 2) {
        // A character that is no hex digit counts -1, as the suite's main module reads it.
        const int v = 16 * hexDigit(SText.at(i)) + hexDigit(SText.at(i + 1));
        bin += QChar(char16_t(v & 0xFF));
    }
    return CriptoBinToText(bin);
}

QString TEvCriptografa::TextToCripto128(const QString& SText) const
{
    if (TrimBrancos(SText).isEmpty() || TrimBrancos(FKey).isEmpty())
        return {};
    const qsizetype L = FKey.size();
    // Only the low byte of the source's number is used as the salt.
    int a = FRandom() & 0xFF;
    QString r = hex2(a);
    qsizetype i = 0;
    for (QChar c : SText) {
        // i cycles from 1 to L, so this form walks the key from its first character.
        i = i < L ? i + 1 : 1;
        // Example: salt 16 and character 'A' (65) give (16 + 65) % 255 = 81, which is then XORed
        // with the key character.
        a = ((a + c.unicode()) % 255) ^ FKey.at(i - 1).unicode();
        r += hex2(a);
    }
    return r;
}

QString TEvCriptografa::Cripto128ToText(const QString& SText) const
{
    if (TrimBrancos(SText).isEmpty() || TrimBrancos(FKey).isEmpty())
        return {};
    const qsizetype L = FKey.size();
    int a = hexPair(SText, 0);
    QString r;
    qsizetype pos = 2; // 0-based: the first pair after the salt
    qsizetype i = 0;
    // At least one pair after the salt is always read, so a text holding only the salt raises
    // EEvCriptografa from hexPair.
    do {
        const int c = hexPair(SText, pos);
        i = i < L ? i + 1 : 1;
        const int e = c ^ FKey.at(i - 1).unicode();
        // This undoes (a + ch) % 255: when e is not above a, the sum wrapped, so 255 is added
        // back.
        r += QChar(char16_t(e > a ? e - a : e - a + 255));
        // The chain goes on from the cipher byte, just as the encoder went on from its own output.
        a = c;
        pos += 2;
    } while (pos + 1 < SText.size());
    return r;
}

void TEvCriptografa::SetKey(const QString& value)
{
    if (value == FKey)
        return;
    FKey = value;
    // The old texts were made under the old key, so they are cleared rather than recomputed.
    FText.clear();
    FCriptoBin.clear();
    FCriptoHex.clear();
}

void TEvCriptografa::SetText(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    // The equality test above stops a repeated set from recomputing both cipher texts.
    FCriptoBin = TextToCriptoBin(FText);
    FCriptoHex = TextToCriptoHex(FText);
}

void TEvCriptografa::SetCriptoBin(const QString& value)
{
    if (value == FCriptoBin)
        return;
    FCriptoBin = value;
    FText = CriptoBinToText(value);
    FCriptoHex = TextToCriptoHex(FText);
}

void TEvCriptografa::SetCriptoHex(const QString& value)
{
    if (value == FCriptoHex)
        return;
    FCriptoHex = value;
    FText = CriptoHexToText(value);
    FCriptoBin = TextToCriptoBin(FText);
}

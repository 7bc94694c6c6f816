#pragma once
#include <QString>
#include <functional>
#include <stdexcept>

// A cipher call that cannot be carried out: an empty key for the character and
// hex forms, or a salted text that is not hexadecimal.
class EEvCriptografa : public std::runtime_error {
public:
    explicit EEvCriptografa(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// Scrambles a text under a short key and back, in three forms: characters ("Bin"),
// two hex digits per character ("Hex"; what the suite's hand-off speaks) and a
// salted, chained hex form ("128"). The forms are shared with the suite's main
// module and must stay exactly as they are. A plain value: copies carry the key.
class TEvCriptografa {
public:
    TEvCriptografa();

    // The key new components start with. Installations may set their own; it
    // starts as the key built into this program.
    static QString DefaultKey();
    static void SetDefaultKey(const QString& key);
    static QString BuiltInDefaultKey();

    // Source of the salt of the 128 form: a number from 0 to 255. Tests fix it.
    using TRandomSource = std::function<int()>;
    void SetRandomSource(TRandomSource source) { FRandom = std::move(source); }

    QString TextToCriptoBin(const QString& SText) const;
    QString TextToCriptoHex(const QString& SText) const;
    QString TextToCripto128(const QString& SText) const;
    QString CriptoBinToText(const QString& SText) const;
    QString CriptoHexToText(const QString& SText) const;
    QString Cripto128ToText(const QString& SText) const;

    // The published pair: setting one side recomputes the others under the key.
    const QString& CriptoBin() const { return FCriptoBin; }
    const QString& CriptoHex() const { return FCriptoHex; }
    const QString& Key() const { return FKey; }
    const QString& Text() const { return FText; }
    void SetCriptoBin(const QString& value);
    void SetCriptoHex(const QString& value);
    // A new key empties the text and both cipher texts.
    void SetKey(const QString& value);
    void SetText(const QString& value);

private:
    QString FKey;
    QString FText;
    QString FCriptoBin;
    QString FCriptoHex;
    TRandomSource FRandom;
};

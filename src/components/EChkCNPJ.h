#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <stdexcept>

// A base the check digits cannot be computed from.
class EEvCheckCNPJ : public std::runtime_error {
public:
    explicit EEvCheckCNPJ(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// CNPJ check (legal entities), numeric and alphanumeric: the first twelve
// characters may be letters A to Z. The checks depend on their argument alone,
// so callers use them without an instance.
class TEvCheckCNPJ : public QObject {
    Q_OBJECT
public:
    explicit TEvCheckCNPJ(QObject* owner = nullptr) : QObject(owner) {}

    static bool IsValid(const QString& CNPJ);
    // The two check digits of a twelve-character base; raises EEvCheckCNPJ for a
    // base they cannot be computed from.
    static QString CalculaDV(const QString& BaseCNPJ);

    // Published state, kept for designers; nothing here checks on its own.
    const QString& CNPJ() const { return FCNPJ; }
    void SetCNPJ(const QString& value) { FCNPJ = value; }
    bool Valid() const { return IsValid(FCNPJ); }
    // The edit whose number this component would check; cleared when it goes away.
    QObject* Associate() const { return FAssociate; }
    void SetAssociate(QObject* edit) { FAssociate = edit; }
    std::function<void(TEvCheckCNPJ&)> OnError;

private:
    QString FCNPJ;
    QPointer<QObject> FAssociate;
};

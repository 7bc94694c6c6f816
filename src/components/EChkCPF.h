#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// CPF check (persons, 11 digits with two check digits). The check depends on its
// argument alone, so callers use it without an instance.
class TEvCheckCPF : public QObject {
    Q_OBJECT
public:
    explicit TEvCheckCPF(QObject* owner = nullptr) : QObject(owner) {}

    // Blanks, ".", "-", "/" and "_" are allowed around the digits; no digit at all
    // (an empty text or an empty input mask) counts as valid.
    static bool IsValid(const QString& S);

    const QString& CPF() const { return FCPF; }
    void SetCPF(const QString& value) { FCPF = value; }
    bool Valid() const { return IsValid(FCPF); }
    QObject* Associate() const { return FAssociate; }
    void SetAssociate(QObject* edit) { FAssociate = edit; }
    std::function<void(TEvCheckCPF&)> OnError;

private:
    QString FCPF;
    QPointer<QObject> FAssociate;
};

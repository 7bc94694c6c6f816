#pragma once
#include <QString>
#include <QTemporaryDir>

// A suite installation in a temporary folder: VELD.INI beside a fake
// executable folder and the year's database where the folder codes put it.
// While it lives, the program takes its folder as the executable's.
class TestInstalacao {
public:
    // `server` empty: local (embedded engine); else "host/port". `pasta`
    // names folders of the installation's own below the temporary one.
    explicit TestInstalacao(const QString& server = {}, const QString& ano = QStringLiteral("2026"),
                            const QString& pasta = {});
    ~TestInstalacao();
    // Runs a script on the installation's database (embedded connection).
    void Exec(const QString& script) const;

    QTemporaryDir dir;
    QString exeDir;
    QString dbPath;
};

#pragma once
#include <QChar>
#include <QString>

#include <functional>
#include <stdexcept>

// A folder that the program had to create and could not.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// What the folder routines take from the machine. The plain routines use the
// running program's values; tests pass their own, so that both separator
// styles of the workstation can be checked on any system.
struct PathContext {
    // The executable's folder, with its trailing separator.
    QString exeDir;
    // The separator of the workstation's own paths.
    QChar localSeparator;
    // An environment variable, the empty text when unset.
    std::function<QString(const QString&)> environment;
    // Makes a folder with all missing levels; true when it exists afterwards.
    std::function<bool(const QString&)> forceDirectories;

    static PathContext FromPlatform();
};

// Makes `folder` and its missing levels; true when it exists afterwards.
bool ForceDirectories(const QString& folder);

// The folder, with its trailing separator, in which the settings file
// `fileName` ("VELD.INI") is to be opened: the executable's folder, or on a
// terminal server the user's private copy, made from the shared file the first
// time. `forceCopy` refreshes an existing private copy from the shared file.
// Never fails: any trouble with the private copy answers the executable's folder.
// Installs the application's exception handler first (AtivaTratamentoExcecoes).
QString RetornaCaminhoIni(const QString& fileName, bool forceCopy = false);
QString RetornaCaminhoIni(const QString& fileName, bool forceCopy, const PathContext& context);

// The private settings folder on a terminal server: %APPDATA%\Tavernel\[client folder\]VELD_8\,
// the empty text without APPDATA. `clientFolder` adds the name of the folder
// that holds the executable's folder.
QString PastaIniUsuario(const QString& appData, const QString& exeDir, QChar localSeparator, bool clientFolder);

// The folder or database location that a folder code ("B", "D", "TD", ...)
// stands for, from the settings file. Raises EInOutError when a folder it must
// create cannot be created, EConvertError when the year (or the number after a
// two-letter code) is not an integer.
QString RetornaCaminho(const QString& code);
QString RetornaCaminho(const QString& code, const PathContext& context);
// A path that does not depend on the current folder: "/x", "\\x" or "C:\x".
bool CaminhoAbsoluto(const QString& path);

// The settings file that start-up reads (its path, whether it exists or not)
// and its key Ano, for the messages that must name them.
struct TChaveAno {
    QString arquivo;
    QString ano;
};
TChaveAno LeChaveAno();

// The path up to and including the first "VELD_8" (any case, written "VELD_8"),
// or the whole path when it holds none.
QString RaizInstalacao(const QString& path);

// The running executable's file name in lower case without its extension.
QString RetornaNomeExe();
QString RetornaNomeExe(const QString& exePath);

// An environment variable; the empty text when it is not set.
QString RetornaVariavelAmbiente(const QString& name);

// The data-partition filter of the open database's client record, for code
// that cannot reach it directly; the empty text until a provider is registered
// (the client record registers itself once it is loaded).
QString RetornaFiltroDB(const QString& alias, const QString& connective);
void SetFiltroDBProvider(std::function<QString(const QString&, const QString&)> provider);

// Installs the application-wide exception handler; may be called again.
// The handler window registers its installer here; without one this does nothing.
void AtivaTratamentoExcecoes();
void SetTratamentoExcecoesInstaller(std::function<void()> installer);

#pragma once
#include <QChar>
#include <QString>

// Facilities that the operating system provides, one source file per system.
namespace Platform {
// The folder of the running executable, with a trailing separator.
QString ExecutableDir();
// The running executable's file path.
QString ExecutablePath();

// Lets a test pretend the executable lives in another folder (settings files
// are looked for there). An empty text restores the real folder.
void SetExecutableDirForTests(const QString& dir);

// The value of an environment variable; the empty text when it is not set.
QString EnvironmentVariable(const QString& name);
// The name of this computer.
QString HostName();
// The login name of the operating-system user running the program.
QString OsUserName();
// The separator of this system's file paths: '\' on Windows, '/' elsewhere.
QChar LocalSeparator();
} // namespace Platform

#pragma once
#include <QString>

// Facilities that the operating system provides, one source file per system.
namespace Platform {
// The folder of the running executable, with a trailing separator.
QString ExecutableDir();
// The running executable's file path.
QString ExecutablePath();
} // namespace Platform

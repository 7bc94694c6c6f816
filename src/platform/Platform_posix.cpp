#ifndef _WIN32
#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Platform {
QString ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString ExecutableDir()
{
    QString dir = QFileInfo(ExecutablePath()).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace Platform
#endif

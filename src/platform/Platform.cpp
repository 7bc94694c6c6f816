#include "Platform.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

// The parts that do not differ between systems.
namespace Platform {
namespace {
QString& ExecutableDirOverride()
{
    static QString dir;
    return dir;
}

QString WithTrailingSeparator(QString dir)
{
    if (!dir.endsWith(LocalSeparator()))
        dir += LocalSeparator();
    return dir;
}
} // namespace

QString ExecutableDir()
{
    if (!ExecutableDirOverride().isEmpty())
        return ExecutableDirOverride();
    return WithTrailingSeparator(QDir::toNativeSeparators(QFileInfo(ExecutablePath()).absolutePath()));
}

bool GravaArquivo(const QString& fileName, const QByteArray& bytes, QString* erro)
{
    TArquivoSeguro file(fileName);
    const bool ok = file.Abre() && file.Grava(bytes) && file.Confirma();
    if (!ok && erro)
        *erro = file.Erro();
    return ok;
}

void IgnoraLimiteTamanhoArquivo()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void SetExecutableDirForTests(const QString& dir)
{
    ExecutableDirOverride() = dir.isEmpty() ? QString() : WithTrailingSeparator(QDir::toNativeSeparators(dir));
}
} // namespace Platform

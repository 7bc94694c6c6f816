#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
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

namespace {
const QString kSufixoParcial = QStringLiteral(".parcial");
std::atomic<bool> g_semNomePermitido{true};
} // namespace

QString NomeOcultoParcial(const QString& fileName, const QString& marca)
{
    const qsizetype corte = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(LocalSeparator()));
    return fileName.left(corte + 1) + QLatin1Char('.') + fileName.mid(corte + 1) + QLatin1Char('.') + marca +
           kSufixoParcial;
}

bool EhParcialOculto(const QString& name)
{
    // "." + name + "." + mark + ".parcial": a dot inside besides the two ends.
    if (name.size() <= 1 + kSufixoParcial.size() || !name.startsWith(QLatin1Char('.')) ||
        !name.endsWith(kSufixoParcial))
        return false;
    const QString meio = name.mid(1, name.size() - 1 - kSufixoParcial.size());
    return meio.lastIndexOf(QLatin1Char('.')) > 0;
}

int RemoveParciaisOcultos(const QString& folder)
{
    const QDir dir(folder);
    int removidos = 0;
    const QStringList nomes =
        dir.entryList({QLatin1Char('*') + kSufixoParcial}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nome : nomes)
        if (EhParcialOculto(nome) && QFile::remove(dir.filePath(nome)))
            ++removidos;
    return removidos;
}

void SetUnnamedFilesForTests(bool allowed)
{
    g_semNomePermitido = allowed;
}

bool UnnamedFilesAllowed()
{
    return g_semNomePermitido;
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

/*
 * Chooses where a run keeps its own files: the program folder when a test file can actually be
 * created there, else the user's app-data folder, created on demand. The log path follows that
 * choice, and ApagaLogMirva clears the log from both candidate folders.
 */
#include "LogMirva.h"

#include "Platform.h"
#include "TabelasGeracao.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
bool podeGravar(const QString& pasta)
{
    if (!QDir(pasta).exists())
        return false;
    // Permission bits do not tell the whole story (ACLs, read-only mounts):
    // trying is the only sure test.
    QTemporaryFile teste(QDir(pasta).filePath(QStringLiteral("mirva-XXXXXX.tmp")));
    // The temporary file is removed when `teste` goes out of scope, so the check leaves nothing
    // behind.
    return teste.open();
}

QString pastaUsuario()
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(pasta);
    return pasta;
}
} // namespace

QString PastaDeGravacao(const QString& pastaExecutavel)
{
    return podeGravar(pastaExecutavel) ? pastaExecutavel : pastaUsuario();
}

QString CaminhoLogMirva(const QString& pastaExecutavel)
{
    return QDir(PastaDeGravacao(pastaExecutavel)).filePath(QString::fromLatin1(kArquivoLog));
}

QString CaminhoLogMirva()
{
    return CaminhoLogMirva(Platform::ExecutableDir());
}

void ApagaLogMirva()
{
    // Both folders are cleared whatever the current choice, since an earlier run may have chosen
    // the other one.
    QFile::remove(QDir(Platform::ExecutableDir()).filePath(QString::fromLatin1(kArquivoLog)));
    QFile::remove(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                      .filePath(QString::fromLatin1(kArquivoLog)));
}

#ifdef _WIN32
#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <windows.h>

#include <malloc.h>
#include <new>

#include <utility>
#include <vector>

namespace Platform {
void* AlocaBlocoGrande(size_t bytes)
{
    const size_t size = (bytes + TamanhoBlocoGrande - 1) / TamanhoBlocoGrande * TamanhoBlocoGrande;
    void* block = _aligned_malloc(size, TamanhoBlocoGrande);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void LiberaBlocoGrande(void* block)
{
    _aligned_free(block);
}

QString ExecutablePath()
{
    // Native separators: a start from a share must read "\\\\server\\..." for
    // the session to see it, and the audit rows carry the path users know.
    if (QCoreApplication::instance())
        return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), static_cast<int>(length));
        buffer.resize(buffer.size() * 2);
    }
}

QString EnvironmentVariable(const QString& name)
{
    const std::wstring key = name.toStdWString();
    DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::vector<wchar_t> buffer(size);
    DWORD length = GetEnvironmentVariableW(key.c_str(), buffer.data(), size);
    if (length == 0 || length >= size)
        return {};
    return QString::fromWCharArray(buffer.data(), static_cast<int>(length));
}

QString HostName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size))
        return {};
    return QString::fromWCharArray(name, static_cast<int>(size));
}

QString OsUserName()
{
    wchar_t name[257] = {}; // UNLEN + 1
    DWORD size = 257;
    if (!GetUserNameW(name, &size) || size == 0)
        return {};
    return QString::fromWCharArray(name, static_cast<int>(size - 1)); // size counts the terminator
}

QChar LocalSeparator()
{
    return QLatin1Char('\\');
}

struct TArquivoSeguro::Impl {
    std::unique_ptr<QSaveFile> file;
    QByteArray livre;
};

TArquivoSeguro::TArquivoSeguro(const QString& fileName) : d(std::make_unique<Impl>()), m_fileName(fileName) {}

TArquivoSeguro::~TArquivoSeguro()
{
    Descarta();
}

bool TArquivoSeguro::Abre()
{
    d->file = std::make_unique<QSaveFile>(m_fileName);
    if (d->file->open(QIODevice::WriteOnly))
        return true;
    m_erro = d->file->errorString();
    d->file.reset();
    return false;
}

bool TArquivoSeguro::Grava(const char* data, qint64 size)
{
    // Flushed at once: a buffered write that fails later would be lost.
    if (d->file && d->file->write(data, size) == size && d->file->flush())
        return true;
    m_erro = d->file ? d->file->errorString() : QStringLiteral("file not open");
    Descarta();
    return false;
}

// Written at once here: the caller's next block simply waits for it.
bool TArquivoSeguro::GravaAoFundo(QByteArray&& bloco, qint64 size)
{
    const bool ok = Grava(bloco.constData(), size);
    d->livre = std::move(bloco);
    return ok;
}

QByteArray TArquivoSeguro::BlocoLivre()
{
    return std::exchange(d->livre, QByteArray());
}

bool TArquivoSeguro::Confirma()
{
    if (d->file && d->file->flush() && d->file->commit()) {
        d->file.reset();
        return true;
    }
    m_erro = d->file ? d->file->errorString() : QStringLiteral("file not open");
    Descarta();
    return false;
}

void TArquivoSeguro::Descarta()
{
    if (d->file)
        d->file->cancelWriting();
    d->file.reset();
}
} // namespace Platform
#endif

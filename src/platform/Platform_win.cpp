#ifdef _WIN32
#include "Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <windows.h>

#include <malloc.h>
#include <new>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
namespace Interno {
void* AlocaBlocoDireto(size_t size)
{
    void* block = _aligned_malloc(size, TamanhoBlocoGrande);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void LiberaBlocoDireto(void* block)
{
    _aligned_free(block);
}

void MapeiaPaginas(void* block, size_t size)
{
    // One write per page maps it (the bytes stay zero).
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const size_t passo = si.dwPageSize ? size_t(si.dwPageSize) : 4096;
    auto* p = static_cast<volatile unsigned char*>(block);
    for (size_t i = 0; i < size; i += passo)
        p[i] = 0;
}
} // namespace Interno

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

TCarimboArquivo CarimboArquivo(const QString& fileName)
{
    WIN32_FILE_ATTRIBUTE_DATA dados{};
    if (!GetFileAttributesExW(QDir::toNativeSeparators(fileName).toStdWString().c_str(), GetFileExInfoStandard, &dados))
        return {};
    const auto junta = [](DWORD alto, DWORD baixo) { return (qint64(alto) << 32) | qint64(baixo); };
    return {.existe = true,
            .tamanho = junta(dados.nFileSizeHigh, dados.nFileSizeLow),
            .alterado = junta(dados.ftLastWriteTime.dwHighDateTime, dados.ftLastWriteTime.dwLowDateTime) * 100};
}

void CaracteresEmUtf8()
{
    // The database client takes file names in the system's code page here,
    // and the program's own file calls are wide: nothing to change.
}

bool RenovaDataArquivo(const QString& fileName)
{
    // Only the right to change attributes, and sharing everything: a lock
    // file's own handle refuses other writers.
    const HANDLE h = CreateFileW(QDir::toNativeSeparators(fileName).toStdWString().c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FILETIME agora;
    GetSystemTimeAsFileTime(&agora);
    const bool ok = SetFileTime(h, nullptr, nullptr, &agora) != 0;
    CloseHandle(h);
    return ok;
}

namespace {
QString ErroWindows(DWORD codigo)
{
    return qt_error_string(int(codigo));
}

std::wstring Largo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho).toStdWString();
}
} // namespace

// Windows has no file without a name that can later be given one: the file is
// written under a hidden name (hidden by its attribute too), which a program
// killed in the middle leaves behind for the next run to sweep away.
struct TArquivoSeguro::Impl {
    HANDLE h = INVALID_HANDLE_VALUE;
    std::wstring temp;
    QByteArray livre;
};

TArquivoSeguro::TArquivoSeguro(const QString& fileName) : d(std::make_unique<Impl>()), m_fileName(fileName) {}

TArquivoSeguro::~TArquivoSeguro()
{
    Descarta();
}

bool TArquivoSeguro::Abre()
{
    Descarta();
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString marca = QString::number(QRandomGenerator::global()->generate(), 36);
        std::wstring temp = Largo(NomeOcultoParcial(m_fileName, marca));
        const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            d->h = h;
            d->temp = std::move(temp);
            return true;
        }
        const DWORD erro = GetLastError();
        if (erro != ERROR_FILE_EXISTS && erro != ERROR_ALREADY_EXISTS) {
            m_erro = ErroWindows(erro);
            return false;
        }
    }
    m_erro = ErroWindows(ERROR_FILE_EXISTS);
    return false;
}

bool TArquivoSeguro::Grava(const char* data, qint64 size)
{
    if (d->h == INVALID_HANDLE_VALUE) {
        m_erro = ErroWindows(ERROR_INVALID_HANDLE);
        return false;
    }
    while (size > 0) {
        const DWORD parte = DWORD(std::min<qint64>(size, qint64(1) << 30));
        DWORD escrito = 0;
        if (!WriteFile(d->h, data, parte, &escrito, nullptr) || escrito == 0) {
            const DWORD erro = GetLastError();
            m_erro = ErroWindows(erro != ERROR_SUCCESS ? erro : ERROR_DISK_FULL);
            Descarta();
            return false;
        }
        data += escrito;
        size -= escrito;
    }
    return true;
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
    if (d->h == INVALID_HANDLE_VALUE) {
        m_erro = ErroWindows(ERROR_INVALID_HANDLE);
        return false;
    }
    // Only a successful flush and close say the bytes are there.
    if (!FlushFileBuffers(d->h)) {
        m_erro = ErroWindows(GetLastError());
        Descarta();
        return false;
    }
    const HANDLE h = std::exchange(d->h, INVALID_HANDLE_VALUE);
    if (!CloseHandle(h)) {
        m_erro = ErroWindows(GetLastError());
        Descarta();
        return false;
    }
    // The finished file is an ordinary one; the older file stays whole until
    // the new one takes its name.
    const std::wstring alvo = Largo(m_fileName);
    if (!SetFileAttributesW(d->temp.c_str(), FILE_ATTRIBUTE_NORMAL) ||
        !MoveFileExW(d->temp.c_str(), alvo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        m_erro = ErroWindows(GetLastError());
        Descarta();
        return false;
    }
    d->temp.clear();
    return true;
}

void TArquivoSeguro::Descarta()
{
    if (d->h != INVALID_HANDLE_VALUE)
        CloseHandle(d->h);
    d->h = INVALID_HANDLE_VALUE;
    if (!d->temp.empty())
        DeleteFileW(d->temp.c_str());
    d->temp.clear();
}
} // namespace Platform
#endif

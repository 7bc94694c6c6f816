#ifndef _WIN32
#include "Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/mman.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace Platform {
QString ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString EnvironmentVariable(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

QString OsUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return EnvironmentVariable(QStringLiteral("USER"));
}

QChar LocalSeparator()
{
    return QLatin1Char('/');
}

void* AlocaBlocoGrande(size_t bytes)
{
    const size_t size = (bytes + TamanhoBlocoGrande - 1) / TamanhoBlocoGrande * TamanhoBlocoGrande;
    void* block = std::aligned_alloc(TamanhoBlocoGrande, size);
    if (!block)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: where large pages are off, the block is ordinary memory.
    ::madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void LiberaBlocoGrande(void* block)
{
    std::free(block);
}

namespace {
QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
} // namespace

struct TArquivoSeguro::Impl {
    int fd = -1;
    QByteArray temp;
    qint64 escrito = 0;  // bytes written so far
    qint64 iniciado = 0; // bytes whose write-back has been started
};

namespace {
// Starts the write-back of what a file has gathered, a few megabytes at a
// time, so the disk works while the rest is still being made and the final
// sync has little left to wait for. Only a hint: the sync still decides.
constexpr qint64 kTrechoEscrita = qint64(4) << 20;

void IniciaEscrita([[maybe_unused]] int fd, qint64& iniciado, qint64 escrito)
{
#if defined(__linux__)
    if (escrito - iniciado < kTrechoEscrita)
        return;
    ::sync_file_range(fd, iniciado, escrito - iniciado, SYNC_FILE_RANGE_WRITE);
#endif
    iniciado = escrito;
}
} // namespace

TArquivoSeguro::TArquivoSeguro(const QString& fileName) : d(std::make_unique<Impl>()), m_fileName(fileName) {}

TArquivoSeguro::~TArquivoSeguro()
{
    Descarta();
}

bool TArquivoSeguro::Abre()
{
    // Past a file-size limit the kernel would end the program; a failed write
    // is what every caller here knows how to report.
    static std::once_flag ignoraLimite;
    std::call_once(ignoraLimite, [] { std::signal(SIGXFSZ, SIG_IGN); });
    Descarta();
    const QByteArray target = QFile::encodeName(m_fileName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp =
            target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            d->fd = fd;
            d->temp = temp;
            d->escrito = 0;
            d->iniciado = 0;
            return true;
        }
        if (errno != EEXIST) {
            m_erro = SystemError(errno);
            return false;
        }
    }
    m_erro = SystemError(EEXIST);
    return false;
}

bool TArquivoSeguro::Grava(const char* data, qint64 size)
{
    if (d->fd < 0) {
        m_erro = SystemError(EBADF);
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(d->fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_erro = SystemError(n < 0 ? errno : ENOSPC);
            Descarta();
            return false;
        }
        data += n;
        size -= n;
        d->escrito += n;
    }
    IniciaEscrita(d->fd, d->iniciado, d->escrito);
    return true;
}

bool TArquivoSeguro::Confirma()
{
    if (d->fd < 0) {
        m_erro = SystemError(EBADF);
        return false;
    }
    // Space can run out when the file system finally allocates the blocks:
    // only a successful sync and close say the bytes are there.
    if (::fsync(d->fd) != 0) {
        m_erro = SystemError(errno);
        Descarta();
        return false;
    }
    const int fd = d->fd;
    d->fd = -1;
    if (::close(fd) != 0) {
        m_erro = SystemError(errno);
        Descarta();
        return false;
    }
    // rename() replaces a symbolic link itself, never the file it points to.
    if (::rename(d->temp.constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        m_erro = SystemError(errno);
        Descarta();
        return false;
    }
    d->temp.clear();
    return true;
}

void TArquivoSeguro::Descarta()
{
    if (d->fd >= 0)
        ::close(d->fd);
    d->fd = -1;
    if (!d->temp.isEmpty())
        ::unlink(d->temp.constData());
    d->temp.clear();
}
} // namespace Platform
#endif

#ifndef _WIN32
#include "Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <langinfo.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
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

namespace Interno {
void* AlocaBlocoDireto(size_t size)
{
    // A child process forked after the first block starts its own reserve.
    static std::once_flag aposFork;
    std::call_once(aposFork, [] { ::pthread_atfork(nullptr, nullptr, &ReservaAposFork); });
    void* block = std::aligned_alloc(TamanhoBlocoGrande, size);
    if (!block)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: where large pages are off, the block is ordinary memory.
    ::madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void LiberaBlocoDireto(void* block)
{
    std::free(block);
}

void MapeiaPaginas(void* block, size_t size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (::madvise(block, size, MADV_POPULATE_WRITE) == 0)
        return;
#endif
    // An older kernel: one write per page maps it (the bytes stay zero).
    const long pagina = ::sysconf(_SC_PAGESIZE);
    const size_t passo = pagina > 0 ? size_t(pagina) : 4096;
    auto* p = static_cast<volatile unsigned char*>(block);
    for (size_t i = 0; i < size; i += passo)
        p[i] = 0;
}
} // namespace Interno

TCarimboArquivo CarimboArquivo(const QString& fileName)
{
    struct stat st{};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return {};
    return {.existe = true,
            .tamanho = qint64(st.st_size),
            .alterado = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            .status = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
            .numero = quint64(st.st_ino)};
}

void CaracteresEmUtf8()
{
    const auto utf8 = [] {
        const char* codigo = nl_langinfo(CODESET);
        return qstricmp(codigo, "UTF-8") == 0 || qstricmp(codigo, "utf8") == 0;
    };
    if (utf8())
        return;
    // The same language in UTF-8 where the system has it (pt_BR.ISO-8859-1
    // becomes pt_BR.UTF-8), else the C locale's UTF-8 form, which glibc
    // always has.
    QByteArray idioma = std::setlocale(LC_CTYPE, nullptr);
    if (const qsizetype ponto = idioma.indexOf('.'); ponto >= 0)
        idioma.truncate(ponto);
    if (const qsizetype arroba = idioma.indexOf('@'); arroba >= 0)
        idioma.truncate(arroba);
    for (const QByteArray& nome : {idioma + ".UTF-8", QByteArray("C.UTF-8"), QByteArray("C.utf8")})
        if (std::setlocale(LC_CTYPE, nome.constData()) && utf8())
            return;
}

bool RenovaDataArquivo(const QString& fileName)
{
    return ::utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), nullptr, 0) == 0;
}

namespace {
QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
} // namespace

namespace {
// Starts the write-back of what a file has gathered, a few megabytes at a
// time, so the disk works while the rest is still being made and the final
// sync has little left to wait for. Only a hint: the sync still decides.
constexpr qint64 kTrechoEscrita = qint64(4) << 20;
// Where a file is written in the background, its writing thread also syncs
// every few tens of megabytes: started write-back alone still leaves the
// device's own flush to the end, a third of a second for a gigabyte here.
constexpr qint64 kTrechoSincronia = qint64(32) << 20;
// Blocks handed over and not yet written before the caller waits: enough to
// cover one of those syncs.
constexpr size_t kBlocosPendentes = 8;

void IniciaEscrita([[maybe_unused]] int fd, qint64& iniciado, qint64 escrito)
{
#if defined(__linux__)
    if (escrito - iniciado < kTrechoEscrita)
        return;
    ::sync_file_range(fd, iniciado, escrito - iniciado, SYNC_FILE_RANGE_WRITE);
#endif
    iniciado = escrito;
}

QByteArray MarcaAleatoria()
{
    return QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

#if defined(__linux__) && defined(O_TMPFILE)
// A new file without a name in the folder of `target`, or -1 when the file
// system (or an old kernel) has no such files. It can be given a name only
// through its /proc entry.
int AbreSemNome(const QByteArray& target)
{
    static const bool procVisivel = ::access("/proc/self/fd", X_OK) == 0;
    if (!procVisivel)
        return -1;
    const qsizetype barra = target.lastIndexOf('/');
    const QByteArray pasta = barra < 0 ? QByteArray(".") : barra == 0 ? QByteArray("/") : target.left(barra);
    return ::open(pasta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the file without a name the target's name. An existing target (a
// file, or a symbolic link, itself replaced) stays whole until the new file
// takes its place: the file is first linked under a hidden name, then renamed
// over it. Answers 0 or the error.
int DaNome(int fd, const QString& fileName)
{
    const QByteArray origem = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray target = QFile::encodeName(fileName);
    if (::linkat(AT_FDCWD, origem.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = QFile::encodeName(NomeOcultoParcial(fileName, QString::fromLatin1(MarcaAleatoria())));
        if (::linkat(AT_FDCWD, origem.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (::rename(temp.constData(), target.constData()) != 0) {
            const int erro = errno;
            ::unlink(temp.constData());
            return erro;
        }
        return 0;
    }
    return EEXIST;
}
#endif

// The whole of `size` bytes, or the error (writing nothing is a full disk).
int GravaTudo(int fd, const char* data, qint64 size, qint64& escrito)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= n;
        escrito += n;
    }
    return 0;
}
} // namespace

struct TArquivoSeguro::Impl {
    int fd = -1;
    bool semNome = false; // the file has no name yet (it takes the target's at the end)
    QByteArray temp;      // otherwise its hidden name
    qint64 escrito = 0;  // bytes written so far
    qint64 iniciado = 0; // bytes whose write-back has been started

    // Writing in the background. While the thread runs it alone touches
    // escrito and iniciado; the caller reads them only with the queue empty.
    std::thread trabalhador;
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::pair<QByteArray, qint64>> fila;
    std::vector<QByteArray> livres;
    bool ocupado = false;   // a block is being written
    bool parar = false;     // the thread ends once the queue is empty
    bool descartar = false; // blocks still queued are dropped
    int erroFundo = 0;      // the thread's first error
    qint64 sincronizado = 0;

    void trabalha()
    {
        std::unique_lock lk(m);
        for (;;) {
            cv.wait(lk, [&] { return parar || !fila.empty(); });
            if (fila.empty())
                return;
            auto [bloco, size] = std::move(fila.front());
            fila.pop_front();
            const bool grava = !descartar && erroFundo == 0;
            ocupado = true;
            lk.unlock();
            int erro = 0;
            if (grava) {
                erro = GravaTudo(fd, bloco.constData(), size, escrito);
                if (erro == 0) {
                    IniciaEscrita(fd, iniciado, escrito);
                    if (escrito - sincronizado >= kTrechoSincronia) {
                        if (::fdatasync(fd) != 0)
                            erro = errno;
                        sincronizado = escrito;
                    }
                }
            }
            lk.lock();
            if (erro != 0 && erroFundo == 0)
                erroFundo = erro;
            livres.push_back(std::move(bloco));
            ocupado = false;
            cv.notify_all();
        }
    }

    // Waits until every block handed over is written; the thread's error, if any.
    int esvazia()
    {
        if (!trabalhador.joinable())
            return 0;
        std::unique_lock lk(m);
        cv.wait(lk, [&] { return fila.empty() && !ocupado; });
        return erroFundo;
    }

    // Ends the thread; with `descartando`, blocks not yet written are dropped.
    void encerra(bool descartando)
    {
        if (trabalhador.joinable()) {
            {
                std::lock_guard lk(m);
                parar = true;
                descartar = descartando;
            }
            cv.notify_all();
            trabalhador.join();
        }
        fila.clear();
        parar = descartar = ocupado = false;
        erroFundo = 0;
    }
};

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
    d->escrito = 0;
    d->iniciado = 0;
    d->sincronizado = 0;
#if defined(__linux__) && defined(O_TMPFILE)
    // A program killed while it writes then leaves nothing behind. Any
    // failure here (no such files on this file system, a missing folder) is
    // left to the named file below, which reports its own.
    if (UnnamedFilesAllowed()) {
        if (const int fd = AbreSemNome(QFile::encodeName(m_fileName)); fd >= 0) {
            d->fd = fd;
            d->semNome = true;
            return true;
        }
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = QFile::encodeName(NomeOcultoParcial(m_fileName, QString::fromLatin1(MarcaAleatoria())));
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            d->fd = fd;
            d->temp = temp;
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
    // After the blocks handed to the background, in their order.
    int erro = d->esvazia();
    if (erro == 0)
        erro = GravaTudo(d->fd, data, size, d->escrito);
    if (erro != 0) {
        m_erro = SystemError(erro);
        Descarta();
        return false;
    }
    IniciaEscrita(d->fd, d->iniciado, d->escrito);
    return true;
}

bool TArquivoSeguro::GravaAoFundo(QByteArray&& bloco, qint64 size)
{
    if (d->fd < 0) {
        m_erro = SystemError(EBADF);
        return false;
    }
    if (!d->trabalhador.joinable()) {
        try {
            d->trabalhador = std::thread([impl = d.get()] { impl->trabalha(); });
        } catch (const std::system_error&) {
            // No thread to be had (short of memory): the block is written
            // here, in its turn, and the next one tries the thread again.
            if (!Grava(bloco.constData(), size))
                return false;
            std::lock_guard lk(d->m);
            d->livres.push_back(std::move(bloco));
            return true;
        }
    }
    int erro = 0;
    {
        std::unique_lock lk(d->m);
        d->cv.wait(lk, [&] { return d->fila.size() < kBlocosPendentes || d->erroFundo != 0; });
        erro = d->erroFundo;
        if (erro == 0)
            d->fila.emplace_back(std::move(bloco), size);
    }
    if (erro != 0) {
        m_erro = SystemError(erro);
        Descarta();
        return false;
    }
    d->cv.notify_all();
    return true;
}

QByteArray TArquivoSeguro::BlocoLivre()
{
    std::lock_guard lk(d->m);
    if (d->livres.empty())
        return {};
    QByteArray b = std::move(d->livres.back());
    d->livres.pop_back();
    return b;
}

bool TArquivoSeguro::Confirma()
{
    if (d->fd < 0) {
        m_erro = SystemError(EBADF);
        return false;
    }
    if (const int erro = d->esvazia(); erro != 0) {
        m_erro = SystemError(erro);
        Descarta();
        return false;
    }
    d->encerra(false);
    // Space can run out when the file system finally allocates the blocks:
    // only a successful sync and close say the bytes are there.
    if (::fsync(d->fd) != 0) {
        m_erro = SystemError(errno);
        Descarta();
        return false;
    }
#if defined(__linux__) && defined(O_TMPFILE)
    if (d->semNome) {
        // The name goes on while the file is still open: closed without one,
        // the file is gone. The bytes are on disk already (the sync above).
        if (const int erro = DaNome(d->fd, m_fileName); erro != 0) {
            m_erro = SystemError(erro);
            Descarta();
            return false;
        }
        ::close(d->fd);
        d->fd = -1;
        d->semNome = false;
        return true;
    }
#endif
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
    // The thread goes before the descriptor it writes to.
    d->encerra(true);
    // A file without a name goes with its descriptor.
    if (d->fd >= 0)
        ::close(d->fd);
    d->fd = -1;
    d->semNome = false;
    if (!d->temp.isEmpty())
        ::unlink(d->temp.constData());
    d->temp.clear();
}
} // namespace Platform
#endif

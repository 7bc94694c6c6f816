#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

#include <memory>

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

// What tells whether a file changed since it was last looked at: whether it
// exists, its size, its time of last change to the finest step the system
// keeps, and where the system has them the time of its last status change and
// its file number (a file put in its place by a rename is another file).
struct TCarimboArquivo {
    bool existe = false;
    qint64 tamanho = -1;
    qint64 alterado = 0; // nanoseconds
    qint64 status = 0;   // nanoseconds
    quint64 numero = 0;
    bool operator==(const TCarimboArquivo&) const = default;
};
TCarimboArquivo CarimboArquivo(const QString& fileName);

// Sets a file's time of last change to now; false when it cannot. Works on a
// file that another handle of this program holds open (a lock file).
bool RenovaDataArquivo(const QString& fileName);

// Memory for a large block that lives long (megabytes of rows): aligned so
// that the system can back it with large pages where it offers them, which
// spares one page fault per 4 KB when it is first written. Never null (throws
// std::bad_alloc); freed with LiberaBlocoGrande. `bytes` is rounded up to
// TamanhoBlocoGrande.
//
// Blocks of TamanhoBlocoReservado (what the row stores take as they grow) come
// from a small reserve that a thread of its own keeps ready, its pages already
// mapped: the system's zeroing of fresh memory then runs beside the caller's
// work instead of inside it. The reserve holds at most a few such blocks
// (ReservaBlocosGrandes), taken only after the first block of that size.
constexpr size_t TamanhoBlocoGrande = size_t(2) << 20;
constexpr size_t TamanhoBlocoReservado = TamanhoBlocoGrande * 2;
constexpr size_t ReservaBlocosGrandes = 4;
void* AlocaBlocoGrande(size_t bytes);
void LiberaBlocoGrande(void* block);

namespace Interno {
// What each system does for the blocks above: take one (rounded, aligned,
// never null), give it back, and map every page of a fresh one.
void* AlocaBlocoDireto(size_t size);
void LiberaBlocoDireto(void* block);
void MapeiaPaginas(void* block, size_t size);
// For a child process after fork(): the reserve starts over, since the thread
// that filled it did not come along.
void ReservaAposFork();
} // namespace Interno

// A file written whole or not at all. The bytes go to a new file in the
// target's folder, created with ordinary permissions (rw for everyone less the
// umask), and take the target's name only when every write, the flush to disk
// and the close succeeded. A symbolic link at the target is itself replaced,
// never written through. A failure (a full disk, a file-size limit, a
// read-only folder) leaves the target as it was and no temporary file behind;
// a write past a file-size limit fails instead of ending the program.
//
// Where the file system allows it the new file has no name until it is
// complete, so a program killed in the middle of a write leaves nothing at
// all. Elsewhere it has a hidden name (see NomeOcultoParcial) that a killed
// program leaves behind; RemoveParciaisOcultos clears them from a folder.
class TArquivoSeguro {
public:
    explicit TArquivoSeguro(const QString& fileName);
    // An unconfirmed file is discarded.
    ~TArquivoSeguro();
    TArquivoSeguro(const TArquivoSeguro&) = delete;
    TArquivoSeguro& operator=(const TArquivoSeguro&) = delete;

    bool Abre();
    bool Grava(const char* data, qint64 size);
    bool Grava(const QByteArray& bytes) { return Grava(bytes.constData(), bytes.size()); }
    // For a large file: the first `size` bytes of `bloco` are written by a
    // thread of the file's own while the caller makes the next block. The
    // file takes the buffer and hands it back, emptied, through BlocoLivre.
    // Answers at once unless several blocks are still waiting. Blocks and
    // Grava keep their order. A write that fails in the background is
    // answered by a later call (this one, Grava or Confirma), the file then
    // discarded. Where the system refuses the thread, the block is written
    // before this returns.
    bool GravaAoFundo(QByteArray&& bloco, qint64 size);
    // A buffer the writing thread is done with, to fill again; a null one
    // when none is free.
    QByteArray BlocoLivre();
    // Flushes, closes and renames over the target.
    bool Confirma();
    void Descarta();
    // Why the last step failed, in the system's words.
    const QString& Erro() const { return m_erro; }
    const QString& FileName() const { return m_fileName; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_fileName;
    QString m_erro;
};

// The hidden name under which TArquivoSeguro writes `fileName` where a file
// cannot be written without a name: "." + the file's name + "." + `marca` +
// ".parcial", in the same folder. Hidden on Windows by its attribute as well.
QString NomeOcultoParcial(const QString& fileName, const QString& marca);
// Whether `name` (a name without its folder) is such a hidden partial file.
bool EhParcialOculto(const QString& name);
// Deletes the hidden partial files that writes ended by force left in
// `folder`; answers how many. Only for a folder no other write is using at
// the time (a run holds its folder's lock while it does this).
int RemoveParciaisOcultos(const QString& folder);
// Tests use it to write as on a file system without files without a name.
void SetUnnamedFilesForTests(bool allowed);
bool UnnamedFilesAllowed();

// The whole of `bytes` as the file `fileName` through TArquivoSeguro; false
// (and the reason in `erro`) when it could not be written.
bool GravaArquivo(const QString& fileName, const QByteArray& bytes, QString* erro = nullptr);

// A write past the process's file-size limit fails (EFBIG) instead of ending
// the program with SIGXFSZ. For the very start of the program: the embedded
// database engine writes before any file of ours is opened.
void IgnoraLimiteTamanhoArquivo();

// Makes the process's character type UTF-8 when the environment's is not (no
// locale set: a login through su -, cron, a container), keeping the rest of
// the locale. The program's texts and file names are UTF-8, and the database
// client converts a database's file name from the character type: in the C
// locale a folder such as "Área de Trabalho" cannot be opened. Dates, numbers
// and amounts never go through the locale, so nothing else changes. Call it
// once the application object exists (it sets the locale from the
// environment) and before the first connection. Nothing to do on Windows.
void CaracteresEmUtf8();

// What a TCP connection to a host and port got within a deadline.
enum class TAtendimentoTcp {
    Atende,           // the connection was accepted
    Recusa,           // refused at once (nothing listens there): no wait to bound
    SemResposta,      // no answer within the deadline (attempts dropped, host down)
    NomeDesconhecido, // the host name did not resolve
};
// Opens and closes a TCP connection to `host` (a name or an address) and
// `porta`, giving up after `prazoMs` milliseconds, name lookup included; a
// lookup still running then is left to finish on its own. `erro` gets the
// system's words for anything but Atende.
TAtendimentoTcp SondaTcp(const QString& host, quint16 porta, int prazoMs, QString* erro = nullptr);
} // namespace Platform

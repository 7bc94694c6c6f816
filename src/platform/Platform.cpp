#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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
// Blocks of the reserve's size with their pages mapped, and whether a thread
// is mapping more. Never destroyed: a block may be taken or given back while
// the program ends, and the thread may still be mapping then.
struct ReservaBlocos {
    std::mutex m;
    std::vector<void*> prontos;
    bool preparando = false;
};
std::atomic<ReservaBlocos*> g_reserva{new ReservaBlocos};

// Maps blocks until the reserve is full; the thread ends there.
void preparaReserva(ReservaBlocos* r)
{
    for (;;) {
        {
            std::lock_guard lk(r->m);
            if (r->prontos.size() >= ReservaBlocosGrandes) {
                r->preparando = false;
                return;
            }
        }
        void* block = nullptr;
        try {
            block = Interno::AlocaBlocoDireto(TamanhoBlocoReservado);
        } catch (const std::bad_alloc&) {
            // Short of memory: the callers' own allocations say so.
            std::lock_guard lk(r->m);
            r->preparando = false;
            return;
        }
        Interno::MapeiaPaginas(block, TamanhoBlocoReservado);
        std::lock_guard lk(r->m);
        r->prontos.push_back(block);
    }
}
} // namespace

void* AlocaBlocoGrande(size_t bytes)
{
    const size_t size = (bytes + TamanhoBlocoGrande - 1) / TamanhoBlocoGrande * TamanhoBlocoGrande;
    if (size != TamanhoBlocoReservado)
        return Interno::AlocaBlocoDireto(size);
    ReservaBlocos* const r = g_reserva.load();
    void* block = nullptr;
    {
        std::lock_guard lk(r->m);
        if (!r->prontos.empty()) {
            block = r->prontos.back();
            r->prontos.pop_back();
        }
    }
    // Taken before any thread starts: the first direct block also prepares
    // the system's side (a child process's fresh reserve).
    if (!block)
        block = Interno::AlocaBlocoDireto(size);
    bool inicia = false;
    {
        std::lock_guard lk(r->m);
        inicia = !std::exchange(r->preparando, true);
    }
    if (inicia) {
        try {
            std::thread(preparaReserva, r).detach();
        } catch (const std::system_error&) {
            // No thread to be had: blocks are then mapped as they are used.
            std::lock_guard lk(r->m);
            r->preparando = false;
        }
    }
    return block;
}

void LiberaBlocoGrande(void* block)
{
    Interno::LiberaBlocoDireto(block);
}

void Interno::ReservaAposFork()
{
    // The child has the reserve's blocks but not the thread, and maybe a lock
    // that thread held: a new reserve, the old one left as it is.
    g_reserva.store(new ReservaBlocos);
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

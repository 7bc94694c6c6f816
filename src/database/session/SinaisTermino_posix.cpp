#ifndef _WIN32
#include "SinaisTermino.h"

#include "BaseDados.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace {
const int kSinais[] = {SIGTERM, SIGINT};

// The handler writes the signal's number here; the main thread reads it.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_sinal = 0;
struct sigaction g_anteriores[std::size(kSinais)];

void AoSinal(int sinal)
{
    const int antigo = errno;
    BaseDados::CancelaGeracao.store(true, std::memory_order_relaxed);
    g_sinal = sinal;
    const char c = char(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
    errno = antigo;
}

sigset_t Conjunto()
{
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (int sinal : kSinais)
        sigaddset(&conjunto, sinal);
    return conjunto;
}

void Instala()
{
    if (g_pipe[1] < 0)
        return;
    struct sigaction acao{};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    // Reads and writes of the database client go on where they were.
    acao.sa_flags = SA_RESTART;
    for (int sinal : kSinais)
        ::sigaction(sinal, &acao, nullptr);
}
} // namespace

TSinaisTermino::TSinaisTermino(std::function<void(int)> aoPedirTermino, QObject* parent)
    : QObject(parent), m_aoPedirTermino(std::move(aoPedirTermino))
{
    g_sinal = 0;
    for (size_t i = 0; i < std::size(kSinais); ++i)
        ::sigaction(kSinais[i], nullptr, &g_anteriores[i]);
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // A signal left unread by an earlier instance is not this one's.
    for (char c = 0; ::read(g_pipe[0], &c, 1) == 1;) {
    }
    auto* notificador = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notificador, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        while (::read(g_pipe[0], &c, 1) == 1)
            Entrega(int(c));
    });
    // Signals held back at the start of the program stay held until the
    // program calls Reinstala.
    Instala();
}

TSinaisTermino::~TSinaisTermino()
{
    for (size_t i = 0; i < std::size(kSinais); ++i)
        ::sigaction(kSinais[i], &g_anteriores[i], nullptr);
}

void TSinaisTermino::Retem()
{
    const sigset_t conjunto = Conjunto();
    ::pthread_sigmask(SIG_BLOCK, &conjunto, nullptr);
}

void TSinaisTermino::Reinstala()
{
    Instala();
    const sigset_t conjunto = Conjunto();
    ::pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
}

int TSinaisTermino::SinalRecebido()
{
    return g_sinal;
}
#endif

#ifndef _WIN32
#include "SinaisTermino.h"

#include "BaseDados.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <system_error>
#include <thread>

namespace {
const int kSinais[] = {SIGTERM, SIGINT};

// The handler writes the signal's number here; the main thread reads it.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_sinal = 0;
struct sigaction g_anteriores[std::size(kSinais)];

// The watch over the main thread. The handler writes the signal's number to
// the watching thread too; the main thread writes kTomado once it has taken
// the signals, the destructor kPara.
constexpr unsigned char kPara = 0;
constexpr unsigned char kTomado = 0xFF;
int g_vigia[2] = {-1, -1};
std::thread g_vigilante;
std::atomic<bool> g_vigiando{false};
// Without the thread: an alarm armed by the handler, disarmed when the
// signal is taken, ends the process.
std::atomic<bool> g_porAlarme{false};
std::atomic<unsigned> g_prazoAlarme{1}; // seconds
volatile std::sig_atomic_t g_aguardando = 0;
struct sigaction g_alarmeAnterior;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free);

void AoSinal(int sinal)
{
    const int antigo = errno;
    BaseDados::CancelaGeracao.store(true, std::memory_order_relaxed);
    g_sinal = sinal;
    const unsigned char c = static_cast<unsigned char>(sinal);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &c, 1);
    if (g_vigiando.load(std::memory_order_relaxed)) {
        n = ::write(g_vigia[1], &c, 1);
    } else if (g_porAlarme.load(std::memory_order_relaxed) && !g_aguardando) {
        g_aguardando = sinal;
        ::alarm(g_prazoAlarme.load(std::memory_order_relaxed));
    }
    errno = antigo;
}

void AoAlarme(int)
{
    if (const int sinal = g_aguardando)
        ::_exit(128 + sinal);
}

// Waits for a signal, then for the main thread to take it; past `prazo`
// without that, ends the process.
void Vigia(std::chrono::milliseconds prazo)
{
    sigset_t todos;
    sigfillset(&todos);
    ::pthread_sigmask(SIG_BLOCK, &todos, nullptr);
    using Relogio = std::chrono::steady_clock;
    int aguardando = 0;
    Relogio::time_point limite;
    for (;;) {
        int espera = -1;
        if (aguardando) {
            const auto resta = std::chrono::ceil<std::chrono::milliseconds>(limite - Relogio::now());
            espera = int(std::max<std::chrono::milliseconds::rep>(0, resta.count()));
        }
        pollfd leitura{g_vigia[0], POLLIN, 0};
        const int r = ::poll(&leitura, 1, espera);
        if (r == 0 && aguardando)
            ::_exit(128 + aguardando);
        unsigned char c = 0;
        if (r <= 0 || ::read(g_vigia[0], &c, 1) != 1)
            continue;
        if (c == kPara)
            return;
        if (c == kTomado) {
            aguardando = 0;
        } else if (!aguardando) {
            aguardando = c;
            limite = Relogio::now() + prazo;
        }
    }
}

// The main thread has taken every signal received so far.
void Tomado()
{
    if (g_vigiando) {
        [[maybe_unused]] const ssize_t n = ::write(g_vigia[1], &kTomado, 1);
    } else if (g_porAlarme) {
        ::alarm(0);
        g_aguardando = 0;
    }
}

void IniciaVigia(std::chrono::milliseconds prazo)
{
    if (g_vigia[0] < 0 && ::pipe2(g_vigia, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    for (unsigned char c = 0; ::read(g_vigia[0], &c, 1) == 1;) {
    }
    g_aguardando = 0;
    try {
        g_vigiando = true;
        g_vigilante = std::thread(Vigia, prazo);
        return;
    } catch (const std::system_error&) {
        g_vigiando = false;
    }
    // No thread to be had: the handler arms an alarm instead.
    g_prazoAlarme = unsigned(std::max<std::chrono::seconds::rep>(1, std::chrono::ceil<std::chrono::seconds>(prazo).count()));
    struct sigaction acao{};
    acao.sa_handler = AoAlarme;
    sigemptyset(&acao.sa_mask);
    ::sigaction(SIGALRM, &acao, &g_alarmeAnterior);
    g_porAlarme = true;
}

void EncerraVigia()
{
    if (g_vigilante.joinable()) {
        g_vigiando = false;
        [[maybe_unused]] const ssize_t n = ::write(g_vigia[1], &kPara, 1);
        g_vigilante.join();
    }
    if (g_porAlarme.exchange(false)) {
        ::alarm(0);
        ::sigaction(SIGALRM, &g_alarmeAnterior, nullptr);
    }
    g_aguardando = 0;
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

TSinaisTermino::TSinaisTermino(std::function<void(int)> aoPedirTermino, QObject* parent,
                               std::chrono::milliseconds prazo)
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
        unsigned char c = 0;
        while (::read(g_pipe[0], &c, 1) == 1)
            Entrega(int(c));
        Tomado();
    });
    IniciaVigia(prazo);
    // Signals held back at the start of the program stay held until the
    // program calls Reinstala.
    Instala();
}

TSinaisTermino::~TSinaisTermino()
{
    EncerraVigia();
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

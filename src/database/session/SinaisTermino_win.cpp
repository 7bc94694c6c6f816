#ifdef _WIN32
#include "SinaisTermino.h"

#include "BaseDados.h"

#include <QWinEventNotifier>

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <thread>

namespace {
const int kSinais[] = {SIGTERM, SIGINT};

// Set by the handler, waited on by the main thread's event loop. The runtime
// runs a console's Ctrl+C handler on a thread of its own.
HANDLE g_evento = nullptr;
std::atomic<int> g_sinal{0};
std::atomic<int> g_pendente{0};
void (*g_anteriores[std::size(kSinais)])(int) = {};

// The watch over the main thread: the handler resets g_tomado and sets
// g_vigia; the main thread sets g_tomado once it has taken the signal.
HANDLE g_vigia = nullptr;
HANDLE g_tomado = nullptr;
std::thread g_vigilante;
std::atomic<bool> g_parar{false};
std::atomic<DWORD> g_prazoMs{0};
DWORD g_principal = 0;

[[noreturn]] void Encerra(int sinal)
{
    ::TerminateProcess(::GetCurrentProcess(), UINT(128 + sinal));
    std::_Exit(128 + sinal);
}

// Waits for a signal, then for the main thread to take it; past the grace
// period without that, ends the process.
void Vigia()
{
    for (;;) {
        ::WaitForSingleObject(g_vigia, INFINITE);
        if (g_parar)
            return;
        const int sinal = g_sinal;
        if (::WaitForSingleObject(g_tomado, g_prazoMs) == WAIT_TIMEOUT && !g_parar)
            Encerra(sinal);
        if (g_parar)
            return;
    }
}

void AoSinal(int sinal)
{
    BaseDados::CancelaGeracao.store(true);
    g_sinal = sinal;
    g_pendente = sinal;
    // The runtime puts the default back before calling a handler.
    std::signal(sinal, AoSinal);
    ::ResetEvent(g_tomado);
    ::SetEvent(g_evento);
    if (g_vigilante.joinable()) {
        ::SetEvent(g_vigia);
    } else if (::GetCurrentThreadId() != g_principal) {
        // No watching thread to be had; a console's Ctrl+C comes on a thread
        // of its own, which can wait itself.
        if (::WaitForSingleObject(g_tomado, g_prazoMs) == WAIT_TIMEOUT)
            Encerra(sinal);
    }
}
} // namespace

TSinaisTermino::TSinaisTermino(std::function<void(int)> aoPedirTermino, QObject* parent,
                               std::chrono::milliseconds prazo)
    : QObject(parent), m_aoPedirTermino(std::move(aoPedirTermino))
{
    g_sinal = 0;
    g_pendente = 0;
    if (!g_evento)
        g_evento = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_evento)
        return;
    for (size_t i = 0; i < std::size(kSinais); ++i) {
        const auto anterior = std::signal(kSinais[i], SIG_DFL);
        g_anteriores[i] = anterior == SIG_ERR ? SIG_DFL : anterior;
        std::signal(kSinais[i], g_anteriores[i]);
    }
    auto* notificador = new QWinEventNotifier(g_evento, this);
    connect(notificador, &QWinEventNotifier::activated, this, [this] {
        if (const int sinal = g_pendente.exchange(0))
            Entrega(sinal);
        ::SetEvent(g_tomado);
    });
    g_principal = ::GetCurrentThreadId();
    g_prazoMs = DWORD(prazo.count());
    if (!g_vigia)
        g_vigia = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_tomado)
        g_tomado = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
    g_parar = false;
    if (g_vigia && g_tomado) {
        try {
            g_vigilante = std::thread(Vigia);
        } catch (const std::system_error&) {
            // The handler waits itself where it can.
        }
    }
    Reinstala();
}

TSinaisTermino::~TSinaisTermino()
{
    if (g_vigilante.joinable()) {
        g_parar = true;
        ::SetEvent(g_tomado);
        ::SetEvent(g_vigia);
        g_vigilante.join();
    }
    for (size_t i = 0; i < std::size(kSinais); ++i)
        std::signal(kSinais[i], g_anteriores[i]);
}

void TSinaisTermino::Retem()
{
    // The runtime's handlers are plain functions that no library replaces here.
}

void TSinaisTermino::Reinstala()
{
    if (!g_evento)
        return;
    for (int sinal : kSinais)
        std::signal(sinal, AoSinal);
}

int TSinaisTermino::SinalRecebido()
{
    return g_sinal;
}
#endif

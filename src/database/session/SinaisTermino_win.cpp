#ifdef _WIN32
#include "SinaisTermino.h"

#include "BaseDados.h"

#include <QWinEventNotifier>

#include <windows.h>

#include <atomic>
#include <csignal>
#include <iterator>

namespace {
const int kSinais[] = {SIGTERM, SIGINT};

// Set by the handler, waited on by the main thread's event loop. The runtime
// runs a console's Ctrl+C handler on a thread of its own.
HANDLE g_evento = nullptr;
std::atomic<int> g_sinal{0};
std::atomic<int> g_pendente{0};
void (*g_anteriores[std::size(kSinais)])(int) = {};

void AoSinal(int sinal)
{
    BaseDados::CancelaGeracao.store(true);
    g_sinal = sinal;
    g_pendente = sinal;
    // The runtime puts the default back before calling a handler.
    std::signal(sinal, AoSinal);
    ::SetEvent(g_evento);
}
} // namespace

TSinaisTermino::TSinaisTermino(std::function<void(int)> aoPedirTermino, QObject* parent)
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
    });
    Reinstala();
}

TSinaisTermino::~TSinaisTermino()
{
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

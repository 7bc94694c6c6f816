/*
 * Turns SIGTERM and SIGINT into calls on the Qt event loop through a pipe. The handler only writes
 * the signal number as one byte to the pipe's write end. A socket notifier on the read end drains
 * the bytes and passes each number to the callback on the main thread. The pipe is process-wide
 * and made once; the destructor puts back default handling. On Windows every member does nothing.
 */
#include "SinaisTermino.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {
int g_pipe[2] = {-1, -1};

void AoSinal(int sinal)
{
    // Saving and restoring errno keeps the interrupted code from seeing a value changed by write
    // inside the handler.
    const int antigo = errno;
    const char c = char(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
    errno = antigo;
}
} // namespace

TSinaisTermino::TSinaisTermino(std::function<void(int)> aoReceber, QObject* parent)
    : QObject(parent), m_aoReceber(std::move(aoReceber))
{
    // A later instance reuses the existing pipe. Non-blocking ends lets the read loop stop once
    // drained instead of blocking the event loop; a failed pipe leaves no notifier and no
    // handlers.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notificador = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        while (::read(g_pipe[0], &c, 1) == 1)
            if (m_aoReceber)
                m_aoReceber(int(c));
    });
    Reinstala();
}

TSinaisTermino::~TSinaisTermino()
{
    struct sigaction padrao{};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    ::sigaction(SIGTERM, &padrao, nullptr);
    ::sigaction(SIGINT, &padrao, nullptr);
}

void TSinaisTermino::Reinstala()
{
    if (g_pipe[1] < 0)
        return;
    struct sigaction acao{};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);
}
#else
// Windows sends no such signals to a window program: closing it is a message.
TSinaisTermino::TSinaisTermino(std::function<void(int)> aoReceber, QObject* parent)
    : QObject(parent), m_aoReceber(std::move(aoReceber))
{
}
TSinaisTermino::~TSinaisTermino() = default;
void TSinaisTermino::Reinstala() {}
#endif

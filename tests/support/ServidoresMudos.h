#pragma once
// Database servers that never answer, on the loopback interface, for tests of
// what the program does when the server is unreachable. Each lives as long as
// its object and takes nothing but the port the system gives it.
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace servidores_mudos {
inline int EscutaLoopback(int fila, int& porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, fila);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    porta = ntohs(a.sin_port);
    return fd;
}
} // namespace servidores_mudos

// Takes every connection and never answers. Counts the connections on which
// the client spoke: each is an attachment attempt (a bare connect and close,
// as a check of the port makes, is not one).
class ServidorMudo {
public:
    ServidorMudo()
    {
        m_fd = servidores_mudos::EscutaLoopback(16, m_porta);
        m_thread = std::thread([this] { Atende(); });
    }
    ~ServidorMudo()
    {
        m_fim = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    ServidorMudo(const ServidorMudo&) = delete;
    ServidorMudo& operator=(const ServidorMudo&) = delete;

    // "127.0.0.1/<port>", as the settings file names a server.
    QString servidor() const { return QStringLiteral("127.0.0.1/") + QString::number(m_porta); }
    int pedidos() const { return m_pedidos; }
    // Waits until `n` attempts have come, at most `limite`; true when they did.
    bool AguardaPedidos(int n, std::chrono::milliseconds limite)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, limite, [&] { return m_pedidos >= n; });
    }

private:
    void Atende()
    {
        struct Aceito {
            int fd;
            bool falou;
        };
        std::vector<Aceito> aceitos;
        while (!m_fim) {
            std::vector<pollfd> fds{{m_fd, POLLIN, 0}};
            for (const Aceito& a : aceitos)
                fds.push_back({a.fd, POLLIN, 0});
            // The wake-up only looks at the end flag: nothing waits on it.
            if (::poll(fds.data(), fds.size(), 100) <= 0)
                continue;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                break;
            if (fds[0].revents & POLLIN) {
                const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0)
                    aceitos.push_back({c, false});
            }
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Aceito& a = aceitos[i - 1];
                char buf[512];
                const ssize_t n = ::read(a.fd, buf, sizeof buf);
                if (n > 0 && !a.falou) {
                    a.falou = true;
                    std::lock_guard lock(m_mutex);
                    ++m_pedidos;
                    m_cv.notify_all();
                } else if (n <= 0) {
                    ::close(a.fd);
                    a.fd = -1;
                }
            }
            std::erase_if(aceitos, [](const Aceito& a) { return a.fd < 0; });
        }
        for (const Aceito& a : aceitos)
            ::close(a.fd);
    }

    int m_fd = -1;
    int m_porta = 0;
    std::atomic<bool> m_fim{false};
    std::atomic<int> m_pedidos{0};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
};

// Drops every connection attempt, as a server behind a firewall that drops
// packets does: a listener whose queue of connections is full and that never
// takes one, so the system ignores the attempts and the client retries them
// for minutes.
class ServidorSurdo {
public:
    ServidorSurdo()
    {
        m_fd = servidores_mudos::EscutaLoopback(0, m_porta);
        // A queue of 0 holds one connection: this one fills it.
        m_ocupante = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(m_porta));
        m_ocupado = ::connect(m_ocupante, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~ServidorSurdo()
    {
        ::close(m_ocupante);
        ::close(m_fd);
    }
    ServidorSurdo(const ServidorSurdo&) = delete;
    ServidorSurdo& operator=(const ServidorSurdo&) = delete;

    QString servidor() const { return QStringLiteral("127.0.0.1/") + QString::number(m_porta); }
    int porta() const { return m_porta; }
    // The queue is full: the next attempts are dropped.
    bool Ocupado() const { return m_ocupado; }

private:
    int m_fd = -1;
    int m_porta = 0;
    int m_ocupante = -1;
    bool m_ocupado = false;
};

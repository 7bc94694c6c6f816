#ifndef _WIN32
#include "HandOffTransport.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

int MilissegundosAte(Clock::time_point limite)
{
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Clock::now()).count();
    return resta > 0 ? static_cast<int>(resta) : 0;
}

// Waits until `fd` is ready for `eventos` or the deadline passes.
bool Aguarda(int fd, short eventos, Clock::time_point limite)
{
    for (;;) {
        pollfd p{fd, eventos, 0};
        const int r = ::poll(&p, 1, MilissegundosAte(limite));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

class THandOffTransportPosix final : public IHandOffTransport {
public:
    explicit THandOffTransportPosix(std::chrono::milliseconds espera) : m_espera(espera) {}
    ~THandOffTransportPosix() override { Fecha(); }

    QString Identificador() override { return QString::number(::getpid()); }

    bool LocalizaModuloPrincipal(const QString& classe) override
    {
        Fecha();
        const QByteArray caminho = QFile::encodeName(CaminhoSocketHandOff(classe));
        if (caminho.isEmpty())
            return false;
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        std::memcpy(endereco.sun_path, caminho.constData(), static_cast<size_t>(caminho.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0)
            return false;
        // A listener that never accepts fills its backlog, and a blocking
        // connect would then wait forever: the connect gets the reply's deadline.
        const auto limite = Clock::now() + m_espera;
        for (;;) {
            if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno == EINPROGRESS) {
                int erro = 0;
                socklen_t tamanho = sizeof erro;
                if (Aguarda(m_fd, POLLOUT, limite) && ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 &&
                    erro == 0)
                    return true;
                break;
            }
            // A full backlog answers EAGAIN at once: try again until the deadline.
            if (errno != EAGAIN || MilissegundosAte(limite) == 0)
                break;
            ::poll(nullptr, 0, std::min(20, MilissegundosAte(limite)));
        }
        Fecha();
        return false;
    }

    std::optional<QByteArray> Envia(const QByteArray& pedido, qsizetype tamanhoResposta) override
    {
        if (m_fd < 0)
            return std::nullopt;
        // The request carries the token: it goes to no one but our own user's main module.
        if (!PeerDoMesmoUsuario(m_fd))
            return std::nullopt;
        const auto limite = Clock::now() + m_espera;

        qsizetype enviados = 0;
        while (enviados < pedido.size()) {
            if (!Aguarda(m_fd, POLLOUT, limite))
                return std::nullopt;
            const ssize_t n = ::send(m_fd, pedido.constData() + enviados,
                                     static_cast<size_t>(pedido.size() - enviados), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return std::nullopt;
            }
            enviados += n;
        }

        // The reply ends where the main module closes its end: one byte more than
        // expected already makes it a foreign reply, so reading stops there.
        QByteArray resposta;
        char bloco[1024];
        while (resposta.size() <= tamanhoResposta) {
            if (!Aguarda(m_fd, POLLIN, limite))
                return std::nullopt;
            const ssize_t n = ::recv(m_fd, bloco, sizeof bloco, 0);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return std::nullopt;
            }
            if (n == 0)
                break;
            resposta.append(bloco, n);
        }
        Fecha();
        if (resposta.size() != tamanhoResposta)
            return std::nullopt;
        return resposta;
    }

private:
    void Fecha()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    std::chrono::milliseconds m_espera;
    int m_fd = -1;
};
} // namespace

QString DiretorioRuntimeHandOff()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return xdg;
    return PastaPrivadaEm(QStringLiteral("/tmp"));
}

QString PastaPrivadaEm(const QString& temporaria)
{
    const uid_t eu = ::geteuid();
    const QByteArray pasta =
        QFile::encodeName(temporaria) + "/mirva-" + QByteArray::number(static_cast<qulonglong>(eu));
    if (::mkdir(pasta.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // A folder someone else made in /tmp could let that someone stand in for
    // the main module: use it only when it is ours and closed to others.
    struct stat info{};
    if (::lstat(pasta.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != eu
        || (info.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(pasta);
}

QString CaminhoSocketHandOff(const QString& classe)
{
    const QString pasta = DiretorioRuntimeHandOff();
    if (pasta.isEmpty() || classe.isEmpty() || classe.contains(QLatin1Char('/')))
        return {};
    QString caminho = pasta;
    if (!caminho.endsWith(QLatin1Char('/')))
        caminho += QLatin1Char('/');
    caminho += classe;
    if (static_cast<size_t>(QFile::encodeName(caminho).size()) >= sizeof(sockaddr_un::sun_path))
        return {};
    return caminho;
}

bool PeerDoMesmoUsuario(int fd)
{
    ucred credenciais{};
    socklen_t tamanho = sizeof credenciais;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credenciais, &tamanho) != 0 || tamanho != sizeof credenciais)
        return false;
    return credenciais.uid == ::geteuid();
}

std::unique_ptr<IHandOffTransport> CriaTransporteHandOff(std::chrono::milliseconds espera)
{
    return std::make_unique<THandOffTransportPosix>(espera);
}
#endif

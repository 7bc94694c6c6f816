#include "Platform.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace Platform {
namespace {
// The host's addresses, or nothing when the lookup outlives the deadline. The
// system's resolver has no deadline of its own, so it runs on a thread that
// nobody waits for past the deadline; where the system refuses that thread,
// the lookup is made here, and only the connection keeps the deadline.
std::optional<QList<QHostAddress>> Resolve(const QString& host, const QDeadlineTimer& prazo, QString* erro)
{
    QHostAddress literal;
    if (literal.setAddress(host))
        return QList<QHostAddress>{literal};
    auto promessa = std::make_shared<std::promise<QHostInfo>>();
    std::future<QHostInfo> resposta = promessa->get_future();
    QHostInfo info;
    try {
        std::thread([promessa, host] { promessa->set_value(QHostInfo::fromName(host)); }).detach();
        if (resposta.wait_for(std::chrono::milliseconds(prazo.remainingTime())) != std::future_status::ready)
            return std::nullopt;
        info = resposta.get();
    } catch (const std::system_error&) {
        info = QHostInfo::fromName(host);
    }
    if (info.error() != QHostInfo::NoError && erro)
        *erro = info.errorString();
    return info.addresses();
}
} // namespace

TAtendimentoTcp SondaTcp(const QString& host, quint16 porta, int prazoMs, QString* erro)
{
    const QDeadlineTimer prazo(prazoMs);
    const auto enderecos = Resolve(host, prazo, erro);
    if (!enderecos) {
        if (erro)
            *erro = QStringLiteral("the name lookup of %1 took longer than %2 ms").arg(host).arg(prazoMs);
        return TAtendimentoTcp::SemResposta;
    }
    if (enderecos->isEmpty())
        return TAtendimentoTcp::NomeDesconhecido;
    TAtendimentoTcp resultado = TAtendimentoTcp::SemResposta;
    for (const QHostAddress& endereco : *enderecos) {
        if (prazo.hasExpired())
            break;
        QTcpSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.connectToHost(endereco, porta);
        if (socket.waitForConnected(int(prazo.remainingTime()))) {
            socket.disconnectFromHost();
            return TAtendimentoTcp::Atende;
        }
        if (erro)
            *erro = socket.errorString();
        if (socket.error() == QAbstractSocket::ConnectionRefusedError)
            resultado = TAtendimentoTcp::Recusa;
        socket.abort();
    }
    return resultado;
}
} // namespace Platform

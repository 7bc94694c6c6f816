#include "GA.Core.GoogleAnalytics.h"
#include "IniFile.h"
#include "SemNovasThreads.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// One request as the server saw it.
struct TPedido {
    QString metodo;
    QString caminho;
    std::vector<std::pair<QString, QString>> parametros; // decoded, in wire order
    QString Valor(const QString& nome) const
    {
        for (const auto& [n, v] : parametros)
            if (n == nome)
                return v;
        return QStringLiteral("<ausente>");
    }
    QStringList Nomes() const
    {
        QStringList nomes;
        for (const auto& par : parametros)
            nomes << par.first;
        return nomes;
    }
};

// A web server on 127.0.0.1 that records each request line. It answers 204,
// or, when failing, drops the connection without an answer.
class TServidorLocal {
public:
    explicit TServidorLocal(bool falha = false) : m_falha(falha)
    {
        EXPECT_TRUE(m_servidor.listen(QHostAddress::LocalHost));
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { Le(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString Endereco() const { return QStringLiteral("http://127.0.0.1:%1/g/collect").arg(m_servidor.serverPort()); }
    const std::vector<TPedido>& Pedidos() const { return m_pedidos; }

    // Serves until `n` requests came in (false when the time is up).
    bool Aguarda(size_t n, int ms = 10000)
    {
        const QDeadlineTimer prazo(ms);
        while (m_pedidos.size() < n && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_pedidos.size() >= n;
    }

private:
    void Le(QTcpSocket* s)
    {
        m_buffers[s] += s->readAll();
        const QByteArray& dados = m_buffers[s];
        if (!dados.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> linha = dados.left(dados.indexOf("\r\n")).split(' ');
        TPedido p;
        p.metodo = QString::fromLatin1(linha.value(0));
        const QByteArray alvo = linha.value(1);
        const qsizetype q = alvo.indexOf('?');
        p.caminho = QString::fromLatin1(q < 0 ? alvo : alvo.left(q));
        if (q >= 0)
            for (const QByteArray& par : alvo.mid(q + 1).split('&')) {
                const qsizetype igual = par.indexOf('=');
                p.parametros.emplace_back(QUrl::fromPercentEncoding(par.left(igual)),
                                          QUrl::fromPercentEncoding(par.mid(igual + 1)));
            }
        m_pedidos.push_back(p);
        m_buffers.erase(s);
        if (m_falha) {
            s->abort();
            return;
        }
        s->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
    }

    QTcpServer m_servidor;
    bool m_falha;
    std::vector<TPedido> m_pedidos;
    std::map<QTcpSocket*, QByteArray> m_buffers;
};

// A server on 127.0.0.1, on a thread of its own, that takes one request and
// never ends its answer: an endless body, a body of one byte at a time, or no
// answer at all. It stops by itself after `limite`, or as soon as the client
// closes the connection, and tells which of the two happened.
class TServidorSemFim {
public:
    enum class Modo { Infinito, Gotejando, Mudo };

    explicit TServidorSemFim(Modo modo, std::chrono::seconds limite = std::chrono::seconds(10))
        : m_modo(modo), m_fim(std::chrono::steady_clock::now() + limite)
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in end{};
        end.sin_family = AF_INET;
        end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof end;
        EXPECT_EQ(::bind(m_escuta, reinterpret_cast<sockaddr*>(&end), tam), 0);
        EXPECT_EQ(::listen(m_escuta, 4), 0);
        ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&end), &tam);
        m_porta = ntohs(end.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~TServidorSemFim()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_escuta);
    }

    QString Endereco() const { return QStringLiteral("http://127.0.0.1:%1/g/collect").arg(m_porta); }
    bool Aceitou() const { return m_aceitou; }
    // Waits for the server to stop: true when the client closed first.
    bool ClienteFechou()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_clienteFechou;
    }
    qint64 Enviados() const { return m_enviados; }

private:
    int Resta() const
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(m_fim - std::chrono::steady_clock::now());
        return int(std::max<qint64>(ms.count(), 0));
    }

    // Whether the client closed, looking for up to `ms`.
    bool Fechou(int fd, int ms)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char lixo[4096];
        return ::recv(fd, lixo, sizeof lixo, MSG_DONTWAIT) <= 0;
    }

    bool Envia(int fd, const char* dados, size_t n)
    {
        while (n > 0) {
            const ssize_t r = ::send(fd, dados, n, MSG_NOSIGNAL);
            if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (Resta() == 0)
                    return false;
                continue; // the send time-out below: look at the clock again
            }
            if (r <= 0)
                return false;
            m_enviados += r;
            dados += r;
            n -= size_t(r);
        }
        return true;
    }

    void Serve()
    {
        pollfd p{m_escuta, POLLIN, 0};
        if (::poll(&p, 1, Resta()) <= 0)
            return;
        const int fd = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        m_aceitou = true;
        timeval espera{0, 200000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
        QByteArray pedido;
        char buf[4096];
        while (!pedido.contains("\r\n\r\n") && Resta() > 0) {
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, Resta()) <= 0)
                break;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            pedido.append(buf, n);
        }
        const char* cabecalho = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        bool aberta = m_modo == Modo::Mudo || Envia(fd, cabecalho, std::strlen(cabecalho));
        const QByteArray bloco(64 * 1024, 'x');
        while (aberta && Resta() > 0) {
            switch (m_modo) {
            case Modo::Infinito:
                aberta = Envia(fd, bloco.constData(), size_t(bloco.size())) && m_enviados < kMaximo;
                if (m_enviados >= kMaximo) {
                    ::close(fd);
                    return; // the whole bound went out: the client read it all
                }
                break;
            case Modo::Gotejando:
                aberta = !Fechou(fd, 50) && Envia(fd, "x", 1);
                break;
            case Modo::Mudo:
                aberta = !Fechou(fd, Resta());
                break;
            }
        }
        m_clienteFechou = !aberta;
        ::close(fd);
    }

    static constexpr qint64 kMaximo = qint64(64) << 20;
    Modo m_modo;
    std::chrono::steady_clock::time_point m_fim;
    int m_escuta = -1;
    quint16 m_porta = 0;
    std::thread m_thread;
    std::atomic<bool> m_aceitou{false};
    std::atomic<bool> m_clienteFechou{false};
    std::atomic<qint64> m_enviados{0};
};

// Serves until the client's hits have ended, then releases it.
void Libera(std::unique_ptr<TGoogleAnalytics>& cliente)
{
    const QDeadlineTimer prazo(30000);
    while (cliente->EnviosPendentes() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    cliente.reset();
}

class GoogleAnalyticsTest : public ::testing::Test {
protected:
    std::unique_ptr<TGoogleAnalytics> Cliente(const QString& usuario, const QString& endereco, bool online = true,
                                              int tempoLimiteMs = 15000)
    {
        TIniFile ini(m_ini);
        ini.WriteString(QStringLiteral("analytics"), QStringLiteral("endpoint"), endereco);
        TGAAmbiente amb{.arquivoIni = m_ini,
                        .cidadeCliente = QStringLiteral("Palmas"),
                        .estadoCliente = QStringLiteral("TO"),
                        .plataforma = QStringLiteral("windows"),
                        .versaoPlataforma = QStringLiteral("19045"),
                        .tela = QStringLiteral("1920x1080"),
                        .profundidadeCor = QStringLiteral("32-bits"),
                        .online = [online] { return online; },
                        .tempoLimiteMs = tempoLimiteMs};
        auto c = TGoogleAnalytics::New(QStringLiteral("G-TESTE12345"), usuario, std::move(amb));
        c->AppInfo().AppName(QStringLiteral("Contas")).AppVersion(QStringLiteral("1.0.0.0"));
        return c;
    }

    QTemporaryDir m_dir;
    QString m_ini = m_dir.filePath(QStringLiteral("Veld.ini"));
};

TEST_F(GoogleAnalyticsTest, FirstHitSendsEveryParameterInWireOrder)
{
    TServidorLocal servidor;
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco());
    cliente->PageView(QStringLiteral("TFrmErros"), QStringLiteral("TFrmErros"));
    ASSERT_TRUE(servidor.Aguarda(1));
    const TPedido& p = servidor.Pedidos().front();
    EXPECT_EQ(p.metodo, QStringLiteral("GET"));
    EXPECT_EQ(p.caminho, QStringLiteral("/g/collect"));
    EXPECT_EQ(p.Nomes().join(QLatin1Char(',')),
              QStringLiteral("v,tid,cid,uid,ul,sr,uap,uapv,an,ds,geoid,de,sd,gtm,uaw,_s,sid,sct,seg,_ee,_ss,en,dl,dt"));
    EXPECT_EQ(p.Valor(QStringLiteral("seg")), QStringLiteral("1"));
    EXPECT_EQ(p.Valor(QStringLiteral("_ss")), QStringLiteral("1"));
    EXPECT_EQ(p.Valor(QStringLiteral("tid")), QStringLiteral("G-TESTE12345"));
    EXPECT_EQ(p.Valor(QStringLiteral("uid")), QStringLiteral("joao"));
    EXPECT_EQ(p.Valor(QStringLiteral("an")), QStringLiteral("Contas 1.0.0.0"));
    EXPECT_EQ(p.Valor(QStringLiteral("geoid")), QStringLiteral("Palmas,TO,Brasil"));
    EXPECT_EQ(p.Valor(QStringLiteral("en")), QStringLiteral("page_view"));
    EXPECT_EQ(p.Valor(QStringLiteral("dl")), QStringLiteral("TFrmErros"));
    // Client id: ten digits, the first 1..7, the others never 9, then the session seconds.
    const QString cid = p.Valor(QStringLiteral("cid"));
    EXPECT_EQ(cid, cliente->ClientID());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-7][0-8]{9}\\.\\d+$")).match(cid).hasMatch()) << cid.toStdString();
    EXPECT_EQ(cid.section(QLatin1Char('.'), 1), p.Valor(QStringLiteral("sid")));
    Libera(cliente);
}

TEST_F(GoogleAnalyticsTest, NoRequestForMasterEmptyUserOrOfflineYetTheCounterAdvances)
{
    for (const QString& usuario : {QStringLiteral("MASTER"), QStringLiteral(" MASTER "), QString()}) {
        TServidorLocal servidor;
        auto cliente = Cliente(usuario, servidor.Endereco());
        cliente->PageView(QStringLiteral("TfrmAppException"), QStringLiteral("TfrmAppException"));
        cliente->AguardaEnvios(); // nothing goes out, so nothing waits for the server
        EXPECT_EQ(cliente->HitCount(), 1u);
        cliente->UserID(QStringLiteral("joao"));
        cliente->PageView(QStringLiteral("TfrmAppException"), QStringLiteral("TfrmAppException"));
        ASSERT_TRUE(servidor.Aguarda(1));
        // The skipped hit still took number 1 and never reached the server.
        EXPECT_EQ(servidor.Pedidos().front().Valor(QStringLiteral("seg")), QStringLiteral("2")) << usuario.toStdString();
        Libera(cliente);
        EXPECT_EQ(servidor.Pedidos().size(), 1u) << usuario.toStdString();
    }
    TServidorLocal servidor;
    auto offline = Cliente(QStringLiteral("joao"), servidor.Endereco(), false);
    offline->PageView(QStringLiteral("X"), QStringLiteral("X"));
    offline->AguardaEnvios();
    EXPECT_EQ(offline->HitCount(), 1u);
    EXPECT_FALSE(servidor.Aguarda(1, 300));
}

TEST_F(GoogleAnalyticsTest, ValuesWithDelimitersArriveWhole)
{
    TServidorLocal servidor;
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco());
    const QString titulo = QStringLiteral("Passivo & Função = 100% #1 + a?b");
    cliente->PageView(QStringLiteral("Página inicial"), titulo);
    ASSERT_TRUE(servidor.Aguarda(1));
    const TPedido& p = servidor.Pedidos().front();
    EXPECT_EQ(p.Valor(QStringLiteral("dt")), titulo);
    EXPECT_EQ(p.Valor(QStringLiteral("dl")), QStringLiteral("Página inicial"));
    EXPECT_EQ(p.parametros.size(), 24u);
    Libera(cliente);
}

TEST_F(GoogleAnalyticsTest, FailingServerIsNeverNoticed)
{
    TServidorLocal servidor(true);
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco());
    // PageView returns before the server has even seen the request.
    EXPECT_NO_THROW(cliente->PageView(QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_TRUE(servidor.Pedidos().empty());
    ASSERT_TRUE(servidor.Aguarda(1));
    EXPECT_NO_THROW(cliente->PageView(QStringLiteral("B"), QStringLiteral("B")));
    // The network layer may try a dropped request once more; the next hit still goes out.
    auto segundo = [&] {
        for (const TPedido& p : servidor.Pedidos())
            if (p.Valor(QStringLiteral("seg")) == QLatin1String("2"))
                return true;
        return false;
    };
    while (!segundo() && servidor.Aguarda(servidor.Pedidos().size() + 1)) {
    }
    EXPECT_TRUE(segundo());
    Libera(cliente);

    // Nobody listening at all: the hit ends quietly and the client is released.
    auto semServidor = Cliente(QStringLiteral("joao"), QStringLiteral("http://127.0.0.1:1/g/collect"));
    EXPECT_NO_THROW(semServidor->PageView(QStringLiteral("C"), QStringLiteral("C")));
    semServidor.reset();
}

// A hit whose thread the system refuses is let go quietly, without leaving a
// send pending for good; the next one goes out once threads can be had.
TEST_F(GoogleAnalyticsTest, AHitWithoutAThreadIsLetGo)
{
    TServidorLocal servidor;
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco());
    {
        SemNovasThreads recusa;
        ASSERT_TRUE(recusa.Recusa());
        EXPECT_NO_THROW(cliente->PageView(QStringLiteral("A"), QStringLiteral("A")));
        EXPECT_FALSE(cliente->EnviosPendentes());
    }
    cliente->PageView(QStringLiteral("B"), QStringLiteral("B"));
    ASSERT_TRUE(servidor.Aguarda(1));
    EXPECT_EQ(servidor.Pedidos().front().Valor(QStringLiteral("dl")), QStringLiteral("B"));
    Libera(cliente);
    EXPECT_EQ(servidor.Pedidos().size(), 1u);
}

TEST_F(GoogleAnalyticsTest, SettingsSectionGainsItsKeysAndKeepsExistingOnes)
{
    {
        TIniFile ini(m_ini);
        ini.WriteString(QStringLiteral("analytics"), QStringLiteral("cidade"), QStringLiteral("Gurupi"));
    }
    TServidorLocal servidor;
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco());
    TIniFile ini(m_ini);
    const QString s = QStringLiteral("analytics");
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("cidade"), {}), QStringLiteral("Gurupi"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("estado"), {}), QStringLiteral("TO"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("pais"), {}), QStringLiteral("Brasil"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("first_open"), {}), QStringLiteral("N"));
    // The property id is a setting whose default is the built-in one.
    EXPECT_EQ(cliente->PropertyID(), QStringLiteral("G-TESTE12345"));
    ini.WriteString(s, QStringLiteral("property_id"), QStringLiteral("G-OUTRO00001"));
    EXPECT_EQ(Cliente(QStringLiteral("joao"), servidor.Endereco())->PropertyID(), QStringLiteral("G-OUTRO00001"));
    cliente->PageView(QStringLiteral("A"), QStringLiteral("A"));
    ASSERT_TRUE(servidor.Aguarda(1));
    EXPECT_EQ(servidor.Pedidos().front().Valor(QStringLiteral("geoid")), QStringLiteral("Gurupi,TO,Brasil"));
    Libera(cliente);
}

TEST_F(GoogleAnalyticsTest, EmptyPropertyIdIsRefused)
{
    TIniFile(m_ini).WriteString(QStringLiteral("analytics"), QStringLiteral("property_id"), QStringLiteral(" "));
    auto cliente = Cliente(QStringLiteral("joao"), QStringLiteral("http://127.0.0.1:1/g/collect"));
    try {
        cliente->PageView(QStringLiteral("A"), QStringLiteral("A"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Google Property ID \"TID\" não informado!"));
    }
    EXPECT_EQ(cliente->HitCount(), 0u);
}


// An answer without end is read only as far as a few kilobytes and dropped:
// the hit closes the connection long before the server could send all it
// would, and ends.
TEST_F(GoogleAnalyticsTest, AnEndlessAnswerIsCutOff)
{
    TServidorSemFim servidor(TServidorSemFim::Modo::Infinito);
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco());
    cliente->PageView(QStringLiteral("A"), QStringLiteral("A"));
    EXPECT_TRUE(servidor.ClienteFechou()) << servidor.Enviados();
    Libera(cliente);
}

// An answer of a byte at a time never lets a transfer time-out fire: the
// hit's one deadline ends it all the same.
TEST_F(GoogleAnalyticsTest, ATrickledAnswerEndsAtTheHitsDeadline)
{
    TServidorSemFim servidor(TServidorSemFim::Modo::Gotejando);
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco(), true, 500);
    cliente->PageView(QStringLiteral("A"), QStringLiteral("A"));
    EXPECT_TRUE(servidor.ClienteFechou()) << servidor.Enviados();
    Libera(cliente);
}

// The program's end does not wait for a server that never answers: releasing
// the client breaks the hit off at once, well inside the hit's own deadline.
TEST_F(GoogleAnalyticsTest, ReleasingTheClientBreaksOffAHitOnItsWay)
{
    TServidorSemFim servidor(TServidorSemFim::Modo::Mudo);
    auto cliente = Cliente(QStringLiteral("joao"), servidor.Endereco(), true, 60000);
    cliente->PageView(QStringLiteral("A"), QStringLiteral("A"));
    const QDeadlineTimer prazo(10000);
    while (!servidor.Aceitou() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(servidor.Aceitou());
    cliente.reset();
    EXPECT_TRUE(servidor.ClienteFechou());
}

} // namespace

// Stands in for the suite's main module: listens where the main module would
// and answers the hand-off request with the fields given on the command line.
// Used by the hand-off tests and for trying the program by hand, e.g.
//   mirva_standin_main --permissao F        (a user without permission)
//   mirva_standin_main --silencioso         (never answers)
#include "ECripto.h"
#include "HandOffTransport.h"
#include "uZRTModulo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
void Diz(const QString& linha)
{
    std::fputs(qPrintable(linha + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Reads exactly `tamanho` bytes, waiting up to five seconds for each chunk. It returns false on a
// timeout, an error or the peer closing early, so LePedido never sees a partial request.
bool LeTudo(int fd, char* destino, qsizetype tamanho)
{
    qsizetype lidos = 0;
    while (lidos < tamanho) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        const ssize_t n = ::recv(fd, destino + lidos, static_cast<size_t>(tamanho - lidos), 0);
        if (n <= 0)
            return false;
        lidos += n;
    }
    return true;
}

// MSG_NOSIGNAL turns a write to a client that has already closed into an error return instead of a
// SIGPIPE that would end the process; on such an error the rest of the reply is dropped.
void EscreveTudo(int fd, const QByteArray& dados)
{
    qsizetype escritos = 0;
    while (escritos < dados.size()) {
        const ssize_t n = ::send(fd, dados.constData() + escritos, static_cast<size_t>(dados.size() - escritos),
                                 MSG_NOSIGNAL);
        if (n <= 0)
            return;
        escritos += n;
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the suite's main module in the hand-off"));
    parser.addHelpOption();
    // Each option takes one value with a default; an empty default means value() yields an empty
    // string when the option is absent.
    const auto opcao = [&](const char* nome, const char* ajuda, const char* padrao) {
        QCommandLineOption o(QString::fromLatin1(nome), QString::fromLatin1(ajuda), QStringLiteral("texto"),
                             QString::fromUtf8(padrao));
        parser.addOption(o);
        return o;
    };
    const auto classe = opcao("classe", "window class to stand in for", "TFrmPrincipalVELD8");
    const auto chave = opcao("chave", "cipher key (default: the program's setting)", "");
    const auto login = opcao("login", "field 1", "joao.silva");
    const auto texto2 = opcao("texto2", "field 2", "");
    const auto usuario = opcao("usuario", "field 3, the user name", "JOÃO DA SILVA");
    const auto texto4 = opcao("texto4", "field 4", "");
    const auto codigo5 = opcao("codigo5", "field 5", "1");
    const auto texto6 = opcao("texto6", "field 6", "");
    const auto token = opcao("token", "field 7: eco (echo), outro (another handle) or a literal text", "eco");
    const auto conectado = opcao("conectado", "field 8: T logged in, F not", "T");
    const auto permissao = opcao("permissao", "field 10: T may open the module", "T");
    const auto db = opcao("db", "field 11, the data partition", "1");
    const auto texto12 = opcao("texto12", "field 12", "");
    const auto curto = opcao("curto", "answer only this many bytes of the reply", "");
    const auto uid = opcao("uid", "serve as this user id (needs root)", "");
    const QCommandLineOption silencioso(QStringLiteral("silencioso"), QStringLiteral("never answer"));
    parser.addOption(silencioso);
    parser.process(app);

    TEvCriptografa cripto;
    // An empty --chave falls back to the program's hand-off key, so requests from the real client
    // decrypt correctly.
    cripto.SetKey(parser.value(chave).isEmpty() ? HandOff::ChaveHandOff() : parser.value(chave));

    // The socket path comes from the window class name; an empty path means the execution folder
    // cannot be used.
    const QByteArray caminho = QFile::encodeName(CaminhoSocketHandOff(parser.value(classe)));
    if (caminho.isEmpty()) {
        Diz(QStringLiteral("ERRO pasta de execução inutilizável"));
        return 2;
    }
    const int servidor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    std::memcpy(endereco.sun_path, caminho.constData(), static_cast<size_t>(caminho.size()));
    ::unlink(caminho.constData());
    // The unlink above removes a socket file left by an earlier run, because bind fails when the
    // path already exists.
    if (servidor < 0 || ::bind(servidor, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
        Diz(QStringLiteral("ERRO bind: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 2;
    }
    // The peer credentials a client sees are the ones in force at listen().
    if (parser.isSet(uid)) {
        // The group is changed before the user, because once the process is no longer root it may
        // not call setgid.
        const auto id = static_cast<uid_t>(parser.value(uid).toUInt());
        if (::setgid(id) != 0 || ::setuid(id) != 0) {
            Diz(QStringLiteral("ERRO setuid: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return 2;
        }
    }
    if (::listen(servidor, 4) != 0) {
        Diz(QStringLiteral("ERRO listen"));
        return 2;
    }
    // Printed only after listen succeeds, so a test that waits for this line can connect at once.
    Diz(QStringLiteral("PRONTO %1").arg(QFile::decodeName(caminho)));

    for (;;) {
        // Clients are served one at a time; an interrupted accept is retried, and any other error
        // ends the program with 2.
        const int cliente = ::accept4(servidor, nullptr, nullptr, SOCK_CLOEXEC);
        if (cliente < 0) {
            if (errno == EINTR)
                continue;
            return 2;
        }
        QByteArray bruto(HandOff::TamanhoPedido, '\0');
        const auto pedido = LeTudo(cliente, bruto.data(), bruto.size()) ? HandOff::LePedido(bruto, cripto)
                                                                         : std::nullopt;
        if (!pedido) {
            Diz(QStringLiteral("PEDIDO inválido"));
            ::close(cliente);
            continue;
        }
        Diz(QStringLiteral("PEDIDO handle=%1 token=%2 modulo=%3")
                .arg(pedido->Handle, pedido->Token, pedido->NumeroModulo));
        // pause() blocks until a signal arrives, so the client keeps an open connection that never
        // gets an answer.
        if (parser.isSet(silencioso)) {
            ::pause(); // holds the connection open until killed
            continue;
        }

        HandOff::TRespostaModulo r;
        r.Login = parser.value(login);
        r.Texto2 = parser.value(texto2);
        r.NomeUsuario = parser.value(usuario);
        r.Texto4 = parser.value(texto4);
        r.Codigo5 = parser.value(codigo5);
        r.Texto6 = parser.value(texto6);
        const QString modoToken = parser.value(token);
        // "outro" keeps the first 18 characters of the token and appends the handle plus one, so
        // handle "100" gives a token ending in "101".
        if (modoToken == QLatin1String("eco"))
            r.Token = pedido->Token;
        else if (modoToken == QLatin1String("outro"))
            r.Token = pedido->Token.left(18) + QString::number(pedido->Handle.toLongLong() + 1);
        else
            r.Token = modoToken;
        r.Conectado = parser.value(conectado);
        r.Permissao = parser.value(permissao);
        r.DB = parser.value(db);
        r.Texto12 = parser.value(texto12);
        QByteArray resposta = HandOff::MontaResposta(r, cripto);
        // Example: --curto 10 sends only the first 10 bytes. A count at or above the reply's
        // length leaves the reply whole, and a non-numeric value reads as 0, which sends nothing.
        if (parser.isSet(curto))
            resposta.truncate(parser.value(curto).toInt());
        EscreveTudo(cliente, resposta);
        ::close(cliente);
    }
}

#pragma once
#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// The carrier of the hand-off with the suite's main module: one request out,
// one reply of a fixed size back. On Windows the main module is a window found
// by its class name and the exchange is a pair of WM_COPYDATA messages; on the
// other systems it is a Unix-domain socket named after that class.
class IHandOffTransport {
public:
    virtual ~IHandOffTransport() = default;

    // The decimal text that names our end of the exchange (the window handle on
    // Windows, the process id elsewhere); the main module echoes it in the token.
    virtual QString Identificador() = 0;

    // Looks for the main module registered under `classe`; true when found.
    virtual bool LocalizaModuloPrincipal(const QString& classe) = 0;

    // Sends `pedido` to the main module found and waits for its reply. Answers
    // the reply only when it came from that main module (same operating-system
    // user; on Windows the window found) and holds exactly `tamanhoResposta`
    // bytes; anything else, or nothing within the timeout, is no reply.
    virtual std::optional<QByteArray> Envia(const QByteArray& pedido, qsizetype tamanhoResposta) = 0;
};

// The carrier of this system; `espera` bounds the wait for the reply.
std::unique_ptr<IHandOffTransport> CriaTransporteHandOff(std::chrono::milliseconds espera);

#ifndef _WIN32
// The user's private runtime folder ($XDG_RUNTIME_DIR, else /tmp/mirva-<uid>,
// created with mode 0700). The empty text when the folder cannot be made, or
// when the /tmp folder is not a private folder of this user.
QString DiretorioRuntimeHandOff();
// The private folder mirva-<uid> in the shared folder `temporaria`, under the
// same rules: made with mode 0700, the empty text when it cannot be made or
// is not this user's alone.
QString PastaPrivadaEm(const QString& temporaria);

// The socket path for the main module of window class `classe`; empty when the
// runtime folder is unusable or the path does not fit a socket address.
QString CaminhoSocketHandOff(const QString& classe);

// True when the process at the other end of the connected Unix socket `fd`
// runs as the same operating-system user as this process.
bool PeerDoMesmoUsuario(int fd);
#endif

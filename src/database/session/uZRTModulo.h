#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCadCli;
class TFDConnection;

class IHandOffTransport;
class TEvCriptografa;

// Who the suite's main module says is working, and what the hand-off decided.
// Filled once at start-up and kept for the run of the program.
class TSessaoUsuario {
public:
    QString SessaoLogin;
    QString SessaoTexto2;
    QString SessaoNomeUsuario;
    QString SessaoTexto4;
    QString SessaoCodigo5; // at most three characters
    QString SessaoTexto6;
    QString SessaoTexto12;
    QString SessaoDB; // the data partition as decimal text, untrimmed
    bool SessaoConectado = false;

    // A reply echoed the token and reported a logged-in user.
    bool ModuloLiberado = false;
    // A reply arrived, or the hand-off decided without one.
    bool RespostaRecebida = false;
    // The main module lets the user open this module.
    bool PermissaoModulo = false;
};

// The session of the running program. Tests may plug in their own
// (nullptr: back to the program's own); the caller keeps ownership.
TSessaoUsuario& SessaoUsuario();
void SetSessaoUsuario(TSessaoUsuario* sessao);

// The messages of the exchange with the main module. Every field is a length
// byte followed by that many characters of the hex-enciphered value, padded
// with zeros to the field's fixed width.
namespace HandOff {
constexpr qsizetype TamanhoPedido = 303;
constexpr qsizetype TamanhoResposta = 1003;

struct TPedidoModulo {
    QString Handle;       // our end of the exchange, decimal
    QString Token;        // the fixed token followed by the handle
    QString NumeroModulo; // this module's number in the suite
};

struct TRespostaModulo {
    QString Login;       // field 1
    QString Texto2;      // field 2
    QString NomeUsuario; // field 3
    QString Texto4;      // field 4
    QString Codigo5;     // field 5
    QString Texto6;      // field 6
    QString Token;       // field 7: the token of the request, echoed
    QString Conectado;   // field 8: "T" a user is logged in, "F" none
    QString Campo9;      // field 9: not read by this module
    QString Permissao;   // field 10: "T" the user may open this module
    QString DB;          // field 11: the data partition
    QString Texto12;     // field 12
};

// Raises std::length_error when a value does not fit its field.
QByteArray MontaPedido(const TPedidoModulo& pedido, const TEvCriptografa& cripto);
QByteArray MontaResposta(const TRespostaModulo& resposta, const TEvCriptografa& cripto);

// No value unless the message has exactly its size and every length byte fits
// its field. Each value is deciphered and cut to its field's text length.
std::optional<TPedidoModulo> LePedido(const QByteArray& dados, const TEvCriptografa& cripto);
std::optional<TRespostaModulo> LeResposta(const QByteArray& dados, const TEvCriptografa& cripto);

// The window class of the main module that answers: "TFrmPrincipalDRUP" when
// the first command-line parameter is exactly "DRUP", else "TFrmPrincipalVELD8".
QString ClasseJanelaPrincipal(const QStringList& parametros);

// The cipher key and the fixed part of the token, which must match the main
// module's. Settings: the environment variables MIRVA_HANDOFF_KEY and
// MIRVA_HANDOFF_TOKEN, else the build's MIRVA_HANDOFF_KEY_DEFAULT and
// MIRVA_HANDOFF_TOKEN_DEFAULT.
QString ChaveHandOff();
QString TokenHandOff();

// How long the program waits for the main module's reply.
constexpr std::chrono::milliseconds EsperaPadrao{10000};
} // namespace HandOff

// What the hand-off takes from the program; tests pass their own.
struct TDependenciasHandOff {
    // The command-line parameters, the first parameter first (no program name).
    QStringList Parametros;
    // The second parameter is the developer switch.
    bool ModoDesenvolvedor = false;
    QString Chave;
    QString Token; // ten upper-case letters and eight digits
    std::function<std::unique_ptr<IHandOffTransport>()> CriaTransporte;
    // Whether the open database separates its data by partition (column DB);
    // unset: it does not.
    std::function<bool()> BaseParticionada;
    // The developer mode's DebugDB setting; unset: none.
    std::function<QString()> LeDebugDB;
    // The partitions of table TABDB, in ascending order; raises when the table
    // cannot be read. Unset: the table cannot be read.
    std::function<std::vector<int>()> ListaTabDB;

    // The running program's: its command line, developer flags, settings,
    // transport and the DebugDB of VELD.INI; BaseParticionada and ListaTabDB
    // ask the caller's main connection and client record (null: none, so no
    // partitions).
    static TDependenciasHandOff DoPrograma(TFDConnection* conexao, TCadCli* cadCli);
};

// Asks the suite's main module whether the logged-in user may open this
// module and records who that user is.
class TfrmZRTModulo {
public:
    explicit TfrmZRTModulo(TDependenciasHandOff dependencias, TSessaoUsuario& sessao = SessaoUsuario());
    ~TfrmZRTModulo();
    TfrmZRTModulo(const TfrmZRTModulo&) = delete;
    TfrmZRTModulo& operator=(const TfrmZRTModulo&) = delete;

    // Runs the hand-off (or the developer mode), shows why when the answer is
    // no, and answers whether the module may run. Call once.
    bool MODULO_LIBERADO();

    // Takes the main module's reply to the request last sent.
    void WMCopyData(const HandOff::TRespostaModulo& resposta);

private:
    QString RetornaNumeroModulo() const;
    QString RetornaDBDebug() const;
    bool ParticaoUtilizavel(const QString& db) const;

    TDependenciasHandOff FDependencias;
    TSessaoUsuario& FSessao;
    std::unique_ptr<TEvCriptografa> CripAutentica;
    QByteArray FPedido;
};

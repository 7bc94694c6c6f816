/*
 * Runs the start-up hand-off in which this module asks the suite's main module who is logged in
 * and whether it may open, and keeps the answer in a session. MODULO_LIBERADO builds a fixed-size
 * request with MontaPedido and sends it through the transport the dependencies create. A reply
 * that LeResposta accepts goes to WMCopyData, which checks the echoed token, the logged-in flag
 * and, on a partitioned database, the partition before setting ModuloLiberado. CamposPedido and
 * CamposResposta drive both Monta and Le, so the byte layout is defined once. Developer mode skips
 * the exchange and fills a master session whose partition comes from RetornaDBDebug.
 */
#include "uZRTModulo.h"

#include "BaseDados.h"
#include "classe.cadcli.h"

#include "ECripto.h"
#include "HandOffTransport.h"
#include "IniFile.h"
#include "Settings.h"
#include "TrataErros.h"
#include "UiPort.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <stdexcept>

#ifndef MIRVA_HANDOFF_KEY_DEFAULT
#define MIRVA_HANDOFF_KEY_DEFAULT "#%&*"
#endif
#ifndef MIRVA_HANDOFF_TOKEN_DEFAULT
#define MIRVA_HANDOFF_TOKEN_DEFAULT "RZQWTMVELD40718263"
#endif

namespace {
// Holds the session a caller plugged in; SessaoUsuario returns it while it is non-null, else the
// program's own static session.
TSessaoUsuario*& SessaoPlugada()
{
    static TSessaoUsuario* sessao = nullptr;
    return sessao;
}

const QString CaixaA = QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
const QString CaixaB = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
const QString CaixaC = QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");

void Aviso(const QString& texto)
{
    UI().MessageBox(TMessageBox{texto, QStringLiteral("Atenção"), TMsgDlgType::mtWarning, mbOK, 0, {}});
}

// A field: where it starts and how many bytes it takes, the length byte included.
struct TCampo {
    qsizetype Inicio;
    qsizetype Largura;
    // Example: a field of width 101 carries at most 100 characters after its length byte.
    qsizetype TextoMaximo() const { return Largura - 1; }
};

template <typename TMensagem>
struct TCampoDe {
    TCampo Campo;
    QString TMensagem::*Valor;
    // The plain text is cut to this length; 0: not cut.
    qsizetype CorteTexto;
};

using HandOff::TPedidoModulo;
using HandOff::TRespostaModulo;

// Three fields of 101 bytes back to back, starting at 0, 101 and 202 and ending at 303, which is
// TamanhoPedido.
const std::array<TCampoDe<TPedidoModulo>, 3> CamposPedido{{
    {{0, 101}, &TPedidoModulo::Handle, 100},
    {{101, 101}, &TPedidoModulo::Token, 100},
    {{202, 101}, &TPedidoModulo::NumeroModulo, 100},
}};

// Each start is the previous start plus its width, e.g. 747 + 11 = 758, and the last field ends at
// 902 + 101 = 1003, which is TamanhoResposta. Changing any width means shifting every later start
// and the size in the header.
const std::array<TCampoDe<TRespostaModulo>, 12> CamposResposta{{
    {{0, 121}, &TRespostaModulo::Login, 120},
    {{121, 101}, &TRespostaModulo::Texto2, 100},
    {{222, 121}, &TRespostaModulo::NomeUsuario, 120},
    {{343, 101}, &TRespostaModulo::Texto4, 100},
    {{444, 101}, &TRespostaModulo::Codigo5, 100},
    {{545, 101}, &TRespostaModulo::Texto6, 100},
    {{646, 101}, &TRespostaModulo::Token, 100},
    {{747, 11}, &TRespostaModulo::Conectado, 10},
    {{758, 101}, &TRespostaModulo::Campo9, 100},
    {{859, 31}, &TRespostaModulo::Permissao, 30},
    {{890, 12}, &TRespostaModulo::DB, 11},
    {{902, 101}, &TRespostaModulo::Texto12, 100},
}};

template <typename TMensagem, size_t N>
QByteArray Monta(const TMensagem& mensagem, const std::array<TCampoDe<TMensagem>, N>& campos, qsizetype tamanho,
                 const TEvCriptografa& cripto)
{
    // The buffer starts zeroed, so the bytes after each value's text stay zero as padding.
    QByteArray dados(tamanho, '\0');
    for (const auto& c : campos) {
        // The hex digits are plain ASCII, so the code page does not matter here.
        const QByteArray texto = cripto.TextToCriptoHex(mensagem.*c.Valor).toLatin1();
        // The limit applies to the enciphered text, not the plain value. An overlong value throws
        // rather than being cut, so no field can spill into the next.
        if (texto.size() > c.Campo.TextoMaximo())
            throw std::length_error("hand-off field too long");
        dados[c.Campo.Inicio] = static_cast<char>(texto.size());
        std::copy(texto.begin(), texto.end(), dados.begin() + c.Campo.Inicio + 1);
    }
    return dados;
}

template <typename TMensagem, size_t N>
std::optional<TMensagem> Le(const QByteArray& dados, const std::array<TCampoDe<TMensagem>, N>& campos,
                            qsizetype tamanho, const TEvCriptografa& cripto)
{
    if (dados.size() != tamanho)
        return std::nullopt;
    TMensagem mensagem;
    for (const auto& c : campos) {
        // Read as unsigned, so a byte above 127 becomes a large length that is rejected rather
        // than a negative one.
        const auto comprimento = static_cast<unsigned char>(dados[c.Campo.Inicio]);
        if (comprimento > c.Campo.TextoMaximo())
            return std::nullopt;
        const QString texto = QString::fromLatin1(dados.constData() + c.Campo.Inicio + 1, comprimento);
        // Deciphering may yield more text than the field allows; left() cuts it, e.g. DB to 11
        // characters.
        mensagem.*c.Valor = cripto.CriptoHexToText(texto).left(c.CorteTexto);
    }
    return mensagem;
}

QString Configuracao(const char* variavel, const char* padrao)
{
    // An environment variable set to an empty string counts as unset, so the build default is
    // used.
    const QString valor = qEnvironmentVariable(variavel);
    return valor.isEmpty() ? QString::fromLatin1(padrao) : valor;
}
} // namespace

TSessaoUsuario& SessaoUsuario()
{
    static TSessaoUsuario doPrograma;
    return SessaoPlugada() ? *SessaoPlugada() : doPrograma;
}

void SetSessaoUsuario(TSessaoUsuario* sessao)
{
    SessaoPlugada() = sessao;
}

namespace HandOff {
QByteArray MontaPedido(const TPedidoModulo& pedido, const TEvCriptografa& cripto)
{
    return Monta(pedido, CamposPedido, TamanhoPedido, cripto);
}

QByteArray MontaResposta(const TRespostaModulo& resposta, const TEvCriptografa& cripto)
{
    return Monta(resposta, CamposResposta, TamanhoResposta, cripto);
}

std::optional<TPedidoModulo> LePedido(const QByteArray& dados, const TEvCriptografa& cripto)
{
    return Le(dados, CamposPedido, TamanhoPedido, cripto);
}

std::optional<TRespostaModulo> LeResposta(const QByteArray& dados, const TEvCriptografa& cripto)
{
    return Le(dados, CamposResposta, TamanhoResposta, cripto);
}

QString ClasseJanelaPrincipal(const QStringList& parametros)
{
    if (!parametros.isEmpty() && parametros.first() == QLatin1String("DRUP"))
        return QStringLiteral("TFrmPrincipalDRUP");
    return QStringLiteral("TFrmPrincipalVELD8");
}

QString ChaveHandOff()
{
    return Configuracao("MIRVA_HANDOFF_KEY", MIRVA_HANDOFF_KEY_DEFAULT);
}

QString TokenHandOff()
{
    return Configuracao("MIRVA_HANDOFF_TOKEN", MIRVA_HANDOFF_TOKEN_DEFAULT);
}
} // namespace HandOff

TDependenciasHandOff TDependenciasHandOff::DoPrograma(TFDConnection* conexao, TCadCli* cadCli)
{
    TDependenciasHandOff d;
    // mid(1) drops the program name, so Parametros.first() is the first real parameter, the one
    // ClasseJanelaPrincipal inspects.
    d.Parametros = QCoreApplication::arguments().mid(1);
    d.ModoDesenvolvedor = Settings::DeveloperMode();
    d.Chave = HandOff::ChaveHandOff();
    d.Token = HandOff::TokenHandOff();
    d.CriaTransporte = [] { return CriaTransporteHandOff(HandOff::EsperaPadrao); };
    d.LeDebugDB = [] {
        const QString pasta = RetornaCaminhoIni(QStringLiteral("VELD.INI"), false);
        const TIniFile ini(FindIniFile(pasta, {QStringLiteral("Veld.ini"), QStringLiteral("VELD.INI"),
                                               QStringLiteral("veld.ini")}));
        return ini.ReadString(QStringLiteral("VELD"), QStringLiteral("DebugDB"), QString());
    };
    // A null client record counts as unpartitioned, so WMCopyData then never demands a partition.
    d.BaseParticionada = [cadCli] { return cadCli && cadCli->EstruturaDB(); };
    d.ListaTabDB = [conexao, cadCli] {
        std::vector<int> particoes;
        // A main connection that did not open has no partitions to list;
        // opening it here would wait on a dead server once more. An older
        // database of one client has no partition table to ask.
        if (!conexao || !conexao->Connected() || (cadCli && !cadCli->EstruturaDB()))
            return particoes;
        TFDQuery q(conexao, QStringLiteral("qrTabDB"));
        q.Open(QStringLiteral("SELECT DB FROM TABDB ORDER BY DB"));
        for (; !q.Eof(); q.Next())
            particoes.push_back(q.Fields(0).AsInteger());
        return particoes;
    };
    return d;
}

TfrmZRTModulo::TfrmZRTModulo(TDependenciasHandOff dependencias, TSessaoUsuario& sessao)
    : FDependencias(std::move(dependencias)), FSessao(sessao), CripAutentica(std::make_unique<TEvCriptografa>())
{
    // The key is set once here, and LePedido and LeResposta depend on this same object to decipher
    // what MontaPedido enciphered.
    CripAutentica->SetKey(FDependencias.Chave);
}

TfrmZRTModulo::~TfrmZRTModulo() = default;

bool TfrmZRTModulo::MODULO_LIBERADO()
{
    try {
        // Only these two are reset. ModuloLiberado keeps its earlier value, so a reply that never
        // arrives or fails LeResposta leaves it unchanged (false on a fresh session).
        FSessao.RespostaRecebida = false;
        FSessao.PermissaoModulo = false;
        if (!FDependencias.ModoDesenvolvedor) {
            // A key the main module cannot share would only make every reply look forged.
            static const QRegularExpression formaToken(QStringLiteral("^[A-Z]{10}[0-9]{8}$"));
            // Both checks run before any transport is created, so an unusable setting never
            // reaches the main module; the throw lands in the catch below and shows CaixaA.
            if (FDependencias.Chave.isEmpty() || !formaToken.match(FDependencias.Token).hasMatch())
                throw std::invalid_argument("hand-off key or token not usable");

            auto transporte = FDependencias.CriaTransporte ? FDependencias.CriaTransporte() : nullptr;
            if (!transporte)
                throw std::logic_error("no hand-off transport");
            if (transporte->LocalizaModuloPrincipal(HandOff::ClasseJanelaPrincipal(FDependencias.Parametros))) {
                const QString handle = transporte->Identificador();
                // The request's token is the fixed token followed by our handle, so a reply that
                // echoes it answers this exchange.
                FPedido = HandOff::MontaPedido({handle, FDependencias.Token + handle, RetornaNumeroModulo()},
                                               *CripAutentica);
                // Anything but a well-formed reply from our own main module is no reply.
                if (const auto bruta = transporte->Envia(FPedido, HandOff::TamanhoResposta))
                    if (const auto resposta = HandOff::LeResposta(*bruta, *CripAutentica))
                        WMCopyData(*resposta);
            } else {
                // No main module window was found, so the decision is made without a reply and
                // RespostaRecebida is still set.
                FSessao.ModuloLiberado = false;
                Aviso(CaixaA);
                FSessao.RespostaRecebida = true;
            }
        } else {
            FSessao.SessaoLogin = QStringLiteral("MASTER");
            FSessao.SessaoTexto2.clear();
            FSessao.SessaoNomeUsuario = QStringLiteral("MASTER");
            FSessao.SessaoTexto4.clear();
            FSessao.SessaoCodigo5 = QStringLiteral("1");
            FSessao.SessaoTexto12 = QStringLiteral("-1");
            FSessao.SessaoConectado = true;
            FSessao.ModuloLiberado = true;
            FSessao.PermissaoModulo = true;
            FSessao.RespostaRecebida = true;
            // The partition is chosen from DebugDB and TABDB and may be empty when neither yields
            // one.
            FSessao.SessaoDB = RetornaDBDebug().trimmed();
        }

        // The module runs only when ModuloLiberado and PermissaoModulo are both true; every other
        // case shows CaixaB and returns false.
        bool resultado = FSessao.ModuloLiberado;
        if (FSessao.ModuloLiberado && !FSessao.PermissaoModulo) {
            Aviso(CaixaB);
            resultado = false;
        }
        if (!FSessao.ModuloLiberado)
            Aviso(CaixaB);
        return resultado;
    } catch (...) {
        // Any exception counts as not opened from the main module, including a bad key or token, a
        // missing transport or an overlong field.
        Aviso(CaixaA);
        return false;
    }
}

void TfrmZRTModulo::WMCopyData(const HandOff::TRespostaModulo& resposta)
{
    FSessao.RespostaRecebida = true;
    if (FDependencias.ModoDesenvolvedor)
        return;

    // The request sent is read back with the same cipher so that its token can be compared with
    // the one the reply echoes.
    const auto pedido = HandOff::LePedido(FPedido, *CripAutentica);
    const bool conectado = resposta.Conectado == QLatin1String("T");
    const bool permissao = resposta.Permissao == QLatin1String("T");
    if (!pedido || pedido->Token != resposta.Token) {
        FSessao.ModuloLiberado = false;
        Aviso(CaixaA);
    } else if (!conectado) {
        // Only an explicit "T" is a logged-in user; an empty or garbled flag is not.
        FSessao.ModuloLiberado = false;
        Aviso(CaixaC);
    } else if (permissao && FDependencias.BaseParticionada && FDependencias.BaseParticionada()
               && !ParticaoUtilizavel(resposta.DB)) {
        // Without a partition the session would see every tenant's data.
        FSessao.ModuloLiberado = false;
        Aviso(CaixaC);
    } else {
        FSessao.ModuloLiberado = true;
    }

    // The identity fields are stored whatever was decided, so a refused session still records who
    // asked.
    FSessao.SessaoLogin = resposta.Login;
    FSessao.SessaoTexto2 = resposta.Texto2;
    FSessao.SessaoNomeUsuario = resposta.NomeUsuario;
    FSessao.SessaoTexto4 = resposta.Texto4;
    // Cut to three characters, matching the limit noted on SessaoCodigo5.
    FSessao.SessaoCodigo5 = resposta.Codigo5.left(3);
    FSessao.SessaoTexto6 = resposta.Texto6;
    FSessao.SessaoDB = resposta.DB;
    FSessao.SessaoTexto12 = resposta.Texto12;

    FSessao.PermissaoModulo = permissao;
    FSessao.SessaoConectado = conectado;
}

QString TfrmZRTModulo::RetornaNumeroModulo() const
{
    // The suite numbers its own programs by executable name; this one is not among them.
    return QStringLiteral("0");
}

bool TfrmZRTModulo::ParticaoUtilizavel(const QString& db) const
{
    bool numero = false;
    // Any integer after trimming is accepted: " 5 " and "-1" pass, while an empty or non-numeric
    // value fails.
    db.trimmed().toInt(&numero);
    return numero;
}

QString TfrmZRTModulo::RetornaDBDebug() const
{
    QString valor;
    try {
        if (FDependencias.LeDebugDB)
            valor = FDependencias.LeDebugDB().trimmed();
    } catch (...) {
        valor.clear();
    }

    try {
        // Without a ListaTabDB reader the result is empty even when DebugDB is set.
        if (!FDependencias.ListaTabDB)
            return {};
        // Example with TABDB {3, 7}: no DebugDB gives "3", the smallest; "7" gives "7"; "9" gives
        // "3"; "x" gives an empty string. With no rows, DebugDB "9" is returned as it stands.
        const std::vector<int> particoes = FDependencias.ListaTabDB();
        const auto primeira = std::min_element(particoes.begin(), particoes.end());
        if (valor.isEmpty())
            return primeira != particoes.end() ? QString::number(*primeira) : QString();

        // The setting is compared as a number, never pasted into the query text.
        bool numero = false;
        const int pedida = valor.toInt(&numero);
        if (!numero)
            return {};
        if (std::find(particoes.begin(), particoes.end(), pedida) != particoes.end())
            return valor;
        return primeira != particoes.end() ? QString::number(*primeira) : valor;
    } catch (...) {
        return {};
    }
}

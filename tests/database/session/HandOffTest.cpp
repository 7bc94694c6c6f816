/*
 * Tests the hand-off by which a module asks the running main module, over a Unix socket, for the
 * session's user and permission. The codec tests pin the fixed-width layouts and refuse malformed
 * replies: a request is three 101-byte fields, a reply is twelve fields in 1003 bytes, and each
 * field is a length byte followed by the cipher's hex text. The fixture points XDG_RUNTIME_DIR at
 * a private folder and starts the standin process with options shaping its reply. It runs
 * TfrmZRTModulo against it and checks the outcome, the session fields and the boxes in order.
 * Further tests cover the per-user runtime folder, the developer mode and the program's
 * dependencies.
 */
#include "ECripto.h"
#include "HandOffTransport.h"
#include "Ninguem.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "RecordingUi.h"
#include "TestDatabase.h"
#include "classe.cadcli.h"
#include "uZRTModulo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The refusal texts compared below. A follows a failed connection or a token that does not match.
// C follows a reply whose login flag, cipher or required partition is unusable. B closes every
// refusal except an unusable key or token setting.
const QString A = QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
const QString B = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
const QString C = QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");

// The cipher under the hand-off's key.
struct CriptoHandOff : TEvCriptografa {
    // Keyed with the hand-off key, as both ends must be for each other's fields to decipher.
    CriptoHandOff() { SetKey(HandOff::ChaveHandOff()); }
};

// Field positions of the reply as the main module lays them out: offset, width.
struct TPosicao {
    int offset;
    int width;
    // Member of the reply struct that the field at this offset fills, so a loop can read and
    // compare all twelve.
    QString HandOff::TRespostaModulo::*field;
};
// The fields lie back to back: each offset is the previous one plus its width, and the last ends
// at 902 + 101 = 1003, the reply size.
const TPosicao PosicoesResposta[] = {
    {0, 121, &HandOff::TRespostaModulo::Login},     {121, 101, &HandOff::TRespostaModulo::Texto2},
    {222, 121, &HandOff::TRespostaModulo::NomeUsuario}, {343, 101, &HandOff::TRespostaModulo::Texto4},
    {444, 101, &HandOff::TRespostaModulo::Codigo5}, {545, 101, &HandOff::TRespostaModulo::Texto6},
    {646, 101, &HandOff::TRespostaModulo::Token},   {747, 11, &HandOff::TRespostaModulo::Conectado},
    {758, 101, &HandOff::TRespostaModulo::Campo9},  {859, 31, &HandOff::TRespostaModulo::Permissao},
    {890, 12, &HandOff::TRespostaModulo::DB},       {902, 101, &HandOff::TRespostaModulo::Texto12},
};

// A reply written byte by byte at the fixed positions, independent of the codec.
QByteArray RespostaManual(const QStringList& valores, const TEvCriptografa& cripto)
{
    // Zero-filled, so every byte past a field's hex text stays zero, as in a reply the codec
    // writes.
    QByteArray r(HandOff::TamanhoResposta, '\0');
    for (int i = 0; i < 12; ++i) {
        const QByteArray hex = cripto.TextToCriptoHex(valores[i]).toLatin1();
        // The length byte sits at the field's offset, and the hex text follows from the next byte.
        r[PosicoesResposta[i].offset] = static_cast<char>(hex.size());
        r.replace(PosicoesResposta[i].offset + 1, hex.size(), hex);
    }
    return r;
}
} // namespace

TEST(HandOffCodecTest, RequestFieldsSitAtTheirOffsetsAndRoundTrip)
{
    const CriptoHandOff cripto;
    const HandOff::TPedidoModulo pedido{QStringLiteral("4711"), QStringLiteral("RZQWTMVELD407182634711"),
                                        QStringLiteral("0")};
    const QByteArray dados = HandOff::MontaPedido(pedido, cripto);
    // Three fields of 101 bytes make 303.
    ASSERT_EQ(dados.size(), 303);

    QByteArray esperado(303, '\0');
    const QString valores[] = {pedido.Handle, pedido.Token, pedido.NumeroModulo};
    for (int i = 0; i < 3; ++i) {
        const QByteArray hex = cripto.TextToCriptoHex(valores[i]).toLatin1();
        // Field i starts at i * 101: length byte first, then the hex text.
        esperado[i * 101] = static_cast<char>(hex.size());
        esperado.replace(i * 101 + 1, hex.size(), hex);
    }
    // Compared as hex so a mismatch shows which byte differs.
    EXPECT_EQ(dados.toHex(), esperado.toHex());

    const auto lido = HandOff::LePedido(dados, cripto);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->Handle, pedido.Handle);
    EXPECT_EQ(lido->Token, pedido.Token);
    EXPECT_EQ(lido->NumeroModulo, pedido.NumeroModulo);
}

TEST(HandOffCodecTest, ReplyFieldsAreReadFromTheirOffsets)
{
    const CriptoHandOff cripto;
    const QStringList valores{QStringLiteral("login"), QStringLiteral("dois"), QStringLiteral("JOSÉ CONCEIÇÃO"),
                              QStringLiteral("quatro"), QStringLiteral("12345"), QStringLiteral("seis"),
                              QStringLiteral("TOKEN"), QStringLiteral("T"), QStringLiteral("nove"),
                              QStringLiteral("T"), QStringLiteral("42"), QStringLiteral("doze")};
    const auto r = HandOff::LeResposta(RespostaManual(valores, cripto), cripto);
    ASSERT_TRUE(r.has_value());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ((*r).*PosicoesResposta[i].field, valores[i]) << "field " << i + 1;

    // And the stand-in's writer puts them back where they were.
    EXPECT_EQ(HandOff::MontaResposta(*r, cripto).toHex(), RespostaManual(valores, cripto).toHex());
}

TEST(HandOffCodecTest, MalformedRepliesAreRefused)
{
    const CriptoHandOff cripto;
    const QStringList vazios(12, QString());
    const QByteArray boa = RespostaManual(vazios, cripto);
    ASSERT_TRUE(HandOff::LeResposta(boa, cripto).has_value());

    // Only a reply of exactly the reply size is read: one byte short, one byte long and empty are
    // all refused.
    EXPECT_FALSE(HandOff::LeResposta(boa.left(1002), cripto).has_value());
    EXPECT_FALSE(HandOff::LeResposta(boa + '\0', cripto).has_value());
    EXPECT_FALSE(HandOff::LeResposta(QByteArray(), cripto).has_value());

    // A length byte that runs past its field's width.
    struct Case {
        int offset;
        int length;
        bool accepted;
    };
    // A field of width w holds at most w - 1 hex digits after its length byte, so width 11 accepts
    // 10 and refuses 11; field 9's length byte is bounded like the others.
    const Case cases[] = {
        {747, 10, true},   // field 8 full
        {747, 11, false},  // field 8 one over
        {890, 11, true},   // field 11 full
        {890, 12, false},  // field 11 one over
        {0, 120, true},    // field 1 full
        {0, 121, false},   // field 1 one over
        {758, 255, false}, // the unread field 9 too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        QByteArray r = boa;
        r[c.offset] = static_cast<char>(c.length);
        EXPECT_EQ(HandOff::LeResposta(r, cripto).has_value(), c.accepted);
    }
}

TEST(HandOffCodecTest, ValuesTooLongForTheirFieldAreNotWritten)
{
    const CriptoHandOff cripto;
    HandOff::TRespostaModulo r;
    r.DB = QStringLiteral("12345"); // 10 hex digits fit the 11 of field 11
    EXPECT_NO_THROW(HandOff::MontaResposta(r, cripto));
    // Six characters need 12 hex digits, more than the field holds after its length byte, so
    // MontaResposta throws rather than writing.
    r.DB = QStringLiteral("123456");
    EXPECT_THROW(HandOff::MontaResposta(r, cripto), std::length_error);
    // The handle field is 101 bytes wide, and 51 characters need 102 hex digits, so the request is
    // not built.
    EXPECT_THROW(HandOff::MontaPedido({QString(51, QLatin1Char('9')), {}, {}}, cripto), std::length_error);
}

TEST(HandOffCodecTest, MainModuleClassFollowsTheFirstParameter)
{
    struct Case {
        QStringList parametros;
        QString classe;
    };
    const QString veld = QStringLiteral("TFrmPrincipalVELD8");
    // Only an exact upper-case DRUP as the first parameter selects the DRUP class. Lower case, a
    // trailing blank, DRUP in a later position or no parameters all give VELD8.
    const Case cases[] = {
        {{QStringLiteral("DRUP")}, QStringLiteral("TFrmPrincipalDRUP")},
        {{QStringLiteral("DRUP"), QStringLiteral("plofek")}, QStringLiteral("TFrmPrincipalDRUP")},
        {{QStringLiteral("drup")}, veld},
        {{QStringLiteral("DRUP ")}, veld},
        {{QStringLiteral("VELD"), QStringLiteral("DRUP")}, veld},
        {{}, veld},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandOff::ClasseJanelaPrincipal(c.parametros), c.classe) << c.parametros.join(QLatin1Char(' ')).toStdString();
}

TEST(HandOffCodecTest, KeyAndTokenComeFromSettingsWithBuiltInDefaults)
{
    // Both are read from the environment when set; with the variables unset the built-in values
    // apply, and the hand-off key differs from the cipher's own default key.
    qunsetenv("MIRVA_HANDOFF_KEY");
    qunsetenv("MIRVA_HANDOFF_TOKEN");
    EXPECT_EQ(HandOff::ChaveHandOff(), QStringLiteral("#%&*"));
    EXPECT_EQ(HandOff::TokenHandOff(), QStringLiteral("RZQWTMVELD40718263"));
    EXPECT_NE(HandOff::ChaveHandOff(), TEvCriptografa::BuiltInDefaultKey());
    qputenv("MIRVA_HANDOFF_KEY", "$$!?");
    qputenv("MIRVA_HANDOFF_TOKEN", "ABCDEFGHIJ01234567");
    EXPECT_EQ(HandOff::ChaveHandOff(), QStringLiteral("$$!?"));
    EXPECT_EQ(HandOff::TokenHandOff(), QStringLiteral("ABCDEFGHIJ01234567"));
    qunsetenv("MIRVA_HANDOFF_KEY");
    qunsetenv("MIRVA_HANDOFF_TOKEN");
}

// The hand-off against the stand-in main module over the real socket, in a
// private runtime folder.
class HandOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // The old value is kept, null meaning unset, and the variable is pointed at a fresh
        // temporary folder, so the socket path both ends compute lies there.
        antigoRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }

    void TearDown() override
    {
        ParaStandin();
        // A null saved value means the variable was unset, so it is unset again rather than set
        // empty.
        if (antigoRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", antigoRuntime);
    }

    void ParaStandin()
    {
        // Kills a running standin and waits up to 5 s for it, so the socket is free before the
        // next one starts.
        if (standin.state() != QProcess::NotRunning) {
            standin.kill();
            standin.waitForFinished(5000);
        }
        standin.close();
    }

    // Back to no stand-in, no boxes and an empty session, for the next case.
    void Reinicia()
    {
        ParaStandin();
        saida.clear();
        ui.boxes.clear();
        // A fresh session, so fields from the previous case cannot pass for this one's.
        sessao = TSessaoUsuario{};
    }

    // Starts the stand-in and waits until it listens.
    void IniciaStandin(const QStringList& argumentos)
    {
        standin.setProgram(QStringLiteral(MIRVA_STANDIN_MAIN));
        standin.setArguments(argumentos);
        // Errors pass straight to the test's output, while standard output is kept and read for
        // the PRONTO and PEDIDO lines.
        standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standin.start();
        ASSERT_TRUE(standin.waitForStarted(5000));
        // Reads output until PRONTO, so the socket listens before the module connects; each wait
        // is capped at 5 s, and a failure prints what was read.
        while (!saida.contains("PRONTO")) {
            ASSERT_TRUE(standin.waitForReadyRead(5000)) << saida.constData();
            saida += standin.readAllStandardOutput();
        }
        // ERRO in the output means the standin could not set itself up as asked.
        ASSERT_FALSE(saida.contains("ERRO")) << saida.constData();
    }

    // What the stand-in printed about the requests it received.
    QByteArray SaidaStandin()
    {
        // A short wait picks up lines printed after the hand-off ended, such as the request it
        // received.
        standin.waitForReadyRead(200);
        saida += standin.readAllStandardOutput();
        return saida;
    }

    // A 3 s timeout by default; the slow-peer tests pass 300 ms.
    TDependenciasHandOff Dependencias(std::chrono::milliseconds espera = std::chrono::milliseconds(3000))
    {
        TDependenciasHandOff d;
        d.Chave = HandOff::ChaveHandOff();
        d.Token = HandOff::TokenHandOff();
        // Each call builds a new transport with this timeout.
        d.CriaTransporte = [espera] { return CriaTransporteHandOff(espera); };
        return d;
    }

    bool Executa(TDependenciasHandOff d)
    {
        // Constructing the module runs the whole hand-off and writes into the fixture's session;
        // MODULO_LIBERADO gives the outcome.
        TfrmZRTModulo modulo(std::move(d), sessao);
        return modulo.MODULO_LIBERADO();
    }

    // Every box of the hand-off is a warning titled "Atenção" with OK alone.
    QStringList Caixas() const
    {
        for (const auto& b : ui.boxes) {
            EXPECT_EQ(b.Caption, QStringLiteral("Atenção"));
            EXPECT_EQ(b.Type, TMsgDlgType::mtWarning);
            EXPECT_EQ(b.Buttons, unsigned(mbOK));
        }
        return ui.texts();
    }

    QTemporaryDir runtime;
    // Null when XDG_RUNTIME_DIR was unset, which TearDown tells apart from empty.
    QByteArray antigoRuntime;
    QProcess standin;
    // The standin's output gathered so far; IniciaStandin and SaidaStandin append to it.
    QByteArray saida;
    RecordingUi ui;
    TSessaoUsuario sessao;
};

TEST_F(HandOffTest, AcceptedUserLeavesTheSessionIdentity)
{
    IniciaStandin({QStringLiteral("--login"), QStringLiteral("maria"), QStringLiteral("--usuario"),
                   QStringLiteral("MARIA JOSÉ"), QStringLiteral("--texto2"), QStringLiteral("dois"),
                   QStringLiteral("--texto4"), QStringLiteral("quatro"), QStringLiteral("--codigo5"),
                   QStringLiteral("12345"), QStringLiteral("--texto6"), QStringLiteral("seis"),
                   QStringLiteral("--db"), QStringLiteral(" 7"), QStringLiteral("--texto12"), QStringLiteral("doze")});
    // The DB value is sent with a leading blank and stored in SessaoDB as it came.
    EXPECT_TRUE(Executa(Dependencias()));
    EXPECT_EQ(Caixas(), QStringList());

    EXPECT_EQ(sessao.SessaoLogin, QStringLiteral("maria"));
    EXPECT_EQ(sessao.SessaoTexto2, QStringLiteral("dois"));
    EXPECT_EQ(sessao.SessaoNomeUsuario, QStringLiteral("MARIA JOSÉ"));
    EXPECT_EQ(sessao.SessaoTexto4, QStringLiteral("quatro"));
    // Only the first three characters of the fifth field reach the session: 12345 becomes 123.
    EXPECT_EQ(sessao.SessaoCodigo5, QStringLiteral("123"));
    EXPECT_EQ(sessao.SessaoTexto6, QStringLiteral("seis"));
    EXPECT_EQ(sessao.SessaoDB, QStringLiteral(" 7"));
    EXPECT_EQ(sessao.SessaoTexto12, QStringLiteral("doze"));
    EXPECT_TRUE(sessao.SessaoConectado);
    EXPECT_TRUE(sessao.ModuloLiberado);
    EXPECT_TRUE(sessao.PermissaoModulo);
    EXPECT_TRUE(sessao.RespostaRecebida);

    // The request named our end, the token with it, and module number 0.
    const QString pid = QString::number(::getpid());
    // The standin prints each request: the handle is this process's id, the token is the
    // configured token followed by that handle, and the module number is 0.
    EXPECT_TRUE(SaidaStandin().contains(QStringLiteral("PEDIDO handle=%1 token=%2%1 modulo=0")
                                            .arg(pid, HandOff::TokenHandOff())
                                            .toUtf8()))
        << saida.constData();
}

TEST_F(HandOffTest, RefusalsShowTheirBoxesInOrder)
{
    struct Case {
        const char* nome;
        QStringList standin;
        QStringList boxes;
    };
    // Permission and the login flag must each be exactly T, and the token must echo ours. A reply
    // cut short or empty ends in B alone, without A.
    const Case cases[] = {
        {"no permission", {QStringLiteral("--permissao"), QStringLiteral("F")}, {B}},
        {"permission not exactly T", {QStringLiteral("--permissao"), QStringLiteral("TT")}, {B}},
        {"nobody logged in", {QStringLiteral("--conectado"), QStringLiteral("F")}, {C, B}},
        {"empty login flag", {QStringLiteral("--conectado"), QString()}, {C, B}},
        {"odd login flag", {QStringLiteral("--conectado"), QStringLiteral("TF")}, {C, B}},
        {"token of another handle", {QStringLiteral("--token"), QStringLiteral("outro")}, {A, B}},
        {"token not echoed", {QStringLiteral("--token"), QString()}, {A, B}},
        // The echoed token survives a foreign key (deciphered and enciphered
        // again under it), but no flag does.
        {"another cipher key", {QStringLiteral("--chave"), QStringLiteral("@@@@")}, {C, B}},
        {"short reply", {QStringLiteral("--curto"), QStringLiteral("1002")}, {B}},
        {"empty reply", {QStringLiteral("--curto"), QStringLiteral("0")}, {B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // Stops the previous standin, so only this case's one listens on the socket.
        Reinicia();
        IniciaStandin(c.standin);
        EXPECT_FALSE(Executa(Dependencias()));
        EXPECT_EQ(Caixas(), c.boxes);
    }
}

TEST_F(HandOffTest, RefusedUserIsStillRecorded)
{
    IniciaStandin({QStringLiteral("--permissao"), QStringLiteral("F"), QStringLiteral("--usuario"),
                   QStringLiteral("PEDRO")});
    // A refused user is still recorded: the name and the login flag are taken from the reply, and
    // ModuloLiberado is set while PermissaoModulo is not.
    EXPECT_FALSE(Executa(Dependencias()));
    EXPECT_EQ(sessao.SessaoNomeUsuario, QStringLiteral("PEDRO"));
    EXPECT_TRUE(sessao.ModuloLiberado);
    EXPECT_FALSE(sessao.PermissaoModulo);
    EXPECT_TRUE(sessao.SessaoConectado);
}

TEST_F(HandOffTest, NoMainModuleRunning)
{
    // Nothing listens on the socket: the connect fails, A then B are shown, and RespostaRecebida
    // is still set.
    EXPECT_FALSE(Executa(Dependencias()));
    EXPECT_EQ(Caixas(), (QStringList{A, B}));
    EXPECT_TRUE(sessao.RespostaRecebida);
}

TEST_F(HandOffTest, DrupParameterLooksOnlyForTheDrupMainModule)
{
    // The standin listens under the DRUP class. Lower-case "drup" selects VELD8, whose socket is
    // absent, giving A then B; upper-case DRUP finds it.
    IniciaStandin({QStringLiteral("--classe"), QStringLiteral("TFrmPrincipalDRUP")});
    auto d = Dependencias();
    d.Parametros = {QStringLiteral("drup")};
    EXPECT_FALSE(Executa(d));
    EXPECT_EQ(Caixas(), (QStringList{A, B}));

    ui.boxes.clear();
    d = Dependencias();
    d.Parametros = {QStringLiteral("DRUP")};
    EXPECT_TRUE(Executa(d));
    EXPECT_EQ(Caixas(), QStringList());
}

// A listener that never accepts: once its backlog is full a blocking connect
// would never return.
TEST_F(HandOffTest, ListenerThatNeverAcceptsTimesOutOnConnect)
{
    // The VELD8 socket path, inside the runtime folder SetUp created.
    const QByteArray caminho = QFile::encodeName(CaminhoSocketHandOff(QStringLiteral("TFrmPrincipalVELD8")));
    ASSERT_FALSE(caminho.isEmpty());
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // The address was zero-initialised, so a path shorter than sun_path stays terminated.
    std::memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()));
    const int ouvinte = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(ouvinte, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
    // Backlog 0 and no accept, so pending connections soon fill the queue.
    ASSERT_EQ(::listen(ouvinte, 0), 0);
    std::vector<int> fila;
    // Non-blocking connects fill the backlog until one fails, with at most 64 tries; all the
    // sockets stay open until the end of the test.
    for (int i = 0; i < 64; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        fila.push_back(fd);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0)
            break;
    }

    QElapsedTimer relogio;
    relogio.start();
    // With a 300 ms timeout the module's connect gives up instead of blocking: false within 10 s,
    // with A then B.
    EXPECT_FALSE(Executa(Dependencias(std::chrono::milliseconds(300))));
    EXPECT_LT(relogio.elapsed(), 10000);
    EXPECT_EQ(Caixas(), (QStringList{A, B}));
    for (int fd : fila)
        ::close(fd);
    ::close(ouvinte);
}

TEST_F(HandOffTest, SilentMainModuleTimesOut)
{
    // The standin never answers, so the read waits out the whole 300 ms before giving up, and only
    // B is shown.
    IniciaStandin({QStringLiteral("--silencioso")});
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(Executa(Dependencias(std::chrono::milliseconds(300))));
    EXPECT_LT(relogio.elapsed(), 2000);
    EXPECT_GE(relogio.elapsed(), 290);
    EXPECT_EQ(Caixas(), QStringList{B});
    EXPECT_FALSE(sessao.RespostaRecebida);
}

TEST_F(HandOffTest, ReplyFromAnotherUserIsRefusedAndGetsNoRequest)
{
    if (!PodeSerNinguem())
        GTEST_SKIP() << "needs root: the stand-in serves as the user nobody, which only root may become";
    // The stand-in binds the socket, then listens as "nobody".
    IniciaStandin({QStringLiteral("--uid"), QString::number(kNinguem)});
    // The socket's listener runs as another user, so its reply is refused without sending the
    // request, and B stands alone.
    EXPECT_FALSE(Executa(Dependencias()));
    EXPECT_EQ(Caixas(), QStringList{B});
    EXPECT_FALSE(SaidaStandin().contains("PEDIDO handle=")) << "the token went to a foreign process";
}

TEST_F(HandOffTest, PeerOfTheSameUserIsRecognised)
{
    int par[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, par), 0);
    // Both ends of a socketpair belong to this process's user; an invalid descriptor gives false.
    EXPECT_TRUE(PeerDoMesmoUsuario(par[0]));
    ::close(par[0]);
    ::close(par[1]);
    EXPECT_FALSE(PeerDoMesmoUsuario(-1));
}

TEST_F(HandOffTest, PartitionedDatabaseNeedsANumericPartition)
{
    struct Case {
        QString db;
        bool particionada;
        bool aceito;
        QStringList boxes;
    };
    // On a partitioned database the DB field must be a number once trimmed, so " 7 " passes.
    // Empty, blank or other text gives C then B, while an unpartitioned database accepts even an
    // empty DB.
    const Case cases[] = {
        {QStringLiteral("7"), true, true, {}},
        {QStringLiteral(" 7 "), true, true, {}},
        {QString(), true, false, {C, B}},
        {QStringLiteral("   "), true, false, {C, B}},
        {QStringLiteral("abc"), true, false, {C, B}},
        {QString(), false, true, {}}, // an unpartitioned database has nothing to filter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db.toStdString() + (c.particionada ? " partitioned" : " single"));
        Reinicia();
        IniciaStandin({QStringLiteral("--db"), c.db});
        auto d = Dependencias();
        // Overrides only the partition query, so the rest of the default dependencies still reach
        // the standin.
        d.BaseParticionada = [p = c.particionada] { return p; };
        EXPECT_EQ(Executa(d), c.aceito);
        EXPECT_EQ(Caixas(), c.boxes);
    }
}

TEST_F(HandOffTest, UnusableKeyOrTokenSettingAnswersNo)
{
    IniciaStandin({});
    auto d = Dependencias();
    // A token that is too short or an empty key answers no with A alone, and no B follows.
    d.Token = QStringLiteral("CURTO123");
    EXPECT_FALSE(Executa(d));
    EXPECT_EQ(Caixas(), QStringList{A});

    ui.boxes.clear();
    d = Dependencias();
    d.Chave.clear();
    EXPECT_FALSE(Executa(d));
    EXPECT_EQ(Caixas(), QStringList{A});
}

TEST_F(HandOffTest, ProcessWideSessionCanBeReplaced)
{
    IniciaStandin({QStringLiteral("--usuario"), QStringLiteral("ANA")});
    TSessaoUsuario minha;
    // Redirects the process-wide session to this one, which the constructor without a session
    // writes to. Passing nullptr goes back to the default, which the hand-off left empty.
    SetSessaoUsuario(&minha);
    TfrmZRTModulo modulo(Dependencias());
    EXPECT_TRUE(modulo.MODULO_LIBERADO());
    SetSessaoUsuario(nullptr);
    EXPECT_EQ(minha.SessaoNomeUsuario, QStringLiteral("ANA"));
    EXPECT_NE(&SessaoUsuario(), &minha);
    EXPECT_EQ(SessaoUsuario().SessaoNomeUsuario, QString());
}

TEST(HandOffRuntimeFolderTest, PrivateFolderInTmpWhenTheSessionHasNone)
{
    const QByteArray antigo = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    // Without a session folder the socket lies in the shared /tmp, in a
    // folder of this user's alone: whatever it is there, never another's.
    const QString tmp = DiretorioRuntimeHandOff();
    // The folder is named after the effective uid under /tmp, or is empty when it cannot be used.
    EXPECT_TRUE(tmp.isEmpty() || tmp == QStringLiteral("/tmp/mirva-%1").arg(::geteuid())) << tmp.toStdString();
    // With XDG_RUNTIME_DIR unset the runtime folder is the private folder under /tmp.
    EXPECT_EQ(tmp, PastaPrivadaEm(QStringLiteral("/tmp")));
    if (!antigo.isNull())
        qputenv("XDG_RUNTIME_DIR", antigo);
}

// The rules of that folder, in a shared folder of the test's own (what other
// users' runs left in /tmp is theirs).
TEST(HandOffRuntimeFolderTest, PrivateFolderIsThisUsersAlone)
{
    QTemporaryDir compartilhada;
    ASSERT_TRUE(compartilhada.isValid());
    const QString esperado = compartilhada.path() + QStringLiteral("/mirva-%1").arg(::geteuid());
    const QByteArray caminho = QFile::encodeName(esperado);

    // The first call creates the folder with mode 0700, and a later call finds and returns it.
    EXPECT_EQ(PastaPrivadaEm(compartilhada.path()), esperado);
    struct stat info{};
    ASSERT_EQ(::lstat(caminho.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PastaPrivadaEm(compartilhada.path()), esperado); // found again

    // A folder others may enter is not used.
    ASSERT_EQ(::chmod(caminho.constData(), 0755), 0);
    // Once the mode lets others in, the folder is refused and the path is empty; 0700 is restored
    // for the next checks.
    EXPECT_EQ(PastaPrivadaEm(compartilhada.path()), QString());
    ASSERT_EQ(::chmod(caminho.constData(), 0700), 0);

    // Nor one of another user's (only root can hand it over).
    if (::chown(caminho.constData(), kNinguem, kNinguem) == 0) {
        EXPECT_EQ(PastaPrivadaEm(compartilhada.path()), QString());
        ASSERT_EQ(::chown(caminho.constData(), ::geteuid(), ::getegid()), 0);
    }

    // Nor a link in its place, even to a folder of this user's.
    ASSERT_EQ(::rmdir(caminho.constData()), 0);
    QTemporaryDir alvo;
    ASSERT_EQ(::chmod(QFile::encodeName(alvo.path()).constData(), 0700), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(alvo.path()).constData(), caminho.constData()), 0);
    EXPECT_EQ(PastaPrivadaEm(compartilhada.path()), QString());

    // The socket path of the session's own folder.
    const QByteArray antigo = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(alvo.path()));
    // With XDG_RUNTIME_DIR set the socket path is that folder plus the class name, and a name
    // containing '/' gives no path.
    EXPECT_EQ(CaminhoSocketHandOff(QStringLiteral("TFrmPrincipalVELD8")), alvo.path() + QStringLiteral("/TFrmPrincipalVELD8"));
    EXPECT_EQ(CaminhoSocketHandOff(QStringLiteral("a/b")), QString());
    if (antigo.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", antigo);
}

// The developer mode asks nobody and takes its partition from DebugDB and TABDB.
TEST(HandOffDeveloperModeTest, PartitionFromDebugDBAndTabDB)
{
    struct Case {
        const char* nome;
        std::optional<QString> debugDB; // nullopt: reading the setting fails
        std::optional<std::vector<int>> tabdb; // nullopt: TABDB cannot be read
        QString db;
    };
    // DebugDB is trimmed and used when TABDB lists it or TABDB is empty, and otherwise TABDB's
    // first entry is used. A non-numeric DebugDB or an unreadable TABDB leaves the partition
    // empty; an unreadable setting falls back to TABDB's first entry.
    const Case cases[] = {
        {"DebugDB in TABDB", QStringLiteral("7"), std::vector<int>{3, 7}, QStringLiteral("7")},
        {"DebugDB trimmed", QStringLiteral("  7 "), std::vector<int>{3, 7}, QStringLiteral("7")},
        {"DebugDB not in TABDB", QStringLiteral("7"), std::vector<int>{3, 5}, QStringLiteral("3")},
        {"DebugDB missing", QString(), std::vector<int>{5, 9}, QStringLiteral("5")},
        {"TABDB empty keeps DebugDB", QStringLiteral("7"), std::vector<int>{}, QStringLiteral("7")},
        {"nothing at all", QString(), std::vector<int>{}, QString()},
        {"DebugDB not a number", QStringLiteral("7 OR 1=1"), std::vector<int>{3, 7}, QString()},
        {"no TABDB", QStringLiteral("7"), std::nullopt, QString()},
        {"setting unreadable", std::nullopt, std::vector<int>{4, 8}, QStringLiteral("4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        RecordingUi ui;
        TSessaoUsuario sessao;
        TDependenciasHandOff d;
        d.ModoDesenvolvedor = true;
        d.Parametros = {QStringLiteral("VELD"), QStringLiteral("plofek")};
        // Fails the test if the developer mode looks for a transport at all.
        d.CriaTransporte = []() -> std::unique_ptr<IHandOffTransport> {
            ADD_FAILURE() << "the developer mode must not look for the main module";
            return nullptr;
        };
        d.LeDebugDB = [v = c.debugDB] {
            if (!v)
                throw std::runtime_error("unreadable");
            return *v;
        };
        d.ListaTabDB = [t = c.tabdb] {
            if (!t)
                throw std::runtime_error("Table unknown TABDB");
            return *t;
        };
        // Developer mode always accepts, with no boxes: MASTER as login and name, 1 and -1 in the
        // code fields, and every flag set.
        TfrmZRTModulo modulo(d, sessao);
        EXPECT_TRUE(modulo.MODULO_LIBERADO());
        EXPECT_EQ(ui.texts(), QStringList());
        EXPECT_EQ(sessao.SessaoDB, c.db);
        EXPECT_EQ(sessao.SessaoLogin, QStringLiteral("MASTER"));
        EXPECT_EQ(sessao.SessaoNomeUsuario, QStringLiteral("MASTER"));
        EXPECT_EQ(sessao.SessaoCodigo5, QStringLiteral("1"));
        EXPECT_EQ(sessao.SessaoTexto12, QStringLiteral("-1"));
        EXPECT_TRUE(sessao.SessaoConectado);
        EXPECT_TRUE(sessao.PermissaoModulo);
        EXPECT_TRUE(sessao.RespostaRecebida);
    }
}

TEST(HandOffDeveloperModeTest, DebugDBIsReadFromTheSettingsFile)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile ini(pasta.filePath(QStringLiteral("Veld.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The value has blanks around it and the lines end in CRLF, so only its trimmed form is
    // compared.
    ini.write("[VELD]\r\nDebugDB= 9 \r\n");
    ini.close();
    // DoPrograma's reader looks for Veld.ini in the executable folder, so that folder is pointed
    // at the temporary one and cleared afterwards.
    Platform::SetExecutableDirForTests(pasta.path());
    const TDependenciasHandOff d = TDependenciasHandOff::DoPrograma(nullptr, nullptr);
    const QString lido = d.LeDebugDB();
    Platform::SetExecutableDirForTests(QString());
    EXPECT_EQ(lido.trimmed(), QStringLiteral("9"));
}

// The program's hand-off reads the partitions on the main connection and asks
// the client record it is given, whatever the process-wide modules hold.
TEST(HandOffDoProgramaTest, PartitionsComeFromTheGivenConnectionAndClientRecord)
{
    struct Caso {
        const char* nome;
        int nroscript;
        bool particionada;
    };
    // The same VERSAO mark as the client record tests, 15344 partitioned and 15343 not.
    const Caso casos[] = {{"partitioned", 15344, true}, {"one client", 15343, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase db(QStringLiteral("INSERT INTO VERSAO VALUES (%1);"
                                       "INSERT INTO TABDB (DB) VALUES (5);"
                                       "INSERT INTO TABDB (DB) VALUES (2);"
                                       "INSERT INTO CADCLI (DB, MEXER) VALUES (2, '2026');")
                            .arg(c.nroscript));
        auto conexao = db.Connect();
        TCadCli cliente(conexao.get(), 2);
        const TDependenciasHandOff d = TDependenciasHandOff::DoPrograma(conexao.get(), &cliente);
        EXPECT_EQ(d.BaseParticionada(), c.particionada);
        // A database of one client is never asked for a partition table:
        // an older one has none.
        EXPECT_EQ(d.ListaTabDB(), (c.particionada ? std::vector<int>{2, 5} : std::vector<int>{}));
        // A main connection that is not open is not opened to list them.
        conexao->Close();
        // Once the connection is closed the list is empty and the connection stays closed.
        EXPECT_TRUE(d.ListaTabDB().empty());
        EXPECT_FALSE(conexao->Connected());
    }
    // With neither connection nor client record, the database is not partitioned and the list is
    // empty.
    const TDependenciasHandOff semBase = TDependenciasHandOff::DoPrograma(nullptr, nullptr);
    EXPECT_FALSE(semBase.BaseParticionada());
    EXPECT_TRUE(semBase.ListaTabDB().empty());
}

/*
 * Gives a database connection its audit session. GetInstance wraps the connection, and iniciaLog
 * gathers every session value before writing any of them through SET_CONTEXTO. The other
 * operations set one session variable or add one ADDLOG row. Each returns the same shared object,
 * so calls chain. The excluded-table list accumulates in the instance, so a new instance starts it
 * empty. InstalaAnuncioSessao hooks this chain into every connect of TDmFD's session connection.
 */
#include "LogDB.Classe.h"

#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "Intercept.FireDAC.h"
#include "Platform.h"
#include "TrataErros.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>

namespace {
// Raised both by GetInstance and by the constructor when they get a null connection.
const QString kSemConexao = QStringLiteral("Obrigado informar a conexão!!!");

QString NomeComputador()
{
    // The audit column holds a NetBIOS-sized name.
    return Platform::HostName().left(15);
}

// The last IPv4 address of this host's name, as the audit has always shown it.
QString EnderecoRede()
{
    const QString host = Platform::HostName();
    if (host.isEmpty())
        return {};
    const QHostInfo info = QHostInfo::fromName(host);
    // A failed lookup gives an empty address, and Computador then shows the name alone.
    if (info.error() != QHostInfo::NoError)
        return {};
    QString last;
    // Each IPv4 address overwrites the one before, so the last one listed wins. A host with only
    // IPv6 addresses gives an empty text.
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            last = a.toString();
    return last;
}

QString VersaoPrograma()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(MIRVA_VERSION_MAJOR)
        .arg(MIRVA_VERSION_MINOR)
        .arg(MIRVA_VERSION_PATCH)
        .arg(MIRVA_VERSION_BUILD);
}

QString TipoConexao()
{
    // Reads key Tipo of section VELD in VELD.INI again on every call; a missing key gives
    // "TERMINAL".
    const TIniFile ini(FindIniFile(RetornaCaminhoIni(QStringLiteral("VELD.INI"))));
    return ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Tipo"), QStringLiteral("TERMINAL"));
}
} // namespace

QString TEnumConverter::Nome(TAcaoLogDB acao)
{
    // Listed in the enumerators' order, so the enum's value is the index into this array.
    static const char* const nomes[] = {"INCLUIU", "ALTEROU", "EXCLUIU", "EXECUTOU", "ENTROU",   "SAIU",     "SQL",
                                        "ERRO",    "MSG",     "BACKUP",  "IMPLANTA", "REIMPL",   "ACESSO",   "TERMO",
                                        "AUTORIZA", "LAYOUT", "INCORPDE", "DESINCDE", "DESINCLE", "DAVADI"};
    const auto i = static_cast<size_t>(acao);
    // A value outside the list gives an empty name, which addLog then sends as the action.
    return i < std::size(nomes) ? QString::fromLatin1(nomes[i]) : QString();
}

// ------------------------------------------------------------------ creation

TLogDB::TLogDB(Chave, TFDConnection* connection) : FConexaoFD(connection)
{
    // The constructor is public only so that make_shared can reach it. The private Chave keeps
    // other code from calling it, and the null check repeats here for that path.
    if (!connection)
        throw EProgrammingError(kSemConexao);
}

ILogDBPtr TLogDB::GetInstance(TFDConnection* connection)
{
    if (!connection)
        throw EProgrammingError(kSemConexao);
    auto log = std::make_shared<TLogDB>(Chave{}, connection);
    // Only a closed connection is opened and announced here. An already open one comes back
    // without iniciaLog, and the caller must call it.
    if (!connection->Connected()) {
        connection->Open();
        log->iniciaLog();
    }
    return log;
}

// shared_from_this needs the object to be owned by a shared_ptr, which GetInstance makes sure of
// through make_shared.
ILogDBPtr TLogDB::self() { return shared_from_this(); }

// ------------------------------------------------------------------ statements

void TLogDB::setContexto(const QString& variavel, const QString& valor)
{
    // The variable names are ours; the value goes as a parameter, so a quote in
    // a user or folder name cannot change the statement.
    FConexaoFD->ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('%1', :VALOR);").arg(variavel),
                        {{QStringLiteral("VALOR"), valor.trimmed()}});
}

void TLogDB::addLog(const QString& texto, const QString& acao, const QString& tabela, int db)
{
    // Blank text adds no row, and the text is sent trimmed.
    if (texto.trimmed().isEmpty())
        return;
    std::map<QString, TValue> params{{QStringLiteral("TEXTOLOG"), texto.trimmed()},
                                     {QStringLiteral("ACAO"), acao},
                                     {QStringLiteral("DB"), db}};
    // A blank table goes as null, anything else trimmed and upper-cased: " tabempresa " becomes
    // "TABEMPRESA".
    params[QStringLiteral("TABELA")] = tabela.trimmed().isEmpty() ? TValue() : TValue(tabela.trimmed().toUpper());
    FConexaoFD->ExecSQL(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, :ACAO, :TABELA, :DB);"), params);
}

// ------------------------------------------------------------------ session values

QString TLogDB::SessaoWeb(const QString& exePath)
{
    const QString caminho = exePath.toUpper();
    const QString nome = QFileInfo(exePath).fileName().toUpper();
    // "\\\\" in source is two backslashes, so a network path such as \\srv\veld\x.exe gives "S",
    // as does any file name containing ".DLL".
    return nome.contains(QLatin1String(".DLL")) || caminho.contains(QLatin1String("\\\\")) ? QStringLiteral("S")
                                                                                           : QStringLiteral("N");
}

QString TLogDB::Computador(const QString& nome, const QString& endereco)
{
    if (!nome.isEmpty() && !endereco.isEmpty())
        return nome + QStringLiteral(" (") + endereco + QLatin1Char(')');
    return nome.isEmpty() ? endereco : nome;
}

QString TLogDB::UsuarioSO(const QString& nome)
{
    // A name of 19 characters passes, while one of 20 or more becomes "Unknown".
    return nome.isEmpty() || nome.size() >= 20 ? QStringLiteral("Unknown") : nome;
}

QString TLogDB::VersaoServidor(TFDConnection& connection) { return connection.ServerVersion(); }

TSessaoLogDB TLogDB::ColetaSessao(TFDConnection& connection)
{
    TSessaoLogDB s;
    const QString exe = Platform::ExecutablePath();
    s.web = SessaoWeb(exe);
    s.caminho = exe;
    s.nome = QFileInfo(exe).fileName();
    s.versao = VersaoPrograma();
    s.computador = Computador(NomeComputador(), EnderecoRede());
    s.tipoCnx = TipoConexao();
    s.usuarioSO = UsuarioSO(Platform::OsUserName());
    s.servidorFB = VersaoServidor(connection);
    return s;
}

// ------------------------------------------------------------------ operations

ILogDBPtr TLogDB::iniciaLog()
{
    // Everything is gathered first: a failure (the server version above all)
    // leaves the session as it was.
    const TSessaoLogDB s = ColetaSessao(*FConexaoFD);
    // Each variable is its own statement. If a later one fails, the ones before it stay set on the
    // connection.
    setContexto(QStringLiteral("SESSION_WEB"), s.web);
    setContexto(QStringLiteral("SESSION_PROCESSO_CAM"), s.caminho);
    setContexto(QStringLiteral("SESSION_PROCESSO_NOME"), s.nome);
    setContexto(QStringLiteral("SESSION_PROCESSO_VRS"), s.versao);
    setContexto(QStringLiteral("SESSION_COMPUTADOR"), s.computador);
    setContexto(QStringLiteral("SESSION_TIPOCNX"), s.tipoCnx);
    setContexto(QStringLiteral("SESSION_USER_SO"), s.usuarioSO);
    setContexto(QStringLiteral("SESSION_CONECTADO_FB"), s.servidorFB);
    return self();
}

ILogDBPtr TLogDB::logLigado()
{
    // A fixed value, so it goes inside the statement with no parameter.
    FConexaoFD->ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'S');"));
    return self();
}

ILogDBPtr TLogDB::logDesligado()
{
    FConexaoFD->ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'N');"));
    return self();
}

ILogDBPtr TLogDB::logNomeUsuarioVELD(const QString& ANomeUsuarioVELD)
{
    setContexto(QStringLiteral("SESSION_USER"), ANomeUsuarioVELD);
    return self();
}

ILogDBPtr TLogDB::logCpfUsuarioVELD(const QString& ACpfUsuarioVELD)
{
    setContexto(QStringLiteral("SESSION_CPF"), ACpfUsuarioVELD);
    return self();
}

ILogDBPtr TLogDB::addTabelaIgnoraLog(const QString& ATabelaIgnoraLog)
{
    // The separator goes in only when the list already has a table, so "A" then "B" gives "A;B".
    // The whole list is sent again each time.
    if (!F_SESSION_EXCEPT_TABLES.trimmed().isEmpty())
        F_SESSION_EXCEPT_TABLES += QLatin1Char(';');
    F_SESSION_EXCEPT_TABLES += ATabelaIgnoraLog.trimmed();
    setContexto(QStringLiteral("SESSION_EXCEPT_TABLES"), F_SESSION_EXCEPT_TABLES);
    return self();
}

ILogDBPtr TLogDB::addTextoLog(const QString& ATexto, int ADB)
{
    // A plain message: action MSG and no table, which addLog sends as null.
    addLog(ATexto, QStringLiteral("MSG"), QString(), ADB);
    return self();
}

ILogDBPtr TLogDB::addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, int ADB)
{
    addLog(ATexto, TEnumConverter::Nome(AAcao).toUpper().trimmed(), QString(), ADB);
    return self();
}

ILogDBPtr TLogDB::addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, const QString& ATabela, int ADB)
{
    addLog(ATexto, TEnumConverter::Nome(AAcao).toUpper().trimmed(), ATabela, ADB);
    return self();
}

void InstalaAnuncioSessao()
{
    // Replaces any earlier hook. Each connect makes a fresh TLogDB, so no excluded-table list is
    // carried over.
    TDmFD::AnunciaSessao = [](TFDConnection& connection) {
        // The user name is read when the connect happens, not when the hook is installed.
        TLogDB::GetInstance(&connection)->iniciaLog()->logNomeUsuarioVELD(BaseDados::SessaoNomeUsuario);
    };
}

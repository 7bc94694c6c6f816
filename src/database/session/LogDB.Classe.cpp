#include "LogDB.Classe.h"

#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Exceptions.h"
#include "FbClient.h"
#include "IniFile.h"
#include "Intercept.FireDAC.h"
#include "Platform.h"
#include "TrataErros.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>

namespace {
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
    if (info.error() != QHostInfo::NoError)
        return {};
    QString last;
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
    const TIniFile ini(FindIniFile(RetornaCaminhoIni(QStringLiteral("VELD.INI"))));
    return ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Tipo"), QStringLiteral("TERMINAL"));
}
} // namespace

QString TEnumConverter::Nome(TAcaoLogDB acao)
{
    static const char* const nomes[] = {"INCLUIU", "ALTEROU", "EXCLUIU", "EXECUTOU", "ENTROU",   "SAIU",     "SQL",
                                        "ERRO",    "MSG",     "BACKUP",  "IMPLANTA", "REIMPL",   "ACESSO",   "TERMO",
                                        "AUTORIZA", "LAYOUT", "INCORPDE", "DESINCDE", "DESINCLE", "DAVADI"};
    const auto i = static_cast<size_t>(acao);
    return i < std::size(nomes) ? QString::fromLatin1(nomes[i]) : QString();
}

// ------------------------------------------------------------------ creation

TLogDB::TLogDB(Chave, TFDConnection* connection) : FConexaoFD(connection)
{
    if (!connection)
        throw EProgrammingError(kSemConexao);
}

ILogDBPtr TLogDB::GetInstance(TFDConnection* connection)
{
    if (!connection)
        throw EProgrammingError(kSemConexao);
    auto log = std::make_shared<TLogDB>(Chave{}, connection);
    if (!connection->Connected()) {
        connection->Open();
        log->iniciaLog();
    }
    return log;
}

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
    if (texto.trimmed().isEmpty())
        return;
    std::map<QString, TValue> params{{QStringLiteral("TEXTOLOG"), texto.trimmed()},
                                     {QStringLiteral("ACAO"), acao},
                                     {QStringLiteral("DB"), db}};
    params[QStringLiteral("TABELA")] = tabela.trimmed().isEmpty() ? TValue() : TValue(tabela.trimmed().toUpper());
    FConexaoFD->ExecSQL(QStringLiteral("EXECUTE PROCEDURE ADDLOG(:TEXTOLOG, :ACAO, :TABELA, :DB);"), params);
}

// ------------------------------------------------------------------ session values

QString TLogDB::SessaoWeb(const QString& exePath)
{
    const QString caminho = exePath.toUpper();
    const QString nome = QFileInfo(exePath).fileName().toUpper();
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
    return nome.isEmpty() || nome.size() >= 20 ? QStringLiteral("Unknown") : nome;
}

TParamsConfig TLogDB::ParamsConfig(const TFDConnection& connection)
{
    const auto& p = connection.Params();
    TParamsConfig config;
    const QString server = p.Value(QStringLiteral("Server")).trimmed();
    if (!server.isEmpty())
        config.Server_Port_Database = server + QLatin1Char('/') + p.Value(QStringLiteral("Port")).trimmed() +
                                      QLatin1Char(':') + p.Database().trimmed();
    else
        config.Server_Port_Database = p.Database();
    config.User_Name = p.Value(QStringLiteral("User_Name"));
    config.Password = p.Value(QStringLiteral("Password"));
    SeparaServidorPortaBanco(config);
    return config;
}

void TLogDB::SeparaServidorPortaBanco(TParamsConfig& c)
{
    const QString text = c.Server_Port_Database;
    if (text.trimmed().isEmpty())
        return;
    const qsizetype colons = text.count(QLatin1Char(':'));
    // A Windows path brings its own drive colon: only a second colon marks a
    // server in front of it. A bare path keeps the starting server and port.
    const bool temServidor = text.contains(QLatin1Char('\\')) ? colons >= 2 : colons == 1;
    if (!temServidor) {
        c.Database = text.trimmed();
        c.Local = c.Server.isEmpty();
        return;
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString servidor = text.left(colon);
    c.Database = text.mid(colon + 1).trimmed();
    const qsizetype slash = servidor.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        c.Server = servidor.left(slash).trimmed();
        c.Port = servidor.mid(slash + 1).trimmed();
    } else {
        // Only "host/port" names a server here: "host:path" without a port
        // leaves the server empty and the engine of this machine is asked.
        c.Server.clear();
    }
    c.Local = c.Server.isEmpty();
}

QString TLogDB::VersaoServidor(const TFDConnection& connection)
{
    const TParamsConfig c = ParamsConfig(connection);
    QString servidor;
    if (!c.Local)
        servidor = c.Port.isEmpty() ? c.Server : c.Server + QLatin1Char('/') + c.Port;
    return fb::ServerVersion(servidor, c.User_Name.trimmed(), c.Password.trimmed());
}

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
    if (!F_SESSION_EXCEPT_TABLES.trimmed().isEmpty())
        F_SESSION_EXCEPT_TABLES += QLatin1Char(';');
    F_SESSION_EXCEPT_TABLES += ATabelaIgnoraLog.trimmed();
    setContexto(QStringLiteral("SESSION_EXCEPT_TABLES"), F_SESSION_EXCEPT_TABLES);
    return self();
}

ILogDBPtr TLogDB::addTextoLog(const QString& ATexto, int ADB)
{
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
    TDmFD::AnunciaSessao = [](TFDConnection& connection) {
        TLogDB::GetInstance(&connection)->iniciaLog()->logNomeUsuarioVELD(BaseDados::SessaoNomeUsuario);
    };
}

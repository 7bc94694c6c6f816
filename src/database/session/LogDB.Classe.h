#pragma once
// The audit session of a database connection: the suite's audit triggers read
// session variables (who works, from which computer and program, whether to
// log, which tables to leave out) that this class sets through the database's
// stored procedure SET_CONTEXTO.
#include <QString>

#include <memory>

class TFDConnection;

enum class TAcaoLogDB {
    INCLUIU,
    ALTEROU,
    EXCLUIU,
    EXECUTOU,
    ENTROU,
    SAIU,
    SQL,
    ERRO,
    MSG,
    BACKUP,
    IMPLANTA,
    REIMPL,
    ACESSO,
    TERMO,
    AUTORIZA,
    LAYOUT,
    INCORPDE,
    DESINCDE,
    DESINCLE,
    DAVADI,
};

class TEnumConverter {
public:
    // The enumerator's own name ("INCLUIU").
    static QString Nome(TAcaoLogDB acao);
};

class ILogDB;
// Every operation answers the same session, so that calls chain:
// TLogDB::GetInstance(&cnx)->iniciaLog()->logNomeUsuarioVELD(nome).
using ILogDBPtr = std::shared_ptr<ILogDB>;

class ILogDB {
public:
    virtual ~ILogDB() = default;
    virtual ILogDBPtr iniciaLog() = 0;
    virtual ILogDBPtr logLigado() = 0;
    virtual ILogDBPtr logDesligado() = 0;
    virtual ILogDBPtr logNomeUsuarioVELD(const QString& ANomeUsuarioVELD) = 0;
    virtual ILogDBPtr logCpfUsuarioVELD(const QString& ACpfUsuarioVELD) = 0;
    virtual ILogDBPtr addTabelaIgnoraLog(const QString& ATabelaIgnoraLog) = 0;
    virtual ILogDBPtr addTextoLog(const QString& ATexto, int ADB) = 0;
    virtual ILogDBPtr addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, int ADB) = 0;
    virtual ILogDBPtr addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, const QString& ATabela, int ADB) = 0;
};

// The values iniciaLog announces, gathered before any of them is written.
struct TSessaoLogDB {
    QString web;        // SESSION_WEB
    QString caminho;    // SESSION_PROCESSO_CAM
    QString nome;       // SESSION_PROCESSO_NOME
    QString versao;     // SESSION_PROCESSO_VRS
    QString computador; // SESSION_COMPUTADOR
    QString tipoCnx;    // SESSION_TIPOCNX
    QString usuarioSO;  // SESSION_USER_SO
    QString servidorFB; // SESSION_CONECTADO_FB
};

class TLogDB final : public ILogDB, public std::enable_shared_from_this<TLogDB> {
public:
    // A new session object on `connection` (no instance is shared). Connects a
    // closed connection and announces the session on it at once. Raises
    // "Obrigado informar a conexão!!!" without a connection.
    static ILogDBPtr GetInstance(TFDConnection* connection);

    ILogDBPtr iniciaLog() override;
    ILogDBPtr logLigado() override;
    ILogDBPtr logDesligado() override;
    ILogDBPtr logNomeUsuarioVELD(const QString& ANomeUsuarioVELD) override;
    ILogDBPtr logCpfUsuarioVELD(const QString& ACpfUsuarioVELD) override;
    ILogDBPtr addTabelaIgnoraLog(const QString& ATabelaIgnoraLog) override;
    ILogDBPtr addTextoLog(const QString& ATexto, int ADB) override;
    ILogDBPtr addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, int ADB) override;
    ILogDBPtr addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, const QString& ATabela, int ADB) override;

    // The session values of this program on this machine for `connection`.
    static TSessaoLogDB ColetaSessao(TFDConnection& connection);
    // The version text of the engine that serves the connection ("LI-V3.0.11.33637
    // Firebird 3.0"), asked over the connection itself: an embedded installation
    // has no server to ask.
    static QString VersaoServidor(TFDConnection& connection);
    // The value of SESSION_WEB for an executable path.
    static QString SessaoWeb(const QString& exePath);
    // The value of SESSION_COMPUTADOR from a computer name and an address.
    static QString Computador(const QString& nome, const QString& endereco);
    // The operating-system user as the audit records it: "Unknown" when it
    // cannot be read or is 20 characters or longer.
    static QString UsuarioSO(const QString& nome);

private:
    // Only GetInstance creates sessions.
    struct Chave {
        explicit Chave() = default;
    };

public:
    TLogDB(Chave, TFDConnection* connection);

private:
    ILogDBPtr self();
    void setContexto(const QString& variavel, const QString& valor);
    void addLog(const QString& texto, const QString& acao, const QString& tabela, int db);

    TFDConnection* FConexaoFD;
    QString F_SESSION_EXCEPT_TABLES;
};

// Makes the session connection of TDmFD announce the audit session and the
// user of the hand-off after every connect.
void InstalaAnuncioSessao();

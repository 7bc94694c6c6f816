/*
 * Tests the application's exception handler (TfrmAppException) and the save-error routine
 * TrataErroGravacao. Each test builds real Firebird failures or hand-made exceptions and reads the
 * message boxes that the RecordingUi fixture member recorded. Falha captures what a statement
 * threw, and ComoErroBanco recovers the EDatabaseError from it so its server code can be checked.
 * Instalacao lays out a temporary installation that the path lookups can find, and CortaConexao
 * ends an attachment on the server to stand in for a lost link. Tests that point the globals DM,
 * DmFD or dmSLogFD at local objects must clear them before those objects die.
 */
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Dados_SLogFD.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "RecordingUi.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "TrataErroGravacao.h"
#include "TrataErros.h"
#include "uAppException.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The handler's messages break lines with a lone carriage return, so every expected multi-line
// text is joined with this.
const QString CR = u"\r"_s;

// Runs work and hands back whatever it threw, of any type, so the handler later receives the very
// exception the statement raised. If work throws nothing, a non-fatal test failure is recorded and
// a null pointer is returned.
std::exception_ptr Falha(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        return std::current_exception();
    }
    ADD_FAILURE() << "the statement did not fail";
    return {};
}

// Rethrowing is how the dynamic type is tested: an EDatabaseError, or anything derived from it,
// comes back as a copy. Any other exception yields nullopt, which the callers turn into a failed
// ASSERT.
std::optional<EDatabaseError> ComoErroBanco(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const EDatabaseError& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

// A suite installation in a temporary folder: VELD.INI beside a pretend
// executable and the year's database where the folder codes put it.
struct Instalacao {
    // Owns the temporary folder, so the ini file and the copied database live only as long as this
    // object.
    QTemporaryDir dir;
    // Ends with a slash and holds VELD.INI. It is registered as the executable's folder, which is
    // where the folder lookups start.
    QString exeDir;
    // The ARQ2026 folder and the VELD2026 name match the Ano=2026 written below. CortaConexao also
    // uses this path to reach the database's attachments.
    QString dbPath;
    // server may be empty, for tests that need no server folder. extraSql is a semicolon-separated
    // script that runs once the database copy exists.
    explicit Instalacao(const QString& server, const QString& extraSql = {})
    {
        exeDir = dir.filePath(u"bin"_s) + u"/"_s;
        QDir().mkpath(exeDir);
        const QString base = dir.filePath(u"dados"_s) + u"/"_s;
        dbPath = base + u"ARQ2026/VELD2026.FDB"_s;
        TestDatabase::CopyTemplateTo(dbPath);
        TIniFile ini(exeDir + u"VELD.INI"_s);
        ini.WriteString(u"VELD"_s, u"Ano"_s, u"2026"_s);
        ini.WriteString(u"VELD"_s, u"Servidor"_s, server);
        ini.WriteString(u"VELD"_s, u"SO_Servidor"_s, u"LINUX"_s);
        ini.WriteString(u"VELD"_s, u"Caminho_Base_Dados"_s, base);
        // Diretorio_Servidor is written only when a server is named, so an installation without a
        // server has no such key.
        if (!server.isEmpty())
            ini.WriteString(u"VELD"_s, u"Diretorio_Servidor"_s, base);
        // This must come after the ini file is written, because later lookups read VELD.INI from
        // this folder.
        Platform::SetExecutableDirForTests(exeDir);
        if (!extraSql.isEmpty()) {
            // A direct connection to the file path, without a server prefix, using only the user
            // name.
            TFDConnection c;
            c.Params().SetDatabase(dbPath);
            c.Params().SetValue(u"User_Name"_s, Settings::DatabaseUser());
            c.Open();
            // Splitting on ';' means no statement in extraSql may itself contain a semicolon.
            // Trailing or blank pieces are skipped.
            for (const QString& sql : extraSql.split(u';', Qt::SkipEmptyParts))
                if (!sql.trimmed().isEmpty())
                    c.ExecSQL(sql);
        }
    }
    // Changing the year redirects later lookups to that year's database. With 2099 the lookups
    // point at a VELD2099.FDB that does not exist, which the tests use to make a reopening fail.
    void SetAno(const QString& ano) { TIniFile(exeDir + u"VELD.INI"_s).WriteString(u"VELD"_s, u"Ano"_s, ano); }
    // Clears the executable folder so later tests do not look up this deleted installation.
    ~Instalacao() { Platform::SetExecutableDirForTests(QString()); }
};

// The server's id for this attachment. A changed id after the handler runs shows the connection
// was reopened, and an unchanged one shows it was left alone.
qint64 AttachmentId(TFDConnection& c)
{
    return c.ExecSQLScalar(u"SELECT CURRENT_CONNECTION FROM RDB$DATABASE"_s).toInt64();
}

// Cuts an attachment on the server, as a network failure or an administrator would.
void CortaConexao(const QString& dbPath, qint64 id)
{
    TFDConnection admin;
    // Goes through TestDatabase::Server() and logs in with the user and password, unlike the
    // direct connection in Instalacao.
    admin.Params().SetDatabase(TestDatabase::Server() + u":"_s + dbPath);
    admin.Params().SetValue(u"User_Name"_s, Settings::DatabaseUser());
    admin.Params().SetValue(u"Password"_s, Settings::DatabasePassword());
    admin.Open();
    admin.ExecSQL(u"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1"_s.arg(id));
}

// Each test gets a fresh recorder and handler. TearDown clears DM because tests point it at a TDM
// that is destroyed when the test ends.
class AppExceptionTest : public ::testing::Test {
protected:
    void TearDown() override { DM = nullptr; }
    RecordingUi ui;
    TfrmAppException handler;
};
} // namespace

TEST_F(AppExceptionTest, FirebirdCodesOfRealStatementsGiveTheirMessages)
{
    TestDatabase db(u"CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY);"
                    "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES PAI (ID));"
                    "INSERT INTO PAI VALUES (1);"
                    "INSERT INTO FILHO VALUES (1, 1);"_s);
    // Two separate connections, so that one can hold a lock the other runs into.
    auto a = db.Connect(true);
    auto b = db.Connect(true);
    struct Case {
        const char* name;
        std::function<void()> statement;
        int code;
        QString text;
    };
    const Case cases[] = {
        {"unique key", [&] { a->ExecSQL(u"INSERT INTO PAI VALUES (1)"_s); }, 335544665,
         u"Chave Primária já existente. Regitro não pode ser duplicado"_s},
        {"foreign key", [&] { a->ExecSQL(u"DELETE FROM PAI"_s); }, 335544466,
         u"Este registro não pode ser excluído porque"_s + CR + u"Existem outros que dependem dele e que não foram excluídos"_s},
        {"lock conflict",
         [&] {
             // a keeps its transaction open, so the rows it updates stay locked until the Rollback
             // in the loop.
             a->StartTransaction();
             a->ExecSQL(u"UPDATE PAI SET ID = ID"_s);
             // b updates the same rows a holds uncommitted. The expected outcome is code 335544451
             // (lock conflict).
             b->ExecSQL(u"UPDATE PAI SET ID = ID"_s);
         },
         335544451,
         u"A atualização atual conflita com outro processo na rede"_s + CR +
             u"O Registro pode estar sendo atualizado por outro Usuário"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared on every case so that exactly one box per case is checked.
        ui.boxes.clear();
        const auto error = Falha(k.statement);
        // Only the lock case leaves a's transaction open. Rolling it back frees the lock and
        // leaves a usable for whatever runs next.
        if (a->InTransaction())
            a->Rollback();
        const auto e = ComoErroBanco(error);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->HasCode(k.code));
        handler.AppException(error);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].Text, k.text);
        EXPECT_EQ(ui.boxes[0].Caption, u"Atenção"_s);
        EXPECT_EQ(ui.boxes[0].Type, TMsgDlgType::mtInformation);
    }

    // A code without a message of its own is not swallowed: the server's text is shown.
    ui.boxes.clear();
    // The misspelt SELEC fails with a code that has no message of its own, so the only box must
    // carry the server's text unchanged.
    const auto error = Falha([&] { a->ExecSQL(u"SELEC X FROM RDB$DATABASE"_s); });
    handler.AppException(error);
    EXPECT_EQ(ui.texts(), QStringList{ComoErroBanco(error)->Message()});
}

TEST_F(AppExceptionTest, LostMainConnectionIsReopenedOnce)
{
    Instalacao inst(TestDatabase::Server());
    // The handler works on the global DM, so it is pointed at this local instance (and cleared in
    // TearDown).
    TDM dm;
    DM = &dm;
    dm.Conexao.Open();
    const qint64 before = AttachmentId(dm.Conexao);
    CortaConexao(inst.dbPath, before);

    // The first statement after the cut is the one that reports it.
    const auto error = Falha([&] { dm.Conexao.ExecSQL(u"UPDATE CADCLI SET DB = DB"_s); });
    const auto e = ComoErroBanco(error);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ErrorCode(), 335544856); // connection shutdown
    handler.AppException(error);

    // The fixed warning comes directly before the server's text, with no separator.
    EXPECT_EQ(ui.texts(), QStringList{u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s + e->Message()});
    ASSERT_TRUE(dm.Conexao.Connected());
    // A new attachment id proves the handler reopened the connection.
    EXPECT_NE(AttachmentId(dm.Conexao), before);

    // A reopening that fails is worded too, without a second attempt.
    CortaConexao(inst.dbPath, AttachmentId(dm.Conexao));
    // The reopening now looks for VELD2099.FDB, which is missing, so it fails.
    inst.SetAno(u"2099"_s);
    ui.boxes.clear();
    handler.AppException(Falha([&] { dm.Conexao.ExecSQL(u"UPDATE CADCLI SET DB = DB"_s); }));
    // Two boxes: the usual connection warning, then the failed reopening naming the missing file.
    // The connection stays shut, with no further attempt.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(ui.boxes[0].Text.startsWith(u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s));
    EXPECT_TRUE(ui.boxes[1].Text.contains(u"VELD2099.FDB"_s)) << ui.boxes[1].Text.toStdString();
    EXPECT_FALSE(dm.Conexao.Connected());
}

// The session connection (and the audit's) lost with the server: the handler
// reopens the one that failed and the audit's, leaves the main connection
// that still works alone, and what was refused works when repeated.
TEST_F(AppExceptionTest, LostSessionConnectionIsReopenedWithTheAudits)
{
    Instalacao inst(TestDatabase::Server());
    TDM dm;
    // The session data module is built on the main one.
    TDmFD dmFD{&dm};
    TdmSLogFD dmSLog;
    DM = &dm;
    DmFD = &dmFD;
    dmSLogFD = &dmSLog;
    // Declared after the data modules, so it is destroyed first: the globals are cleared before
    // the objects they point at, even when an ASSERT ends the test early.
    struct Limpa {
        ~Limpa()
        {
            DmFD = nullptr;
            dmSLogFD = nullptr;
        }
    } limpa;
    dm.Conexao.Open();
    dmFD.FDCnx.Open();
    dmSLog.ConLOG.Open();
    const qint64 principal = AttachmentId(dm.Conexao);
    const qint64 sessao = AttachmentId(dmFD.FDCnx);
    const qint64 auditoria = AttachmentId(dmSLog.ConLOG);
    // Only the session and audit attachments are cut. The main one stays alive so the test can
    // show it is left alone.
    CortaConexao(inst.dbPath, sessao);
    CortaConexao(inst.dbPath, auditoria);

    // Closes and reopens the query so each call runs a fresh statement on FDCnx.
    auto abreCliente = [&] {
        dmFD.qryAux.Close();
        dmFD.qryAux.Open(u"select current_connection as id from rdb$database"_s);
    };
    const auto error = Falha(abreCliente);
    const auto e = ComoErroBanco(error);
    ASSERT_TRUE(e);
    handler.AppException(error);

    EXPECT_EQ(ui.texts(), QStringList{u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s + e->Message()});
    ASSERT_TRUE(dmFD.FDCnx.Connected());
    EXPECT_NE(AttachmentId(dmFD.FDCnx), sessao);
    ASSERT_TRUE(dmSLog.ConLOG.Connected());
    EXPECT_NE(AttachmentId(dmSLog.ConLOG), auditoria);
    // The same id means the main connection was not reopened.
    EXPECT_EQ(AttachmentId(dm.Conexao), principal);
    // The operation that was refused succeeds when repeated on the reopened session.
    abreCliente();
    EXPECT_FALSE(dmFD.qryAux.IsEmpty());

    // The server gone for good (here: the year's database no longer found):
    // one attempt, worded; the connections still to reopen are left shut and
    // open themselves when the user repeats, once the database is back.
    CortaConexao(inst.dbPath, AttachmentId(dm.Conexao));
    CortaConexao(inst.dbPath, AttachmentId(dmFD.FDCnx));
    ui.boxes.clear();
    // The main connection's failure is provoked but not handed to the handler, so main is left
    // broken when the session failure arrives.
    EXPECT_THROW(dm.Conexao.ExecSQL(u"UPDATE CADCLI SET DB = DB"_s), EDatabaseError);
    // From here the database cannot be found, so the one reopening attempt fails and yields the
    // second box.
    inst.SetAno(u"2099"_s);
    const auto error2 = Falha(abreCliente);
    handler.AppException(error2);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(ui.boxes[0].Text.startsWith(u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s));
    EXPECT_TRUE(ui.boxes[1].Text.contains(u"VELD2099.FDB"_s)) << ui.boxes[1].Text.toStdString();
    EXPECT_FALSE(dm.Conexao.Connected());
    EXPECT_FALSE(dmFD.FDCnx.Connected());
    EXPECT_FALSE(dmSLog.ConLOG.Connected());
    // With the year restored, repeating the operation opens the query, and the main connection is
    // connected again afterwards.
    inst.SetAno(u"2026"_s);
    abreCliente();
    EXPECT_FALSE(dmFD.qryAux.IsEmpty());
    EXPECT_TRUE(dm.Conexao.Connected());
}

TEST_F(AppExceptionTest, NetworkFailureOfAnotherKindShowsTheParametersMasked)
{
    TestDatabase db;
    TDM dm;
    DM = &dm;
    // With BeforeConnect cleared, the connection opens with what db.Configure sets, which are the
    // parameters the second box lists.
    dm.Conexao.BeforeConnect = nullptr;
    db.Configure(dm.Conexao);
    dm.Conexao.Open();
    const qint64 before = AttachmentId(dm.Conexao);

    const QString message = u"Unable to complete network request to host \"srv\""_s;
    handler.AppException(std::make_exception_ptr(std::runtime_error(message.toStdString())));

    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].Text, u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s + message);
    const QString params = ui.boxes[1].Text;
    // The user and the password each come out as eleven asterisks, while the database path stays
    // readable.
    EXPECT_TRUE(params.contains(u"User_Name=***********"_s + CR)) << params.toStdString();
    EXPECT_TRUE(params.contains(u"Password=***********"_s + CR)) << params.toStdString();
    EXPECT_TRUE(params.contains(u"Database="_s + db.Path())) << params.toStdString();
    // The credentials must not appear anywhere in the box, in any letter case.
    EXPECT_FALSE(params.contains(Settings::DatabaseUser(), Qt::CaseInsensitive));
    EXPECT_FALSE(params.contains(Settings::DatabasePassword(), Qt::CaseInsensitive));
    EXPECT_NE(AttachmentId(dm.Conexao), before);
}

TEST_F(AppExceptionTest, ErrorsAreWordedByKindAndText)
{
    const QString G1 = u"Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!"_s;
    const QString atualize = u"Atualize a estrutura dos arquivos!!!"_s;
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString text; // empty: no box
        QString caption = u"Atenção"_s;
        TMsgDlgType type = TMsgDlgType::mtInformation;
    };
    // db builds an EDatabaseError that carries no server code, so these cases are told apart by
    // their text alone. other builds an exception that is not a database error.
    auto db = [](const QString& m) { return std::make_exception_ptr(EDatabaseError(m)); };
    auto other = [](const char* m) { return std::make_exception_ptr(std::runtime_error(m)); };
    const Case cases[] = {
        {"field not found", std::make_exception_ptr(EFieldNotFound(u"qryUnidade"_s, u"CODTCE"_s)),
         u"O Campo \"CODTCE\" não foi encontrado na tabela qryUnidade!! "_s + CR + atualize + CR + G1 + CR + CR +
             u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."_s,
         u"ERRO DE ESTRUTURA"_s},
        {"field of another type", db(u"qryUnidade: Field 'VALOR' is not of the expected type"_s),
         u"O Tipo do Campo \"VALOR\" foi modificado !!  "_s + CR + atualize + CR +
             u"Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!"_s + CR +
             CR + u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site."_s,
         u"ERRO DE ESTRUTURA"_s},
        {"key violation exactly", db(u"Key violation"_s), u"Não foi possível inserir este Registro. Violação de Chave!!"_s,
         u"Atenção"_s, TMsgDlgType::mtWarning},
        {"key violation within", db(u"Key violation on UNQ_TABUNIDADE"_s),
         u"Violação de chave primária! Código já existe! Verifique! "_s + CR + u"Key violation on UNQ_TABUNIDADE"_s},
        {"must have a value", db(u"Field 'NOME' must have a value"_s), u"O Campo 'NOME' deve ser preenchido!!"_s},
        {"range", db(u"150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100"_s),
         u"O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar entre  <0>  e  <100%>"_s},
        {"closed dataset", db(u"Cannot perform this operation on a closed dataset"_s),
         u"Um Arquivo utilizado por esta janela não está Aberto!!"_s},
        {"network read error keeps its text",
         std::make_exception_ptr(EDatabaseError(u"Error reading data from the connection."_s, 335544726)),
         u"Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"_s},
        {"database off line keeps its text",
         std::make_exception_ptr(EDatabaseError(u"Connection lost to database"_s, 335544741)),
         u"Base de Dados está fora do ar. Favor entrar"_s + CR + u"em contato com o responsável pela rede na "_s + CR +
             u"localidade selecionada ou tente mais tarde."_s},
        {"attachment cut offers to reconnect",
         std::make_exception_ptr(EDatabaseError(u"connection shutdown"_s, 335544856)),
         u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!connection shutdown"_s},
        // A cut link is what these two mean, whatever the code table says.
        {"connection lost offers to reconnect",
         std::make_exception_ptr(EDatabaseError(u"Connection lost to pipe server"_s, 335544648)),
         u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!Connection lost to pipe server"_s},
        {"network write error offers to reconnect",
         std::make_exception_ptr(EDatabaseError(u"Error writing data to the connection."_s, 335544727)),
         u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!Error writing data to the connection."_s},
        {"network error offers to reconnect",
         std::make_exception_ptr(EDatabaseError(u"Unable to complete network request to host \"srv\"."_s, 335544721)),
         u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\"."_s},
        {"plain database text", db(u"algo deu errado"_s), u"algo deu errado"_s},
        {"empty database text", db(QString()), QString()},
        {"credentials masked", db(u"login de VVSRVIW1 com senha tovu recusado"_s),
         u"login de *********** com senha *********** recusado"_s},
        {"conversion", std::make_exception_ptr(EConvertError(u"'abc' is not a valid integer value"_s)),
         u"Data ou Número Inválido."_s + CR +
             u" Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:'abc' is not a valid integer value"_s},
        {"table unknown", other("Table unknown\nCONPLA_TCE\nAt line 1"),
         u"A Tabela \"CONPLA_TCE\" não foi encontrada no banco de dados !! "_s + CR + atualize + CR + G1 + CR + CR +
             u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" pelo atualizador automático ou pela internet no site. "_s,
         u"ERRO DE ESTRUTURA"_s},
        {"column unknown", other("Column unknown\nCODTCE\nAt line 1"),
         u"O Campo \"CODTCE\" não foi encontrado na tabela !! "_s + CR + atualize + CR + G1 + CR + CR +
             u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" através do módulo \"atualizador automático via internet\" ou pelo site."_s,
         u"ERRO DE ESTRUTURA"_s},
        {"anything else", other("pane"), u"O seguinte erro ocorreu..."_s + CR + u"Erro:pane"_s},
        // Memory refused: in the words of whoever knew what was being done,
        // or in general words; never the library's name of the error.
        {"memory refused while writing a file",
         std::make_exception_ptr(EMemoriaInsuficiente(u"Memória insuficiente para gravar o arquivo X.xml."_s)),
         u"Memória insuficiente para gravar o arquivo X.xml."_s, u"Atenção"_s, TMsgDlgType::mtWarning},
        {"memory refused", std::make_exception_ptr(std::bad_alloc()),
         u"Memória insuficiente para concluir a operação."_s + CR +
             u"Feche outros programas para liberar memória e tente novamente."_s,
         u"Atenção"_s, TMsgDlgType::mtWarning},
        {"thread refused for want of memory",
         std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
         u"Memória insuficiente para concluir a operação."_s + CR +
             u"Feche outros programas para liberar memória e tente novamente."_s,
         u"Atenção"_s, TMsgDlgType::mtWarning},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ui.boxes.clear();
        handler.AppException(k.error);
        // An empty expected text means the handler must show nothing, as in the case of a database
        // error with no text.
        if (k.text.isEmpty()) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].Text, k.text);
        EXPECT_EQ(ui.boxes[0].Caption, k.caption);
        EXPECT_EQ(ui.boxes[0].Type, k.type);
    }
}

// What the database lacks, and a read-only database, told by the server's
// codes on real statements: the structure messages name the table or the
// column (by the table its alias stands for), the read-only one what was
// being written; the engine's English text is the detail.
TEST_F(AppExceptionTest, MissingObjectsAndReadOnlyDatabaseAreNamedInPortuguese)
{
    const QString G1 = u"Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!"_s;
    const QString atualize = u"Atualize a estrutura dos arquivos!!!"_s;
    const QString K1 = u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" pelo "
                       u"\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."_s;
    const QString K3 = u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" pelo "
                       u"atualizador automático ou pela internet no site. "_s;
    const QString K4 = u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" através "
                       u"do módulo \"atualizador automático via internet\" ou pelo site."_s;
    // The row dated 2025 gives the read-only UPDATE something to change. VINCODIGO is recreated
    // without VINCULO_TCE, so the column cases fail.
    TestDatabase db(u"INSERT INTO TABDB (DB) VALUES (1);"
                    "INSERT INTO TCEAL_VINCULO (DB, ANO, VINCULO_TCE) VALUES (1, 2025, '1');"
                    "DROP TABLE VINCODIGO;"
                    "CREATE TABLE VINCODIGO (DB INTEGER, VINGRUPO VARCHAR(4), VINCODIGO VARCHAR(4));"_s);
    struct Case {
        const char* name;
        QString sql;
        QString text;
        QString caption = u"ERRO DE ESTRUTURA"_s;
        TMsgDlgType type = TMsgDlgType::mtInformation;
        bool readOnly = false;
    };
    // TCEAL_VINCULOS differs from the real table by its final S. In the aliased case, W stands for
    // VINCODIGO, so the box names that table. In the unaliased case the box names no table and
    // uses the K4 closing.
    const Case cases[] = {
        {"missing table", u"SELECT A.ANO FROM TCEAL_VINCULOS A"_s,
         u"A Tabela \"TCEAL_VINCULOS\" não foi encontrada no banco de dados !! "_s + CR + atualize + CR + G1 + CR + CR + K3},
        {"missing column of an aliased table",
         u"SELECT Z.NEMPG FROM DESPES Z JOIN VINCODIGO W ON W.VINGRUPO = Z.VINGRUPO AND W.VINCODIGO = Z.VINCODIGO "
         "WHERE W.VINCULO_TCE <> ''"_s,
         u"O Campo \"VINCULO_TCE\" não foi encontrado na tabela VINCODIGO!! "_s + CR + atualize + CR + G1 + CR + CR + K1},
        {"missing column of no table the statement tells",
         u"SELECT VINCULO_TCE FROM DESPES Z JOIN VINCODIGO W ON W.VINCODIGO = Z.VINCODIGO"_s,
         u"O Campo \"VINCULO_TCE\" não foi encontrado na tabela !! "_s + CR + atualize + CR + G1 + CR + CR + K4},
        {"read-only database", u"UPDATE TCEAL_VINCULO SET ANO = 2026 WHERE ANO <> 2026"_s,
         u"O banco de dados está somente para leitura: não foi possível atualizar a tabela \"TCEAL_VINCULO\"."_s + CR +
             u"Peça ao responsável pelo banco de dados que o libere para gravação e repita a operação."_s,
         u"Atenção"_s, TMsgDlgType::mtWarning, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db.SetReadOnly(k.readOnly);
        auto c = db.Connect();
        ui.boxes.clear();
        const auto error = Falha([&] { c->ExecSQL(k.sql); });
        const auto e = ComoErroBanco(error);
        ASSERT_TRUE(e);
        handler.AppException(error);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].Text, k.text);
        EXPECT_EQ(ui.boxes[0].Caption, k.caption);
        EXPECT_EQ(ui.boxes[0].Type, k.type);
        // Detalhe carries the engine's own message, beneath the Portuguese text.
        EXPECT_EQ(ui.boxes[0].Detalhe, e->Message());
        // Each connection is closed before the next case changes the read-only mode.
        c->Close();
    }
    db.SetReadOnly(false);
}

TEST_F(AppExceptionTest, ActivationInstallsTheHandler)
{
    // After installing and activating, the global frmAppException must exist, and HandleException
    // must reach it, as the recorded box shows.
    InstalaTratamentoExcecoes();
    AtivaTratamentoExcecoes();
    ASSERT_NE(frmAppException, nullptr);
    HandleException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(ui.texts(), QStringList{u"O seguinte erro ocorreu..."_s + CR + u"Erro:x"_s});
    // Puts back an empty installer so the installation does not carry into other tests.
    SetTratamentoExcecoesInstaller({});
}

TEST_F(AppExceptionTest, SaveErrorsGetOneBoxPerKindNamed)
{
    struct Case {
        const char* name;
        QString message;
        QStringList texts;
        QString firstCaption;
    };
    // The detail starts at "FK_" and runs through the next quote, giving FK_TABUNIDADE_EMP" in the
    // expected text.
    const QString fk = u"violation of FOREIGN KEY constraint \"FK_TABUNIDADE_EMP\" on table \"TABUNIDADE\""_s;
    // A text holding both FK_ and PK_ gives two boxes. The second repeats the text in upper case,
    // so "e" becomes "E".
    const QString both = u"FK_A\" e PK_B"_s;
    const Case cases[] = {
        {"foreign key", fk,
         {u"Atenção!!! "_s + CR + CR + u"Existem Registros que dependem do Registro que você está tentando alterar ou excluir..."_s +
          CR + u"A Operação será cancelada."_s + CR + CR + u" Erro de chave estrangeira:\nFK_TABUNIDADE_EMP\""_s},
         u"Erro"_s},
        {"foreign and primary key", both,
         {u"Atenção!!! "_s + CR + CR + u"Existem Registros que dependem do Registro que você está tentando alterar ou excluir..."_s +
              CR + u"A Operação será cancelada."_s + CR + CR + u" Erro de chave estrangeira:\nFK_A\""_s,
          u"Atenção!!! "_s + CR + CR + u"Violação de Chave Primária! Registro já Existe..."_s + CR + CR +
              u"A Operação será cancelada."_s + CR + u"FK_A\" E PK_B"_s},
         u"Erro"_s},
        {"deadlock", u"deadlock\nupdate conflicts"_s,
         {u"Ocorreram Problemas com conflito de transação! "_s + CR + CR +
          u"Tente novamente! Se persistir o problema entre em contato com seu representante ou suporte técnico, informando o problema abaixo."_s +
          CR + CR + u"Descrição do problema: "_s + CR + u"deadlock\nupdate conflicts"_s},
         u"Atenção"_s},
        {"nothing known", u"erro qualquer"_s, {u"Ocorreram Problemas..."_s + CR + u"erro qualquer"_s}, u"Erro"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ui.boxes.clear();
        ui.pumps = 0;
        // The routine is expected to return true for every kind of message.
        EXPECT_TRUE(TrataErroGravacao(k.message));
        EXPECT_EQ(ui.texts(), k.texts);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes[0].Caption, k.firstCaption);
        // One pump per box shown, which the recorder counts in ui.pumps.
        EXPECT_EQ(ui.pumps, int(k.texts.size()));
    }
}

TEST_F(AppExceptionTest, SaveErrorsLookUpTheYearsDatabase)
{
    // No server is given. The script adds the blocking columns to CADCLI, marks database 1 as
    // blocked by JOAO with a message, and creates the CONFIG_VELD rows.
    Instalacao inst(QString(), u"ALTER TABLE CADCLI ADD BLOQBANCO VARCHAR(1), ADD BLOQNOME VARCHAR(60), ADD BLOQMSG VARCHAR(200);"
                               "INSERT INTO CADCLI (DB, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES (1, 'S', 'JOAO', 'Fechamento');"
                               "CREATE TABLE CONFIG_VELD (MODULO VARCHAR(30), PARAMETRO VARCHAR(60), VALOR VARCHAR(60));"
                               "INSERT INTO CONFIG_VELD VALUES ('CONTAS', 'RECEITA_DETALHE', ' ME ');"
                               "INSERT INTO CONFIG_VELD VALUES ('CONTAS', 'CTA_PAG_DESCO', 'S')"_s);
    const QString bloqueado = u"Operação não permitida, banco de dados bloqueado!"_s;
    EXPECT_TRUE(TrataErroGravacao(bloqueado));
    // The user and message come from the CADCLI row inserted above, so this box depends on reading
    // the year's database.
    EXPECT_EQ(ui.texts(), QStringList{u"Atenção!!! "_s + CR + CR + u"Operação não permitida, banco de dados bloqueado para manutenção!"_s +
                                      CR + CR + u"A Operação será cancelada."_s + CR + CR +
                                      u"Usuário responsável pelo bloqueio: JOAO"_s + CR + u"Mensagem do usuário: Fechamento"_s +
                                      CR + CR + u"Erro:"_s + bloqueado});

    ui.boxes.clear();
    const QString detalhe = u"UNQ1_DESCON_DETALHE PK_RECEIT_DESCON_DETALHE X_DESCSUB Y_SUBORD"_s;
    TrataErroGravacao(detalhe);
    // "UNQ1_DESCON_DETALHE" gives the detail warning first, and "PK_" then adds the key box.
    ASSERT_EQ(ui.boxes.size(), 2u); // the detail box, then the key box of "PK_"
    EXPECT_TRUE(ui.boxes[0].Text.startsWith(u"Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!"_s));
    EXPECT_TRUE(ui.boxes[0].Text.endsWith(u"Descrição do problema: "_s + CR + detalhe));
    EXPECT_EQ(ui.boxes[0].Type, TMsgDlgType::mtWarning);

    // Without the year's database the lookup fails: the general box follows the others.
    inst.SetAno(u"2099"_s);
    ui.boxes.clear();
    TrataErroGravacao(u"FK_X: "_s + bloqueado);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(ui.boxes[0].Text.contains(u"Erro de chave estrangeira:"_s));
    EXPECT_EQ(ui.boxes[1].Text, u"Ocorreram Problemas..."_s + CR + u"FK_X: "_s + bloqueado);
}

// A password that contains the user name must not keep its tail in clear.
TEST(OcultaCredenciais, PasswordHoldingTheUserNameIsMaskedWhole)
{
    struct Case {
        const char* user;
        const char* password;
        QString text;
        QString expected;
    } cases[] = {
        {"ana", "xanay9", u"senha xanay9 de ana"_s, u"senha *********** de ***********"_s},
        {"ana", "ana", u"ana"_s, u"***********"_s},
    };
    // The current credentials are saved so the loop's values do not outlast the test.
    const QByteArray oldUser = qgetenv("MIRVA_DB_USER"), oldPassword = qgetenv("MIRVA_DB_PASSWORD");
    // The password "xanay9" contains the user "ana". Masking the user first would turn it into
    // x***********y9, leaving pieces of the password in clear. When user and password are the same
    // word, that word is masked once.
    for (const Case& k : cases) {
        qputenv("MIRVA_DB_USER", k.user);
        qputenv("MIRVA_DB_PASSWORD", k.password);
        EXPECT_EQ(OcultaCredenciais(k.text), k.expected) << k.user << "/" << k.password;
    }
    // Puts back the values read before the loop.
    qputenv("MIRVA_DB_USER", oldUser);
    qputenv("MIRVA_DB_PASSWORD", oldPassword);
}

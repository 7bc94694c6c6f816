/*
 * Exercises the audit module TdmSLogFD against a throwaway test database. Each fixture test calls
 * Prepara, which builds the schema, opens the main connection and client record of a TDM,
 * publishes it through the global DM and only then creates the audit module. The tests then save
 * through cached-updates queries and call Log or getUsuarioCPF. Results are read back over a fresh
 * connection from LOG_DB, and from CONTEXTO_CHAMADAS, which records what SET_CONTEXTO received.
 * Tests that loop over cases call TearDown themselves before the next Prepara, and a last test
 * outside the fixture checks value formatting alone.
 */
#include "BaseDados.h"
#include "Dados_SLogFD.h"
#include "Exceptions.h"
#include "Funcoes.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "Settings.h"
#include "TestDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// A parameter table with a plain key, and one with a composite key, a unique
// key the audit reports (IXU_) and one it does not (UNQ_).
const QString TABELAS = uR"(
CREATE TABLE LOG (ID INTEGER);
CREATE TABLE CONTAS_AUDIT (
  PK_CONTAS_AUDIT INTEGER NOT NULL PRIMARY KEY,
  CONTA INTEGER,
  NOME VARCHAR(40),
  VALOR NUMERIC(15,2),
  DATA DATE,
  MOMENTO TIMESTAMP,
  ATIVO BOOLEAN
);
INSERT INTO CONTAS_AUDIT (PK_CONTAS_AUDIT, CONTA, NOME) VALUES (5, 1, 'CAIXA');
CREATE TABLE PARCELA (
  ANO INTEGER NOT NULL,
  NUMERO INTEGER NOT NULL,
  CODIGO VARCHAR(10),
  NOME VARCHAR(20),
  CONSTRAINT PK_PARCELA PRIMARY KEY (ANO, NUMERO),
  CONSTRAINT IXU_PARCELA UNIQUE (CODIGO, ANO),
  CONSTRAINT UNQ_PARCELA UNIQUE (NOME)
);
INSERT INTO PARCELA (ANO, NUMERO, CODIGO, NOME) VALUES (2026, 3, 'A1', 'PRIMEIRA');
CREATE TABLE SEM_CHAVE (A INTEGER, B VARCHAR(10));
INSERT INTO SEM_CHAVE (A, B) VALUES (1, 'UM');
)"_s;

// One LOG_DB row as Linhas reads it, with the fields in the order of that SELECT: partition, user,
// CPF, action, table, text, SQL, then the executable path, name and version columns.
struct LinhaLog {
    TValue db, usuario, cpf, acao, tabela, log, sql, caminho, nome, versao;
};

// Builds the two start-up modules the audit leans on: DM with its main
// connection and client record, and the audit module itself.
class SLogFDTest : public ::testing::Test {
protected:
    // `particao` above 0 makes the database partitioned (and that the partition in force).
    void Prepara(const QString& extra = {}, int particao = -1, bool viaServidor = false)
    {
        // A temporary folder that failed to appear would leave the executable directory, and so
        // the path columns checked later, on an empty path.
        ASSERT_TRUE(exeDir.isValid());
        Platform::SetExecutableDirForTests(exeDir.path() + u"/"_s);
        QString script = TABELAS + extra;
        // This row, together with a positive particao, is what makes the test database
        // partitioned; in PartitionedAndPlainInsertForms, partition 5 then shows up as DB = 5 in
        // the log row.
        if (particao > 0)
            script += u"INSERT INTO VERSAO (NROSCRIPT) VALUES (20000);"_s;
        db = std::make_unique<TestDatabase>(script);
        // Kept so that Linhas and Contexto open their own reading connection the same way,
        // embedded or through the server.
        servidor = viaServidor;
        db->Configure(dm.Conexao, viaServidor);
        dm.Conexao.BeforeConnect = nullptr; // the test names the database itself
        dm.Conexao.Open();
        // The partition goes to the client record; the default of -1 means not partitioned.
        dm.CadCli = std::make_unique<TCadCli>(&dm.Conexao, particao);
        // DM must point at this module before the audit module is created: the audit connection
        // takes its database from dm.Conexao, and the audit reads and sets dm.GravaLOG.
        DM = &dm;
        slog = std::make_unique<TdmSLogFD>();
        slog->DataModuleCreate();
        // Sets dm.GravaLOG from whether table LOG exists, so a script that drops LOG makes later
        // Log calls write nothing.
        slog->VerGravaLOG();
    }
    void TearDown() override
    {
        // The audit module goes first, while DM and its connection still exist. Looping tests call
        // TearDown by hand and gtest calls it again at the end, so every step here must cope with
        // running twice.
        slog.reset();
        dm.Conexao.Close();
        DM = nullptr;
        // The trigger-mode test sets this session user; clearing it keeps it from reaching the
        // next case.
        BaseDados::SessaoNomeUsuario.clear();
        Platform::SetExecutableDirForTests(QString());
    }

    std::vector<LinhaLog> Linhas()
    {
        // The engine that holds the file open must read it too.
        auto c = db->Connect(servidor);
        TFDQuery q(c.get());
        // Ordered by PK_LOG_DB so that the rows come back in the order of the Log calls, which the
        // tests compare one by one.
        q.Open(u"SELECT DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ FROM LOG_DB ORDER BY PK_LOG_DB"_s);
        std::vector<LinhaLog> out;
        for (; !q.Eof(); q.Next()) {
            auto v = [&](int i) { return q.Fields(i).Value(); };
            out.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9)});
        }
        return out;
    }
    QStringList Logs()
    {
        QStringList textos;
        // Only the LOG text of each row, so whole audit texts can be compared as a list.
        for (const auto& l : Linhas())
            textos << l.log.toString();
        return textos;
    }
    // The values SET_CONTEXTO received for a variable, in order.
    QStringList Contexto(const QString& variavel)
    {
        auto c = db->Connect(servidor);
        // The leading :: reaches the free helper rather than this fixture's member of the same
        // name; it returns the one selected column, one entry per row, in SEQ order.
        return ::Linhas(*c, u"SELECT VALOR FROM CONTEXTO_CHAMADAS WHERE VARIAVEL = :V ORDER BY SEQ"_s, {{u"V"_s, variavel}});
    }
    // A cached-updates query on the main connection, as the parameter windows keep theirs.
    std::unique_ptr<TFDQuery> Dados(const QString& sql)
    {
        auto q = std::make_unique<TFDQuery>(&dm.Conexao);
        // Cached updates keep the edit inside the query until ApplyUpdates, so Log still sees both
        // old and new values of each field when it is called after Post.
        q->SetCachedUpdates(true);
        q->Open(sql);
        return q;
    }

    QTemporaryDir exeDir;
    std::unique_ptr<TestDatabase> db;
    bool servidor = false;
    TDM dm;
    std::unique_ptr<TdmSLogFD> slog;
};
} // namespace

TEST_F(SLogFDTest, EachSaveWritesOneRowWithKeyLineAndValuesBeforeAndAfter)
{
    // Three saves in turn, each logged before it is applied: an edit of row 5, an insert of row 7,
    // then the deletion of row 5.
    Prepara();
    auto q = Dados(u"SELECT * FROM CONTAS_AUDIT ORDER BY PK_CONTAS_AUDIT"_s);

    q->Edit();
    q->FieldByName(u"CONTA"_s).SetAsInteger(2);
    // A field cleared by the edit shows New=Apagou, while a field that was null before shows
    // Old=Em branco.
    q->FieldByName(u"NOME"_s).Clear();
    q->FieldByName(u"DATA"_s).SetAsDate(QDate(2026, 3, 5));
    q->Post();
    // The table is given in lower case and the user padded with spaces; the stored row has
    // CONTAS_AUDIT and MARIA, so both are trimmed and upper-cased.
    slog->Log(u"  MARIA  "_s, u"contas_audit"_s, *q, TUpdateStatus::usModified);
    q->ApplyUpdates();

    q->Append();
    q->FieldByName(u"PK_CONTAS_AUDIT"_s).SetAsInteger(7);
    q->FieldByName(u"CONTA"_s).SetAsInteger(3);
    // An empty string is left out of the inserted list just as nulls are, so NOME and DATA do not
    // appear.
    q->FieldByName(u"NOME"_s).SetAsString(QString());
    q->FieldByName(u"VALOR"_s).SetAsCurrency(Currency::parse(u"1234.5").value());
    q->FieldByName(u"MOMENTO"_s).SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 9, 10)));
    q->FieldByName(u"ATIVO"_s).SetValue(true);
    q->Post();
    slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usInserted);
    q->ApplyUpdates();

    ASSERT_TRUE(q->Locate(u"PK_CONTAS_AUDIT"_s, {TValue(5)}));
    q->Delete();
    slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usDeleted);
    q->ApplyUpdates();

    const auto linhas = Linhas();
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(Logs(), (QStringList{
                          u"PK: PK_CONTAS_AUDIT=5\r\n"
                          "\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                          "CONTA -> Old=1 -> New=2\r\n"
                          "NOME -> Old=CAIXA -> New=Apagou\r\n"
                          "DATA -> Old=Em branco -> New=05/03/2026\r\n"_s,
                          u"PK: PK_CONTAS_AUDIT=7\r\n"
                          "\r\n---[ Registro Incluído ]---\r\n\r\n"
                          "PK_CONTAS_AUDIT=7\r\nCONTA=3\r\nVALOR=1234.50\r\nMOMENTO=02/01/2026 08:09:10\r\nATIVO=True\r\n"_s,
                          // A deletion alone leaves no inserted or changed row to take the key from.
                          u"\r\n"
                          "\r\n---[ Registro Excluído ]---\r\n\r\n"
                          "PK_CONTAS_AUDIT=5\r\nCONTA=2\r\nDATA=05/03/2026\r\n"_s,
                      }));
    // These checks do not depend on the action: CPF stays null because no SENHA row and no caller
    // CPF exist, SQL and DB stay null in an unpartitioned database, and the file columns hold the
    // executable path, its file name and its version.
    const QStringList acoes{u"ALTEROU"_s, u"INCLUIU"_s, u"EXCLUIU"_s};
    const QString exe = Platform::ExecutablePath().trimmed();
    for (size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        const LinhaLog& l = linhas[i];
        EXPECT_EQ(l.acao.toString(), acoes[qsizetype(i)]);
        EXPECT_EQ(l.tabela.toString(), u"CONTAS_AUDIT"_s);
        EXPECT_EQ(l.usuario.toString(), u"MARIA"_s);
        EXPECT_TRUE(l.cpf.isNull());
        EXPECT_TRUE(l.sql.isNull());
        EXPECT_TRUE(l.db.isNull());
        EXPECT_EQ(l.caminho.toString(), exe);
        EXPECT_EQ(l.nome.toString(), QFileInfo(exe).fileName());
        EXPECT_EQ(l.versao.toString(), RetornaVersaoExe());
    }
}

TEST_F(SLogFDTest, CompositeKeyUniqueKeyLineAndKeyColumnMissingFromTheData)
{
    Prepara();
    // NUMERO, part of the key, is not among the saved columns.
    auto q = Dados(u"SELECT ANO, CODIGO, NOME FROM PARCELA"_s);
    q->Edit();
    q->FieldByName(u"NOME"_s).SetAsString(u"D'ÁVILA"_s);
    q->Post();
    // NUMERO, absent from the dataset, is written as -1. The IXU_ key is listed in its declared
    // column order (CODIGO, then ANO), the UNQ_ key is not listed at all, and the quote and accent
    // are kept as typed.
    slog->Log(u"MARIA"_s, u"parcela"_s, *q, TUpdateStatus::usModified);
    EXPECT_EQ(Logs(), QStringList{u"PK: ANO=2026 NUMERO=-1\r\n"
                                  "UNQ_IXU: CODIGO=A1 ANO=2026\r\n"
                                  "\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                                  "NOME -> Old=PRIMEIRA -> New=D'ÁVILA\r\n"_s});
}

TEST_F(SLogFDTest, TableWithoutPrimaryKeyIsStillLogged)
{
    Prepara();
    auto q = Dados(u"SELECT * FROM SEM_CHAVE"_s);
    q->Edit();
    q->FieldByName(u"B"_s).SetAsString(u"DOIS"_s);
    q->Post();
    // A table without a primary key and a table that does not exist give the same text: the
    // message takes the place of the key line, and the changed fields are still listed.
    for (const QString& tabela : {u"SEM_CHAVE"_s, u"NAO_EXISTE"_s})
        slog->Log(u"MARIA"_s, tabela, *q, TUpdateStatus::usModified);
    const QString esperado = u"Tabela não existe... Erro no processo de LOG\r\n"
                             "\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                             "B -> Old=UM -> New=DOIS\r\n"_s;
    EXPECT_EQ(Logs(), (QStringList{esperado, esperado}));
}

TEST_F(SLogFDTest, PartitionedAndPlainInsertForms)
{
    struct Caso {
        const char* nome;
        int particao;
        TValue db;
        bool viaServidor;
    };
    // The partitioned case runs through the server with partition 5, so DB is 5; the plain case is
    // embedded, and DB stays null.
    const Caso casos[] = {{"partitioned, server", 5, TValue(5), true}, {"plain, embedded", -1, TValue(), false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Prepara({}, k.particao, k.viaServidor);
        auto q = Dados(u"SELECT * FROM CONTAS_AUDIT"_s);
        // Long texts are cut by the statement, not refused; a save of another kind logs no description.
        const QString usuario = u"  "_s + QString(300, u'U') + u" "_s;
        // This overload also takes a CPF. With usUnmodified, the action is EXECUTOU and the text
        // is empty. The user is trimmed and cut to 255 characters, and the CPF is trimmed and cut
        // to its first 18 characters, '1234567890.1234567'.
        slog->Log(usuario, u"  1234567890.1234567890  "_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usUnmodified);

        const auto linhas = Linhas();
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].db, k.db);
        EXPECT_EQ(linhas[0].acao.toString(), u"EXECUTOU"_s);
        EXPECT_EQ(linhas[0].log.toString(), QString());
        EXPECT_EQ(linhas[0].usuario.toString(), QString(255, u'U'));
        EXPECT_EQ(linhas[0].cpf.toString(), u"1234567890.1234567"_s);
        // The audit connection announces the partition in force.
        // The main connection and then the audit connection announce the partition in force.
        EXPECT_EQ(Contexto(u"_DB"_s), QStringList(2, QString::number(k.particao)));
        // The audit connection opens the same database file as the main connection, under the
        // configured database user.
        EXPECT_EQ(slog->ConLOG.Params().Database(), dm.Conexao.Params().Database());
        EXPECT_EQ(slog->ConLOG.Params().Value(u"User_Name"_s), Settings::DatabaseUser());
        // Closes this case's module and connection before the next Prepara replaces them.
        TearDown();
    }
}

TEST_F(SLogFDTest, CpfComesFromTheCallerOrFromSenhaOncePerUser)
{
    // Partition 1, so only SENHA rows with DB = 1 count, and PEDRO's row in partition 2 is never
    // found. Names match whatever their case or surrounding spaces, as ' Maria ' against ' maria '
    // shows.
    Prepara(u"INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, ' Maria ', '111.111.111-11');"
            "INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, 'MARIA', '222.222.222-22');"
            "INSERT INTO SENHA (DB, NOME, CPF) VALUES (2, 'PEDRO', '333.333.333-33');"
            "INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, 'ANA', ' .-. ');"
            "INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, 'D''ÁVILA', '444.444.444-44');"
            // Names that a wildcard in another user's name would match.
            "INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, 'JOAOXSILVA', '777.777.777-77');"
            "INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, 'LUIZ\\SA', '888.888.888-88');"
            "INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, 'BETO_100%', '999.999.999-99');"_s,
            1);
    // getUsuarioCPF is called directly below, outside any Log call, with the audit connection
    // already open.
    slog->ConLOG.Open();
    struct Caso {
        QString usuario, cpf;
        TValue esperado;
    };
    const Caso casos[] = {
        {u" maria "_s, QString(), TValue(u"222.222.222-22"_s)}, // the highest CPF of the name
        {u"MARIA"_s, u" .- "_s, TValue(u"222.222.222-22"_s)},   // punctuation alone is no CPF
        {u"JOSE"_s, u" 555.555.555-55 "_s, TValue(u"555.555.555-55"_s)},
        {u"jose"_s, QString(), TValue(u"555.555.555-55"_s)},   // remembered from the caller
        {u"PEDRO"_s, QString(), TValue()},                     // another client's user
        {u"ANA"_s, QString(), TValue()},
        {u"d'ávila"_s, QString(), TValue(u"444.444.444-44"_s)},
        {QString(300, u'X'), QString(), TValue()}, // longer than the column: no match, no error
        // "_", "%" and the escape character match only themselves.
        {u"JOAO_SILVA"_s, QString(), TValue()},
        {u"JOAO%"_s, QString(), TValue()},
        {u"%"_s, QString(), TValue()},
        {u"LUIZ_SA"_s, QString(), TValue()},
        {u"luiz\\sa"_s, QString(), TValue(u"888.888.888-88"_s)},
        {u"BETO_100%"_s, QString(), TValue(u"999.999.999-99"_s)},
    };
    // The cases run in order and share the lookup's memory, which is how the CPF that the caller
    // gave for JOSE answers the later lookup of 'jose'.
    for (const Caso& k : casos)
        EXPECT_EQ(slog->getUsuarioCPF(k.usuario, k.cpf), k.esperado) << k.usuario.toStdString();

    // A user without a CPF is looked up once: a CPF stored afterwards is not seen.
    EXPECT_EQ(slog->getUsuarioCPF(u"JOAO"_s, QString()), TValue());
    db->Exec(u"INSERT INTO SENHA (DB, NOME, CPF) VALUES (1, 'JOAO', '666.666.666-66');"_s);
    // 'joao' meets the remembered empty answer for JOAO, so the row just inserted is not read.
    EXPECT_EQ(slog->getUsuarioCPF(u"joao"_s, QString()), TValue());
    EXPECT_EQ(slog->getUsuarioCPF(u"MARIA"_s, QString()), TValue(u"222.222.222-22"_s));
    // After a lookup of another user, JOAO is looked up afresh and the new row is found, so only
    // the most recent user's answer is kept.
    EXPECT_EQ(slog->getUsuarioCPF(u"JOAO"_s, QString()), TValue(u"666.666.666-66"_s));

    // The row carries the CPF found.
    auto q = Dados(u"SELECT * FROM CONTAS_AUDIT"_s);
    // Log takes the CPF from the same lookup: 'Maria', with no CPF given, gets 222.222.222-22.
    slog->Log(u"Maria"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usUnmodified);
    ASSERT_EQ(Linhas().size(), 1u);
    EXPECT_EQ(Linhas()[0].cpf, TValue(u"222.222.222-22"_s));
}

TEST_F(SLogFDTest, GravaLOGFollowsTheTableLOG)
{
    // Without table LOG, the VerGravaLOG call in Prepara leaves GravaLOG false, and the save below
    // writes no row.
    Prepara(u"DROP TABLE LOG;"_s);
    EXPECT_FALSE(dm.GravaLOG);
    auto q = Dados(u"SELECT * FROM CONTAS_AUDIT"_s);
    q->Edit();
    q->FieldByName(u"CONTA"_s).SetAsInteger(9);
    q->Post();
    slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usModified);
    EXPECT_TRUE(Linhas().empty());

    db->Exec(u"CREATE TABLE LOG (ID INTEGER);"_s);
    // GravaLOG does not follow the table by itself; only this renewed check sees the new table.
    slog->VerGravaLOG();
    EXPECT_TRUE(dm.GravaLOG);
    // Ignoring the log suppresses the row even though GravaLOG is now true.
    slog->SetIgnoraLog(true);
    slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usModified);
    EXPECT_TRUE(Linhas().empty());

    // VerGravaLOG still finds table LOG and sets GravaLOG while the main connection is closed.
    dm.Conexao.Close();
    dm.GravaLOG = false;
    slog->VerGravaLOG();
    EXPECT_TRUE(dm.GravaLOG);
}

TEST_F(SLogFDTest, TriggerModeSwitchesTheSessionLogInsteadOfWritingRows)
{
    struct Caso {
        const char* nome;
        bool tabelaLog;
        bool ignora;
        QString esperado;
    };
    const Caso casos[] = {
        {"table LOG", true, false, u"S"_s},
        {"no table LOG", false, false, u"N"_s},
        {"ignored", true, true, u"N"_s},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A trigger named TLOG_CADCLI on CADCLI switches Log into trigger mode; the case decides
        // whether table LOG stays.
        Prepara(u"SET TERM ^ ;\n"
                "CREATE TRIGGER TLOG_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN END^\n"
                "SET TERM ; ^\n"_s +
                (k.tabelaLog ? QString() : u"DROP TABLE LOG;"_s));
        BaseDados::SessaoNomeUsuario = u"MARIA"_s;
        slog->SetIgnoraLog(k.ignora);
        auto q = Dados(u"SELECT * FROM CONTAS_AUDIT"_s);
        q->Edit();
        q->FieldByName(u"CONTA"_s).SetAsInteger(9);
        q->Post();
        slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usModified);

        // In trigger mode, Log writes no LOG_DB row and never opens ConLOG. It hands SET_CONTEXTO
        // one SESSION_USER and one SESSION_LOG, the latter S only when table LOG exists and
        // logging is not ignored.
        EXPECT_TRUE(Linhas().empty());
        EXPECT_EQ(Contexto(u"SESSION_USER"_s), QStringList{u"MARIA"_s});
        EXPECT_EQ(Contexto(u"SESSION_LOG"_s), QStringList{k.esperado});
        EXPECT_FALSE(slog->ConLOG.Connected());
        EXPECT_TRUE(slog->logPorTriggers());
        TearDown();
    }
}

TEST_F(SLogFDTest, AFailedAuditRowIsSwallowedAndTheNextOneIsWritten)
{
    // The check constraint makes LOG_DB refuse every ALTEROU row, so the audit of a modified save
    // fails inside its insert.
    Prepara(u"ALTER TABLE LOG_DB ADD CONSTRAINT CHK_LOG_DB_ACAO CHECK (ACAO <> 'ALTEROU');"_s);
    auto q = Dados(u"SELECT * FROM CONTAS_AUDIT"_s);
    q->Edit();
    q->FieldByName(u"CONTA"_s).SetAsInteger(9);
    q->Post();
    EXPECT_NO_THROW(slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usModified));
    // The failed insert leaves no transaction open on ConLOG, which is what lets the next row be
    // written.
    EXPECT_FALSE(slog->ConLOG.InTransaction());
    slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usUnmodified);
    const auto linhas = Linhas();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].acao.toString(), u"EXECUTOU"_s);
    // The save itself is untouched by the audit.
    q->ApplyUpdates();
    EXPECT_EQ(dm.Conexao.ExecSQLScalar(u"SELECT CONTA FROM CONTAS_AUDIT WHERE PK_CONTAS_AUDIT = 5"_s).toInt64(), 9);

    // An audit connection that cannot open is not swallowed: the caller (and
    // so the application's handler) hears of it.
    slog->ConLOG.Close();
    // The audit connection takes its database from the main connection's parameters, so pointing
    // those at a missing file makes the closed ConLOG fail to open.
    dm.Conexao.Params().SetDatabase(db->Folder() + u"nao-existe.fdb"_s);
    EXPECT_THROW(slog->Log(u"MARIA"_s, u"CONTAS_AUDIT"_s, *q, TUpdateStatus::usUnmodified), EDatabaseError);
    EXPECT_FALSE(slog->ConLOG.Connected());
    // The single EXECUTOU row from before is still the only one.
    EXPECT_EQ(Linhas().size(), 1u);
}

TEST(SLogFDFormato, ValuesAsTheAuditTextShowsThem)
{
    struct Caso {
        TFieldType tipo;
        TValue valor;
        QString esperado;
    };
    const Caso casos[] = {
        {TFieldType::ftString, TValue(), u"Em branco"_s},
        {TFieldType::ftString, TValue(QString()), u"Em branco"_s},
        {TFieldType::ftString, TValue(u" a b "_s), u" a b "_s},
        {TFieldType::ftInteger, TValue(-42), u"-42"_s},
        {TFieldType::ftLargeint, TValue(qint64(9007199254740993)), u"9007199254740993"_s},
        {TFieldType::ftBoolean, TValue(false), u"False"_s},
        {TFieldType::ftCurrency, TValue(Currency::parse(u"1234.5").value()), u"1234.50"_s},
        {TFieldType::ftBCD, TValue(Currency::parse(u"-0.005").value()), u"-0.01"_s},
        {TFieldType::ftFloat, TValue(1234567.25), u"1234567.25"_s},
        {TFieldType::ftDate, TValue(QDate(2026, 12, 31)), u"31/12/2026"_s},
        {TFieldType::ftDate, TValue(QDate()), u"Em branco"_s},
        {TFieldType::ftTime, TValue(QTime(23, 5, 9)), u"23:05:09"_s},
        {TFieldType::ftDateTime, TValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), u"02/01/2026 03:04:05"_s},
    };
    // Ret_Valor_Formatado is static. Null and empty strings and an invalid date read Em branco,
    // and strings keep their spaces. Money shows two decimals, with -0.005 giving -0.01. Dates
    // read dd/MM/yyyy, booleans read False or True, and 9007199254740993, beyond double precision,
    // keeps every digit.
    for (const Caso& k : casos)
        EXPECT_EQ(TdmSLogFD::Ret_Valor_Formatado(k.tipo, k.valor), k.esperado) << k.esperado.toStdString();
}

/*
 * Integration tests for the FireDAC-style layer against a live Firebird database, driving
 * TFDConnection and TFDQuery as application code would. Each test builds its own TestDatabase,
 * connects, and checks results by reading them back through the same connection with ExecSQLScalar
 * or Linhas. Several tests depend on order: Open before FieldByName, Append or Edit before Post,
 * and Post before ApplyUpdates. With cached updates on, posts only fill the change log, and the
 * database sees the changes only at ApplyUpdates. DevFlags changes process-wide developer
 * settings, so it is scoped tightly to keep later tests in a normal run.
 */
#include "DataSetDump.h"
#include "Exceptions.h"
#include "Intercept.FireDAC.h"
#include "Settings.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
using S = std::vector<std::string>;

// Sets the developer flags from a command line for as long as the object lives, and resets them
// when it is destroyed, so no test leaks its flags into the next.
struct DevFlags {
    explicit DevFlags(QStringList args) { Settings::InitDeveloperFlags(args); }
    ~DevFlags() { Settings::ResetDeveloperFlagsForTests(); }
};
} // namespace

TEST(FireDAC, Win1252TextRoundTripsThroughATable)
{
    TestDatabase db;
    auto c = db.Connect();
    // All 22 characters exist in Windows-1252, and the en dash rules out plain Latin-1. In UTF-8
    // the five accented letters would take two bytes and the dash three, 29 bytes in all, so the
    // byte check below tells the encodings apart.
    const QString text = QStringLiteral("Ação São João – Câmara");
    c->ExecSQL(QStringLiteral("INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '01', :NOME)"),
               {{QStringLiteral("NOME"), text}});
    TFDQuery q(c.get());
    q.Open(QStringLiteral("SELECT NOME, OCTET_LENGTH(NOME) AS BYTES FROM TESTE_CADASTRO"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), text);
    // One byte per character: the text went over the wire as Windows-1252.
    EXPECT_EQ(q.FieldByName(QStringLiteral("BYTES")).AsInteger(), text.size());
}

TEST(FireDAC, QueryDescribesFieldsAndTypedValues)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME, VALOR) VALUES (1, 2, '0101', 'Gabinete', 1234.56);"));
    auto c = db.Connect();
    TFDQuery q(c.get());
    // T.* supplies the table columns with their metadata, and DIA is a computed column with no
    // table behind it.
    q.SetSQL(QStringLiteral("SELECT T.*, CAST('2026-03-31' AS DATE) AS DIA FROM TESTE_CADASTRO T WHERE T.EMPRESA = :EMP"));
    q.ParamByName(QStringLiteral("EMP")).SetAsInteger(2);
    q.Open();
    // Only the row with EMPRESA 2 was inserted, so the parameter must filter down to exactly that
    // one row.
    ASSERT_EQ(q.RecordCount(), 1);
    const TField& codigo = q.FieldByName(QStringLiteral("CODIGO"));
    EXPECT_EQ(codigo.DataType(), TFieldType::ftString);
    EXPECT_EQ(codigo.Size(), 10);
    // Origin names the source table and column, as TABLE.COLUMN.
    EXPECT_EQ(codigo.Origin(), QStringLiteral("TESTE_CADASTRO.CODIGO"));
    EXPECT_TRUE(codigo.Required());
    // Currency counts ten-thousandths, so 1234.56 is held as 1234.56 × 10000 = 12345600.
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR")).AsCurrency(), Currency::fromRaw(12345600));
    EXPECT_EQ(q.FieldByName(QStringLiteral("DIA")).AsDate(), QDate(2026, 3, 31));
    // CODTCE was left out of the insert, so it reads back as null.
    EXPECT_TRUE(q.FieldByName(QStringLiteral("CODTCE")).IsNull());
    // An unknown field name throws instead of returning some default field.
    EXPECT_THROW(q.FieldByName(QStringLiteral("NAOEXISTE")), EFieldNotFound);
}

// The surrogate key and the partition column are optional and outside the update
// key in a normal run; the developer mode keeps the database's own rules unless
// the relaxation switch is given too.
TEST(FireDAC, KeyAndPartitionRelaxation)
{
    TestDatabase db;
    auto c = db.Connect();
    struct Case {
        QStringList args;
        bool relaxed;
    };
    // The plain "mirva" command line is a normal run and relaxed. The developer switch alone keeps
    // the database's rules, and adding the relaxation switch relaxes again.
    const Case cases[] = {
        {{QStringLiteral("mirva")}, true},
        {{QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)}, false},
        {{QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH), QStringLiteral(MIRVA_KEY_RELAX_SWITCH)}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.join(QLatin1Char(' ')).toStdString());
        // Declared inside the loop, so the flags are reset at the end of each case, before the
        // next case sets its own.
        DevFlags flags(k.args);
        TFDQuery q(c.get());
        q.Open(QStringLiteral("SELECT PK_TESTE_CADASTRO, DB, CODIGO FROM TESTE_CADASTRO"));
        const TField& pk = q.FieldByName(QStringLiteral("PK_TESTE_CADASTRO"));
        const TField& part = q.FieldByName(QStringLiteral("DB"));
        EXPECT_EQ(pk.Required(), !k.relaxed);
        EXPECT_EQ(part.Required(), !k.relaxed);
        EXPECT_EQ(pk.InUpdateKey(), !k.relaxed);
        EXPECT_EQ(pk.Unique(), !k.relaxed);
        // CODIGO is required in every case, because it is neither the surrogate key nor the
        // partition column.
        EXPECT_TRUE(q.FieldByName(QStringLiteral("CODIGO")).Required());

        // Posting checks the required fields: the key and the partition only
        // where they keep the database's rules.
        q.SetCachedUpdates(true);
        q.Append();
        try {
            q.Post();
            FAIL() << "a required field was empty";
        } catch (const EDatabaseError& e) {
            // The post reports one missing field, and it names the first empty required column in
            // select order. Relaxed, that is CODIGO. Otherwise it is PK_TESTE_CADASTRO, which
            // comes before DB and CODIGO.
            EXPECT_EQ(e.Message(), k.relaxed ? QStringLiteral("Field 'CODIGO' must have a value")
                                             : QStringLiteral("Field 'PK_TESTE_CADASTRO' must have a value"));
        }
        // A refused post leaves the record in insert mode, so the missing values can still be
        // filled and the post retried.
        EXPECT_EQ(q.State(), TDataSetState::dsInsert);
        q.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("01"));
        if (k.relaxed) {
            EXPECT_NO_THROW(q.Post());
        } else {
            // Filling CODIGO is not enough while the key and the partition are still required and
            // empty.
            EXPECT_THROW(q.Post(), EDatabaseError);
            // ApplyUpdates is never called, so these values stay in the query's change log and
            // never reach the table's constraints.
            q.FieldByName(QStringLiteral("PK_TESTE_CADASTRO")).SetAsInteger(-1);
            q.FieldByName(QStringLiteral("DB")).SetAsInteger(1);
            EXPECT_NO_THROW(q.Post());
        }
    }
    // A lower-case alias beginning with pk_ is treated the same.
    DevFlags normal({QStringLiteral("mirva")});
    TFDQuery q(c.get());
    q.Open(QStringLiteral("SELECT PK_TESTE_CADASTRO AS \"pk_x\" FROM TESTE_CADASTRO"));
    // The quoted alias keeps its lower case, and the relaxation still applies to it.
    EXPECT_FALSE(q.Fields(0).Required());
    EXPECT_FALSE(q.Fields(0).InUpdateKey());
}

// Whether a post refuses an empty NOT NULL column is the connection's choice:
// where it is off, the row reaches the database, whose column default fills
// what it can and whose constraint refuses the rest at save time.
TEST(FireDAC, RequiredCheckIsAPropertyOfTheConnection)
{
    // The default on CODIGO lets the check-off case show the database filling a column the dataset
    // left empty.
    TestDatabase db(QStringLiteral("ALTER TABLE TESTE_CADASTRO ALTER CODIGO SET DEFAULT 'PADRAO';"));
    // Each pass opens a fresh connection on the same database. The check-on pass cancels its
    // insert, so the table is still empty when the check-off pass runs.
    for (bool verifica : {true, false}) {
        SCOPED_TRACE(verifica ? "check on" : "check off");
        auto c = db.Connect();
        // A new connection starts with the check on, even after the first pass turned it off on
        // its own connection.
        EXPECT_TRUE(c->CheckRequired()); // on unless turned off
        c->SetCheckRequired(verifica);
        TFDQuery q(c.get());
        q.SetCachedUpdates(true);
        q.Open(QStringLiteral("SELECT PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME FROM TESTE_CADASTRO"));
        // The field stays marked required in both passes; only the connection's check decides
        // whether Post enforces it.
        ASSERT_TRUE(q.FieldByName(QStringLiteral("CODIGO")).Required());
        q.Append();
        q.FieldByName(QStringLiteral("DB")).SetAsInteger(1);
        q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Sem código"));
        if (verifica) {
            try {
                q.Post();
                FAIL() << "an empty required field was posted";
            } catch (const EDatabaseError& e) {
                // PK_TESTE_CADASTRO is empty too but not required in a normal run, and DB is set,
                // so EMPRESA is the first empty required column in select order, ahead of CODIGO.
                EXPECT_EQ(e.Message(), QStringLiteral("Field 'EMPRESA' must have a value"));
            }
            EXPECT_EQ(q.State(), TDataSetState::dsInsert);
            q.Cancel();
            continue;
        }
        // With the check off, the post succeeds locally even though EMPRESA and CODIGO are empty.
        q.Post();
        EXPECT_EQ(q.State(), TDataSetState::dsBrowse);
        // EMPRESA has no default: the database refuses the row and the change log stays.
        EXPECT_THROW(q.ApplyUpdates(), EDatabaseError);
        EXPECT_EQ(q.ChangeCount(), 1);
        q.Edit();
        // Editing the logged insert fixes it in place, and the change count stays one insert
        // rather than growing.
        q.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(3);
        q.Post();
        q.ApplyUpdates();
        // CODIGO came back as PADRAO, the column default. That only happens if the insert leaves
        // the unset column out instead of sending an explicit NULL.
        EXPECT_EQ(Linhas(*c, QStringLiteral("SELECT EMPRESA, CODIGO, NOME FROM TESTE_CADASTRO")),
                  QStringList{QStringLiteral("3|PADRAO|Sem código")});
    }
}

TEST(FireDAC, CachedUpdatesApplyInsertEditDeleteInOneTransaction)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '01', 'Um');"
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '02', 'Dois');"));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetCachedUpdates(true);
    // The ORDER BY puts '01' first, so the edit hits '01' and, after Next, the delete hits '02'.
    q.Open(QStringLiteral("SELECT * FROM TESTE_CADASTRO ORDER BY CODIGO"));
    q.Edit();
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Um alterado"));
    q.Post();
    q.Next();
    q.Delete();
    q.Append();
    q.FieldByName(QStringLiteral("DB")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("03"));
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Três"));
    q.Post();
    // Three entries are logged: one edit, one delete and one insert.
    EXPECT_EQ(q.ChangeCount(), 3);
    q.ApplyUpdates();
    EXPECT_EQ(q.ChangeCount(), 0);

    // Linhas joins each row's columns with the given separator, '=' here, to match the expected
    // strings.
    const QStringList rows = Linhas(*c, QStringLiteral("SELECT CODIGO, NOME FROM TESTE_CADASTRO ORDER BY CODIGO"), {}, QLatin1Char('='));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("01=Um alterado"), QStringLiteral("03=Três")}));
}

TEST(FireDAC, CachedUpdatesLeaveTheDatabaseUnchangedWhenOneRowFails)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '01', 'Um');"
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '02', 'Dois');"));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetCachedUpdates(true);
    q.Open(QStringLiteral("SELECT * FROM TESTE_CADASTRO ORDER BY CODIGO"));
    q.Edit();
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("mudou"));
    // The first logged change is an edit of row '01', which is later used to check the rollback.
    q.Post();
    // A second row with the code of the first breaks the unique key.
    q.Append();
    q.FieldByName(QStringLiteral("DB")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("02"));
    // The post succeeds locally, because the duplicate is caught only by the database's unique key
    // at apply time.
    q.Post();
    try {
        q.ApplyUpdates();
        FAIL() << "the duplicate should have failed";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.HasCode(335544665)) << e.Message().toStdString(); // unique key violation
    }
    EXPECT_EQ(q.ChangeCount(), 2); // the change log is kept for another try
    // The edit to '01' was not kept, which shows the whole batch rolled back and not just the
    // failing row.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT NOME FROM TESTE_CADASTRO WHERE CODIGO = '01'")).toString(),
              QStringLiteral("Um"));
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM TESTE_CADASTRO")).toInt64(), 2);
}

TEST(FireDAC, ErrorsCarryTheFirebirdCode)
{
    TestDatabase db;
    auto c = db.Connect();
    try {
        c->ExecSQL(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.HasCode(335544580)) << e.Message().toStdString(); // table unknown
        EXPECT_EQ(e.SQLState(), QStringLiteral("42S02"));
    }
}

TEST(FireDAC, ActivityIsStampedOnCreateConnectAndCommands)
{
    TestDatabase db;
    TFDConnection c;
    // The connection stamps its activity time when it is constructed, before any database is
    // configured or opened.
    const QDateTime created = c.LastActivity();
    EXPECT_TRUE(created.isValid());
    db.Configure(c);
    c.Open();
    const QDateTime connected = c.LastActivity();
    // The checks use GE rather than GT, because consecutive stamps can be equal within the clock's
    // resolution.
    EXPECT_GE(connected, created);
    c.ExecSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    EXPECT_GE(c.LastActivity(), connected);
}

TEST(FireDAC, ParamsNeverShowThePassword)
{
    TFDConnectionParams p;
    p.Add(QStringLiteral("User_Name=VVSRVIW1"));
    p.Add(QStringLiteral("Password=segredo"));
    EXPECT_FALSE(p.ToDisplayString().contains(QStringLiteral("segredo")));
    // Display text hides the password, but Value still returns it, and the name lookup ignores
    // case: "Password" was added and "password" finds it.
    EXPECT_EQ(p.Value(QStringLiteral("password")), QStringLiteral("segredo"));
}

TEST(FireDAC, ServerConnection)
{
    TestDatabase db;
    // Passing true connects through the server over the network instead of attaching locally, as
    // the remote protocol check confirms.
    auto c = db.Connect(/*viaServer=*/true);
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")).toString(),
              QStringLiteral("TCPv4"));
}

// A server that takes the connection and never answers: the attachment must
// give up after its timeout instead of waiting for the network.
TEST(FireDAC, SilentServerFailsAfterTheConnectTimeout)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // Zero-initialized, so the port is 0 and bind lets the kernel pick a free loopback port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Once listening, the kernel completes incoming handshakes into the backlog even though accept
    // is never called, so the client connects and then hears nothing.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    // Reads back the port the kernel chose, so the database string below can point at it.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);

    TFDConnection c(QStringLiteral("Silencioso"));
    c.Params().Add(QStringLiteral("User_Name=SYSDBA"));
    c.Params().Add(QStringLiteral("Password=x"));
    c.Params().Add(QStringLiteral("LoginTimeout=2"));
    // The host/port:path form aims the attachment at the silent listener. The path is never
    // reached, because no reply ever comes.
    c.Params().SetDatabase(QStringLiteral("127.0.0.1/%1:/nada/VELD2026.FDB").arg(ntohs(addr.sin_port)));
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(c.Open(), EDatabaseError);
    // Generous: without the timeout the attempt waits for many minutes.
    EXPECT_LT(timer.elapsed(), 60000);
    ::close(listener);
}

namespace {
// One column of every kind the suite's tables use.
const char* const kEveryType =
    "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(32765), C CHAR(5), I INTEGER, "
    "N4 NUMERIC(18,4), N2 NUMERIC(15,2), D DATE, T TIME, TS TIMESTAMP, B BOOLEAN, "
    "BT BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY);";
} // namespace

TEST(FireDAC, ParametersOfEveryTypeRoundTrip)
{
    TestDatabase db(QString::fromLatin1(kEveryType));
    auto c = db.Connect();
    const QString insert = QStringLiteral(
        "INSERT INTO TIPOS (ID, S, C, I, N4, N2, D, T, TS, B, BT, BB) "
        "VALUES (:ID, :S, :C, :I, :N4, :N2, :D, :T, :TS, :B, :BT, :BB)");
    // One of the bound values, reused in the "values" row and in its expected dump.
    const QDateTime moment(QDate(1899, 12, 30), QTime(13, 14, 15, 678));
    struct Row {
        const char* what;
        std::vector<TValue> values; // S, C, I, N4, N2, D, T, TS, B, BT, BB
        S expected;                 // as read back, same order
    };
    // Zero and false read back as values, not null. N2 rounds to two places at the column: 1.005
    // becomes 1.01, -1.005 becomes -1.01, and both print with four decimals. 922337203685477.5807
    // is 2^63−1 ten-thousandths. 2147483647 is the largest INTEGER.
    const Row rows[] = {
        {"nulls of every type",
         {TValue(), TValue(), TValue(), TValue(), TValue(), TValue(), TValue(), TValue(), TValue(), TValue(), TValue()},
         {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"}},
        // An invalid date or time is "no value" and goes as null, not as a made-up day.
        {"invalid dates and times",
         {"x", TValue(), 0, TValue(), TValue(), QDate(), QTime(), QDateTime(), false, TValue(), TValue()},
         {"'x'", "null", "i:0", "null", "null", "null", "null", "null", "b:false", "null", "null"}},
        {"values",
         {"  blanks kept  ", "ab", -7, *Currency::parse(u"-0.0001"), *Currency::parse(u"1.005"), QDate(1700, 2, 28),
          QTime(23, 59, 58, 7), moment, true, QString(50000, QLatin1Char('y')).append(QStringLiteral("ç")),
          QStringLiteral("texto num blob binário")},
         {"'  blanks kept  '", "'ab'", "i:-7", "c:-0.0001", "c:1.0100", "D:1700-02-28", "T:23:59:58.007",
          "DT:1899-12-30 13:14:15.678", "b:true", "'" + QString(50000, QLatin1Char('y')).toStdString() + "ç'",
          "x:" + QByteArray("texto num blob bin\xe1rio").toHex().toStdString()}},
        {"numeric rounding and limits",
         {QString(32765, QLatin1Char('z')), "abcde", 2147483647, *Currency::parse(u"922337203685477.5807"),
          *Currency::parse(u"-1.005"), QDate(2026, 12, 31), QTime(0, 0), QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
          false, "", QByteArray()},
         {"'" + std::string(32765, 'z') + "'", "'abcde'", "i:2147483647", "c:922337203685477.5807", "c:-1.0100",
          "D:2026-12-31", "T:00:00:00.000", "DT:2026-01-01 00:00:00.000", "b:false", "''", "x:"}},
    };
    // Pre-incremented per row, so the four rows get ids 1 to 4 and never collide on the primary
    // key.
    int id = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::map<QString, TValue> params{{QStringLiteral("ID"), ++id}};
        // The names match the order of Row::values, and each value is bound to the name at the
        // same index.
        const char* names[] = {"S", "C", "I", "N4", "N2", "D", "T", "TS", "B", "BT", "BB"};
        for (size_t i = 0; i < r.values.size(); ++i)
            params[QString::fromLatin1(names[i])] = r.values[i];
        c->ExecSQL(insert, params);
        TFDQuery q(c.get());
        q.SetSQL(QStringLiteral("SELECT S, C, I, N4, N2, D, T, TS, B, BT, BB FROM TIPOS WHERE ID = :ID"));
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1);
        S got;
        for (int i = 0; i < q.FieldCount(); ++i)
            got.push_back(DumpValue(q.Fields(i).Value()));
        EXPECT_EQ(got, r.expected);
    }
}

// A text parameter carries at most what a VARCHAR holds; a longer one is refused
// with the server's truncation error, never sent cut to some shorter length.
TEST(FireDAC, TextLongerThanAVarcharIsRefusedNotCut)
{
    TestDatabase db(QString::fromLatin1(kEveryType));
    auto c = db.Connect();
    // The shortest length, 32766, is one past S's declared 32765, and the others go well beyond
    // it.
    for (int length : {32766, 40000, 65536, 70000}) {
        SCOPED_TRACE(length);
        try {
            c->ExecSQL(QStringLiteral("INSERT INTO TIPOS (ID, S) VALUES (1, :S)"),
                       {{QStringLiteral("S"), QString(length, QLatin1Char('x'))}});
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.HasCode(335544914)) << e.Message().toStdString(); // string right truncation
            EXPECT_EQ(e.SQLState(), QStringLiteral("22001"));
        }
        // Each refused insert left no row behind, and each pass checks this before trying the next
        // length.
        EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")).toInt64(), 0);
    }
    // The same text goes whole into a BLOB.
    c->ExecSQL(QStringLiteral("INSERT INTO TIPOS (ID, BT) VALUES (1, :T)"),
               {{QStringLiteral("T"), QString(70000, QLatin1Char('x'))}});
    // CHAR_LENGTH counts characters, so the whole 70000-character parameter reached the BLOB.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT CHAR_LENGTH(BT) FROM TIPOS")).toInt64(), 70000);
}

TEST(FireDAC, NamedParametersRepeatAndIgnoreLiteralsAndComments)
{
    TestDatabase db;
    auto c = db.Connect();
    TFDQuery q(c.get());
    // Only :A and :a are parameters, and they are the same one, because names ignore case. ':X'
    // and ':Y' are inside literals, ":Z" is a quoted name, :W is in a block comment and :V in a
    // line comment.
    q.SetSQL(QStringLiteral("SELECT ':X' AS L, '''' || ':Y' AS Q, \":Z\" AS QN, /* :W */ CAST(:A AS INTEGER) * 2 + CAST(:a AS INTEGER) AS S -- :V\n"
                            "FROM (SELECT 1 AS \":Z\" FROM RDB$DATABASE)"));
    // One parameter, even though the name appears twice with different case.
    ASSERT_EQ(q.Params().Count(), 1);
    q.ParamByName(QStringLiteral("A")).SetAsInteger(7);
    q.Open();
    // Both uses of the parameter take 7, so 7 × 2 + 7 = 21.
    EXPECT_EQ(q.FieldByName(QStringLiteral("S")).AsInteger(), 21);
    EXPECT_EQ(q.FieldByName(QStringLiteral("L")).AsString(), QStringLiteral(":X"));
    // '''' is a literal holding one quote, and concatenated with ':Y' it gives ':Y preceded by
    // that quote.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Q")).AsString(), QStringLiteral("':Y"));
}

// A failing command never leaves a transaction behind, and an explicit
// transaction survives a failing command inside it.
TEST(FireDAC, FailingCommandsLeaveTheConnectionUsable)
{
    TestDatabase db;
    auto c = db.Connect();
    const QString openTransactions = QStringLiteral(
        "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    // Counted once as a baseline, so the check after the failures compares against it rather than
    // against zero.
    const qint64 idle = c->ExecSQLScalar(openTransactions).toInt64();
    EXPECT_THROW(c->ExecSQL(QStringLiteral("INSERT INTO NAO_EXISTE VALUES (1)")), EDatabaseError);
    // Fails on the table's NOT NULL columns, which this insert leaves empty.
    EXPECT_THROW(c->ExecSQL(QStringLiteral("INSERT INTO TESTE_CADASTRO (DB) VALUES (1)")), EDatabaseError);
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(c->ExecSQLScalar(openTransactions).toInt64(), idle);

    c->StartTransaction();
    c->ExecSQL(QStringLiteral("INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO) VALUES (1, 1, '01')"));
    // Repeats CODIGO '01' from the insert just before, so the unique key refuses it inside the
    // open transaction.
    EXPECT_THROW(c->ExecSQL(QStringLiteral("INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO) VALUES (1, 1, '01')")),
                 EDatabaseError);
    EXPECT_TRUE(c->InTransaction());
    c->ExecSQL(QStringLiteral("INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO) VALUES (1, 1, '02')"));
    c->Commit();
    // '01' survived the failed duplicate, and '02' went in after it, both under one commit.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT LIST(CODIGO, ',') FROM (SELECT CODIGO FROM TESTE_CADASTRO ORDER BY CODIGO)")).toString(),
              QStringLiteral("01,02"));
}

TEST(FireDAC, ApplyUpdatesLocatesRowsByTheirOriginalValues)
{
    TestDatabase db(QStringLiteral(
        "CREATE TABLE CHAVE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));"
        "CREATE TABLE SEMCHAVE (CODE CHAR(5), NOME VARCHAR(20), VALOR NUMERIC(15,2));"
        "INSERT INTO CHAVE VALUES (1, 'um');"
        "INSERT INTO CHAVE VALUES (2, 'dois');"
        "INSERT INTO SEMCHAVE VALUES (NULL, 'sem código', NULL);"
        "INSERT INTO SEMCHAVE VALUES ('x', 'com código', 1.25);"));
    auto c = db.Connect();
    auto rows = [&](const QString& sql) { return Linhas(*c, sql, {}, QLatin1Char('|'), QStringLiteral("null")); };
    {
        // Without a key every column locates the row; a null original is IS NULL.
        TFDQuery q(c.get());
        q.SetCachedUpdates(true);
        // NOME DESC puts "sem código" first, so the two edits hit it and, after Next, the delete
        // hits "com código".
        q.Open(QStringLiteral("SELECT CODE, NOME, VALOR FROM SEMCHAVE ORDER BY NOME DESC"));
        // The WHERE clause uses the values read at Open: CODE IS NULL, NOME = 'sem código' and
        // VALOR IS NULL, not the edited values.
        q.Edit(); // "sem código": two edits of the same row are one change
        q.FieldByName(QStringLiteral("CODE")).SetAsString(QStringLiteral("y"));
        q.Post();
        q.Edit();
        q.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(Currency::fromInt(3));
        q.Post();
        q.Next();
        q.Delete(); // "com código", located by its CHAR and NUMERIC values
        EXPECT_EQ(q.ChangeCount(), 2);
        q.ApplyUpdates();
        EXPECT_EQ(q.ChangeCount(), 0);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT CODE, NOME, VALOR FROM SEMCHAVE")), QStringList{QStringLiteral("y|sem código|3")});
    {
        // A changed key column is found by its old value; a row inserted and deleted
        // in the cache never reaches the database (this one would break the key).
        TFDQuery q(c.get());
        q.SetCachedUpdates(true);
        q.Open(QStringLiteral("SELECT ID, NOME FROM CHAVE ORDER BY ID"));
        q.Edit();
        // The row is still located by its original ID 1 when the update is applied.
        q.FieldByName(QStringLiteral("ID")).SetAsInteger(10);
        q.Post();
        q.AppendRecord({2, QStringLiteral("duplicado")});
        // Delete acts on the current record, which is the appended one, so the insert and the
        // delete cancel in the cache.
        q.Delete();
        q.ApplyUpdates();
    }
    // Row 1 became 10, row 2 is untouched, and no duplicate 2 was written.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, NOME FROM CHAVE ORDER BY ID")),
              (QStringList{QStringLiteral("2|dois"), QStringLiteral("10|um")}));
}

// A new row with nothing filled is still written, so that the table's own rules
// decide; here they refuse it, and nothing of the batch stays.
TEST(FireDAC, ApplyUpdatesWritesAnEmptyNewRowAndRollsBackWhenItFails)
{
    TestDatabase db(QStringLiteral(
        "CREATE TABLE CHAVE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) DEFAULT 'padrão');"
        "CREATE TABLE LIVRE (NOME VARCHAR(20) DEFAULT 'padrão');"
        "INSERT INTO CHAVE VALUES (1, 'um');"));
    auto c = db.Connect();
    {
        TFDQuery q(c.get());
        q.SetCachedUpdates(true);
        q.Open(QStringLiteral("SELECT ID, NOME FROM CHAVE"));
        q.Edit();
        // This edit applies cleanly, but it rolls back with the failing insert that follows in the
        // same batch.
        q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("mudou"));
        q.Post();
        q.Append();
        // ID 1 already exists, so this insert is the one that fails at apply time.
        q.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
        q.Post();
        EXPECT_THROW(q.ApplyUpdates(), EDatabaseError); // the key exists
        EXPECT_EQ(q.ChangeCount(), 2);
    }
    // NOME is still 'um', so the earlier edit was undone with the failed insert.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT NOME FROM CHAVE")).toString(), QStringLiteral("um"));
    {
        TFDQuery q(c.get());
        q.SetCachedUpdates(true);
        q.Open(QStringLiteral("SELECT NOME FROM LIVRE"));
        q.Append();
        // Nothing is filled, yet the post still logs an insert for ApplyUpdates to write.
        q.Post();
        q.ApplyUpdates();
    }
    // The row exists with the column default, so the insert left NOME out rather than writing
    // NULL.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT NOME FROM LIVRE")).toString(), QStringLiteral("padrão"));
}

#include "Exceptions.h"
#include "Intercept.FireDAC.h"
#include "Settings.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {
struct DevFlags {
    explicit DevFlags(QStringList args) { Settings::InitDeveloperFlags(args); }
    ~DevFlags() { Settings::ResetDeveloperFlagsForTests(); }
};
} // namespace

TEST(FireDAC, Win1252TextRoundTripsThroughATable)
{
    TestDatabase db;
    auto c = db.Connect();
    const QString text = QStringLiteral("Ação São João – Câmara");
    c->ExecSQL(QStringLiteral("INSERT INTO TABUNIDADE (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '01', :NOME)"),
               {{QStringLiteral("NOME"), text}});
    TFDQuery q(c.get());
    q.Open(QStringLiteral("SELECT NOME, OCTET_LENGTH(NOME) AS BYTES FROM TABUNIDADE"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), text);
    // One byte per character: the text went over the wire as Windows-1252.
    EXPECT_EQ(q.FieldByName(QStringLiteral("BYTES")).AsInteger(), text.size());
}

TEST(FireDAC, QueryDescribesFieldsAndTypedValues)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TABUNIDADE (DB, EMPRESA, CODIGO, NOME, VALOR) VALUES (1, 2, '0101', 'Gabinete', 1234.56);"));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetSQL(QStringLiteral("SELECT T.*, CAST('2026-03-31' AS DATE) AS DIA FROM TABUNIDADE T WHERE T.EMPRESA = :EMP"));
    q.ParamByName(QStringLiteral("EMP")).SetAsInteger(2);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    const TField& codigo = q.FieldByName(QStringLiteral("CODIGO"));
    EXPECT_EQ(codigo.DataType(), TFieldType::ftString);
    EXPECT_EQ(codigo.Size(), 10);
    EXPECT_EQ(codigo.Origin(), QStringLiteral("TABUNIDADE.CODIGO"));
    EXPECT_TRUE(codigo.Required());
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR")).AsCurrency(), Currency::fromRaw(12345600));
    EXPECT_EQ(q.FieldByName(QStringLiteral("DIA")).AsDate(), QDate(2026, 3, 31));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("CODTCE")).IsNull());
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
    const Case cases[] = {
        {{QStringLiteral("mirva")}, true},
        {{QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)}, false},
        {{QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH), QStringLiteral(MIRVA_KEY_RELAX_SWITCH)}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.join(QLatin1Char(' ')).toStdString());
        DevFlags flags(k.args);
        TFDQuery q(c.get());
        q.Open(QStringLiteral("SELECT PK_TABUNIDADE, DB, CODIGO FROM TABUNIDADE"));
        const TField& pk = q.FieldByName(QStringLiteral("PK_TABUNIDADE"));
        const TField& part = q.FieldByName(QStringLiteral("DB"));
        EXPECT_EQ(pk.Required(), !k.relaxed);
        EXPECT_EQ(part.Required(), !k.relaxed);
        EXPECT_EQ(pk.InUpdateKey(), !k.relaxed);
        EXPECT_EQ(pk.Unique(), !k.relaxed);
        EXPECT_TRUE(q.FieldByName(QStringLiteral("CODIGO")).Required());
    }
    // A lower-case alias beginning with pk_ is treated the same.
    DevFlags normal({QStringLiteral("mirva")});
    TFDQuery q(c.get());
    q.Open(QStringLiteral("SELECT PK_TABUNIDADE AS \"pk_x\" FROM TABUNIDADE"));
    EXPECT_FALSE(q.Fields(0).Required());
    EXPECT_FALSE(q.Fields(0).InUpdateKey());
}

TEST(FireDAC, CachedUpdatesApplyInsertEditDeleteInOneTransaction)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TABUNIDADE (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '01', 'Um');"
        "INSERT INTO TABUNIDADE (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '02', 'Dois');"));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetCachedUpdates(true);
    q.Open(QStringLiteral("SELECT * FROM TABUNIDADE ORDER BY CODIGO"));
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
    EXPECT_EQ(q.ChangeCount(), 3);
    q.ApplyUpdates();
    EXPECT_EQ(q.ChangeCount(), 0);

    TFDQuery check(c.get());
    check.Open(QStringLiteral("SELECT CODIGO, NOME FROM TABUNIDADE ORDER BY CODIGO"));
    QStringList rows;
    for (; !check.Eof(); check.Next())
        rows << check.Fields(0).AsString() + QLatin1Char('=') + check.Fields(1).AsString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("01=Um alterado"), QStringLiteral("03=Três")}));
}

TEST(FireDAC, CachedUpdatesLeaveTheDatabaseUnchangedWhenOneRowFails)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TABUNIDADE (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '01', 'Um');"
        "INSERT INTO TABUNIDADE (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '02', 'Dois');"));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetCachedUpdates(true);
    q.Open(QStringLiteral("SELECT * FROM TABUNIDADE ORDER BY CODIGO"));
    q.Edit();
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("mudou"));
    q.Post();
    // A second row with the code of the first breaks the unique key.
    q.Append();
    q.FieldByName(QStringLiteral("DB")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("02"));
    q.Post();
    try {
        q.ApplyUpdates();
        FAIL() << "the duplicate should have failed";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.HasCode(335544665)) << e.Message().toStdString(); // unique key violation
    }
    EXPECT_EQ(q.ChangeCount(), 2); // the change log is kept for another try
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT NOME FROM TABUNIDADE WHERE CODIGO = '01'")).toString(),
              QStringLiteral("Um"));
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM TABUNIDADE")).toInt64(), 2);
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
    const QDateTime created = c.LastActivity();
    EXPECT_TRUE(created.isValid());
    db.Configure(c);
    c.Open();
    const QDateTime connected = c.LastActivity();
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
    EXPECT_EQ(p.Value(QStringLiteral("password")), QStringLiteral("segredo"));
}

TEST(FireDAC, ServerConnection)
{
    TestDatabase db;
    auto c = db.Connect(/*viaServer=*/true);
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")).toString(),
              QStringLiteral("TCPv4"));
}

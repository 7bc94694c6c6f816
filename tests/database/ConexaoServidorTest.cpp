#include "Exceptions.h"
#include "FbClient.h"
#include "Intercept.FireDAC.h"
#include "ServidoresMudos.h"
#include "Settings.h"
#include "TestDatabase.h"

#include <QElapsedTimer>

#include <optional>

#include <gtest/gtest.h>

// Connections to a server that cannot be reached: the deadline covers the TCP
// connect, a failure is waited on once per chain of steps, and a link lost
// under an open connection is noted on it.
namespace {
std::unique_ptr<TFDConnection> ConexaoPara(const QString& servidor, int prazo)
{
    auto c = std::make_unique<TFDConnection>(QStringLiteral("Remota"));
    c->Params().Add(QStringLiteral("User_Name=") + Settings::DatabaseUser());
    c->Params().Add(QStringLiteral("Password=") + Settings::DatabasePassword());
    c->Params().Add(QStringLiteral("LoginTimeout=") + QString::number(prazo));
    c->Params().SetDatabase(servidor + QStringLiteral(":/nada/VELD2026.FDB"));
    return c;
}

std::optional<EDatabaseError> FalhaAoAbrir(TFDConnection& c)
{
    try {
        c.Open();
    } catch (const EDatabaseError& e) {
        return e;
    }
    return std::nullopt;
}
} // namespace

// A server that drops connection attempts: the client library's own connect
// would wait minutes, whatever the attachment's deadline; ours gives up at
// the deadline with a lost-link error that names it.
TEST(ConexaoServidor, DroppedConnectAttemptsFailAtTheDeadline)
{
    ServidorSurdo surdo;
    ASSERT_TRUE(surdo.Ocupado());
    auto c = ConexaoPara(surdo.servidor(), 1);
    QElapsedTimer relogio;
    relogio.start();
    const auto e = FalhaAoAbrir(*c);
    // Generous: it bounds a hang of minutes, it is not a speed goal.
    EXPECT_LT(relogio.elapsed(), 30000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ErrorCode(), 335544721);
    EXPECT_TRUE(e->LinkLost());
    EXPECT_TRUE(e->Message().startsWith(QStringLiteral("Unable to complete network request to host \"127.0.0.1\".")))
        << e->Message().toStdString();
    EXPECT_TRUE(e->Message().contains(
        QStringLiteral("O servidor 127.0.0.1 (porta %1) não respondeu em 1 segundos.").arg(surdo.porta())))
        << e->Message().toStdString();
    EXPECT_FALSE(c->Connected());
}

TEST(ConexaoServidor, ServerAddressOfConnectionStrings)
{
    struct Caso {
        const char* base;
        const char* host; // null: no server to check
        quint16 porta;
    };
    const Caso casos[] = {
        {"srv:/dados/VELD2026.FDB", "srv", 3050},
        {"srv/3051:/dados/VELD2026.FDB", "srv", 3051},
        {"10.0.0.7/gds_db:C:\\VELD\\VELD2026.FDB", "10.0.0.7", 3050},
        {"srv:C:\\VELD\\VELD2026.FDB", "srv", 3050},
        {"[::1]/3052:/dados/x.fdb", "::1", 3052},
        {"[fe80::1]:/dados/x.fdb", "fe80::1", 3050},
        {"inet://srv:3053/dados/x.fdb", "srv", 3053},
        {"inet://srv//dados/x.fdb", "srv", 3050},
        {"inet4://[::1]:3054/x.fdb", "::1", 3054},
        {"/dados/VELD2026.FDB", nullptr, 0},
        {"C:\\VELD\\VELD2026.FDB", nullptr, 0},
        {"C:/VELD/VELD2026.FDB", nullptr, 0},
        {"VELD2026.FDB", nullptr, 0},
        {"xnet://VELD2026", nullptr, 0},
        {"srv/servico_local:/x.fdb", nullptr, 0},
        {"srv/70000:/x.fdb", nullptr, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.base);
        const auto e = fb::ServidorDaBase(QString::fromUtf8(k.base));
        if (!k.host) {
            EXPECT_FALSE(e);
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_EQ(e->host, QString::fromUtf8(k.host));
        EXPECT_EQ(e->porta, k.porta);
    }
}

// A server that takes connections and never answers: under one chain of
// steps it is asked once; the steps after the first fail at once with the
// first one's error. Outside such a chain each attempt asks again.
TEST(ConexaoServidor, AFailedServerIsAskedOncePerChainOfSteps)
{
    ServidorMudo mudo;
    auto principal = ConexaoPara(mudo.servidor(), 1);
    auto sessao = ConexaoPara(mudo.servidor(), 1);
    {
        TUmaTentativa umaTentativa;
        const auto primeira = FalhaAoAbrir(*principal);
        ASSERT_TRUE(primeira);
        const auto segunda = FalhaAoAbrir(*sessao);
        ASSERT_TRUE(segunda);
        EXPECT_EQ(segunda->Message(), primeira->Message());
        EXPECT_TRUE(FalhaAoAbrir(*principal));
    }
    EXPECT_EQ(mudo.pedidos(), 1);

    // A connection whose preparation first opens another one to the same
    // database, as the session connection does with the main one.
    sessao->BeforeConnect = [&](TFDConnection&) {
        try {
            principal->Open();
        } catch (const EDatabaseError&) {
            // The session connection reports for both.
        }
    };
    EXPECT_TRUE(FalhaAoAbrir(*sessao));
    EXPECT_EQ(mudo.pedidos(), 2);

    // The user's next try is a new chain.
    EXPECT_TRUE(FalhaAoAbrir(*principal));
    EXPECT_EQ(mudo.pedidos(), 3);
}

// A command that fails because the server cut the attachment marks the
// connection, which still counts as connected until it is closed; a command
// that fails for any other reason does not.
TEST(ConexaoServidor, ALostLinkIsNotedOnTheConnection)
{
    TestDatabase db;
    auto c = db.Connect(/*viaServer=*/true);
    EXPECT_THROW(c->ExecSQL(QStringLiteral("SELECT X FROM NAO_EXISTE")), EDatabaseError);
    EXPECT_FALSE(c->LinkLost());

    const qint64 id = c->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt64();
    auto admin = db.Connect(/*viaServer=*/true);
    admin->ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    try {
        c->ExecSQL(QStringLiteral("UPDATE CADCLI SET DB = DB"));
        ADD_FAILURE() << "the command ran on a cut attachment";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.LinkLost()) << e.Message().toStdString();
    }
    EXPECT_TRUE(c->LinkLost());
    EXPECT_TRUE(c->Connected());

    c->Close();
    EXPECT_FALSE(c->LinkLost());
    EXPECT_NE(c->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt64(), id);
}

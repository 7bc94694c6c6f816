/*
 * Tests how TLogDB announces a session to the database: each SET_CONTEXTO call the database
 * recorded in CONTEXTO_CHAMADAS is read back in order by Chamadas and compared. The fixture points
 * the executable folder at a temporary directory, so the VELD.INI that WriteTipo writes is the
 * settings file the session reads, and TearDown clears that folder again. The tests cover the
 * order and values of the announced variables, when GetInstance connects and announces, the
 * failures it raises, the ignored-table and log switches, the rows addTextoLog writes, the session
 * hook, and the pure helpers for machine values.
 */
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "LogDB.Classe.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using Chamada = std::pair<QString, QString>;

// The calls of SET_CONTEXTO the database recorded, in order.
std::vector<Chamada> Chamadas(TFDConnection& c)
{
    // The query runs on the connection under test, and ordering by SEQ gives the calls in the
    // order they were made.
    TFDQuery q(&c);
    q.Open(u"SELECT VARIAVEL, VALOR FROM CONTEXTO_CHAMADAS ORDER BY SEQ"_s);
    std::vector<Chamada> result;
    for (; !q.Eof(); q.Next())
        result.emplace_back(q.Fields(0).AsString(), q.Fields(1).AsString());
    return result;
}

// Keeps only the variable names, so a test can check the order of the calls apart from their
// values.
QStringList Variaveis(const std::vector<Chamada>& chamadas)
{
    QStringList names;
    for (const auto& c : chamadas)
        names << c.first;
    return names;
}

// The executable seems to live in a folder of its own, so that the settings
// file the session reads is the test's.
class LogDBTest : public ::testing::Test {
protected:
    // The path is handed over with a trailing slash, and only after the temporary directory is
    // known to exist.
    void SetUp() override
    {
        ASSERT_TRUE(exeDir.isValid());
        Platform::SetExecutableDirForTests(exeDir.path() + u"/"_s);
    }
    // Resets to an empty path so later tests do not read this fixture's temporary folder.
    void TearDown() override { Platform::SetExecutableDirForTests(QString()); }

    void WriteTipo(const QString& tipo)
    {
        // Writes key Tipo in section VELD; the first test expects SESSION_TIPOCNX to carry this
        // value, while the embedded test, which writes nothing, gets TERMINAL.
        TIniFile(exeDir.path() + u"/VELD.INI"_s).WriteString(u"VELD"_s, u"Tipo"_s, tipo);
    }

    QTemporaryDir exeDir;
    TestDatabase db;
};
} // namespace

// iniciaLog makes eight calls, and the user and CPF calls chained after it make ten.
TEST_F(LogDBTest, IniciaLogAnnouncesTheSessionInOrderThroughTheServer)
{
    WriteTipo(u"SERVIDOR"_s);
    auto c = db.Connect(/*viaServer=*/true);
    TLogDB::GetInstance(c.get())->iniciaLog()->logNomeUsuarioVELD(u" D'ÁVILA "_s)->logCpfUsuarioVELD(u"123.456.789-09"_s);

    const auto chamadas = Chamadas(*c);
    EXPECT_EQ(Variaveis(chamadas),
              (QStringList{u"SESSION_WEB"_s, u"SESSION_PROCESSO_CAM"_s, u"SESSION_PROCESSO_NOME"_s, u"SESSION_PROCESSO_VRS"_s,
                           u"SESSION_COMPUTADOR"_s, u"SESSION_TIPOCNX"_s, u"SESSION_USER_SO"_s, u"SESSION_CONECTADO_FB"_s,
                           u"SESSION_USER"_s, u"SESSION_CPF"_s}));
    // Stops the test here when fewer than ten calls arrived, so the indexing below never reads
    // past the vector.
    ASSERT_EQ(chamadas.size(), 10u);
    const QString exe = Platform::ExecutablePath();
    EXPECT_EQ(chamadas[0].second, u"N"_s);
    EXPECT_EQ(chamadas[1].second, exe);
    EXPECT_EQ(chamadas[2].second, QFileInfo(exe).fileName());
    EXPECT_EQ(chamadas[3].second, u"%1.%2.%3.%4"_s.arg(MIRVA_VERSION_MAJOR).arg(MIRVA_VERSION_MINOR).arg(MIRVA_VERSION_PATCH).arg(MIRVA_VERSION_BUILD));
    // Only the start is compared, against the host name cut to 15 characters, since Computador can
    // append " (address)" as the last test shows.
    EXPECT_TRUE(chamadas[4].second.startsWith(Platform::HostName().left(15))) << chamadas[4].second.toStdString();
    EXPECT_EQ(chamadas[5].second, u"SERVIDOR"_s);
    EXPECT_EQ(chamadas[6].second, TLogDB::UsuarioSO(Platform::OsUserName()));
    // Asked of the server the connection goes through.
    EXPECT_TRUE(QRegularExpression(u"^[A-Z]{2}-V3\\.0\\.\\d+\\.\\d+ Firebird 3\\.0$"_s).match(chamadas[7].second).hasMatch())
        << chamadas[7].second.toStdString();
    // Trimmed, and the quote travels as data.
    EXPECT_EQ(chamadas[8].second, u"D'ÁVILA"_s);
    EXPECT_EQ(chamadas[9].second, u"123.456.789-09"_s);
    // Reading the value back through RDB$GET_CONTEXT on the same connection shows it was really
    // set in USER_SESSION.
    EXPECT_EQ(c->ExecSQLScalar(u"SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_USER') FROM RDB$DATABASE"_s).toString(),
              u"D'ÁVILA"_s);
}

TEST_F(LogDBTest, EmbeddedConnectionAnnouncesTheEmbeddedEngineAndDefaultsTheConnectionKind)
{
    // A bare path opens with the engine of this process: its version is the
    // one announced, whether or not a server runs on this machine.
    auto c = db.Connect();
    // With no VELD.INI written, the connection kind falls back to TERMINAL.
    TLogDB::GetInstance(c.get())->iniciaLog();
    const auto chamadas = Chamadas(*c);
    ASSERT_EQ(chamadas.size(), 8u);
    EXPECT_EQ(chamadas[5], Chamada(u"SESSION_TIPOCNX"_s, u"TERMINAL"_s));
    const QString motor = c->ExecSQLScalar(u"SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"_s).toString();
    // The engine version contains dots, so it is escaped before going into the pattern: two
    // capital letters, "-V", the version, a dot and digits, then " Firebird 3.0".
    EXPECT_TRUE(QRegularExpression(u"^[A-Z]{2}-V%1\\.\\d+ Firebird 3\\.0$"_s.arg(QRegularExpression::escape(motor)))
                    .match(chamadas[7].second)
                    .hasMatch())
        << chamadas[7].second.toStdString() << " / " << motor.toStdString();
}

// A connection that is already open gets no announcement; an unconnected one is connected by
// GetInstance and announced with eight calls.
TEST_F(LogDBTest, GetInstanceAnnouncesOnlyWhenItHadToConnect)
{
    auto c = db.Connect();
    TLogDB::GetInstance(c.get());
    EXPECT_TRUE(Chamadas(*c).empty());

    // The calls of a connection are kept with the database: read them on another.
    TFDConnection fechada;
    // Configure only gives the connection its parameters, leaving it closed.
    db.Configure(fechada);
    TLogDB::GetInstance(&fechada);
    EXPECT_TRUE(fechada.Connected());
    EXPECT_EQ(Chamadas(*c).size(), 8u);
}

TEST_F(LogDBTest, GetInstanceWithoutConnectionRaises)
{
    try {
        TLogDB::GetInstance(nullptr);
        FAIL() << "no error";
    } catch (const EProgrammingError& e) {
        // The exact Portuguese message is compared, not just the exception type.
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Obrigado informar a conexão!!!"_s);
    }
}

TEST_F(LogDBTest, TheVersionIsAskedOfTheConnectionNotOfTheServerItsParametersName)
{
    // Nobody answers on port 1 of this machine: the open connection does.
    auto c = db.Connect(true);
    // The parameters now name a port where nothing listens, yet the announcement still succeeds
    // because the version comes from the open connection.
    c->Params().SetValue(u"Server"_s, u"127.0.0.1"_s);
    c->Params().SetValue(u"Port"_s, u"1"_s);
    TLogDB::GetInstance(c.get())->iniciaLog();
    const auto chamadas = Chamadas(*c);
    ASSERT_EQ(chamadas.size(), 8u);
    EXPECT_EQ(chamadas[7].first, u"SESSION_CONECTADO_FB"_s);
    EXPECT_TRUE(chamadas[7].second.endsWith(u" Firebird 3.0"_s)) << chamadas[7].second.toStdString();
}

TEST_F(LogDBTest, ALostConnectionFailsTheAnnouncementWithADatabaseError)
{
    auto c = db.Connect(true);
    auto outra = db.Connect(true);
    // A second connection deletes the first one's attachment, so the first connection is lost
    // before iniciaLog runs.
    outra->ExecSQL(u"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"_s,
                   {{u"ID"_s, c->ExecSQLScalar(u"SELECT CURRENT_CONNECTION FROM RDB$DATABASE"_s)}});
    EXPECT_THROW(TLogDB::GetInstance(c.get())->iniciaLog(), EDatabaseError);
    // No call was recorded, and this is read through the surviving connection.
    EXPECT_TRUE(Chamadas(*outra).empty());
}

TEST_F(LogDBTest, IgnoredTablesAccumulateOnOneInstanceAndAFreshEmptyCallClears)
{
    auto c = db.Connect();
    // Names are trimmed and joined with ";", and each add announces the whole list so far:
    // "CONPLA_TCE", then "CONPLA_TCE;DESORC".
    TLogDB::GetInstance(c.get())->addTabelaIgnoraLog(u"CONPLA_TCE"_s)->addTabelaIgnoraLog(u" DESORC "_s);
    // An empty name clears the list and announces an empty value.
    TLogDB::GetInstance(c.get())->addTabelaIgnoraLog(QString());
    // logLigado announces "S" and logDesligado "N".
    TLogDB::GetInstance(c.get())->logLigado()->logDesligado();
    EXPECT_EQ(Chamadas(*c), (std::vector<Chamada>{{u"SESSION_EXCEPT_TABLES"_s, u"CONPLA_TCE"_s},
                                                  {u"SESSION_EXCEPT_TABLES"_s, u"CONPLA_TCE;DESORC"_s},
                                                  {u"SESSION_EXCEPT_TABLES"_s, u""_s},
                                                  {u"SESSION_LOG"_s, u"S"_s},
                                                  {u"SESSION_LOG"_s, u"N"_s}}));
}

TEST_F(LogDBTest, AddTextoLogWritesTrimmedTextActionAndTable)
{
    auto c = db.Connect();
    // Without an action the text is logged as MSG; the table is trimmed and upper-cased; a blank
    // table becomes NULL; blank text writes no row, which is why four rows come back for five
    // calls.
    TLogDB::GetInstance(c.get())
        ->addTextoLog(u"  texto livre "_s, 1)
        ->addTextoLog(u"alterou '1'"_s, TAcaoLogDB::ALTEROU, 2)
        ->addTextoLog(u"incluiu"_s, TAcaoLogDB::DAVADI, u" conpla_tce "_s, 3)
        ->addTextoLog(u"sem tabela"_s, TAcaoLogDB::INCLUIU, u"  "_s, 4)
        ->addTextoLog(u"   "_s, TAcaoLogDB::ERRO, u"X"_s, 5);
    const QStringList rows = Linhas(*c, u"SELECT TEXTO, ACAO, COALESCE(TABELA, '<null>'), DB FROM ADDLOG_CHAMADAS ORDER BY SEQ"_s);
    EXPECT_EQ(rows, (QStringList{u"texto livre|MSG|<null>|1"_s, u"alterou '1'|ALTEROU|<null>|2"_s,
                                 u"incluiu|DAVADI|CONPLA_TCE|3"_s, u"sem tabela|INCLUIU|<null>|4"_s}));
}

TEST_F(LogDBTest, SessionHookAnnouncesTheHandOffUser)
{
    // With the hook installed, AnunciaSessao adds SESSION_USER from SessaoNomeUsuario after the
    // eight usual calls.
    InstalaAnuncioSessao();
    BaseDados::SessaoNomeUsuario = u"MARIA"_s;
    auto c = db.Connect();
    TDmFD::AnunciaSessao(*c);
    const auto chamadas = Chamadas(*c);
    ASSERT_EQ(chamadas.size(), 9u);
    EXPECT_EQ(chamadas.back(), Chamada(u"SESSION_USER"_s, u"MARIA"_s));
    // Both globals are reset so later tests see no hook and no user.
    TDmFD::AnunciaSessao = nullptr;
    BaseDados::SessaoNomeUsuario.clear();
}

TEST(LogDBServer, SessionValuesOfTheMachine)
{
    // A local .EXE path or a Unix path gives "N"; a .dll or a UNC path gives "S".
    EXPECT_EQ(TLogDB::SessaoWeb(u"C:\\VELD_8\\MIRVA.EXE"_s), u"N"_s);
    EXPECT_EQ(TLogDB::SessaoWeb(u"C:\\VELD_8\\mirva.dll"_s), u"S"_s);
    EXPECT_EQ(TLogDB::SessaoWeb(u"\\\\SERVIDOR\\VELD_8\\MIRVA.EXE"_s), u"S"_s);
    EXPECT_EQ(TLogDB::SessaoWeb(u"/opt/veld/mirva"_s), u"N"_s);

    EXPECT_EQ(TLogDB::Computador(u"ESTACAO01"_s, u"10.0.0.5"_s), u"ESTACAO01 (10.0.0.5)"_s);
    EXPECT_EQ(TLogDB::Computador(u"ESTACAO01"_s, QString()), u"ESTACAO01"_s);
    EXPECT_EQ(TLogDB::Computador(QString(), u"10.0.0.5"_s), u"10.0.0.5"_s);
    EXPECT_EQ(TLogDB::Computador(QString(), QString()), QString());

    // An empty name gives "Unknown", and so does one of 20 characters, while 19 characters pass
    // unchanged.
    EXPECT_EQ(TLogDB::UsuarioSO(QString()), u"Unknown"_s);
    EXPECT_EQ(TLogDB::UsuarioSO(QString(19, u'a')), QString(19, u'a'));
    EXPECT_EQ(TLogDB::UsuarioSO(QString(20, u'a')), u"Unknown"_s);
}

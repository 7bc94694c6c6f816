// scripts/firebird-server.sh: the tests' own Firebird server, run from a folder
// and on a port of its own. Each test gives the script a folder and a free port
// of its own, so it runs beside the server the whole suite uses.
#include "RodaScript.h"
#include "Settings.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
quint16 PortaLivre()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

bool Responde(quint16 porta)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, porta);
    return s.waitForConnected(2000);
}

// A process that has ended, or that only waits for its parent to reap it, is gone.
bool Vivo(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linha = stat.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    return fim >= 0 && linha.mid(fim + 2, 1) != "Z";
}

// The script with a folder (a new one unless given) and a port of its own;
// whatever it started is stopped when the test ends, pass or fail.
class ServidorProprio {
public:
    explicit ServidorProprio(quint16 porta, const QString& pasta = {})
        : m_pasta(pasta.isEmpty() ? m_raiz.filePath(QStringLiteral("servidor")) : pasta), m_porta(porta)
    {
    }
    ~ServidorProprio() { Roda(QStringLiteral("stop")); }

    const QString& Pasta() const { return m_pasta; }

    SaidaScript Roda(const QString& comando) const
    {
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("MIRVA_TEST_FB_DIR"), m_pasta);
        ambiente.insert(QStringLiteral("MIRVA_TEST_FB_PORT"), QString::number(m_porta));
        return RodaScript(QStringLiteral("firebird-server.sh"), {comando}, ambiente);
    }

    // The server's PID as "status" tells it; 0 when it says none runs.
    qint64 Pid() const
    {
        const auto m = QRegularExpression(QStringLiteral("\\(pid (\\d+),")).match(Roda(QStringLiteral("status")).saida);
        return m.hasMatch() ? m.captured(1).toLongLong() : 0;
    }

private:
    QTemporaryDir m_raiz;
    QString m_pasta;
    quint16 m_porta;
};

// Opens a database through the server as `usuario`; the engine's text when refused.
QString Abre(const TestDatabase& db, quint16 porta, const QString& usuario, const QString& senha)
{
    TFDConnection c(QStringLiteral("servidor-proprio"));
    db.Configure(c, false);
    c.Params().SetDatabase(QStringLiteral("127.0.0.1/%1:%2").arg(porta).arg(db.Path()));
    c.Params().SetValue(QStringLiteral("User_Name"), usuario);
    c.Params().SetValue(QStringLiteral("Password"), senha);
    try {
        c.Open();
        TFDQuery q(&c);
        q.SetSQL(QStringLiteral("SELECT CAST('ção' AS VARCHAR(5) CHARACTER SET WIN1252) FROM RDB$DATABASE"));
        q.Open();
        return q.Fields(0).AsString() == QStringLiteral("ção") ? QString() : QStringLiteral("WIN1252 lost");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}
} // namespace

// Started twice, the second start finds the first server and keeps it; the
// server takes the suite's user (and its character sets) and no well-known
// administrator password; stop ends it, and a second stop has nothing to do.
TEST(FirebirdServerSh, StartedTwiceKeepsOneServerThatStopEnds)
{
    const quint16 porta = PortaLivre();
    ASSERT_NE(porta, 0);
    ServidorProprio servidor(porta);

    const SaidaScript primeira = servidor.Roda(QStringLiteral("start"));
    ASSERT_EQ(primeira.codigo, 0) << primeira.erros.toStdString();
    const qint64 pid = servidor.Pid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Responde(porta));

    const SaidaScript segunda = servidor.Roda(QStringLiteral("start"));
    EXPECT_EQ(segunda.codigo, 0) << segunda.erros.toStdString();
    EXPECT_TRUE(segunda.erros.contains(QStringLiteral("already runs"))) << segunda.erros.toStdString();
    EXPECT_EQ(servidor.Pid(), pid);

    const TestDatabase db;
    EXPECT_EQ(Abre(db, porta, Settings::DatabaseUser(), Settings::DatabasePassword()), QString());
    EXPECT_NE(Abre(db, porta, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")), QString());

    const SaidaScript env = servidor.Roda(QStringLiteral("env"));
    EXPECT_EQ(env.codigo, 0);
    EXPECT_TRUE(env.saida.contains(QStringLiteral("export MIRVA_TEST_FB_SERVER=127.0.0.1/%1\n").arg(porta)))
        << env.saida.toStdString();

    EXPECT_EQ(servidor.Roda(QStringLiteral("stop")).codigo, 0);
    EXPECT_FALSE(Vivo(pid));
    EXPECT_FALSE(Responde(porta));
    const SaidaScript status = servidor.Roda(QStringLiteral("status"));
    EXPECT_EQ(status.codigo, 3);
    EXPECT_EQ(status.saida, QStringLiteral("stopped\n"));
    EXPECT_EQ(servidor.Roda(QStringLiteral("stop")).codigo, 0);
}

// A port another program holds: one line naming the port and the variable that
// changes it, no server left behind, and the other program undisturbed.
TEST(FirebirdServerSh, APortAnotherProgramHoldsIsOneClearLine)
{
    QTcpServer outro;
    ASSERT_TRUE(outro.listen(QHostAddress::LocalHost, 0));
    ServidorProprio servidor(outro.serverPort());

    const SaidaScript r = servidor.Roda(QStringLiteral("start"));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.erros,
        QStringLiteral("firebird-server: port %1 on 127.0.0.1 is taken by another program; choose a "
                       "free one with MIRVA_TEST_FB_PORT\n")
            .arg(outro.serverPort()));
    EXPECT_EQ(servidor.Roda(QStringLiteral("status")).codigo, 3);
    EXPECT_TRUE(outro.isListening());
    EXPECT_TRUE(Responde(outro.serverPort()));
}

// What the script did not start is not its to stop: a PID file that names
// another process (its number reused), and a folder of somebody else's files.
TEST(FirebirdServerSh, LeavesAloneWhatItDidNotStart)
{
    const quint16 porta = PortaLivre();
    ASSERT_NE(porta, 0);
    ServidorProprio servidor(porta);
    ASSERT_EQ(servidor.Roda(QStringLiteral("start")).codigo, 0);
    ASSERT_EQ(servidor.Roda(QStringLiteral("stop")).codigo, 0);

    QProcess outro;
    outro.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(outro.waitForStarted());
    {
        QFile pid(servidor.Pasta() + QStringLiteral("/firebird.pid"));
        ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
        pid.write(QByteArray::number(outro.processId()));
    }
    EXPECT_EQ(servidor.Roda(QStringLiteral("status")).codigo, 3);
    EXPECT_EQ(servidor.Roda(QStringLiteral("stop")).codigo, 0);
    EXPECT_TRUE(Vivo(outro.processId()));
    outro.kill();
    outro.waitForFinished();

    QTemporaryDir alheia;
    const QString arquivo = alheia.filePath(QStringLiteral("notas.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de outra pessoa");
    }
    const SaidaScript r = ServidorProprio(porta, alheia.path()).Roda(QStringLiteral("start"));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("MIRVA_TEST_FB_DIR"))) << r.erros.toStdString();
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(QDir(alheia.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("notas.txt")});
    EXPECT_FALSE(Responde(porta));
}

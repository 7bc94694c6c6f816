// The exercise years demo.sh offers: one per layout era, every one of which
// this program generates; the usage line for anything else. A user without
// rights or a locale makes and opens the demo.
#include "DemoSh.h"
#include "Intercept.FireDAC.h"
#include "Ninguem.h"
#include "Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {
struct CasoAno {
    const char* ano;
    int codigo;
    const char* erros; // the whole error output; "usage" for the usage line
};
} // namespace

TEST(DemoSh, AnswersEachExerciseYear)
{
    const CasoAno casos[] = {
        {"2026", 0, ""},
        {"2025", 0, ""},
        {"2023", 0, ""},
        {"2021", 0, ""},
        {"2019", 0, ""},
        {"2024", 2, "usage"},
        {"20250", 2, "usage"},
        {"ano", 2, "usage"},
        {"", 2, "usage"},
    };
    for (const CasoAno& c : casos) {
        SCOPED_TRACE(c.ano);
        const SaidaDemo r = RodaDemoSh({QStringLiteral("--ano"), QString::fromLatin1(c.ano)});
        EXPECT_EQ(r.codigo, c.codigo);
        if (QLatin1String(c.erros) == QLatin1String("usage")) {
            EXPECT_TRUE(r.erros.startsWith(QStringLiteral("usage: "))) << r.erros.toStdString();
            EXPECT_TRUE(r.erros.contains(QStringLiteral("[--ano 2019|2021|2023|2025|2026]"))) << r.erros.toStdString();
        } else {
            EXPECT_EQ(r.erros, QString::fromUtf8(c.erros));
        }
        // Only a year the demo opens gets its database's rows.
        EXPECT_EQ(r.saida.contains(QStringLiteral("INSERT INTO CADCLI")), c.codigo == 0);
    }
}

// The demo of an exercise up to 2020 is a single-client database from before
// the partitions: its partition table goes and its script number is an older
// one; the later exercises keep both.
TEST(DemoSh, OlderExercisesOpenWithoutPartitions)
{
    struct Caso {
        const char* ano;
        bool semParticao;
    };
    for (const Caso& c : {Caso{"2019", true}, Caso{"2021", false}, Caso{"2023", false}}) {
        SCOPED_TRACE(c.ano);
        const QString linhas = RodaDemoSh({QStringLiteral("--ano"), QString::fromLatin1(c.ano)}).saida;
        EXPECT_EQ(linhas.contains(QStringLiteral("INSERT INTO TABDB")), !c.semParticao);
        EXPECT_EQ(linhas.contains(QStringLiteral("DROP TABLE TABDB;")), c.semParticao);
        EXPECT_EQ(linhas.contains(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 15000;")), c.semParticao);
    }
}

namespace {
// Copies a folder and everything below it.
bool CopiaPasta(const QString& de, const QString& para)
{
    if (!QDir().mkpath(para))
        return false;
    for (QDirIterator it(de, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();) {
        const QString origem = it.next();
        const QString destino = para + QLatin1Char('/') + QDir(de).relativeFilePath(origem);
        if (it.fileInfo().isDir() ? !QDir().mkpath(destino) : !QFile::copy(origem, destino))
            return false;
    }
    return true;
}

} // namespace

// A newcomer who is not root, in no group of the database engine's, from a
// shell without a locale: the engine's default lock folder is closed to them
// (on Debian /tmp/firebird belongs to the firebird group). The demo makes its
// database with folders of its own for the engine, keeps every accented
// letter of its rows, and the program it starts opens it without a box.
// Run as root, the test plays that user as nobody; the engine's lock folder
// that such a user inherits is one the test made and closed to them.
TEST(DemoSh, MakesAndOpensItsDatabaseAsAUserWithoutLocaleNorEngineFolder)
{
    const bool comoRoot = ::geteuid() == 0;
    if (comoRoot && !PodeSerNinguem())
        GTEST_SKIP() << "needs root, to play a user without rights as nobody, or an ordinary user";

    // The scripts, their fixtures and the built program where that user may
    // read them; the user's home; a lock folder closed to the user.
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ASSERT_TRUE(QFile::setPermissions(raiz.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
    const QDir r(raiz.path());
    ASSERT_TRUE(QDir().mkpath(r.filePath(QStringLiteral("repo/scripts"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIRVA_FIXTURES_DIR "/../../scripts/demo.sh"),
                            r.filePath(QStringLiteral("repo/scripts/demo.sh"))));
    ASSERT_TRUE(CopiaPasta(QStringLiteral(MIRVA_FIXTURES_DIR), r.filePath(QStringLiteral("repo/tests/fixtures"))));
    ASSERT_TRUE(QDir().mkpath(r.filePath(QStringLiteral("build/src/app"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIRVA_PROGRAMA), r.filePath(QStringLiteral("build/src/app/mirva"))));
    {
        QFile cache(r.filePath(QStringLiteral("build/CMakeCache.txt")));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write("MIRVA_DEV_SWITCH:STRING=" MIRVA_DEV_SWITCH "\n");
    }
    const QString casa = r.filePath(QStringLiteral("casa"));
    const QString travas = r.filePath(QStringLiteral("travas"));
    ASSERT_TRUE(QDir().mkpath(casa) && QDir().mkpath(travas));
    if (comoRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(casa).constData(), kNinguem, kNinguem), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(travas).constData(), 0700), 0);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(travas).constData(), 0500), 0);
    }

    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    ambiente.insert(QStringLiteral("HOME"), casa);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
    ambiente.insert(QStringLiteral("FIREBIRD_TMP"), travas);
    ambiente.insert(QStringLiteral("MIRVA_BUILD_DIR"), r.filePath(QStringLiteral("build")));
    ambiente.insert(QStringLiteral("MIRVA_DEMO_CONSTRUIDO"), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("MIRVA_CAIXAS_AUTOMATICAS"), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(ambiente);
    if (comoRoot)
        p.setChildProcessModifier([] {
            if (!TornaSeNinguem())
                ::_exit(126);
        });
    const QString demo = casa + QStringLiteral("/rerur-demo");
    p.start(QStringLiteral("bash"), {r.filePath(QStringLiteral("repo/scripts/demo.sh")), demo});
    ASSERT_TRUE(p.waitForStarted(10000));
    // The database made (generous: it bounds a hang, it is no speed goal),
    // then time for the program to open it and its window, or to end with a box.
    QByteArray saida;
    while (!saida.contains("demo: starting") && p.waitForReadyRead(120000))
        saida += p.readAllStandardOutput();
    p.waitForFinished(3000);
    const bool aberto = p.state() == QProcess::Running;
    if (aberto)
        ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(60000))
        p.kill();
    saida += p.readAllStandardOutput();
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(aberto) << saida.toStdString() << erros.toStdString();
    EXPECT_EQ(p.exitCode(), 128 + SIGTERM) << erros.toStdString();
    EXPECT_FALSE(erros.contains(QLatin1Char('['))) << "a box: " << erros.toStdString();

    // The engine never wrote the folder it was denied.
    EXPECT_EQ(QDir(travas).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    const QString banco = demo + QStringLiteral("/dados/ARQ2026/VELD2026.FDB");
    ASSERT_TRUE(QFile::exists(banco));
    TFDConnection c(QStringLiteral("demo"));
    c.Params().SetDatabase(banco);
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
    c.Open();
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT CLNT1 FROM CADCLI WHERE DB = 1")).toString().toStdString(),
              "MUNICÍPIO DE SÃO VALÉRIO");
    EXPECT_EQ(c.ExecSQLScalar(QStringLiteral("SELECT ENDERE FROM CADCLI WHERE DB = 1")).toString().toStdString(),
              "PRAÇA SÃO JOÃO, 100 - CENTRO");
    c.Close();
    ::chmod(QFile::encodeName(travas).constData(), 0700);
}

/*
 * Builds the test schema once per program into a template database in a shared temporary folder,
 * then gives each TestDatabase its own copy of that file in a numbered subfolder, which the
 * destructor deletes. Connections are set up either for the embedded engine on the bare file path
 * or for the test server named by an environment variable. Exec runs scripts over a short-lived
 * embedded connection. Linhas turns query results into text rows for comparison, and SetReadOnly
 * changes the database's access mode by attaching through the engine's own interfaces.
 */
#include "TestDatabase.h"

#include "Settings.h"
#include "SqlScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <firebird/Interface.h>
#include <ibase.h>
#include <gtest/gtest.h>

namespace {
QTemporaryDir& scratch()
{
    // A function-local static, so the folder is created on the first call and shared by every
    // test; Qt replaces the XXXXXX with a unique suffix, and the folder is removed when the static
    // is destroyed at program exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/mirva-test-XXXXXX"));
    return dir;
}

QString buildTemplate()
{
    const QString path = scratch().filePath(QStringLiteral("template.fdb"));
    TFDConnection c(QStringLiteral("template"));
    c.Params().SetDatabase(path);
    // The suite's user owns the database, as in an installation: it adds columns and
    // reads every table without further grants.
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
    c.CreateDatabase();
    SqlScript::RunFile(c, QStringLiteral(MIRVA_FIXTURES_DIR "/schema.sql"));
    c.Close();
    return path;
}
} // namespace

// Each row becomes one string. Example: a row holding 1 and NULL with the default arguments gives
// the cells "1" and "" (the empty `nulo`), joined as "1|".
QStringList Linhas(TFDConnection& c, const QString& sql, const std::map<QString, TValue>& parametros, QChar separador,
                   const QString& nulo)
{
    TFDQuery q(&c);
    q.SetSQL(sql);
    // Parameters are bound by name before Open, so the map's ordering has no effect.
    for (const auto& [nome, valor] : parametros)
        q.ParamByName(nome).SetValue(valor);
    q.Open();
    QStringList linhas;
    for (; !q.Eof(); q.Next()) {
        QStringList celulas;
        for (int i = 0; i < q.FieldCount(); ++i)
            celulas << (q.Fields(i).IsNull() ? nulo : q.Fields(i).AsString());
        linhas << celulas.join(separador);
    }
    return linhas;
}

QString TestDatabase::TemplatePath()
{
    // Built on the first call only; every later call returns the same path without rebuilding the
    // schema.
    static const QString path = buildTemplate();
    return path;
}

void TestDatabase::CopyTemplateTo(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite an existing file, so any earlier file at the destination is
    // removed first.
    QFile::remove(path);
    if (!QFile::copy(TemplatePath(), path))
        throw std::runtime_error("cannot copy the template database to " + path.toStdString());
    // Grants read and write to owner, group and others, whatever permissions the copy carried
    // over.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

TestDatabase::TestDatabase(const QString& extraSql)
{
    static int counter = 0;
    // Each instance gets the next folder under the shared scratch folder: the third TestDatabase
    // of a program uses db3/test.fdb.
    m_dir = scratch().filePath(QStringLiteral("db%1").arg(++counter));
    QDir().mkpath(m_dir);
    m_path = m_dir + QStringLiteral("/test.fdb");
    CopyTemplateTo(m_path);
    if (!extraSql.isEmpty())
        Exec(extraSql);
}

// Removes the whole numbered folder, the database copy included.
TestDatabase::~TestDatabase() { QDir(m_dir).removeRecursively(); }

QString TestDatabase::Folder() const { return m_dir + QLatin1Char('/'); }

QString TestDatabase::Server()
{
    const QString server = qEnvironmentVariable("MIRVA_TEST_FB_SERVER");
    // ADD_FAILURE does not stop the test, so callers still receive the empty string.
    if (server.isEmpty())
        ADD_FAILURE() << "MIRVA_TEST_FB_SERVER is not set: run the tests through scripts/test.sh, which starts the server";
    return server;
}

QString TestDatabase::DatabaseName(bool viaServer) const
{
    return viaServer ? Server() + QLatin1Char(':') + m_path : m_path;
}

void TestDatabase::Configure(TFDConnection& c, bool viaServer) const
{
    // Clearing first means a connection that was configured earlier keeps none of its old
    // parameters.
    c.Params().Clear();
    c.Params().Add(QStringLiteral("DriverID=FB"));
    c.Params().SetDatabase(DatabaseName(viaServer));
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Params().SetValue(QStringLiteral("Password"), Settings::DatabasePassword());
    c.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
    c.Params().SetValue(QStringLiteral("SQLDialect"), QStringLiteral("3"));
}

std::unique_ptr<TFDConnection> TestDatabase::Connect(bool viaServer) const
{
    auto c = std::make_unique<TFDConnection>(QStringLiteral("test"));
    Configure(*c, viaServer);
    c->Open();
    return c;
}

void TestDatabase::Exec(const QString& script) const
{
    // The connection exists only for this call, and it always uses the embedded engine.
    auto c = Connect();
    SqlScript::Run(*c, script);
}

void TestDatabase::SetReadOnly(const QString& path, bool readOnly)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IStatus* status = master->getStatus();
    CheckStatusWrapper st(status);
    // The parameter block carries the user name and the read-only flag; attaching with it applies
    // the new mode, and the attachment is detached straight away.
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    const QByteArray user = Settings::DatabaseUser().toUtf8();
    dpb->insertString(&st, isc_dpb_user_name, user.constData());
    dpb->insertInt(&st, isc_dpb_set_db_readonly, readOnly ? 1 : 0);
    const QByteArray file = QFile::encodeName(path);
    IProvider* provider = master->getDispatcher();
    IAttachment* att =
        provider->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    QString erro;
    if (st.getState() & IStatus::STATE_ERRORS) {
        char texto[1024] = {};
        // Passing one less than the buffer size keeps the zero-filled last byte as the terminator.
        master->getUtilInterface()->formatStatus(texto, sizeof(texto) - 1, &st);
        erro = QString::fromLocal8Bit(texto);
    } else {
        att->detach(&st);
    }
    // All interfaces are released before any throw, on success and on failure alike.
    provider->release();
    dpb->dispose();
    status->dispose();
    if (!erro.isEmpty())
        throw std::runtime_error("cannot change the access mode of " + path.toStdString() + ": " + erro.toStdString());
}

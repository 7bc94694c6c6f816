#pragma once
#include "Intercept.FireDAC.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

// The rows of a query as text, one line a row, the cells joined by `separador`
// (a null cell reads `nulo`). Tests compare whole results with it.
QStringList Linhas(TFDConnection& c, const QString& sql, const std::map<QString, TValue>& parametros = {},
                   QChar separador = QLatin1Char('|'), const QString& nulo = {});

// A fresh copy of the test schema for one test. The schema is built once per
// test program into a template file; each test copies it, so a test never sees
// another's rows.
class TestDatabase {
public:
    // `extraSql` runs after the copy (a script: fixture rows, schema changes).
    explicit TestDatabase(const QString& extraSql = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& Path() const { return m_path; }
    // The folder holding the file (with a trailing separator).
    QString Folder() const;
    // Connection parameters for the embedded engine, or for the test server
    // (MIRVA_TEST_FB_SERVER, such as "127.0.0.1/3055") when `viaServer`.
    QString DatabaseName(bool viaServer = false) const;
    std::unique_ptr<TFDConnection> Connect(bool viaServer = false) const;
    void Configure(TFDConnection& connection, bool viaServer = false) const;
    // Runs a script on a short-lived embedded connection.
    void Exec(const QString& script) const;
    // Puts the database into read-only mode, or back into read-write, as
    // gfix -mode does (no connection may be open on it).
    void SetReadOnly(bool readOnly) const { SetReadOnly(m_path, readOnly); }
    static void SetReadOnly(const QString& path, bool readOnly);

    // "host/port" of the test server; fails the test when the variable is missing.
    static QString Server();
    // Places a copy of the template at `path` (e.g. a suite folder layout).
    static void CopyTemplateTo(const QString& path);
    static QString TemplatePath();

private:
    QString m_dir;
    QString m_path;
};

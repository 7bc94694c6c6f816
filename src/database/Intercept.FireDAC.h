#pragma once
// The system's own connection and query classes: a Firebird connection with its
// time of last activity, read-committed transactions that end with the command
// that started them, and queries that fetch their whole result into memory,
// relax the surrogate-key and partition columns and apply cached updates.
#include "DataSet.h"
#include "Params.h"

#include <QDateTime>
#include <QMutex>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <exception>
#include <set>

namespace fb {
class Attachment;
class Transaction;
class Cursor;
class ReadAhead;
struct ColumnInfo;
} // namespace fb

class TFDQuery;

// "Key=Value" lines, keys compared without regard to case, order kept.
class TFDConnectionParams {
public:
    void Clear() { m_lines.clear(); }
    void Add(const QString& line);
    QString Value(const QString& key) const;
    void SetValue(const QString& key, const QString& value);
    bool Contains(const QString& key) const;
    const QStringList& Lines() const { return m_lines; }
    // For logs and messages: the password never shows.
    QString ToDisplayString() const;
    QString Database() const { return Value(QStringLiteral("Database")); }
    void SetDatabase(const QString& db) { SetValue(QStringLiteral("Database"), db); }

private:
    int indexOf(const QString& key) const;
    QStringList m_lines;
};

// Primary-key and unique columns of one table, as the database declares them.
struct TTableKeys {
    std::set<QString> primaryKey;
    std::set<QString> uniqueColumns; // columns that alone form a unique or primary key
};

class TFDConnection {
public:
    explicit TFDConnection(QString name = {});
    virtual ~TFDConnection();
    TFDConnection(const TFDConnection&) = delete;
    TFDConnection& operator=(const TFDConnection&) = delete;

    const QString& Name() const { return m_name; }
    // Database, User_Name, Password, RoleName, CharacterSet, SQLDialect,
    // LoginTimeout (seconds) and PageCacheMB (the engine's page cache budget,
    // "0" for the engine's default; without it, Settings::PageCacheMB()).
    TFDConnectionParams& Params() { return m_params; }
    const TFDConnectionParams& Params() const { return m_params; }

    bool Connected() const { return bool(m_att); }
    void Open();
    void Close();
    void SetConnected(bool on) { on ? Open() : Close(); }
    // Asks the server whether the link still works (false after a lost connection).
    bool Ping();
    // The version text of the engine serving this connection (connects first):
    // the embedded engine for a bare path, the server for "host/port:path".
    QString ServerVersion();
    // A command failed because the link to the server is gone. The connection
    // still counts as connected until it is closed: reopening it is the
    // exception handler's decision.
    bool LinkLost() const { return m_linkLost; }

    // Events as the data modules bind them.
    std::function<void(TFDConnection&)> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

    // Whether the queries of this connection refuse, on post, a row whose
    // required (NOT NULL) column is empty. On by default; a connection whose
    // rows the database completes (column defaults, triggers) turns it off.
    bool CheckRequired() const { return m_checkRequired; }
    void SetCheckRequired(bool on) { m_checkRequired = on; }

    // Time of the last command, guarded by the connection's lock.
    void UpdateActivity();
    QDateTime LastActivity() const;

    // Explicit transaction; without one every command runs in a transaction of its own.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return bool(m_tra); }

    // Runs a statement with named parameters (":NAME"), values given by name.
    qint64 ExecSQL(const QString& sql, const std::map<QString, TValue>& params = {});
    // Runs a statement with values for its parameters in order of appearance.
    qint64 ExecSQLPositional(const QString& sql, const std::vector<TValue>& values);
    // The first column of the first row, or null.
    TValue ExecSQLScalar(const QString& sql, const std::map<QString, TValue>& params = {});
    // The database has a table (or view) of that name (as the catalogue
    // keeps it: upper case unless it was created quoted).
    bool TableExists(const QString& table);

    // Creates the database named by the parameters (used by tests and the demo set-up).
    void CreateDatabase();

    // Low-level run used by the query classes: `sql` has "?" markers already.
    struct Result {
        std::vector<TFieldDef> fields;
        std::vector<std::vector<TValue>> rows;
        qint64 rowsAffected = 0;
    };
    // With `packed`, a select's rows go there, packed, instead of into the result.
    Result Run(const QString& sql, const std::vector<TValue>& values, bool describe, TLoadedRows* packed = nullptr);

    // Key facts of a table, read once per connection.
    const TTableKeys& TableKeys(const QString& table);

    // A select opened to be read a row at a time, in a transaction of its own
    // (`fields` gets its columns). Null when it cannot be: a command that is
    // not a select, or an explicit transaction is open (the rows must then be
    // read in it, all at once).
    std::unique_ptr<fb::Cursor> OpenCursor(const QString& sql, const std::vector<TValue>& values,
                                           std::vector<TFieldDef>& fields);

private:
    friend class TFDQuery;
    template <class F> auto inTransaction(F&& work);
    // Runs `work`; an error that tells of a lost link marks the connection.
    template <class F> auto watched(F&& work);
    // In a handler: marks the connection when the error being handled tells of a lost link.
    void noteFailure() noexcept;
    void connectAttachment(bool create);
    std::vector<TFieldDef> describe(const std::vector<fb::ColumnInfo>& columns);

    QString m_name;
    TFDConnectionParams m_params;
    std::unique_ptr<fb::Attachment> m_att;
    std::unique_ptr<fb::Transaction> m_tra;
    bool m_linkLost = false;
    mutable QMutex m_activityLock;
    QDateTime m_lastActivity;
    std::map<QString, TTableKeys> m_keys;
    bool m_checkRequired = true;
    // Queries whose rows are still being read; closing reads the rest first.
    std::vector<TFDQuery*> m_reading;
};

// While one lives on a thread (they nest), a database that could not be
// attached is not tried again by that thread: a later connection to it fails
// at once with the error of the failed attempt. A chain of steps that would
// each connect in turn (the program's start, the exception handler's
// reconnect) runs under one, so that a server that does not answer costs one
// wait instead of one per step. Outside them every connection tries anew.
class TUmaTentativa {
public:
    TUmaTentativa();
    ~TUmaTentativa();
    TUmaTentativa(const TUmaTentativa&) = delete;
    TUmaTentativa& operator=(const TUmaTentativa&) = delete;

    // The failure remembered for `database`; null when none (or no scope is open).
    static std::exception_ptr Falha(const QString& database);
    // Remembers a failure when a scope is open.
    static void Registra(const QString& database, std::exception_ptr falha);
};

class TFDQuery : public TDataSet {
public:
    explicit TFDQuery(TFDConnection* connection = nullptr, QString name = {});
    ~TFDQuery() override;

    TFDConnection* Connection() const { return m_connection; }
    void SetConnection(TFDConnection* connection);

    // Fetch on demand: Open reads the first rows only and the rest come as the
    // cursor reaches them (Next), in a snapshot transaction of the query's own
    // that ends with the last row, so the rows are those of the moment of the
    // open, as a whole read would have them; for a reader that walks the result once, front to
    // back, with the forward-only mode. A thread of the query's own reads the
    // next blocks while the rows already read are used; the connection's
    // other commands wait for the block it is fetching, never run beside it. Anything that needs every row reads
    // the rest first; closing the query ends the reading; closing the
    // connection reads the rest. Takes effect at the next open.
    bool FetchOnDemand() const { return m_onDemand; }
    void SetFetchOnDemand(bool on) { m_onDemand = on; }

    const QString& SQL() const { return m_sql; }
    // Sets the text and creates its parameters (values of same-named parameters are kept).
    void SetSQL(const QString& sql);
    void AddSQL(const QString& line);
    void ClearSQL() { SetSQL(QString()); }

    TParams& Params() { return m_params; }
    TParam& ParamByName(const QString& name) { return m_params.ParamByName(name); }

    using TDataSet::Open;
    void Open(const QString& sql);
    // Runs the text (a command); answers the rows affected.
    qint64 ExecSQL();
    qint64 ExecSQL(const QString& sql);
    qint64 RowsAffected() const { return m_rowsAffected; }

    // The table that cached updates write to; empty: the origin table of the first column.
    QString UpdateTableName;
    // Writes the change log in one transaction: all rows or none. On failure the
    // change log stays as it was and the error is raised.
    void ApplyUpdates();
    // Whether a successful ApplyUpdates merges the change log at once. A save
    // that applies several datasets in one transaction turns this off and merges
    // them itself after its commit, so that a later dataset's failure leaves
    // every change log as it was.
    bool AutoCommitUpdates = true;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool FetchRows() override;
    void DoBeforeOpen() override;
    bool ChecksRequiredFields() const override;
    // After the definitions are built from the result: relax the surrogate-key and
    // partition columns (unless the developer mode keeps the database's rules).
    virtual void AdjustFieldDefs(std::vector<TFieldDef>& defs);

private:
    friend class TFDConnection;
    std::vector<TValue> positionalValues(const QStringList& names);
    // Ends the reading of the rows, if any (`failed`: after an error).
    void endReading(bool failed) noexcept;
    // The connection closes: the rows still to come are read now.
    void readRestBeforeDisconnect() noexcept;
    bool m_onDemand = false;
    std::unique_ptr<fb::Cursor> m_cursor;
    // The thread that fetches the next blocks of m_cursor meanwhile.
    std::unique_ptr<fb::ReadAhead> m_ahead;
    TRowPacker m_unpacked; // a row of the reader's messages, packed
    // A failed fetch: raised again on every later attempt, so that rows that
    // never came are never taken for the end of the result.
    std::exception_ptr m_fetchError;
    QString m_sql;
    QString m_preparedSql;
    QStringList m_paramOrder;
    TParams m_params;
    TFDConnection* m_connection;
    qint64 m_rowsAffected = 0;
};

// The work query of the client record: a "VINCODIGO" field is four wide, and
// closing ends a transaction the query left open.
namespace InterceptTFDQuery {
class TFDQuery : public ::TFDQuery {
public:
    using ::TFDQuery::TFDQuery;

protected:
    void AdjustFieldDefs(std::vector<TFieldDef>& defs) override;
};
} // namespace InterceptTFDQuery

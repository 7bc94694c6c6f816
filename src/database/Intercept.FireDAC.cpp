/*
 * Provides a connection and a query over a Firebird client layer. TFDConnection holds parameter
 * lines, one attachment and at most one explicit transaction. Every statement runs under the
 * attachment lock, either in the explicit transaction or in one of its own that is committed at
 * the end. TFDQuery loads a whole result at open or, on demand, opens a cursor whose rows a
 * read-ahead fetches in blocks; the connection lists such queries in m_reading so Close can drain
 * them first. ApplyUpdates turns a query's cached row changes into INSERT, UPDATE and DELETE
 * statements run in one transaction.
 */
#include "Intercept.FireDAC.h"

#include "Transacao.h"

#include "FbClient.h"
#include "Settings.h"
#include "ValorColuna.h"

#include <ibase.h>

// ------------------------------------------------------------------ parameters

int TFDConnectionParams::indexOf(const QString& key) const
{
    // Stored keys are trimmed and compared case-insensitively, but `key` itself is not trimmed;
    // the first matching line wins.
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString k = m_lines[i].section(QLatin1Char('='), 0, 0).trimmed();
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TFDConnectionParams::Add(const QString& line) { m_lines << line; }

QString TFDConnectionParams::Value(const QString& key) const
{
    const int i = indexOf(key);
    // With no end given, section keeps everything after the first '=', so a value that contains
    // '=' comes back whole; a line without '=' gives empty text.
    return i < 0 ? QString() : m_lines[i].section(QLatin1Char('='), 1);
}

void TFDConnectionParams::SetValue(const QString& key, const QString& value)
{
    const int i = indexOf(key);
    if (i < 0)
        m_lines << key + QLatin1Char('=') + value;
    else
        m_lines[i] = m_lines[i].section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + value;
}

bool TFDConnectionParams::Contains(const QString& key) const { return indexOf(key) >= 0; }

QString TFDConnectionParams::ToDisplayString() const
{
    QStringList shown;
    for (const QString& line : m_lines) {
        const QString k = line.section(QLatin1Char('='), 0, 0).trimmed();
        // Only a Password line is masked; every other line is shown exactly as stored.
        shown << (k.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ? k + QStringLiteral("=*****") : line);
    }
    return shown.join(QLatin1Char(';'));
}

// ------------------------------------------------------------------ connection

TFDConnection::TFDConnection(QString name) : m_name(std::move(name)) { UpdateActivity(); }

TFDConnection::~TFDConnection()
{
    try {
        Close();
    } catch (...) {
        // A destructor never throws; a broken link is simply dropped.
    }
}

void TFDConnection::UpdateActivity()
{
    QMutexLocker lock(&m_activityLock);
    m_lastActivity = QDateTime::currentDateTime();
}

QDateTime TFDConnection::LastActivity() const
{
    QMutexLocker lock(&m_activityLock);
    return m_lastActivity;
}

// Builds the client options from the parameter lines. An empty CharacterSet, or an unparsable
// SQLDialect or LoginTimeout, leaves that option at its own default; a negative timeout is
// ignored.
void TFDConnection::connectAttachment(bool create)
{
    fb::Attachment::Options o;
    o.database = m_params.Database();
    o.user = m_params.Value(QStringLiteral("User_Name"));
    o.password = m_params.Value(QStringLiteral("Password"));
    o.role = m_params.Value(QStringLiteral("RoleName"));
    const QString cs = m_params.Value(QStringLiteral("CharacterSet"));
    if (!cs.isEmpty())
        o.charset = cs;
    bool ok = false;
    const int dialect = m_params.Value(QStringLiteral("SQLDialect")).toInt(&ok);
    if (ok)
        o.dialect = dialect;
    const int timeout = m_params.Value(QStringLiteral("LoginTimeout")).toInt(&ok);
    if (ok && timeout >= 0)
        o.connectTimeout = timeout;
    // The page cache's budget in MB ("0": the engine's default); without the
    // parameter, the program's setting.
    const int cache = m_params.Value(QStringLiteral("PageCacheMB")).trimmed().toInt(&ok);
    o.pageCacheMB = ok && cache >= 0 ? cache : Settings::PageCacheMB();
    // Checked after the options are built but before any call to the server.
    if (o.database.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: the connection has no database name").arg(m_name));
    // Creating bypasses the one-attempt record below, so an earlier failed attach in the same
    // scope does not block a create.
    if (create) {
        m_att = fb::Attachment::Create(o);
        return;
    }
    // Inside a TUmaTentativa scope, a database that already failed to attach on this thread fails
    // again at once with the same exception instead of waiting on the server again.
    if (const std::exception_ptr falha = TUmaTentativa::Falha(o.database))
        std::rethrow_exception(falha);
    try {
        m_att = fb::Attachment::Attach(o);
    } catch (...) {
        // The failure is recorded under the database name before it is rethrown; outside any scope
        // Registra records nothing.
        TUmaTentativa::Registra(o.database, std::current_exception());
        throw;
    }
    // m_linkLost is cleared only after a successful attach.
    m_linkLost = false;
}

// ------------------------------------------------------------------ one attempt

namespace {
// Counts the nested TUmaTentativa objects alive on this thread; the failure map exists only while
// at least one is alive, so failures are forgotten when the outermost ends.
thread_local int t_escopos = 0;
thread_local std::map<QString, std::exception_ptr>* t_falhas = nullptr;
} // namespace

TUmaTentativa::TUmaTentativa()
{
    if (t_escopos++ == 0)
        t_falhas = new std::map<QString, std::exception_ptr>;
}

TUmaTentativa::~TUmaTentativa()
{
    if (--t_escopos == 0) {
        delete t_falhas;
        t_falhas = nullptr;
    }
}

std::exception_ptr TUmaTentativa::Falha(const QString& database)
{
    if (!t_falhas)
        return nullptr;
    // Names are trimmed here and in Registra; apart from that, the map compares them exactly, case
    // included.
    const auto it = t_falhas->find(database.trimmed());
    return it == t_falhas->end() ? nullptr : it->second;
}

void TUmaTentativa::Registra(const QString& database, std::exception_ptr falha)
{
    if (t_falhas && falha)
        t_falhas->insert_or_assign(database.trimmed(), std::move(falha));
}

void TFDConnection::Open()
{
    // Returns at once when already connected, so BeforeConnect and AfterConnect run only on a real
    // connect.
    if (Connected())
        return;
    // A BeforeConnect that opens another connection to the same database
    // first (the session connection does): one wait on a silent server.
    TUmaTentativa umaTentativa;
    if (BeforeConnect)
        BeforeConnect(*this);
    connectAttachment(false);
    UpdateActivity();
    if (AfterConnect)
        AfterConnect(*this);
}

void TFDConnection::CreateDatabase()
{
    // An open connection is closed first, with its disconnect handlers; BeforeConnect and
    // AfterConnect are not called on this path.
    Close();
    connectAttachment(true);
    UpdateActivity();
}

// Order matters here. Open readers are drained while the attachment still works. The transaction
// is ended and the key cache cleared under the attachment lock. The lock is released before m_att,
// which owns it, is destroyed.
void TFDConnection::Close()
{
    if (!Connected())
        return;
    if (BeforeDisconnect)
        BeforeDisconnect(*this);
    // Queries still reading keep their rows, as if read whole at their open.
    while (!m_reading.empty())
        m_reading.back()->readRestBeforeDisconnect();
    std::unique_lock uso(m_att->Lock());
    // A transaction still open when the connection closes is committed.
    if (m_tra) {
        // A commit that fails with a database error is rolled back instead.
        try {
            m_tra->Commit();
        } catch (const EDatabaseError&) {
            m_tra->Rollback();
        }
        m_tra.reset();
    }
    // TableKeys caches key information per attachment, so it is dropped here and read again after
    // a reconnect.
    m_keys.clear();
    m_att->Detach();
    uso.unlock();
    m_att.reset();
    m_linkLost = false;
    if (AfterDisconnect)
        AfterDisconnect(*this);
}

// Asks the attachment whether the link is alive, under its lock. A dead link is only marked; the
// attachment stays until Close.
bool TFDConnection::Ping()
{
    if (!m_att)
        return false;
    if (std::lock_guard uso(m_att->Lock()); m_att->Alive())
        return true;
    m_linkLost = true;
    return false;
}

// Must be called inside a catch block, because the bare throw rethrows the exception being handled
// in order to inspect it. Only a database error reporting a lost link sets m_linkLost; anything
// else is ignored here and rethrown by the caller.
void TFDConnection::noteFailure() noexcept
{
    try {
        throw;
    } catch (const EDatabaseError& e) {
        if (m_att && e.LinkLost())
            m_linkLost = true;
    } catch (...) {
    }
}

// Lets noteFailure inspect any failure of work, then passes the same exception on unchanged.
template <class F> auto TFDConnection::watched(F&& work)
{
    try {
        return work();
    } catch (...) {
        noteFailure();
        throw;
    }
}

QString TFDConnection::ServerVersion()
{
    Open();
    UpdateActivity();
    std::lock_guard uso(m_att->Lock());
    return m_att->EngineVersion();
}

void TFDConnection::StartTransaction()
{
    Open();
    // Only one explicit transaction at a time; commands run inside it until Commit or Rollback.
    if (m_tra)
        throw EDatabaseError(QStringLiteral("%1: a transaction is already active").arg(m_name));
    std::lock_guard uso(m_att->Lock());
    watched([&] { m_tra = std::make_unique<fb::Transaction>(*m_att); });
}

void TFDConnection::Commit()
{
    if (!m_tra)
        return;
    std::lock_guard uso(m_att->Lock());
    // The transaction is moved out before committing, so m_tra is empty afterwards even when the
    // commit throws.
    auto tra = std::move(m_tra);
    watched([&] { tra->Commit(); });
}

void TFDConnection::Rollback()
{
    if (!m_tra)
        return;
    std::lock_guard uso(m_att->Lock());
    auto tra = std::move(m_tra);
    // Unlike Commit, a rollback failure does not go through watched, so it never marks the link
    // lost.
    tra->Rollback();
}

namespace {
// Runs `work`; a database error it raises names the statement it ran, so
// that a refusal can be told by what it refused (the table a read-only
// database would not update).
template <class F> auto comComando(const QString& sql, F&& work)
{
    try {
        return work();
    } catch (EDatabaseError& e) {
        if (e.Statement().isEmpty())
            e.SetStatement(sql);
        throw;
    }
}
} // namespace

// Opens the connection if needed and holds the attachment lock for the whole of work. Inside an
// explicit transaction, work just uses it and nothing is committed here. Otherwise a local
// transaction wraps work and is committed only when work returns normally.
template <class F> auto TFDConnection::inTransaction(F&& work)
{
    Open();
    UpdateActivity();
    std::lock_guard uso(m_att->Lock());
    return watched([&] {
        if (m_tra)
            return work(*m_tra);
        // A command without an explicit transaction gets its own, ended with it.
        fb::Transaction tra(*m_att);
        auto result = work(tra);
        tra.Commit();
        return result;
    });
}

namespace {
int bytesPerChar(unsigned charSet)
{
    switch (charSet) {
    case 3: return 3; // UNICODE_FSS
    case 4: return 4; // UTF8
    default: return 1;
    }
}

TFieldDef defFromColumn(const fb::ColumnInfo& c)
{
    TFieldDef d;
    d.Name = c.name;
    d.OriginTable = c.relation;
    d.OriginColumn = c.field;
    // A column counts as required only when it is not nullable and comes from a table, so
    // expression columns are never required.
    d.Required = !c.nullable && !c.relation.isEmpty();
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        d.DataType = TFieldType::ftString;
        // The length is in bytes; dividing by the character set's bytes per character gives
        // characters, so a UTF8 column reported as 40 bytes gets Size 10.
        d.Size = int(c.length) / bytesPerChar(c.charSet);
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A nonzero scale means a fixed-point number: scale -2 on an INT64 becomes ftBCD with
        // Scale 2 and Precision 18, the most the storage type holds.
        if (c.scale != 0) {
            d.DataType = TFieldType::ftBCD;
            d.Scale = -c.scale;
            d.Precision = c.type == SQL_SHORT ? 4 : (c.type == SQL_LONG ? 9 : 18);
        } else {
            d.DataType = c.type == SQL_SHORT ? TFieldType::ftSmallint
                         : c.type == SQL_LONG ? TFieldType::ftInteger
                                              : TFieldType::ftLargeint;
        }
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        d.DataType = TFieldType::ftFloat;
        break;
    case SQL_BOOLEAN:
        d.DataType = TFieldType::ftBoolean;
        break;
    case SQL_TYPE_DATE:
        d.DataType = TFieldType::ftDate;
        break;
    case SQL_TYPE_TIME:
        d.DataType = TFieldType::ftTime;
        break;
    case SQL_TIMESTAMP:
        d.DataType = TFieldType::ftDateTime;
        break;
    case SQL_BLOB:
        // Blob sub-type 1 is text and becomes a memo; every other sub-type is treated as binary.
        d.DataType = c.subType == 1 ? TFieldType::ftMemo : TFieldType::ftBlob;
        break;
    default:
        d.DataType = TFieldType::ftUnknown;
    }
    return d;
}
} // namespace

std::vector<TFieldDef> TFDConnection::describe(const std::vector<fb::ColumnInfo>& columns)
{
    std::vector<TFieldDef> fields;
    std::map<QString, int> seen;
    for (const auto& c : columns) {
        TFieldDef d = defFromColumn(c);
        // A result may name a column twice; the second becomes NAME_1.
        const QString key = d.Name.toUpper();
        // seen counts by upper-cased name, so columns ID, Id and ID come out as ID, Id_1 and ID_2.
        if (int n = seen[key]++; n > 0)
            d.Name += QLatin1Char('_') + QString::number(n);
        fields.push_back(std::move(d));
    }
    return fields;
}

// Runs one statement through inTransaction and tags any database error with its text. With packed,
// rows are fetched into that buffer; otherwise into res.rows. Key flags are filled in after the
// statement's lock and transaction are done, since TableKeys runs its own query through Run.
TFDConnection::Result TFDConnection::Run(const QString& sql, const std::vector<TValue>& values, bool describe,
                                         TLoadedRows* packed)
{
    Result r = comComando(sql, [&] {
        return inTransaction([&](fb::Transaction& tra) {
            Result res;
            fb::Statement stmt(*m_att, tra, sql);
            if (describe)
                res.fields = this->describe(stmt.Columns());
            if (packed) {
                *packed = TLoadedRows();
                res.rowsAffected = stmt.Fetch(values, *packed);
            } else {
                res.rowsAffected = stmt.Execute(values, &res.rows);
            }
            return res;
        });
    });
    if (describe) {
        for (auto& d : r.fields) {
            if (d.OriginTable.isEmpty())
                continue;
            const TTableKeys& keys = TableKeys(d.OriginTable);
            d.InKey = keys.primaryKey.count(d.OriginColumn) > 0;
            d.Unique = keys.uniqueColumns.count(d.OriginColumn) > 0;
        }
    }
    return r;
}

// Returns null instead of a cursor when an explicit transaction is active or the statement is not
// a SELECT; InternalOpen then falls back to running the statement whole through Run.
std::unique_ptr<fb::Cursor> TFDConnection::OpenCursor(const QString& sql, const std::vector<TValue>& values,
                                                      std::vector<TFieldDef>& fields)
{
    Open();
    UpdateActivity();
    if (m_tra)
        return nullptr;
    std::lock_guard uso(m_att->Lock());
    auto abre = [&]() -> std::unique_ptr<fb::Cursor> {
        auto cursor = std::make_unique<fb::Cursor>(*m_att, sql);
        if (!cursor->Prepared().IsSelect())
            return nullptr;
        fields = describe(cursor->Prepared().Columns());
        for (auto& d : fields) {
            if (d.OriginTable.isEmpty())
                continue;
            const TTableKeys& keys = TableKeys(d.OriginTable);
            d.InKey = keys.primaryKey.count(d.OriginColumn) > 0;
            d.Unique = keys.uniqueColumns.count(d.OriginColumn) > 0;
        }
        cursor->Open(values);
        return cursor;
    };
    return comComando(sql, [&] { return watched(abre); });
}

// Results are cached per table name until Close clears them.
const TTableKeys& TFDConnection::TableKeys(const QString& table)
{
    auto it = m_keys.find(table);
    if (it != m_keys.end())
        return it->second;
    const Result r = Run(QStringLiteral(
                             "SELECT TRIM(C.RDB$CONSTRAINT_TYPE), TRIM(C.RDB$CONSTRAINT_NAME), TRIM(S.RDB$FIELD_NAME) "
                             "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                             "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE')"),
                         {TValue(table)}, false);
    TTableKeys keys;
    std::map<QString, QStringList> byConstraint;
    for (const auto& row : r.rows) {
        const QString column = row[2].toString();
        if (row[0].toString() == QLatin1String("PRIMARY KEY"))
            keys.primaryKey.insert(column);
        byConstraint[row[1].toString()] << column;
    }
    // Only a constraint over exactly one column makes that column unique by itself; a one-column
    // primary key counts too, since constraints of both types are grouped here by name.
    for (const auto& [name, columns] : byConstraint)
        if (columns.size() == 1)
            keys.uniqueColumns.insert(columns.front());
    return m_keys.emplace(table, std::move(keys)).first->second;
}

namespace {
// The text with "?" markers and the values in the order the markers stand.
std::pair<QString, std::vector<TValue>> bindByName(const QString& sql, const std::map<QString, TValue>& params)
{
    QStringList names;
    QString text = fb::ParseNamedParams(sql, &names);
    std::vector<TValue> values;
    for (const QString& n : names) {
        auto it = std::find_if(params.begin(), params.end(),
                               [&](const auto& p) { return p.first.compare(n, Qt::CaseInsensitive) == 0; });
        if (it == params.end())
            throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(n));
        values.push_back(it->second);
    }
    return {std::move(text), std::move(values)};
}
} // namespace

qint64 TFDConnection::ExecSQL(const QString& sql, const std::map<QString, TValue>& params)
{
    auto [text, values] = bindByName(sql, params);
    return Run(text, values, false).rowsAffected;
}

bool TFDConnection::TableExists(const QString& table)
{
    return ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"),
                         {{QStringLiteral("NOME"), table}})
               .toInt64() > 0;
}

qint64 TFDConnection::ExecSQLPositional(const QString& sql, const std::vector<TValue>& values)
{
    // Named markers become '?' and their names are discarded, so `values` must already be in
    // marker order.
    return Run(fb::ParseNamedParams(sql, nullptr), values, false).rowsAffected;
}

TValue TFDConnection::ExecSQLScalar(const QString& sql, const std::map<QString, TValue>& params)
{
    auto [text, values] = bindByName(sql, params);
    const Result r = Run(text, values, false);
    // No rows, or a first row with no columns, gives a default TValue.
    if (r.rows.empty() || r.rows.front().empty())
        return {};
    return r.rows.front().front();
}

// ------------------------------------------------------------------ query

TFDQuery::TFDQuery(TFDConnection* connection, QString name) : TDataSet(std::move(name)), m_connection(connection) {}
TFDQuery::~TFDQuery() { endReading(false); }

void TFDQuery::SetConnection(TFDConnection* connection)
{
    // Rows still to come are read through the connection the query was opened on.
    if (connection != m_connection && m_cursor)
        readRestBeforeDisconnect();
    m_connection = connection;
}

// Closes the query, then rebuilds the parameters from the new text: one TParam per distinct name,
// in marker order. A parameter of the same name from before keeps its type and value, so resetting
// the text does not lose bound values.
void TFDQuery::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    m_paramOrder.clear();
    m_preparedSql = fb::ParseNamedParams(sql, &m_paramOrder);
    TParams fresh;
    for (const QString& n : m_paramOrder) {
        if (fresh.FindParam(n))
            continue;
        TParam& p = fresh.Add(n);
        if (const TParam* old = m_params.FindParam(n)) {
            p.SetDataType(old->DataType());
            p.SetValue(old->Value());
        }
    }
    m_params = std::move(fresh);
}

void TFDQuery::AddSQL(const QString& line) { SetSQL(m_sql.isEmpty() ? line : m_sql + QLatin1Char('\n') + line); }

std::vector<TValue> TFDQuery::positionalValues(const QStringList& names)
{
    std::vector<TValue> values;
    values.reserve(size_t(names.size()));
    for (const QString& n : names)
        values.push_back(m_params.ParamByName(n).Value());
    return values;
}

void TFDQuery::DoBeforeOpen()
{
    if (!m_connection)
        throw EProgrammingError(QStringLiteral("%1: query without a connection").arg(Name()));
    m_connection->UpdateActivity();
}

// Without a connection, required fields are checked; with one, the connection's CheckRequired
// decides.
bool TFDQuery::ChecksRequiredFields() const { return !m_connection || m_connection->CheckRequired(); }

namespace {
// Rows read per block on demand: enough that a block's cost is spread thin,
// few enough that they are still in the cache when the reader gets to them.
constexpr size_t kRowsPerFetch = 256;
// Blocks the reader thread may fetch before the rows are used.
constexpr size_t kBlocksAhead = 4;
} // namespace

// On demand with a cursor, the field definitions come from the cursor, a ReadAhead starts fetching
// blocks and the first block is loaded now. Otherwise, including when OpenCursor returned null,
// the whole result is run and loaded at once, and rowsAffected comes from the statement.
void TFDQuery::InternalOpen()
{
    endReading(false);
    m_fetchError = nullptr;
    SetFetchPending(false);
    if (m_onDemand) {
        std::vector<TFieldDef> fields;
        m_cursor = m_connection->OpenCursor(m_preparedSql, positionalValues(m_paramOrder), fields);
        if (m_cursor) {
            // Registered on the connection before any row is read, so Close can drain this query;
            // endReading removes it again.
            m_connection->m_reading.push_back(this);
            FieldDefs() = std::move(fields);
            AdjustFieldDefs(FieldDefs());
            DetachRows();
            CreateFields();
            // On demand, m_rowsAffected counts the rows loaded so far; FetchRows adds to it.
            m_rowsAffected = 0;
            m_ahead = std::make_unique<fb::ReadAhead>(*m_cursor, kRowsPerFetch, kBlocksAhead);
            // The first rows come now: a failure to read them fails the open.
            try {
                SetFetchPending(FetchRows());
            } catch (...) {
                // The error leaves through the open itself, so it is not also kept for a later
                // read.
                m_fetchError = nullptr;
                throw;
            }
            return;
        }
    }
    TLoadedRows rows;
    auto r = m_connection->Run(m_preparedSql, positionalValues(m_paramOrder), true, &rows);
    FieldDefs() = std::move(r.fields);
    AdjustFieldDefs(FieldDefs());
    DetachRows();
    CreateFields();
    AppendLoadedRows(std::move(rows));
    m_rowsAffected = r.rowsAffected;
}

// Loads one block from the read-ahead and returns whether more may follow; an error stored from an
// earlier block is raised before anything else.
bool TFDQuery::FetchRows()
{
    if (m_fetchError)
        std::rethrow_exception(m_fetchError);
    if (!m_ahead)
        return false;
    const qint64 antes = m_rowsAffected;
    int n = 0;
    try {
        const fb::RowBlock& block = m_ahead->Take();
        // Blocks come in two shapes. Raw messages of one fixed length are packed here, one by one,
        // into m_unpacked. Already-packed cells come with end offsets, each row spanning from the
        // previous end to its own.
        if (block.messageLength > 0) {
            // The reader only fetched: the rows are packed here, beside its next fetch.
            const fb::Statement& stmt = m_cursor->Prepared();
            const unsigned char* message = block.messages.data();
            for (size_t i = 0; i < block.Rows(); ++i, message += block.messageLength) {
                m_unpacked.Reset();
                stmt.PackMessage(message, m_unpacked);
                LoadRow(m_unpacked.data(), m_unpacked.size());
                ++n;
            }
        } else {
            std::uint32_t at = 0;
            for (const std::uint32_t end : block.ends) {
                LoadRow(block.cells.data() + at, end - at);
                at = end;
                ++n;
            }
        }
        m_rowsAffected += n;
        // The block's rows are loaded before its error is raised, so n counts them for the row
        // number below.
        if (block.error)
            std::rethrow_exception(block.error);
        if (!block.last)
            return true;
        endReading(false);
        return false;
    } catch (...) {
        if (m_connection)
            m_connection->noteFailure();
        // A value that cannot be read is named by its row in the whole result.
        try {
            throw;
        } catch (EValorColuna& e) {
            // antes + n + 1: with 512 rows before this block and 3 loaded from it, the bad value
            // is on row 516.
            e.SetLinha(antes + n + 1);
        } catch (...) {
        }
        m_fetchError = std::current_exception();
        // The cursor is closed as failed; m_fetchError stays set until the next open or close.
        endReading(true);
        // The rows fetched before the failure are read first: the error
        // reaches the reader when it gets past them, at the failing row.
        if (n > 0)
            return true;
        throw;
    }
}

// Stops the read-ahead before closing the cursor, so no fetch runs on a closed cursor; the close
// itself happens under the attachment lock. With no cursor open it does nothing, so repeated calls
// have no effect.
void TFDQuery::endReading(bool failed) noexcept
{
    if (!m_cursor)
        return;
    if (m_ahead) {
        m_ahead->Stop();
        m_ahead.reset();
    }
    {
        std::lock_guard uso(m_cursor->Owner().Lock());
        m_cursor->Close(failed);
    }
    m_cursor.reset();
    if (m_connection)
        std::erase(m_connection->m_reading, this);
}

// Reads every remaining row into the data set while the link still works; on failure, the rows
// read so far stay.
void TFDQuery::readRestBeforeDisconnect() noexcept
{
    try {
        FetchAll();
    } catch (...) {
        // Kept in m_fetchError: the next read raises it.
    }
    endReading(true);
}

void TFDQuery::InternalClose()
{
    endReading(false);
    m_fetchError = nullptr;
}

// Only with the relaxation setting on: fields named PK_* or DB are never required, PK_* fields are
// never in the key, and fields whose origin column is PK_* are never unique.
void TFDQuery::AdjustFieldDefs(std::vector<TFieldDef>& defs)
{
    if (!Settings::RelaxationOn())
        return;
    for (auto& d : defs) {
        const QString name = d.Name.toUpper();
        if (name.startsWith(QLatin1String("PK_")) || name == QLatin1String("DB"))
            d.Required = false;
        if (name.startsWith(QLatin1String("PK_")))
            d.InKey = false;
        if (d.OriginColumn.toUpper().startsWith(QLatin1String("PK_")))
            d.Unique = false;
    }
}

void TFDQuery::Open(const QString& sql)
{
    SetSQL(sql);
    Open();
}

qint64 TFDQuery::ExecSQL()
{
    if (!m_connection)
        throw EProgrammingError(QStringLiteral("%1: query without a connection").arg(Name()));
    m_connection->UpdateActivity();
    m_rowsAffected = m_connection->Run(m_preparedSql, positionalValues(m_paramOrder), false).rowsAffected;
    return m_rowsAffected;
}

qint64 TFDQuery::ExecSQL(const QString& sql)
{
    SetSQL(sql);
    return ExecSQL();
}

namespace {
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

bool comparable(TFieldType t) { return t != TFieldType::ftMemo && t != TFieldType::ftBlob; }
} // namespace

void TFDQuery::ApplyUpdates()
{
    CheckBrowseMode();
    const auto changes = ChangedRows();
    if (changes.empty())
        return;
    if (!m_connection)
        throw EProgrammingError(QStringLiteral("%1: query without a connection").arg(Name()));
    // The table is UpdateTableName, or else the origin table of the first field that has one.
    QString table = UpdateTableName;
    for (int i = 0; table.isEmpty() && i < FieldCount(); ++i)
        table = Fields(i).OriginTable();
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: cannot tell which table to update").arg(Name()));

    std::vector<int> own; // fields of the updated table
    std::vector<int> key;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (f.OriginTable().compare(table, Qt::CaseInsensitive) != 0 || f.OriginColumn().isEmpty())
            continue;
        own.push_back(i);
        if (f.ProviderFlags() & pfInKey)
            key.push_back(i);
    }

    // Rows are located by the update key; without one, by every comparable column.
    auto whereFor = [&](const std::vector<TValue>& old, std::vector<TValue>& values) {
        QStringList terms;
        const std::vector<int>& cols = key.empty() ? own : key;
        for (int i : cols) {
            const TField& f = Fields(i);
            // Without a key, columns not flagged pfInWhere and memo or blob columns are left out
            // of the WHERE.
            if (key.empty() && (!(f.ProviderFlags() & pfInWhere) || !comparable(f.DataType())))
                continue;
            // A null original becomes IS NULL, because "= ?" bound to a null never matches.
            if (old[size_t(i)].isNull()) {
                terms << quoted(f.OriginColumn()) + QStringLiteral(" IS NULL");
            } else {
                terms << quoted(f.OriginColumn()) + QStringLiteral(" = ?");
                values.push_back(old[size_t(i)]);
            }
        }
        if (terms.isEmpty())
            throw EDatabaseError(QStringLiteral("%1: no column to locate the row to update").arg(Name()));
        return terms.join(QStringLiteral(" AND "));
    };

    // All statements of the batch run in this one transaction; any throw leaves the loop and skips
    // the Commit below.
    TTransacao transacao(*m_connection);
    {
        for (const auto& ch : changes) {
            std::vector<TValue> values;
            QString sql;
            const auto& cur = *ch.values;
            // Without an original, the current values serve as the old ones.
            const auto& old = ch.original ? *ch.original : cur;
            if (ch.status == TUpdateStatus::usInserted) {
                QStringList cols, marks;
                for (int i : own) {
                    // Null and non-updatable fields are left out of the INSERT, so the table fills
                    // them.
                    if (!(Fields(i).ProviderFlags() & pfInUpdate) || cur[size_t(i)].isNull())
                        continue;
                    cols << quoted(Fields(i).OriginColumn());
                    marks << QStringLiteral("?");
                    values.push_back(cur[size_t(i)]);
                }
                // A new row with nothing filled is still a row: the table's defaults
                // and constraints decide, it is never dropped in silence.
                if (cols.isEmpty())
                    sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table));
                else
                    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            } else if (ch.status == TUpdateStatus::usModified) {
                QStringList sets;
                for (int i : own) {
                    // Only changed, updatable fields are set; a modified row with none is skipped
                    // without any statement.
                    if (!(Fields(i).ProviderFlags() & pfInUpdate) || cur[size_t(i)] == old[size_t(i)])
                        continue;
                    sets << quoted(Fields(i).OriginColumn()) + QStringLiteral(" = ?");
                    values.push_back(cur[size_t(i)]);
                }
                if (sets.isEmpty())
                    continue;
                sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(quoted(table), sets.join(QStringLiteral(", ")));
                // whereFor appends its values after the SET values, which matches the order of the
                // '?' markers in the text.
                sql += whereFor(old, values);
            } else {
                sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(quoted(table));
                sql += whereFor(old, values);
            }
            const qint64 n = m_connection->Run(sql, values, false).rowsAffected;
            // An UPDATE or DELETE must hit exactly one row; zero or several means the WHERE no
            // longer singles it out, and the whole batch fails.
            if (ch.status != TUpdateStatus::usInserted && n != 1)
                throw EDatabaseError(QStringLiteral("%1: the update changed %2 rows of %3 instead of 1; the row was changed or deleted by another user")
                                         .arg(Name())
                                         .arg(n)
                                         .arg(table));
        }
    }
    transacao.Commit();
    // The cached changes are cleared only after a successful commit, and only when
    // AutoCommitUpdates is set.
    if (AutoCommitUpdates)
        CommitUpdates();
}

// The base adjustments run first, so the relaxation rules apply here as well.
void InterceptTFDQuery::TFDQuery::AdjustFieldDefs(std::vector<TFieldDef>& defs)
{
    ::TFDQuery::AdjustFieldDefs(defs);
    for (auto& d : defs)
        if (d.Name.compare(QLatin1String("VINCODIGO"), Qt::CaseInsensitive) == 0)
            d.Size = 4;
}

#pragma once
// Thin, owning wrappers over the Firebird OO API. Only the database layer
// includes this header; everything above it speaks TFDConnection/TFDQuery.
#include "Exceptions.h"
#include "PackedRow.h"
#include "Value.h"

#include <QByteArray>
#include <QString>
#include <firebird/Interface.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// Turns a failed status into our exception: code, SQLSTATE and message kept.
[[noreturn]] void Raise(Firebird::IStatus* status);

// A status that raises EDatabaseError after every failed call.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    // Raises when the last call failed, then clears.
    void Check();

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Calls a Firebird method and raises on failure: fb::Call(st, [&]{ return att->x(st.get(), ...); }).
template <class F> auto Call(Status& st, F&& f)
{
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        st.Check();
    } else {
        auto r = f();
        st.Check();
        return r;
    }
}

// Releases a reference-counted Firebird object exactly once.
template <class T> struct Releaser {
    void operator()(T* p) const noexcept
    {
        if (!p)
            return;
        if constexpr (requires { p->release(); })
            p->release();
        else
            p->dispose();
    }
};
template <class T> using Ref = std::unique_ptr<T, Releaser<T>>;

QByteArray EncodeText(const QString& text); // to the connection's WIN1252
QString DecodeText(const char* data, size_t size);

// The host and TCP port of a database on a server ("host:path",
// "host/port:path", "inet://host:port/path"); nothing for a local database or
// a port given by a service name.
struct EnderecoServidor {
    QString host;
    quint16 porta = 3050;
};
std::optional<EnderecoServidor> ServidorDaBase(const QString& database);

// One attachment to a database (embedded or through a server).
class Attachment {
public:
    struct Options {
        QString database; // "path" (embedded) or "host/port:path"
        QString user;
        QString password;
        QString role;
        QString charset = QStringLiteral("WIN1252");
        int dialect = 3;
        // Seconds a server may take to take the connection and answer the
        // attachment, TCP connect included; 0 waits as long as the client
        // library and the network do (minutes for a host that drops
        // connection attempts, for ever for one that never answers).
        int connectTimeout = 15;
        // The embedded engine's page cache for the database, in MB at most:
        // as many pages as the database has, up to this budget, never fewer
        // than the engine would take by itself. 0 leaves the engine's own
        // size; a server keeps its own whatever this says.
        int pageCacheMB = 0;
    };
    // The pages of the page cache for a database of `pages` pages of
    // `pageSize` bytes under a budget of `budgetMB`; `engine` when that is
    // more (the engine's own choice is never cut), and `engine` for a
    // budget of 0.
    static unsigned CachePages(int budgetMB, unsigned pageSize, qint64 pages, unsigned engine);
    static std::unique_ptr<Attachment> Attach(const Options& o);
    static std::unique_ptr<Attachment> Create(const Options& o);
    ~Attachment();
    Firebird::IAttachment* get() const { return m_att.get(); }
    int Dialect() const { return m_dialect; }
    // Pings the server: false when the connection is lost.
    bool Alive();
    // The version text of the engine that serves this attachment ("LI-V3.0.11.33637
    // Firebird 3.0"): the embedded engine for a bare path, the server otherwise.
    // Asked over the attachment itself, so no other listener is needed.
    QString EngineVersion();
    // The database's page size, its pages and the pages of the page cache
    // that serves this attachment, as the engine reports them.
    struct Paginas {
        unsigned pageSize = 0;
        qint64 pages = 0;
        unsigned buffers = 0;
    };
    Paginas PageCache();
    void Detach() noexcept;
    // Held by whoever is calling into the attachment: the client library does
    // not take calls on one attachment from two threads at once, and a cursor
    // read ahead on a thread of its own shares it with the connection's other
    // commands. Recursive: a command may run others under it.
    std::recursive_mutex& Lock() const { return m_lock; }

private:
    Attachment() = default;
    Ref<Firebird::IAttachment> m_att;
    int m_dialect = 3;
    mutable std::recursive_mutex m_lock;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    // `snapshot`: the database as it was when the transaction started, for
    // the whole of it (a result read over time reads as if read at once).
    explicit Transaction(Attachment& att, bool snapshot = false);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Firebird::ITransaction* get() const { return m_tra.get(); }
    bool Active() const { return bool(m_tra); }
    void Commit();
    void Rollback() noexcept;

private:
    Ref<Firebird::ITransaction> m_tra;
};

// Describes one output column of a statement.
struct ColumnInfo {
    QString name;     // field name as the result calls it (alias)
    QString relation; // origin table, empty for expressions
    QString field;    // origin column
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    bool nullable = true;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// A prepared statement with positional ("?") parameters.
class Statement {
public:
    Statement(Attachment& att, Transaction& tra, const QString& sql);
    ~Statement();
    const std::vector<ColumnInfo>& Columns() const { return m_columns; }
    unsigned InputCount() const { return m_inputCount; }
    bool IsSelect() const;
    // Runs with the given parameter values; a select is fetched whole into `rows`.
    // Answers the rows affected by a DML statement.
    qint64 Execute(const std::vector<TValue>& params, std::vector<std::vector<TValue>>* rows);
    // Runs a select and packs every row straight from the fetch buffer into
    // `out` (texts stay in the connection's code page); answers the rows.
    qint64 Fetch(const std::vector<TValue>& params, TLoadedRows& out);
    // The same, a row at a time: opens a select's cursor, then packs one row
    // per call until FetchRow answers false (the cursor is then closed). A
    // fetch error is raised, never taken for the end of the rows.
    void OpenCursor(const std::vector<TValue>& params);
    bool FetchRow(TRowPacker& out);
    // The same, packing the row after whatever `out` already holds.
    bool AppendRow(TRowPacker& out);
    // The next row as the engine's message, added to the end of `out`
    // (MessageLength() bytes); false past the last, as FetchRow. PackMessage
    // packs such a row later, on any thread, while the cursor goes on: only
    // for a statement whose rows need nothing more of the database
    // (PacksWithoutDatabase: no blob columns).
    bool AppendMessage(std::vector<unsigned char>& out);
    size_t MessageLength() const { return m_row.size(); }
    bool PacksWithoutDatabase() const { return m_semBlob; }
    void PackMessage(const unsigned char* message, TRowPacker& out) const;
    void CloseCursor() noexcept;
    Attachment& Owner() const { return m_att; }

private:
    void BindInput(const std::vector<TValue>& params, Ref<Firebird::IMessageMetadata>& meta, std::vector<unsigned char>& buffer);
    TValue ReadColumn(const ColumnInfo& c, const unsigned char* buffer);
    // The row's first readable values but column `sem`'s, as "NAME=value"
    // joined by ", " (about a line of them): what identifies a row whose
    // column `sem` cannot be read.
    QString DescribeRow(const unsigned char* buffer, const QString& sem) const;
    void PackColumn(const ColumnInfo& c, const unsigned char* buffer, TRowPacker& out);
    QByteArray ReadBlob(const unsigned char* idField);
    Attachment& m_att;
    Transaction& m_tra;
    Ref<Firebird::IStatement> m_stmt;
    Ref<Firebird::IMessageMetadata> m_inMeta;
    Ref<Firebird::IMessageMetadata> m_outMeta;
    std::vector<ColumnInfo> m_columns;
    unsigned m_inputCount = 0;
    unsigned m_type = 0;
    // The open cursor of OpenCursor (released before the statement).
    Ref<Firebird::IResultSet> m_rs;
    Status m_fetchStatus; // one for every row fetched, not one per row
    std::vector<unsigned char> m_row;
    size_t m_widest = 0;
    bool m_semBlob = true;
};

// A select read a row at a time, in a snapshot transaction of its own that
// lives as long as the cursor: the connection's other commands come and go
// meanwhile, and what they commit does not change the rows still to come.
class Cursor {
public:
    // Prepares the text; Open runs it.
    Cursor(Attachment& att, const QString& sql);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    const Statement& Prepared() const { return *m_stmt; }
    void Open(const std::vector<TValue>& params) { m_stmt->OpenCursor(params); }
    // Packs the next row; false past the last, the transaction then committed.
    bool Next(TRowPacker& out);
    // The same, after whatever `out` already holds.
    bool NextAppended(TRowPacker& out);
    // The next row as the engine's message after what `out` holds (see
    // Statement::AppendMessage).
    bool NextMessage(std::vector<unsigned char>& out);
    Attachment& Owner() const { return m_att; }
    // Ends early: the cursor closes and the transaction ends (committed, as a
    // command read to its end would be; rolled back after a failure).
    void Close(bool failed) noexcept;

private:
    Attachment& m_att;
    std::unique_ptr<Transaction> m_tra;
    std::unique_ptr<Statement> m_stmt;
};

// Rows as a cursor's reader thread hands them over: packed back to back, or,
// for a statement that packs without the database, as the engine's messages
// back to back (packed by whoever takes them, so the reader only fetches).
struct RowBlock {
    TRowPacker cells;
    std::vector<unsigned char> messages;
    size_t messageLength = 0;        // of each row in `messages`; 0 when packed
    std::vector<std::uint32_t> ends; // where each row's cells end in `cells`
    std::exception_ptr error;        // what the fetch raised after these rows
    bool last = false;               // nothing comes after these rows
    size_t Rows() const { return ends.size(); }
    void Clear()
    {
        cells.Reset();
        messages.clear();
        messageLength = 0;
        ends.clear();
        error = nullptr;
        last = false;
    }
};

// Reads a cursor's rows on a thread of its own, a few blocks ahead of the
// one that uses them, so that the engine's fetch and the use of the rows
// overlap. Blocks come in the order of the rows; a fetch error travels in
// the block after the rows fetched before it, and the thread stops there.
// The thread holds the attachment's lock for each block it fetches, so the
// connection's other commands run between two blocks. When the system refuses
// the thread (short of memory or of threads), each Take fetches its block on
// the calling thread instead: the same blocks, only without the overlap.
class ReadAhead {
public:
    ReadAhead(Cursor& cursor, size_t rowsPerBlock, size_t blocksAhead);
    ~ReadAhead() { Stop(); }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    // The next block, waiting for it; it stays valid until the next Take.
    // After the block marked last (or with an error) nothing more comes.
    const RowBlock& Take();
    // Asks the thread to stop (it checks between two rows) and joins it. The
    // cursor stays open where the thread left it, for its owner to close.
    void Stop() noexcept;

private:
    void run();
    // Fills `block` with the next rows, or the end, or the error.
    void fetchBlock(RowBlock& block);
    Cursor& m_cursor;
    const size_t m_rowsPerBlock;
    const size_t m_blocksAhead;
    std::mutex m_mx;
    std::condition_variable m_cv;
    std::deque<std::unique_ptr<RowBlock>> m_ready;
    std::vector<std::unique_ptr<RowBlock>> m_free;
    std::unique_ptr<RowBlock> m_taken;
    std::atomic<bool> m_stop{false};
    bool m_ended = false; // the thread has handed over its last block
    bool m_ownThread = false; // false: the blocks are fetched by Take
    std::thread m_thread;
};

// Replaces ":NAME" parameters by "?" (outside literals, quoted names and comments)
// and answers the names in order of appearance.
QString ParseNamedParams(const QString& sql, QStringList* names);

} // namespace fb

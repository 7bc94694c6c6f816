/*
 * Wraps the Firebird client interfaces around the types the rest of the program uses. Every call
 * gets a Status, and Check turns a failed status into an EDatabaseError through Raise, which keeps
 * the error codes and the names that go with them. An Attachment opens a database: it first probes
 * the server's TCP port under the connect deadline, and it may reopen with a larger embedded page
 * cache. Statement prepares SQL, binds parameters into a message buffer built from the server's
 * metadata, and reads rows either as TValues or packed straight into a TRowPacker. Cursor pairs a
 * snapshot transaction with one statement and commits once the rows run out. ReadAhead fills
 * blocks of rows from a Cursor on a worker thread while the caller takes the finished ones.
 */
#include "FbClient.h"

#include "Platform.h"
#include "ValorColuna.h"
#include "Win1252.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <ibase.h>
#ifdef __linux__
#include <pthread.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>
#include <system_error>

using namespace Firebird;

namespace fb {

IMaster* Master()
{
    // A function-local static is initialised once, even when several threads reach it first; every
    // other interface in this file is reached through this master.
    static IMaster* master = fb_get_master_interface();
    return master;
}

IUtil* Util() { return Master()->getUtilInterface(); }

// Walks the status vector one tagged item at a time and always throws. Each isc_arg_gds starts a
// new code with an empty list of arguments, and string items are added to the list of the latest
// code. System error numbers are collected on their own. Any other kind is taken to carry a single
// value, which is skipped. The full formatted text, the SQLSTATE and the first code then go into
// the thrown error.
void Raise(IStatus* status)
{
    std::vector<int> codes;
    // The texts that go with each code: the names the server puts into its
    // message (the unknown table, the unknown column).
    std::vector<QStringList> arguments;
    std::vector<EDatabaseError::SystemError> sistema;
    const ISC_STATUS* v = status->getErrors();
    for (const ISC_STATUS* p = v; p && *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds) {
            codes.push_back(int(*p++));
            arguments.emplace_back();
        } else if (kind == isc_arg_cstring) {
            // A counted string takes two slots: its length, then a pointer to text that need not
            // end in zero.
            const auto length = qsizetype(p[0]);
            const auto* text = reinterpret_cast<const char*>(p[1]);
            // An argument that comes before any code has no list to join and is dropped.
            if (!arguments.empty() && text)
                arguments.back() << QString::fromLocal8Bit(text, length);
            p += 2;
        } else if (kind == isc_arg_string || kind == isc_arg_interpreted) {
            const auto* text = reinterpret_cast<const char*>(*p++);
            // Interpreted strings are stepped over but not kept as arguments; only isc_arg_string
            // adds a name.
            if (!arguments.empty() && text && kind == isc_arg_string)
                arguments.back() << QString::fromLocal8Bit(text);
        } else if (kind == isc_arg_unix || kind == isc_arg_win32) {
            sistema.push_back({kind == isc_arg_win32, int(*p++)});
        } else {
            ++p;
        }
    }
    // The buffer is zero-filled and formatStatus gets one byte less than its size, so the text
    // always ends in a zero.
    char text[4096] = {};
    Util()->formatStatus(text, sizeof(text) - 1, status);
    // Five SQLSTATE characters plus a terminator; strnlen caps the read at 5 even if no zero was
    // written.
    char sqlState[6] = {};
    fb_sqlstate(sqlState, v);
    QString message = QString::fromLocal8Bit(text).trimmed();
    // 0 when the vector held no isc_arg_gds code.
    const int code = codes.empty() ? 0 : codes.front();
    EDatabaseError erro(
        message, code, QString::fromLatin1(sqlState, int(strnlen(sqlState, 5))), codes, std::move(arguments));
    for (const auto& s : sistema)
        erro.AddSystemError(s.windows, s.code);
    throw erro;
}

// m_wrapper works over the same IStatus, so its state and m_status's errors are the same data.
Status::Status() : m_status(Master()->getStatus()), m_wrapper(m_status) {}
Status::~Status() { m_status->dispose(); }

// Raises only when the state has errors. The error is cloned and the status cleared first, so the
// same Status can be used for the next call once the error is caught; m_fetchStatus is reused
// across fetches this way. The guard disposes of the clone even though Raise leaves by throwing.
void Status::Check()
{
    if (m_wrapper.getState() & IStatus::STATE_ERRORS) {
        // Copy before clearing: raising reads the vector.
        IStatus* copy = m_status->clone();
        m_wrapper.clearException();
        struct Dispose {
            IStatus* s;
            ~Dispose() { s->dispose(); }
        } guard{copy};
        Raise(copy);
    }
}

// ------------------------------------------------------------------ text

QByteArray EncodeText(const QString& text) { return Win1252::Encode(text); }
// Text comes back in WIN1252, the same encoding EncodeText uses for statements and parameters.
QString DecodeText(const char* data, size_t size) { return Win1252::Decode(QByteArrayView(data, qsizetype(size))); }

// ------------------------------------------------------------------ attachment

namespace {
bool isRemote(const QString& database)
{
    const int colon = database.indexOf(QLatin1Char(':'));
    return colon > 1 || database.startsWith(QLatin1String("inet://"), Qt::CaseInsensitive);
}

// `buffers`: the page cache asked of the embedded engine (0: its own).
Ref<IXpbBuilder> buildDpb(Status& st, const Attachment::Options& o, unsigned buffers = 0)
{
    // Starts from an empty DPB; each tag below is checked right after it is inserted, so a failure
    // is raised at the tag that caused it.
    Ref<IXpbBuilder> dpb(Call(st, [&] { return Util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0); }));
    auto str = [&](unsigned char tag, const QString& v) {
        const QByteArray b = v.toUtf8();
        dpb->insertString(st.get(), tag, b.constData());
        st.Check();
    };
    // Empty user, password and role are left out of the DPB altogether. The character set and
    // dialect are always sent.
    if (!o.user.isEmpty())
        str(isc_dpb_user_name, o.user);
    if (!o.password.isEmpty())
        str(isc_dpb_password, o.password);
    if (!o.role.isEmpty())
        str(isc_dpb_sql_role_name, o.role);
    str(isc_dpb_lc_ctype, o.charset);
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, o.dialect);
    st.Check();
    // Only a positive timeout is sent. By this point AguardaServidor may already have cut it down
    // to the time left after the TCP probe.
    if (o.connectTimeout > 0) {
        dpb->insertInt(st.get(), isc_dpb_connect_timeout, o.connectTimeout);
        st.Check();
    }
#ifndef _WIN32
    // A plain path means this machine's files: open them with the embedded engine
    // instead of silently going through a server on localhost.
    if (!isRemote(o.database)) {
        // The engine in SuperServer mode takes the cache from its settings, not
        // from the attachment's request: the setting goes with the attachment.
        str(isc_dpb_config, buffers > 0 ? QStringLiteral("Providers=Engine12\nDefaultDbCachePages=%1").arg(buffers)
                                        : QStringLiteral("Providers=Engine12"));
    }
#else
    // On Windows the config tag is added only when a cache size is asked for a local database;
    // otherwise the engine keeps its own settings.
    if (buffers > 0 && !isRemote(o.database))
        str(isc_dpb_config, QStringLiteral("DefaultDbCachePages=%1").arg(buffers));
#endif
    return dpb;
}
} // namespace

std::optional<EnderecoServidor> ServidorDaBase(const QString& database)
{
    QString resto = database.trimmed();
    static const QRegularExpression url(QStringLiteral("^inet[46]?://"), QRegularExpression::CaseInsensitiveOption);
    const bool comUrl = url.match(resto).hasMatch();
    QString host;
    QString porta;
    if (comUrl) {
        // inet://host[:port]/path
        resto = resto.mid(resto.indexOf(QLatin1String("//")) + 2);
        const qsizetype barra = resto.indexOf(QLatin1Char('/'));
        // No slash, or a slash right at the start, leaves no host.
        if (barra <= 0)
            return std::nullopt;
        host = resto.left(barra);
        const qsizetype fecha = host.lastIndexOf(QLatin1Char(']'));
        const qsizetype doisPontos = host.lastIndexOf(QLatin1Char(':'));
        // A colon after "]" separates the port. Without brackets only a lone colon counts as the
        // port: "host:3051" splits, while "::1" (two colons) stays a bare IPv6 address.
        if (doisPontos > fecha && (fecha >= 0 || host.count(QLatin1Char(':')) == 1)) {
            porta = host.mid(doisPontos + 1);
            host = host.left(doisPontos);
        }
    } else {
        // host[/port]:path; "C:\..." is a drive, "\\host\..." a Windows share.
        qsizetype inicio = 0;
        // For a bracketed address the colon search starts at "]", so the colons inside the IPv6
        // address are passed over.
        if (resto.startsWith(QLatin1Char('['))) {
            inicio = resto.indexOf(QLatin1Char(']'));
            if (inicio < 0)
                return std::nullopt;
        }
        // doisPontos is -1 with no colon, 0 for a leading colon, and 1 for a drive like "C:"; none
        // of these names a host.
        const qsizetype doisPontos = resto.indexOf(QLatin1Char(':'), inicio);
        // xnet:// and wnet:// are local protocols of Windows.
        if (doisPontos <= 1 || resto.mid(doisPontos, 3) == QLatin1String("://"))
            return std::nullopt;
        host = resto.left(doisPontos);
        // In the legacy syntax a slash inside the host part separates the port, as in "srv/3051".
        const qsizetype barra = host.indexOf(QLatin1Char('/'), inicio);
        if (barra > 0) {
            porta = host.mid(barra + 1);
            host = host.left(barra);
        }
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return std::nullopt;
    EnderecoServidor e{host, 3050};
    // "gds_db" is taken as the default port, so it keeps 3050. Any other port must be a number
    // from 1 to 65535.
    if (!porta.isEmpty() && porta.compare(QLatin1String("gds_db"), Qt::CaseInsensitive) != 0) {
        bool ok = false;
        const uint n = porta.toUInt(&ok);
        // A service name of the system's own list: left to the client library.
        if (!ok || n == 0 || n > 65535)
            return std::nullopt;
        e.porta = quint16(n);
    }
    return e;
}

namespace {
// The client library's deadline covers the attachment once the TCP connection
// is up, not the TCP connect itself: a server that drops connection attempts
// keeps it waiting for as long as the system retries (minutes). So the host
// and port are tried first under the deadline, and the attachment gets what
// is left of it.
void AguardaServidor(Attachment::Options& o)
{
    // With no deadline there is nothing to enforce, and the library's own connect runs as it is.
    if (o.connectTimeout <= 0)
        return;
    const std::optional<EnderecoServidor> servidor = ServidorDaBase(o.database);
    if (!servidor)
        return;
    QElapsedTimer relogio;
    relogio.start();
    const qint64 prazoMs = qint64(o.connectTimeout) * 1000;
    // The probe gets the whole deadline in milliseconds, capped at INT_MAX so it fits an int.
    switch (Platform::SondaTcp(servidor->host, servidor->porta, int(std::min<qint64>(prazoMs, INT_MAX)))) {
    case Platform::TAtendimentoTcp::Atende:
        // The time left is rounded up to whole seconds, with at least 1. Example: a 10 s deadline
        // and a probe that took 2300 ms give (10000 − 2300 + 999) / 1000 = 8 seconds for the
        // attachment.
        o.connectTimeout = int(std::max<qint64>(1, (prazoMs - relogio.elapsed() + 999) / 1000));
        return;
    case Platform::TAtendimentoTcp::Recusa:
    case Platform::TAtendimentoTcp::NomeDesconhecido:
        // The client library fails as fast, in its own words.
        return;
    case Platform::TAtendimentoTcp::SemResposta:
        break;
    }
    // The error carries network-error codes and SQLSTATE 08006, so it is read from its codes like
    // any error the server raises. Its last line tells the user the host, the port and how many
    // seconds were waited.
    throw EDatabaseError(QStringLiteral("Unable to complete network request to host \"%1\".\n"
                                        "-Failed to establish a connection.\n"
                                        "-O servidor %1 (porta %2) não respondeu em %3 segundos.")
                             .arg(servidor->host)
                             .arg(servidor->porta)
                             .arg(o.connectTimeout),
                         isc_network_error, QStringLiteral("08006"), {isc_network_error, isc_net_connect_err});
}
} // namespace

unsigned Attachment::CachePages(int budgetMB, unsigned pageSize, qint64 pages, unsigned engine)
{
    // Any missing input leaves the engine's own cache. Otherwise the budget is turned into pages
    // and capped by the database's size, but never set below what the engine already took.
    // Example: 256 MB at 8192-byte pages is 32768 pages; a database of 10000 pages at an engine
    // cache of 2048 gives 10000.
    if (budgetMB <= 0 || pageSize == 0 || pages <= 0)
        return engine;
    const qint64 budget = qint64(budgetMB) * 1024 * 1024 / pageSize;
    return unsigned(std::max<qint64>(engine, std::min(pages, budget)));
}

std::unique_ptr<Attachment> Attachment::Attach(const Options& opcoes)
{
    // A copy, because AguardaServidor rewrites connectTimeout.
    Options o = opcoes;
    AguardaServidor(o);
    // Each attempt builds its own Status and DPB. A nonzero buffers value sends
    // isc_dpb_num_buffers in addition to the config setting that buildDpb adds.
    auto attach = [&](unsigned buffers) {
        Status st;
        auto dpb = buildDpb(st, o, buffers);
        if (buffers > 0) {
            dpb->insertInt(st.get(), isc_dpb_num_buffers, int(buffers));
            st.Check();
        }
        const QByteArray name = o.database.toUtf8();
        std::unique_ptr<Attachment> a(new Attachment);
        IProvider* prov = Master()->getDispatcher();
        a->m_att.reset(
            prov->attachDatabase(st.get(), name.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get())));
        // The provider is released before the status is checked, so a failed attach still releases
        // it.
        prov->release();
        st.Check();
        a->m_dialect = o.dialect;
        return a;
    };
    // The first open always takes the engine's default cache; its page count and size are needed
    // to size a larger one.
    std::unique_ptr<Attachment> a = attach(0);
    // A server sizes its cache from its own settings (SuperServer keeps one
    // cache per database and takes no size from an attachment): only the
    // embedded engine's cache, which lives in this process, is ours to size.
    if (o.pageCacheMB <= 0 || isRemote(o.database))
        return a;
    // The database's size and page size are known once it is open: a
    // database larger than the cache the engine took is opened again with
    // the cache it needs. Once only: where the engine keeps one cache for
    // every attachment of a database and another holds it open, the cache
    // stays as the first attachment made it.
    const Paginas p = a->PageCache();
    const unsigned buffers = CachePages(o.pageCacheMB, p.pageSize, p.pages, p.buffers);
    // Reopening happens only when the cache would grow.
    if (buffers <= p.buffers)
        return a;
    a->Detach();
    return attach(buffers);
}

Attachment::Paginas Attachment::PageCache()
{
    // Reads the page size, the allocated pages and the current buffer count in one getInfo call.
    // It throws when the attachment is closed.
    if (!m_att)
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    Status st;
    const unsigned char ask[] = {isc_info_page_size, isc_info_allocation, isc_info_num_buffers, isc_info_end};
    unsigned char reply[128] = {};
    Call(st, [&] { m_att->getInfo(st.get(), sizeof(ask), ask, sizeof(reply), reply); });
    // Each item: its tag, a two-byte length, then the value (little-endian).
    Paginas p;
    // The loop stops 3 bytes short of the end, so a tag and its two-byte length are always inside
    // the reply.
    for (const unsigned char* i = reply; i < reply + sizeof(reply) - 3 && *i != isc_info_end;) {
        const unsigned char tag = *i;
        const unsigned len = unsigned(i[1]) | (unsigned(i[2]) << 8);
        // On a truncated reply, or an item that would run past the buffer, parsing stops; fields
        // not yet read keep Paginas' initial values.
        if (tag == isc_info_truncated || i + 3 + len > reply + sizeof(reply))
            break;
        // isc_portable_integer reads len little-endian bytes as a signed integer.
        const qint64 v = isc_portable_integer(i + 3, short(len));
        if (tag == isc_info_page_size)
            p.pageSize = unsigned(v);
        else if (tag == isc_info_allocation)
            p.pages = v;
        else if (tag == isc_info_num_buffers)
            p.buffers = unsigned(v);
        i += 3 + len;
    }
    return p;
}

std::unique_ptr<Attachment> Attachment::Create(const Options& o)
{
    // Creating a database skips the TCP probe and cache sizing. It sets a fixed 8192-byte page
    // size and uses the option's character set as the database's default.
    Status st;
    auto dpb = buildDpb(st, o);
    dpb->insertInt(st.get(), isc_dpb_page_size, 8192);
    const QByteArray cs = o.charset.toUtf8();
    dpb->insertString(st.get(), isc_dpb_set_db_charset, cs.constData());
    st.Check();
    const QByteArray name = o.database.toUtf8();
    std::unique_ptr<Attachment> a(new Attachment);
    IProvider* prov = Master()->getDispatcher();
    a->m_att.reset(prov->createDatabase(st.get(), name.constData(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get())));
    prov->release();
    st.Check();
    a->m_dialect = o.dialect;
    return a;
}

Attachment::~Attachment() { Detach(); }

void Attachment::Detach() noexcept
{
    // A second Detach, or one after a failed open, does nothing.
    if (!m_att)
        return;
    Status st;
    m_att->detach(st.get());
    // After a failed detach m_att keeps its reference, and dropping it later frees the interface.
    if (st.get()->getState() & IStatus::STATE_ERRORS) {
        // A broken link cannot detach cleanly; dropping our reference frees it.
        st.get()->clearException();
        return;
    }
    (void)m_att.release(); // detach released the interface
}

bool Attachment::Alive()
{
    // Any ping error is cleared and reported as false, so a dead link never throws here.
    if (!m_att)
        return false;
    Status st;
    m_att->ping(st.get());
    const bool ok = !(st.get()->getState() & IStatus::STATE_ERRORS);
    st.get()->clearException();
    return ok;
}

QString Attachment::EngineVersion()
{
    // Throws when not attached or when the reply is malformed. Otherwise it returns the first
    // text, which is the engine's own version.
    if (!m_att)
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    Status st;
    const unsigned char ask[] = {isc_info_firebird_version, isc_info_end};
    unsigned char reply[1024] = {};
    Call(st, [&] { m_att->getInfo(st.get(), sizeof(ask), ask, sizeof(reply), reply); });
    // isc_info_firebird_version, a two-byte length, then a count of texts, each
    // a length byte and the text: the engine's own first, then the network
    // layers a remote attachment went through.
    if (reply[0] != isc_info_firebird_version)
        throw EDatabaseError(QStringLiteral("The database engine did not report its version"));
    const unsigned len = unsigned(reply[1]) | (unsigned(reply[2]) << 8);
    const unsigned char* data = reply + 3;
    // Checks that the item fits the reply, that it holds at least one text, and that the first
    // text's length byte plus its text fit in the item. Example: len 20, count 1, text length 18
    // gives 1 + 18 = 19 ≤ 19, which passes.
    if (len < 2 || 3 + len > sizeof(reply) || data[0] == 0 || 1u + data[1] > len - 1)
        throw EDatabaseError(QStringLiteral("The database engine did not report its version"));
    return QString::fromLatin1(reinterpret_cast<const char*>(data + 2), data[1]);
}

// ------------------------------------------------------------------ transaction

Transaction::Transaction(Attachment& att, bool snapshot)
{
    // Read committed, record versions, no waiting on locks: a conflict surfaces at
    // once as an error instead of freezing the window.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    // Snapshot (concurrency) isolation: every read in the transaction sees the database as it was
    // when the transaction started. Cursor uses it for its long reads.
    static const unsigned char tpbSnapshot[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait};
    Status st;
    m_tra.reset(Call(st, [&] {
        return snapshot ? att.get()->startTransaction(st.get(), sizeof(tpbSnapshot), tpbSnapshot)
                        : att.get()->startTransaction(st.get(), sizeof(tpb), tpb);
    }));
}

// Whatever was not committed is rolled back when the object goes away.
Transaction::~Transaction() { Rollback(); }

void Transaction::Commit()
{
    if (!m_tra)
        return;
    Status st;
    m_tra->commit(st.get());
    // A failed commit throws before the handle is released, so the transaction stays active and
    // the destructor rolls it back.
    st.Check();
    (void)m_tra.release();
}

void Transaction::Rollback() noexcept
{
    if (!m_tra)
        return;
    Status st;
    m_tra->rollback(st.get());
    // A failed rollback keeps the handle; the Ref frees it when the holder drops it.
    if (st.get()->getState() & IStatus::STATE_ERRORS) {
        st.get()->clearException();
        return; // the reference is dropped by the holder
    }
    (void)m_tra.release();
}

// ------------------------------------------------------------------ statement

namespace {
// Day 0 of ISC_DATE; dates are counted in days from here.
const QDate kBaseDate(1858, 11, 17);
// The longest text a VARCHAR column or parameter holds, in bytes.
constexpr qsizetype kMaxVarchar = 32765;

// Example: 1858-11-18 becomes 1, and dates before the base become negative.
ISC_DATE toIscDate(QDate d) { return ISC_DATE(kBaseDate.daysTo(d)); }
// ISC_TIME counts ten-thousandths of a second: 12:00:00 is 43200000 ms, so it becomes 432000000.
ISC_TIME toIscTime(QTime t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
QDate fromIscDate(ISC_DATE d) { return kBaseDate.addDays(d); }
// Dividing by 10 drops the fraction below a millisecond.
QTime fromIscTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

// memcpy reads values from message offsets that may not be aligned for T.
template <class T> T readAs(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
template <class T> void writeAs(unsigned char* p, T v) { std::memcpy(p, &v, sizeof(T)); }
} // namespace

Statement::Statement(Attachment& att, Transaction& tra, const QString& sql) : m_att(att), m_tra(tra)
{
    Status st;
    const QByteArray text = EncodeText(sql);
    // SQL is sent in WIN1252 under the attachment's dialect. Metadata is prefetched, because the
    // calls below ask for both message descriptions and every column.
    m_stmt.reset(Call(st, [&] {
        return att.get()->prepare(st.get(), tra.get(), unsigned(text.size()), text.constData(), unsigned(att.Dialect()),
                                  IStatement::PREPARE_PREFETCH_METADATA);
    }));
    m_type = Call(st, [&] { return m_stmt->getType(st.get()); });
    // Run as SQL, these would end or replace the transaction behind the
    // transaction object's back, which then holds a released handle.
    if (m_type == isc_info_sql_stmt_commit || m_type == isc_info_sql_stmt_rollback ||
        m_type == isc_info_sql_stmt_start_trans)
        throw EProgrammingError(QStringLiteral("A transaction statement is not run as SQL: commit or roll back through "
                                               "the connection's transaction (%1)")
                                    .arg(sql.simplified().left(40)));
    // Input and output metadata are kept. Parameters are later rebuilt from m_inMeta, while
    // m_outMeta fixes the layout every fetched row is read from.
    m_inMeta.reset(Call(st, [&] { return m_stmt->getInputMetadata(st.get()); }));
    m_inputCount = Call(st, [&] { return m_inMeta->getCount(st.get()); });
    m_outMeta.reset(Call(st, [&] { return m_stmt->getOutputMetadata(st.get()); }));
    const unsigned n = Call(st, [&] { return m_outMeta->getCount(st.get()); });
    for (unsigned i = 0; i < n; ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(Call(st, [&] { return m_outMeta->getAlias(st.get(), i); }));
        c.relation = QString::fromUtf8(Call(st, [&] { return m_outMeta->getRelation(st.get(), i); }));
        c.field = QString::fromUtf8(Call(st, [&] { return m_outMeta->getField(st.get(), i); }));
        // Clearing the lowest bit drops the nullable flag from the SQL type, so switches compare
        // only the base type.
        c.type = Call(st, [&] { return m_outMeta->getType(st.get(), i); }) & ~1u;
        c.subType = Call(st, [&] { return m_outMeta->getSubType(st.get(), i); });
        c.length = Call(st, [&] { return m_outMeta->getLength(st.get(), i); });
        c.scale = Call(st, [&] { return m_outMeta->getScale(st.get(), i); });
        c.charSet = Call(st, [&] { return m_outMeta->getCharSet(st.get(), i); });
        c.nullable = Call(st, [&] { return m_outMeta->isNullable(st.get(), i); });
        // These offsets locate the column's value and its null indicator inside each fetched
        // output message.
        c.offset = Call(st, [&] { return m_outMeta->getOffset(st.get(), i); });
        c.nullOffset = Call(st, [&] { return m_outMeta->getNullOffset(st.get(), i); });
        // A column without an alias, such as an expression, falls back to its field name.
        if (c.name.isEmpty())
            c.name = c.field;
        m_columns.push_back(c);
    }
}

Statement::~Statement()
{
    // The result set is closed first, because it belongs to the statement that is freed next.
    CloseCursor();
    if (m_stmt) {
        Status st;
        m_stmt->free(st.get());
        if (st.get()->getState() & IStatus::STATE_ERRORS)
            st.get()->clearException();
        else
            (void)m_stmt.release();
    }
}

bool Statement::IsSelect() const { return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd; }

// Works in two passes. The first describes each non-null parameter by its own C++ type in a
// builder copied from the server's description, and encodes its text in advance. The second lays
// each value into a zero-filled buffer at the offsets of the built metadata. params must hold at
// least m_inputCount values; both callers check that the count is equal.
void Statement::BindInput(const std::vector<TValue>& params, Ref<IMessageMetadata>& meta, std::vector<unsigned char>& buffer)
{
    Status st;
    Ref<IMetadataBuilder> b(Call(st, [&] { return m_inMeta->getBuilder(st.get()); }));
    // Indexed like params, so the second pass finds parameter i's encoded bytes.
    std::vector<QByteArray> texts(params.size());
    for (unsigned i = 0; i < m_inputCount; ++i) {
        const TValue& v = params[i];
        // The server's type decides only whether a blob is created. Every other parameter is sent
        // as its own value's type, and the server converts it.
        const unsigned serverType = Call(st, [&] { return m_inMeta->getType(st.get(), i); }) & ~1u;
        auto set = [&](unsigned type, unsigned length, int scale = 0) {
            b->setType(st.get(), i, type);
            st.Check();
            b->setLength(st.get(), i, length);
            st.Check();
            b->setScale(st.get(), i, scale);
            st.Check();
        };
        // Null parameters keep the server's type, so the second pass writes only their null
        // indicator.
        if (v.isNull() || isInvalidTemporal(v))
            continue; // keep the server's own description; only the null flag is set
        // The length word of a text parameter is 16 bits wide; a longer text would
        // reach the server cut to the remainder, so it is refused as the server
        // refuses any text longer than a VARCHAR can hold.
        auto checkTextLength = [&](qsizetype bytes) {
            if (bytes > kMaxVarchar)
                throw EDatabaseError(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                                    "-string right truncation\n"
                                                    "-parameter %1: expected length %2, actual %3")
                                         .arg(i + 1)
                                         .arg(kMaxVarchar)
                                         .arg(bytes),
                                     isc_arith_except, QStringLiteral("22001"), {isc_arith_except, isc_string_truncation});
        };
        if (serverType == SQL_BLOB) {
            set(SQL_BLOB, sizeof(ISC_QUAD));
            // The blob itself is created in the second pass. Here its bytes are kept: raw bytes as
            // they are, anything else as WIN1252 text.
            texts[i] = v.is<QByteArray>() ? *v.get<QByteArray>() : EncodeText(v.toString());
        } else if (auto s = v.get<QString>()) {
            texts[i] = EncodeText(*s);
            checkTextLength(texts[i].size());
            set(SQL_VARYING, unsigned(std::max<qsizetype>(texts[i].size(), 1)));
            // 53 is declared as WIN1252 so the server reads the bytes as EncodeText made them. Raw
            // bytes are declared OCTETS, so they are not transliterated.
            b->setCharSet(st.get(), i, 53 /* WIN1252 */);
            st.Check();
        } else if (auto bytes = v.get<QByteArray>()) {
            texts[i] = *bytes;
            checkTextLength(bytes->size());
            set(SQL_VARYING, unsigned(std::max<qsizetype>(bytes->size(), 1)));
            b->setCharSet(st.get(), i, 1 /* OCTETS */);
            st.Check();
        } else if (v.is<qint64>()) {
            set(SQL_INT64, 8);
        } else if (v.is<Currency>()) {
            set(SQL_INT64, 8, -Currency::Decimals);
        } else if (v.is<double>()) {
            set(SQL_DOUBLE, 8);
        } else if (v.is<bool>()) {
            set(SQL_BOOLEAN, 1);
        } else if (v.is<QDate>()) {
            set(SQL_TYPE_DATE, sizeof(ISC_DATE));
        } else if (v.is<QTime>()) {
            set(SQL_TYPE_TIME, sizeof(ISC_TIME));
        } else if (v.is<QDateTime>()) {
            set(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
        }
    }
    // Offsets are read from the built metadata, not the server's, because the types and lengths
    // above change the layout.
    meta.reset(Call(st, [&] { return b->getMetadata(st.get()); }));
    buffer.assign(Call(st, [&] { return meta->getMessageLength(st.get()); }), 0);
    for (unsigned i = 0; i < m_inputCount; ++i) {
        const TValue& v = params[i];
        const unsigned off = Call(st, [&] { return meta->getOffset(st.get(), i); });
        const unsigned nullOff = Call(st, [&] { return meta->getNullOffset(st.get(), i); });
        unsigned char* p = buffer.data() + off;
        // An invalid date or time means "no value": sent as null, not as day zero.
        const bool null = v.isNull() || isInvalidTemporal(v);
        // The null indicator is -1 for null and 0 for a value; the buffer is otherwise zero.
        writeAs<short>(buffer.data() + nullOff, null ? -1 : 0);
        if (null)
            continue;
        const unsigned type = Call(st, [&] { return meta->getType(st.get(), i); }) & ~1u;
        switch (type) {
        case SQL_BLOB: {
            ISC_QUAD id{};
            // The blob is written in the statement's transaction in 32768-byte segments. Example:
            // 70000 bytes go as 32768, 32768 and 4464. Only its id goes into the message.
            Ref<IBlob> blob(Call(st, [&] { return m_att.get()->createBlob(st.get(), m_tra.get(), &id, 0, nullptr); }));
            const QByteArray& data = texts[i];
            for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
                const unsigned len = unsigned(std::min<qsizetype>(32768, data.size() - pos));
                blob->putSegment(st.get(), len, data.constData() + pos);
                st.Check();
            }
            blob->close(st.get());
            st.Check();
            (void)blob.release();
            writeAs(p, id);
            break;
        }
        case SQL_VARYING:
            // A 2-byte length, then the bytes. checkTextLength kept the size at or below 32765, so
            // it fits a short.
            writeAs<short>(p, short(texts[i].size()));
            std::memcpy(p + 2, texts[i].constData(), size_t(texts[i].size()));
            break;
        case SQL_INT64:
            // A Currency sends its raw scaled integer. The parameter was declared with scale
            // -Currency::Decimals, so the server reads it as units of 10^-Decimals.
            writeAs<qint64>(p, v.is<Currency>() ? v.get<Currency>()->raw() : v.toInt64());
            break;
        case SQL_DOUBLE:
            writeAs<double>(p, v.toDouble());
            break;
        case SQL_BOOLEAN:
            *p = v.toBool() ? 1 : 0;
            break;
        case SQL_TYPE_DATE:
            writeAs(p, toIscDate(v.toDate()));
            break;
        case SQL_TYPE_TIME:
            writeAs(p, toIscTime(*v.get<QTime>()));
            break;
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP ts{toIscDate(dt.date()), toIscTime(dt.time())};
            writeAs(p, ts);
            break;
        }
        default:
            throw EProgrammingError(QStringLiteral("Parameter %1: unsupported type").arg(i + 1));
        }
    }
}

namespace {
// `v` units of 10^-casas as exact decimal text ("9999999999999999.99").
QString decimalText(qint64 v, int casas)
{
    // Digits are built from an unsigned magnitude; for the lowest qint64, -(v + 1) + 1 avoids the
    // overflow that negating v would cause. Examples: 12345 with 2 places gives "123.45"; 5 with 2
    // gives "0.05"; -5 with 2 gives "-0.05"; 5 with -2 gives "500".
    const bool negative = v < 0;
    QString digits = QString::number(negative ? quint64(-(v + 1)) + 1 : quint64(v));
    if (casas <= 0) {
        digits += QString(-casas, QLatin1Char('0'));
    } else {
        if (digits.size() <= casas)
            digits = digits.rightJustified(casas + 1, QLatin1Char('0'));
        digits.insert(digits.size() - casas, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

// A scaled column as an amount; one beyond the currency range is named by
// its column and its exact value, so whoever reads the error can find it.
Currency scaledAmount(qint64 v, const ColumnInfo& c)
{
    try {
        // A value beyond Currency's range comes back as EValorColuna, carrying the column's name
        // and the exact decimal text.
        return Currency::fromScaled(v, -c.scale);
    } catch (const EConvertError&) {
        const QString valor = decimalText(v, -c.scale);
        throw EValorColuna(c.name, valor,
                           QStringLiteral("'%1' is out of the range of a currency value (column %2)").arg(valor, c.name));
    }
}
} // namespace

// Builds "NAME=value, …" from the row's non-null, non-blob columns, leaving out the column named
// by sem. Dates are shown as dd/MM/yyyy and each value is cut to 30 characters.
QString Statement::DescribeRow(const unsigned char* buffer, const QString& sem) const
{
    // Enough to tell the row apart in a message, not the whole row.
    constexpr qsizetype kLimite = 120;
    QStringList partes;
    qsizetype tamanho = 0;
    for (const auto& c : m_columns) {
        // The check runs before each column, so the last part added can carry the text past 120.
        if (tamanho >= kLimite)
            break;
        if (c.name == sem || c.type == SQL_BLOB || readAs<short>(buffer + c.nullOffset) != 0)
            continue;
        try {
            // No blob is read: the row's message is all it takes.
            const TValue v = const_cast<Statement*>(this)->ReadColumn(c, buffer);
            const QString texto = (v.is<QDate>() ? v.get<QDate>()->toString(QStringLiteral("dd/MM/yyyy")) : v.toString())
                                      .trimmed();
            if (!texto.isEmpty()) {
                partes << c.name + QLatin1Char('=') + texto.left(30);
                // The extra 2 count the ", " that join places between parts.
                tamanho += partes.back().size() + 2;
            }
        } catch (const EConvertError&) {
            // Another value out of range says nothing of the row.
        }
    }
    return partes.join(QStringLiteral(", "));
}

TValue Statement::ReadColumn(const ColumnInfo& c, const unsigned char* buffer)
{
    // Any nonzero indicator reads as null, an empty TValue.
    if (readAs<short>(buffer + c.nullOffset) != 0)
        return {};
    const unsigned char* p = buffer + c.offset;
    // Integers with a scale become Currency amounts; plain integers stay qint64.
    auto scaled = [&](qint64 v) -> TValue {
        if (c.scale == 0)
            return v;
        return scaledAmount(v, c);
    };
    switch (c.type) {
    case SQL_TEXT: {
        // Fixed-width text comes padded; the suite's code compares it trimmed.
        size_t n = c.length;
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return DecodeText(reinterpret_cast<const char*>(p), n);
    }
    case SQL_VARYING:
        // VARCHAR: a 2-byte length, then that many bytes.
        return DecodeText(reinterpret_cast<const char*>(p + 2), size_t(readAs<unsigned short>(p)));
    case SQL_SHORT:
        return scaled(readAs<short>(p));
    case SQL_LONG:
        return scaled(readAs<ISC_LONG>(p));
    case SQL_INT64:
        return scaled(readAs<ISC_INT64>(p));
    case SQL_FLOAT:
        return double(readAs<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return readAs<double>(p);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_TYPE_DATE:
        return fromIscDate(readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return fromIscTime(readAs<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        return QDateTime(fromIscDate(ts.timestamp_date), fromIscTime(ts.timestamp_time));
    }
    case SQL_BLOB: {
        const QByteArray data = ReadBlob(p);
        // Sub type 1 is a text blob and is decoded as WIN1252; any other blob comes back as raw
        // bytes.
        if (c.subType == 1)
            return DecodeText(data.constData(), size_t(data.size()));
        return data;
    }
    // Types not handled here read as an empty TValue, the same as null.
    default:
        return {};
    }
}

// Opens the blob by the id stored in the message and reads it into memory in chunks of up to 32
// KiB.
QByteArray Statement::ReadBlob(const unsigned char* idField)
{
    Status st;
    ISC_QUAD id = readAs<ISC_QUAD>(idField);
    Ref<IBlob> blob(Call(st, [&] { return m_att.get()->openBlob(st.get(), m_tra.get(), &id, 0, nullptr); }));
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(st.get(), sizeof(chunk), chunk, &got);
        // RESULT_SEGMENT means the segment did not fit the chunk, and what was read is kept. Any
        // other result than end of data is raised through Check.
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            data.append(chunk, got);
        else if (r == IStatus::RESULT_NO_DATA)
            break;
        else
            st.Check();
    }
    blob->close(st.get());
    st.Check();
    (void)blob.release();
    return data;
}

void Statement::PackMessage(const unsigned char* message, TRowPacker& out) const
{
    // Messages kept raw by AppendMessage are packed later without the database, which only works
    // when no column needs a blob read.
    if (!m_semBlob)
        throw EProgrammingError(QStringLiteral("A row with blobs is packed where it is fetched"));
    out.Reserve(m_widest);
    try {
        for (const auto& c : m_columns)
            const_cast<Statement*>(this)->PackColumn(c, message, out); // no blob: reads the message only
    } catch (EValorColuna& e) {
        // A bad column value gets the row's other values attached, so the message can point to the
        // row.
        e.SetIdentificacao(DescribeRow(message, e.Coluna()));
        throw;
    }
}

bool Statement::AppendMessage(std::vector<unsigned char>& out)
{
    // Returns false when no cursor is open or once the rows have ended.
    if (!m_rs)
        return false;
    const size_t at = out.size();
    // The row is fetched straight into the tail of out. On end or error the tail is cut back off,
    // so out holds only whole messages.
    out.resize(at + m_row.size());
    Status& st = m_fetchStatus;
    if (m_rs->fetchNext(st.get(), out.data() + at) != IStatus::RESULT_OK) {
        out.resize(at);
        st.Check(); // a fetch error is raised, never taken for the end of the data
        m_rs->close(st.get());
        st.Check();
        (void)m_rs.release();
        return false;
    }
    return true;
}

// The same values ReadColumn makes, written into the row without a TValue or
// a QString in between.
void Statement::PackColumn(const ColumnInfo& c, const unsigned char* buffer, TRowPacker& out)
{
    // A null column adds a null cell and nothing else.
    if (readAs<short>(buffer + c.nullOffset) != 0)
        return out.AddNull();
    const unsigned char* p = buffer + c.offset;
    auto scaled = [&](qint64 v) {
        if (c.scale == 0)
            out.AddInt(v);
        else
            out.AddMoney(scaledAmount(v, c));
    };
    switch (c.type) {
    case SQL_TEXT: {
        size_t n = c.length;
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return out.AddWin1252(reinterpret_cast<const char*>(p), n);
    }
    case SQL_VARYING:
        return out.AddWin1252(reinterpret_cast<const char*>(p + 2), size_t(readAs<unsigned short>(p)));
    case SQL_SHORT:
        return scaled(readAs<short>(p));
    case SQL_LONG:
        return scaled(readAs<ISC_LONG>(p));
    case SQL_INT64:
        return scaled(readAs<ISC_INT64>(p));
    case SQL_FLOAT:
        return out.AddFloat(double(readAs<float>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return out.AddFloat(readAs<double>(p));
    case SQL_BOOLEAN:
        return out.AddBool(*p != 0);
    case SQL_TYPE_DATE:
        // TRowPacker takes Julian days: kBaseDate's Julian day plus the ISC day count, so ISC_DATE
        // 0 is kBaseDate.
        return out.AddDate(kBaseDate.toJulianDay() + readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        // Ten-thousandths of a second become milliseconds since midnight.
        return out.AddTime(readAs<ISC_TIME>(p) / 10);
    case SQL_BLOB: {
        const QByteArray data = ReadBlob(p);
        if (c.subType == 1)
            return out.AddWin1252(data.constData(), size_t(data.size()));
        return out.AddBytes(data.constData(), size_t(data.size()));
    }
    default:
        // Timestamps and anything rarer go through the value.
        return out.Add(ReadColumn(c, buffer));
    }
}

qint64 Statement::Fetch(const std::vector<TValue>& params, TLoadedRows& out)
{
    // Packs every row of the result into out's arena and returns the row count for a select, or
    // the affected-record count otherwise.
    TRowPacker packer;
    if (!IsSelect()) {
        // A procedure's single output row, when it has one.
        std::vector<std::vector<TValue>> rows;
        // A statement that is not a select is executed once; its output row, if it has output
        // columns, is packed like a fetched row.
        const qint64 affected = Execute(params, &rows);
        for (const auto& row : rows) {
            packer.Reset();
            for (const TValue& v : row)
                packer.Add(v);
            out.rows.push_back(packer.Finish(out.arena));
        }
        return affected;
    }
    OpenCursor(params);
    qint64 count = 0;
    try {
        while (FetchRow(packer)) {
            ++count;
            out.rows.push_back(packer.Finish(out.arena));
        }
    } catch (EValorColuna& e) {
        // count is the number of rows already packed, so the failing row's 1-based number is count
        // + 1.
        e.SetLinha(count + 1);
        throw;
    }
    return count;
}

void Statement::OpenCursor(const std::vector<TValue>& params)
{
    // The count is checked before anything is closed or bound.
    if (params.size() != m_inputCount)
        throw EProgrammingError(QStringLiteral("The statement takes %1 parameters, %2 given").arg(m_inputCount).arg(params.size()));
    // Opening a cursor again closes the previous one first.
    CloseCursor();
    Status st;
    Ref<IMessageMetadata> inMeta;
    std::vector<unsigned char> inBuf;
    if (m_inputCount)
        BindInput(params, inMeta, inBuf);
    const unsigned length = Call(st, [&] { return m_outMeta->getMessageLength(st.get()); });
    // m_row holds one output message; every fetch of this cursor overwrites it.
    m_row.assign(length, 0);
    m_rs.reset(Call(st, [&] {
        return m_stmt->openCursor(st.get(), m_tra.get(), m_inputCount ? inMeta.get() : nullptr,
                                  m_inputCount ? inBuf.data() : nullptr, m_outMeta.get(), 0);
    }));
    // A packed row never outgrows the message it came in, plus a kind byte and
    // a length per column (blobs reserve their own room).
    m_widest = length + 11 * m_columns.size();
    // True when no column is a blob. PacksWithoutDatabase-style packing from raw messages then
    // works (PackMessage checks this flag).
    m_semBlob = std::none_of(m_columns.begin(), m_columns.end(), [](const ColumnInfo& c) { return c.type == SQL_BLOB; });
}

bool Statement::FetchRow(TRowPacker& out)
{
    out.Reset();
    return AppendRow(out);
}

// Unlike FetchRow, this does not reset out, so several rows can accumulate in one packer.
bool Statement::AppendRow(TRowPacker& out)
{
    if (!m_rs)
        return false;
    Status& st = m_fetchStatus;
    if (m_rs->fetchNext(st.get(), m_row.data()) != IStatus::RESULT_OK) {
        // fetchNext returns something other than RESULT_OK both at the end and on failure; Check
        // raises only the failure.
        st.Check(); // a fetch error is raised, never taken for the end of the data
        m_rs->close(st.get());
        st.Check();
        (void)m_rs.release();
        return false;
    }
    out.Reserve(m_widest);
    try {
        for (const auto& c : m_columns)
            PackColumn(c, m_row.data(), out);
    } catch (EValorColuna& e) {
        e.SetIdentificacao(DescribeRow(m_row.data(), e.Coluna()));
        throw;
    }
    return true;
}

// Safe to call on a statement with no open cursor.
void Statement::CloseCursor() noexcept
{
    if (!m_rs)
        return;
    Status st;
    m_rs->close(st.get());
    // On an error, the reset below drops the reference. On success release has already emptied
    // m_rs, so reset does nothing.
    if (st.get()->getState() & IStatus::STATE_ERRORS)
        st.get()->clearException(); // the reference is dropped below
    else
        (void)m_rs.release();
    m_rs.reset();
}

// ------------------------------------------------------------------ cursor

Cursor::Cursor(Attachment& att, const QString& sql)
    : m_att(att), m_tra(std::make_unique<Transaction>(att, true)), m_stmt(std::make_unique<Statement>(att, *m_tra, sql))
{
}

// Closing as failed rolls back a transaction that was not committed yet.
Cursor::~Cursor() { Close(true); }

bool Cursor::Next(TRowPacker& out)
{
    // Clears the packer, then adds exactly one row.
    out.Reset();
    return NextAppended(out);
}

bool Cursor::NextAppended(TRowPacker& out)
{
    if (!m_stmt)
        return false;
    // When the rows run out, the statement is freed and the snapshot transaction committed, so
    // every later call returns false.
    if (m_stmt->AppendRow(out))
        return true;
    m_stmt.reset();
    m_tra->Commit();
    return false;
}

bool Cursor::NextMessage(std::vector<unsigned char>& out)
{
    // Once the commit below ends the transaction, later calls return false without touching the
    // statement.
    if (!m_stmt || !m_tra->Active())
        return false;
    if (m_stmt->AppendMessage(out))
        return true;
    // The statement stays: its columns are what packs the messages already handed over.
    m_tra->Commit();
    return false;
}

// ------------------------------------------------------------------ read ahead

ReadAhead::ReadAhead(Cursor& cursor, size_t rowsPerBlock, size_t blocksAhead)
    : m_cursor(cursor), m_rowsPerBlock(std::max<size_t>(1, rowsPerBlock)),
      m_blocksAhead(std::max<size_t>(1, blocksAhead))
{
    // The pool holds m_blocksAhead blocks, which caps how many filled blocks the worker can hold
    // ahead of the reader.
    for (size_t i = 0; i < m_blocksAhead; ++i)
        m_free.push_back(std::make_unique<RowBlock>());
    try {
        // m_ownThread stays false if the thread cannot start, and Take then fills blocks itself.
        m_thread = std::thread([this] { run(); });
        m_ownThread = true;
    } catch (const std::system_error&) {
        // Fetched by Take as the rows are used.
    }
}

void ReadAhead::fetchBlock(RowBlock& block)
{
    // Fills one block while holding the lock that m_cursor.Owner() gives, so other users of the
    // connection wait for the whole block. When the statement packs without the database, raw
    // messages are kept and packed by the reader. Otherwise cells are packed here. ends records
    // where each row stops.
    block.Clear();
    std::lock_guard uso(m_cursor.Owner().Lock());
    try {
        const Statement& stmt = m_cursor.Prepared();
        const bool mensagens = stmt.PacksWithoutDatabase();
        if (mensagens) {
            block.messageLength = stmt.MessageLength();
            block.messages.reserve(m_rowsPerBlock * block.messageLength);
        }
        while (block.ends.size() < m_rowsPerBlock) {
            // Stop is checked before each row, so a stop ends a partly filled block.
            if (m_stop.load(std::memory_order_relaxed))
                break;
            if (mensagens ? !m_cursor.NextMessage(block.messages) : !m_cursor.NextAppended(block.cells)) {
                block.last = true;
                break;
            }
            block.ends.push_back(std::uint32_t(mensagens ? block.messages.size() : block.cells.size()));
        }
    } catch (...) {
        // The error travels in the block, which is also marked last, to the thread that takes it.
        block.error = std::current_exception();
        block.last = true;
    }
}

// Takes a free block under the mutex, fills it with the mutex released, then publishes it to
// m_ready. It waits whenever every block is ready or taken, and it ends on stop or after the last
// block.
void ReadAhead::run()
{
#ifdef __linux__
    pthread_setname_np(pthread_self(), "mirva-leitura");
#endif
    for (;;) {
        std::unique_ptr<RowBlock> block;
        {
            std::unique_lock lock(m_mx);
            m_cv.wait(lock, [&] { return m_stop.load(std::memory_order_relaxed) || !m_free.empty(); });
            if (m_stop.load(std::memory_order_relaxed))
                break;
            block = std::move(m_free.back());
            m_free.pop_back();
        }
        fetchBlock(*block);
        std::lock_guard lock(m_mx);
        // A block filled while a stop came in is dropped, not published.
        if (m_stop.load(std::memory_order_relaxed))
            break;
        const bool last = block->last;
        m_ready.push_back(std::move(block));
        m_ended = last;
        m_cv.notify_all();
        if (last)
            break;
    }
}

const RowBlock& ReadAhead::Take()
{
    // Without a thread, a single block is refilled on each call, and the caller's previous
    // reference then sees the new rows.
    if (!m_ownThread) {
        if (!m_taken)
            m_taken = std::make_unique<RowBlock>();
        if (m_ended || m_stop.load(std::memory_order_relaxed)) {
            m_taken->Clear();
            m_taken->last = true;
        } else {
            fetchBlock(*m_taken);
            m_ended = m_taken->last;
        }
        return *m_taken;
    }
    std::unique_lock lock(m_mx);
    // The block from the previous Take goes back to the pool, so the reference returned last time
    // must not be used after this call.
    if (m_taken)
        m_free.push_back(std::move(m_taken));
    m_cv.notify_all();
    m_cv.wait(lock, [&] { return !m_ready.empty() || m_ended || m_stop.load(std::memory_order_relaxed); });
    // No ready block means the end was passed or a stop came in, and the caller gets an empty last
    // block.
    if (m_ready.empty()) {
        // Stopped, or past the last block: nothing more.
        m_taken = std::make_unique<RowBlock>();
        m_taken->last = true;
        return *m_taken;
    }
    m_taken = std::move(m_ready.front());
    m_ready.pop_front();
    return *m_taken;
}

void ReadAhead::Stop() noexcept
{
    {
        std::lock_guard lock(m_mx);
        // The flag is set under the mutex so a worker about to wait cannot miss the wakeup. A
        // worker inside fetchBlock stops at its next row.
        m_stop.store(true, std::memory_order_relaxed);
        m_cv.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void Cursor::Close(bool failed) noexcept
{
    // The statement goes first. If NextAppended has already committed, the transaction is no
    // longer active and nothing is left to do.
    if (m_stmt) {
        m_stmt->CloseCursor();
        m_stmt.reset();
    }
    if (!m_tra->Active())
        return;
    // A commit that fails falls through to the rollback below, so Close never throws.
    if (!failed) {
        try {
            m_tra->Commit();
            return;
        } catch (const EDatabaseError&) {
        }
    }
    m_tra->Rollback();
}

qint64 Statement::Execute(const std::vector<TValue>& params, std::vector<std::vector<TValue>>* rows)
{
    // Runs the statement to completion in its transaction. A select returns the number of rows,
    // and also the rows as TValues when rows is given. Any other statement returns the
    // affected-record count, and also its single output row when it has output columns.
    if (params.size() != m_inputCount)
        throw EProgrammingError(QStringLiteral("The statement takes %1 parameters, %2 given").arg(m_inputCount).arg(params.size()));
    Status st;
    Ref<IMessageMetadata> inMeta;
    std::vector<unsigned char> inBuf;
    if (m_inputCount)
        BindInput(params, inMeta, inBuf);
    IMessageMetadata* im = m_inputCount ? inMeta.get() : nullptr;
    unsigned char* ib = m_inputCount ? inBuf.data() : nullptr;
    std::vector<unsigned char> out(Call(st, [&] { return m_outMeta->getMessageLength(st.get()); }));
    if (IsSelect()) {
        Ref<IResultSet> rs(Call(st, [&] { return m_stmt->openCursor(st.get(), m_tra.get(), im, ib, m_outMeta.get(), 0); }));
        qint64 count = 0;
        // The loop stops on the end or on an error; the Check after it tells the two apart.
        while (rs->fetchNext(st.get(), out.data()) == IStatus::RESULT_OK) {
            ++count;
            if (rows) {
                std::vector<TValue> row;
                row.reserve(m_columns.size());
                for (const auto& c : m_columns)
                    row.push_back(ReadColumn(c, out.data()));
                rows->push_back(std::move(row));
            }
        }
        st.Check(); // a fetch error is raised, never taken for the end of the data
        rs->close(st.get());
        st.Check();
        (void)rs.release();
        return count;
    }
    // A statement with no output columns passes a null output buffer.
    Call(st, [&] { return m_stmt->execute(st.get(), m_tra.get(), im, ib, m_outMeta.get(), out.empty() ? nullptr : out.data()); });
    if (rows && !m_columns.empty()) {
        std::vector<TValue> row;
        for (const auto& c : m_columns)
            row.push_back(ReadColumn(c, out.data()));
        rows->push_back(std::move(row));
    }
    return qint64(Call(st, [&] { return m_stmt->getAffectedRecords(st.get()); }));
}

// ------------------------------------------------------------------ parameters

QString ParseNamedParams(const QString& sql, QStringList* names)
{
    // Replaces each ":name" outside quotes and comments with "?", appending each name in order,
    // repeated names included. Example: "where a = :id and b = 'x:y'" becomes "where a = ? and b =
    // 'x:y'" with names ["id"]. Only the first 40 characters are checked for a PSQL body.
    const QString head = sql.trimmed().left(40).toUpper();
    // Procedure and trigger bodies use ":var" for their own variables.
    static const QRegularExpression psql(QStringLiteral("^(EXECUTE\\s+BLOCK|CREATE|ALTER|RECREATE)\\b"));
    if (psql.match(head).hasMatch()) {
        const QString h = head.simplified();
        // EXECUTE BLOCK, and CREATE/ALTER/RECREATE of a procedure, trigger, function or package,
        // come back unchanged. Other DDL, such as CREATE TABLE, is still scanned.
        if (h.startsWith(QLatin1String("EXECUTE BLOCK")) || h.contains(QLatin1String("PROCEDURE")) ||
            h.contains(QLatin1String("TRIGGER")) || h.contains(QLatin1String("FUNCTION")) ||
            h.contains(QLatin1String("PACKAGE")))
            return sql;
    }
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copied up to the matching quote, or to the end when it is never closed. A doubled
            // quote, as in 'it''s', is read as two quoted runs that are next to each other.
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The newline itself is not part of the comment; the next pass copies it.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_')))) {
            qsizetype j = i + 1;
            // Once it starts, a name may also contain digits and "$".
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            if (names)
                names->append(sql.mid(i + 1, j - i - 1));
            out += QLatin1Char('?');
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace fb

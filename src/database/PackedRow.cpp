/*
 * Encodes dataset rows as compact byte blocks and decodes them again. TRowPacker appends one cell
 * per value (a kind byte, then a varint, a raw double or length-prefixed bytes) into a reusable
 * buffer, and Finish copies the result into an owned heap block or into a TRowArena. TCellReader
 * walks a block cell by cell, and TCell::toValue turns a cell back into a TValue. The arena hands
 * out blocks from large chunks, counts the live rows in each chunk, and frees or keeps a chunk
 * once its last row is released. An arena-held row is told apart by the low bit of its pointer.
 */
#include "PackedRow.h"

#include "Platform.h"

#include "Win1252.h"

#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace {
// Base-128 little-endian: each byte adds 7 bits, lowest first, and a set high bit means another
// byte follows. For example, 0xAC 0x02 gives 0x2C | (2 << 7) = 300. Reading stops at `end` or
// after ten bytes, returning whatever bits were gathered.
std::uint64_t readVarint(const std::uint8_t*& p, const std::uint8_t* end)
{
    std::uint64_t v = 0;
    for (int shift = 0; p < end && shift < 64; shift += 7) {
        const std::uint8_t b = *p++;
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            break;
    }
    return v;
}

std::int64_t readSvarint(const std::uint8_t*& p, const std::uint8_t* end)
{
    const std::uint64_t z = readVarint(p, end);
    // Zigzag decoding, the low bit being the sign, the inverse of the packer's (v << 1) ^ (v >>
    // 63): 3 gives 1 ^ -1 = -2, and 4 gives 2.
    return std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
}

QDate dateOf(std::int64_t jd) { return QDate::fromJulianDay(jd); }
// The packer stores -1 for an invalid time, so any negative count comes back as an invalid QTime.
QTime timeOf(std::int64_t ms) { return ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(int(ms)); }
} // namespace

// ---------------------------------------------------------------- TCell

TValue TCell::toValue() const
{
    switch (kind) {
    case TCellKind::Null:
        return {};
    case TCellKind::False:
        return false;
    case TCellKind::True:
        return true;
    case TCellKind::Int:
        return qint64(number);
    case TCellKind::Float:
        return real;
    case TCellKind::Money:
        return Currency::fromRaw(number);
    case TCellKind::Text:
        return Win1252::Decode(QByteArrayView(data, qsizetype(size)));
    case TCellKind::Text16: {
        // `size` counts bytes, so the string gets half as many UTF-16 units; they are copied raw,
        // in the byte order AddText wrote them.
        QString s(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(s.data(), data, size);
        return s;
    }
    case TCellKind::Date:
        return dateOf(number);
    case TCellKind::Time:
        return timeOf(number);
    case TCellKind::DateTime: {
        const QDate d = dateOf(number);
        const QTime t = timeOf(extra);
        // `spec` is the Qt::TimeSpec byte AddDateTime stored; local time, and any value not
        // listed, fall through to a local QDateTime.
        switch (Qt::TimeSpec(spec)) {
        case Qt::UTC:
            return QDateTime(d, t, Qt::UTC);
        case Qt::OffsetFromUTC:
            return QDateTime(d, t, Qt::OffsetFromUTC, int(offset));
        case Qt::TimeZone:
            // For a zone-based time the cell's bytes are the zone id written by AddDateTime.
            return QDateTime(d, t, QTimeZone(QByteArray(data, qsizetype(size))));
        case Qt::LocalTime:
            break;
        }
        return QDateTime(d, t);
    }
    case TCellKind::Bytes:
        return QByteArray(data, qsizetype(size));
    }
    return {};
}

// ---------------------------------------------------------------- TCellReader

bool TCellReader::nextSlow(TCell& c)
{
    // Next has already checked that a kind byte remains. The low seven bits give the kind and the
    // high bit is the plain flag; each case then moves m_p past exactly the payload the packer
    // wrote for that kind.
    const std::uint8_t k = *m_p++;
    c.kind = TCellKind(k & 0x7F);
    c.plain = k & kCellPlain;
    switch (c.kind) {
    case TCellKind::Null:
    case TCellKind::False:
    case TCellKind::True:
        break;
    case TCellKind::Int:
    case TCellKind::Money:
    case TCellKind::Date:
    case TCellKind::Time:
        c.number = readSvarint(m_p, m_end);
        break;
    case TCellKind::Float:
        std::memcpy(&c.real, m_p, sizeof(double));
        m_p += sizeof(double);
        break;
    case TCellKind::Text:
    case TCellKind::Text16:
    case TCellKind::Bytes:
        // Texts whose length does not fit one varint byte arrive here; shorter ones are read
        // inline by Next.
        c.size = std::uint32_t(readVarint(m_p, m_end));
        c.data = reinterpret_cast<const char*>(m_p);
        m_p += c.size;
        break;
    case TCellKind::DateTime:
        // The fields follow AddDateTime's order: day, milliseconds, spec byte, offset, then the
        // zone id length and bytes.
        c.number = readSvarint(m_p, m_end);
        c.extra = readSvarint(m_p, m_end);
        c.spec = *m_p++;
        c.offset = readSvarint(m_p, m_end);
        c.size = std::uint32_t(readVarint(m_p, m_end));
        c.data = reinterpret_cast<const char*>(m_p);
        m_p += c.size;
        break;
    }
    return true;
}

bool TCellReader::Skip()
{
    // Decodes into a discarded cell, so skipping costs as much as reading.
    TCell ignored;
    return Next(ignored);
}

// ---------------------------------------------------------------- TPackedRow

TPackedRow TPackedRow::clone() const
{
    // The copy gets a fresh zero-filled block with slack and a clear low bit, so it is owned
    // whether the source was owned or held by an arena; an empty row clones to an empty row.
    TPackedRow r;
    if (m_tagged) {
        const size_t n = sizeof(std::uint32_t) + payloadSize();
        auto* b = new std::uint8_t[n + kRowSlack]();
        std::memcpy(b, block(), n);
        r.m_tagged = reinterpret_cast<std::uintptr_t>(b);
    }
    return r;
}

TPackedRow TPackedRow::Pack(const std::vector<TValue>& values)
{
    // One packer per thread: its buffer keeps its size, so packing a row costs
    // one allocation, the row's own block.
    thread_local TRowPacker p;
    // Reset only zeroes the length, so the thread's buffer keeps the capacity of the widest row
    // packed so far.
    p.Reset();
    for (const TValue& v : values)
        p.Add(v);
    return p.Finish();
}

std::vector<TValue> TPackedRow::Values(size_t count) const
{
    std::vector<TValue> out;
    out.reserve(count);
    TCellReader r(*this);
    TCell c;
    while (out.size() < count && r.Next(c))
        out.push_back(c.toValue());
    // Pads with nulls when the row has fewer cells: a two-cell row asked for 4 gives its 2 values
    // and 2 nulls. Cells beyond `count` are never read.
    out.resize(count);
    return out;
}

TValue TPackedRow::Value(int index) const
{
    TCellReader r(*this);
    // An index past the last cell yields null, the same as a stored null cell.
    for (int i = 0; i < index; ++i)
        if (!r.Skip())
            return {};
    TCell c;
    return r.Next(c) ? c.toValue() : TValue();
}

bool TPackedRow::IsNull(int index) const
{
    TCellReader r(*this);
    // A missing cell counts as null, which agrees with the padding in Values.
    for (int i = 0; i < index; ++i)
        if (!r.Skip())
            return true;
    TCell c;
    return !r.Next(c) || c.isNull();
}

// ---------------------------------------------------------------- TRowArena

namespace {
// Large enough that the chunk's own allocation is noise beside its rows,
// small enough that a released chunk soon goes back.
constexpr size_t kChunkSize = size_t(256) << 10;
// A table that keeps growing past this many chunks (a file's records, a
// large query read whole) takes large blocks instead: the system can back
// them with large pages, so filling them costs a page fault per 2 MB instead
// of one per 4 KB. A query read once and given back stays under it.
constexpr size_t kChunksBeforeLarge = 8;
// The chunk plus its slack fills exactly two of the platform's large blocks.
constexpr size_t kLargeChunkSize = Platform::TamanhoBlocoGrande * 2 - kRowSlack;
} // namespace

void TLiberaTrecho::operator()(std::uint8_t* p) const
{
    // Memory is released the way Allocate obtained it.
    if (grande)
        Platform::LiberaBlocoGrande(p);
    else
        delete[] p;
}

std::uint8_t* TRowArena::Allocate(std::uint32_t payload, TPackedRow& row)
{
    row.reset();
    // Blocks start at even addresses: the row keeps its "arena" mark in the low bit.
    const size_t need = (sizeof(std::uint32_t) + payload + 1) & ~size_t(1);
    Chunk* c = m_chunks.empty() ? nullptr : &m_chunks.back();
    // A new chunk is needed when there is none, the last one was emptied (its mem is null), or the
    // block does not fit.
    if (!c || !c->mem || c->used + need > c->cap) {
        Chunk fresh;
        // Large blocks only after eight chunks and only for a block that fits one; otherwise a
        // block larger than 256 KiB gets a chunk of its own size.
        const bool grande = m_chunks.size() >= kChunksBeforeLarge && need <= kLargeChunkSize;
        fresh.cap = grande ? kLargeChunkSize : std::max(kChunkSize, need);
        // The spare is reused only for a standard-size chunk, since it is only ever kept at that
        // size.
        if (m_spare && fresh.cap == kChunkSize) {
            fresh.mem = std::move(m_spare);
        } else {
            // The slack past the end is zeroed: a reader's fixed-size copy past
            // the last block reads defined bytes.
            if (grande)
                fresh.mem = Memoria(static_cast<std::uint8_t*>(Platform::AlocaBlocoGrande(fresh.cap + kRowSlack)),
                                    TLiberaTrecho{true});
            else
                fresh.mem = Memoria(new std::uint8_t[fresh.cap + kRowSlack], TLiberaTrecho{false});
            // Only a fresh allocation needs this; a spare's slack was zeroed when it was first
            // allocated.
            std::memset(fresh.mem.get() + fresh.cap, 0, kRowSlack);
        }
        if (c && !c->mem) {
            *c = std::move(fresh); // the last chunk was emptied: its entry is reused
        } else {
            m_chunks.push_back(std::move(fresh));
            c = &m_chunks.back();
        }
    }
    std::uint8_t* b = c->mem.get() + c->used;
    c->used += need;
    ++c->live;
    // The size prefix is written with memcpy because the block need not be 4-aligned; the caller
    // copies the cells to the returned address.
    std::memcpy(b, &payload, sizeof payload);
    row.m_tagged = reinterpret_cast<std::uintptr_t>(b) | 1;
    return b + sizeof payload;
}

TRowArena::Chunk* TRowArena::chunkOf(const std::uint8_t* p)
{
    // The near search tries the hinted chunk and the one after it before scanning every chunk.
    auto holds = [p](const Chunk& c) { return c.mem && p >= c.mem.get() && p < c.mem.get() + c.cap; };
    // Rows are released in about the order they were stored: look near the last one first.
    for (size_t i = m_hint; i < m_chunks.size() && i < m_hint + 2; ++i)
        if (holds(m_chunks[i]))
            return &m_chunks[m_hint = i];
    for (size_t i = 0; i < m_chunks.size(); ++i)
        if (holds(m_chunks[i]))
            return &m_chunks[m_hint = i];
    return nullptr;
}

void TRowArena::Release(TPackedRow& row)
{
    // An owned row (bit 0 clear) is simply freed.
    if (!(row.m_tagged & 1)) {
        row.reset();
        return;
    }
    Chunk* c = chunkOf(row.block());
    row.m_tagged = 0;
    // A block not found in any chunk changes no count.
    if (!c || --c->live != 0)
        return;
    // The first emptied standard-size chunk becomes the spare; any other chunk's memory is freed
    // by the reset below.
    if (!m_spare && c->cap == kChunkSize)
        m_spare = std::move(c->mem);
    c->mem.reset();
    c->cap = c->used = 0;
    // An emptied chunk other than the last leaves the list, so the list stays
    // as short as the chunks in use.
    const size_t i = size_t(c - m_chunks.data());
    // The last entry stays with null memory, so Allocate can fill that entry again instead of
    // appending a new one.
    if (i + 1 < m_chunks.size()) {
        m_chunks.erase(m_chunks.begin() + std::ptrdiff_t(i));
        m_hint = i > 0 ? i - 1 : 0;
    }
}

void TRowArena::Adopt(TRowArena&& other)
{
    // The other arena keeps its spare chunk; only its chunk list moves.
    if (m_chunks.empty()) {
        m_chunks = std::move(other.m_chunks);
    } else {
        // The adopted chunks go first: the last chunk stays the one appended to.
        std::move(m_chunks.begin(), m_chunks.end(), std::back_inserter(other.m_chunks));
        m_chunks = std::move(other.m_chunks);
    }
    other.m_chunks.clear();
    // Indices shifted, so the hint starts over.
    m_hint = 0;
}

size_t TRowArena::Bytes() const
{
    size_t n = 0;
    for (const Chunk& c : m_chunks)
        n += c.mem ? c.cap : 0;
    return n;
}

// ---------------------------------------------------------------- TRowPacker

void TRowPacker::grow(size_t n)
{
    // Grows to at least double, never below 256 bytes, and to enough for `n` more; for example,
    // 200 bytes used plus 100 more in a 256-byte buffer gives 512.
    const size_t cap = std::max({m_len + n, m_cap * 2, size_t(256)});
    std::unique_ptr<std::uint8_t[]> b(new std::uint8_t[cap]);
    if (m_len)
        std::memcpy(b.get(), m_buf.get(), m_len);
    m_buf = std::move(b);
    m_cap = cap;
}

void TRowPacker::AddFloat(double v)
{
    Reserve(1 + sizeof v);
    m_buf[m_len++] = std::uint8_t(TCellKind::Float);
    std::memcpy(m_buf.get() + m_len, &v, sizeof v);
    m_len += sizeof v;
}

void TRowPacker::AddBytes(const char* data, size_t size)
{
    // 11 is the kind byte plus the ten bytes a 64-bit varint can take.
    Reserve(size + 11);
    m_buf[m_len++] = std::uint8_t(TCellKind::Bytes);
    varint(size);
    std::memcpy(m_buf.get() + m_len, data, size);
    m_len += size;
}

void TRowPacker::AddText(QStringView text)
{
    const size_t n = size_t(text.size());
    // 2n + 11 covers the Text16 fallback as well: a kind byte, a length varint of up to ten bytes,
    // and 2n bytes of data.
    Reserve(2 * n + 11);
    const size_t start = m_len;
    m_buf[m_len++] = std::uint8_t(TCellKind::Text);
    varint(n);
    std::uint8_t* out = m_buf.get() + m_len;
    const char16_t* p = text.utf16();
    // Nearly every text is ASCII: one pass without branches copies it and
    // notes markup and control characters; anything else takes the long way.
    {
        // Built at compile time: 1 for each ASCII byte that PlainByte rejects.
        static constexpr auto notPlain = [] {
            std::array<std::uint8_t, 128> t{};
            for (int c = 0; c < 128; ++c)
                t[size_t(c)] = !PlainByte(std::uint8_t(c));
            return t;
        }();
        char16_t high = 0;
        std::uint8_t bad = 0;
        for (size_t i = 0; i < n; ++i) {
            const char16_t c = p[i];
            // `high` gathers every bit used by any unit, so high < 0x80 means the whole text is
            // ASCII and the bytes copied are exact. Non-ASCII units index the table through c &
            // 0x7F, but that result is discarded on the long path. For example, "A&B" stays on the
            // fast path but is not marked plain.
            high |= c;
            out[i] = std::uint8_t(c);
            bad |= notPlain[c & 0x7F];
        }
        if (high < 0x80) {
            m_len += n;
            if (!bad)
                m_buf[start] |= kCellPlain;
            return;
        }
    }
    bool plain = true;
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = p[i];
        // Code points 0xA0 to 0xFF are the same bytes in Windows-1252, so they are copied
        // directly; 0x80 to 0x9F and higher go through the code page mapping.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = std::uint8_t(c);
            plain = plain && PlainByte(std::uint8_t(c));
            continue;
        }
        // Only characters that come back unchanged stay in the code page.
        const char b = QChar::isSurrogate(c) ? Win1252::Unmappable : Win1252::FromUnicode(c);
        if (b == Win1252::Unmappable) {
            // One unmappable character rewinds to the kind byte and rewrites the whole text as
            // UTF-16, with its length given in bytes.
            m_len = start;
            m_buf[m_len++] = std::uint8_t(TCellKind::Text16);
            varint(2 * n);
            std::memcpy(m_buf.get() + m_len, p, 2 * n);
            m_len += 2 * n;
            return;
        }
        out[i] = std::uint8_t(b);
    }
    m_len += n;
    if (plain)
        m_buf[start] |= kCellPlain;
}

void TRowPacker::AddDateTime(const QDateTime& dt)
{
    const Qt::TimeSpec spec = dt.timeSpec();
    const QByteArray zone = spec == Qt::TimeZone ? dt.timeZone().id() : QByteArray();
    // Three signed varints and one length varint of up to 11 bytes each, the spec byte, and the
    // zone id.
    Reserve(4 * 11 + 1 + size_t(zone.size()));
    m_buf[m_len++] = std::uint8_t(TCellKind::DateTime);
    // Zigzag encoding, so small negatives stay short: -1 becomes 1 and 1 becomes 2.
    auto svarint = [this](std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); };
    svarint(dt.date().toJulianDay());
    svarint(dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : -1);
    m_buf[m_len++] = std::uint8_t(spec);
    // The offset is kept only for OffsetFromUTC and the zone id only for TimeZone; other specs
    // store 0 and an empty id.
    svarint(spec == Qt::OffsetFromUTC ? dt.offsetFromUtc() : 0);
    varint(std::uint64_t(zone.size()));
    std::memcpy(m_buf.get() + m_len, zone.constData(), size_t(zone.size()));
    m_len += size_t(zone.size());
}

void TRowPacker::Add(const TValue& v)
{
    // Each TValue alternative goes to its Add method; the final branch writes whatever is left as
    // raw bytes.
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                AddNull();
            else if constexpr (std::is_same_v<T, bool>)
                AddBool(x);
            else if constexpr (std::is_same_v<T, qint64>)
                AddInt(x);
            else if constexpr (std::is_same_v<T, double>)
                AddFloat(x);
            else if constexpr (std::is_same_v<T, Currency>)
                AddMoney(x);
            else if constexpr (std::is_same_v<T, QString>)
                AddText(x);
            else if constexpr (std::is_same_v<T, QDate>)
                AddDate(x.toJulianDay());
            else if constexpr (std::is_same_v<T, QTime>)
                AddTime(x.isValid() ? x.msecsSinceStartOfDay() : -1);
            else if constexpr (std::is_same_v<T, QDateTime>)
                AddDateTime(x);
            else
                AddBytes(x.constData(), size_t(x.size()));
        },
        v.storage());
}

// The packer's buffer is left untouched, so it can be Reset and reused. A row of no cells still
// gets a block, so it is not empty() although it holds no cells.
TPackedRow TRowPacker::Finish() const
{
    TPackedRow r;
    const std::uint32_t n = std::uint32_t(m_len);
    auto* b = new std::uint8_t[sizeof n + n + kRowSlack];
    std::memcpy(b, &n, sizeof n);
    if (n)
        std::memcpy(b + sizeof n, m_buf.get(), n);
    std::memset(b + sizeof n + n, 0, kRowSlack);
    r.m_tagged = reinterpret_cast<std::uintptr_t>(b);
    return r;
}

TPackedRow TRowPacker::Finish(TRowArena& arena) const
{
    TPackedRow r;
    // Allocate writes the size prefix and tags the row; only the cells are copied here.
    std::uint8_t* at = arena.Allocate(std::uint32_t(m_len), r);
    if (m_len)
        std::memcpy(at, m_buf.get(), m_len);
    return r;
}

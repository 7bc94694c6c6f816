#pragma once
#include "Value.h"

#include <QStringView>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// A dataset row held compactly: one block per row, the cells one after the
// other as a kind byte and a short payload. Texts the suite's code page can
// hold are kept as its bytes (as the database sends them and as the files are
// written), integers, amounts and days as variable-length integers. A million
// records of two dozen short fields fit in a few hundred megabytes, where one
// boxed value per cell took close to a kilobyte a record.
enum class TCellKind : std::uint8_t {
    Null,
    False,
    True,
    Int,      // number
    Float,    // real
    Money,    // number: the currency's raw value
    Text,     // data/size: Windows-1252 bytes
    Text16,   // data/size: UTF-16 code units (size in bytes), for texts the code page cannot hold
    Date,     // number: Julian day (Qt's, so an invalid date survives)
    Time,     // number: milliseconds since midnight, -1 for an invalid time
    DateTime, // number: Julian day, extra: milliseconds, spec/offset; data/size: time zone id
    Bytes,    // data/size
};

// The kind byte of a Text cell carries this bit when none of its bytes is
// markup or a control character other than tab: the XML writer copies such a
// text as it is, without looking at its bytes.
inline constexpr std::uint8_t kCellPlain = 0x80;

// Every row block is followed by this many readable bytes, so that a reader
// may copy a short cell with one fixed-size move that runs past its end.
inline constexpr size_t kRowSlack = 32;

// Whether a byte of the code page can stand in element text as it is.
constexpr bool PlainByte(unsigned char b) { return (b >= 0x20 || b == '\t') && b != '&' && b != '<' && b != '>'; }

// One decoded cell; its data points into the row.
struct TCell {
    TCellKind kind = TCellKind::Null;
    bool plain = false; // a Text cell whose bytes need no escaping
    std::int64_t number = 0;
    std::int64_t extra = 0;
    double real = 0;
    std::uint8_t spec = 0;
    std::int64_t offset = 0;
    const char* data = nullptr;
    std::uint32_t size = 0;

    bool isNull() const { return kind == TCellKind::Null; }
    TValue toValue() const;
};

class TRowArena;

// A row's block: owned (a row packed on its own or changed after loading) or
// held by the arena of the rows it was loaded or appended with.
class TPackedRow {
public:
    TPackedRow() = default;
    ~TPackedRow() { reset(); }
    TPackedRow(TPackedRow&& o) noexcept : m_tagged(o.m_tagged) { o.m_tagged = 0; }
    TPackedRow& operator=(TPackedRow&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_tagged = o.m_tagged;
            o.m_tagged = 0;
        }
        return *this;
    }

    // Packs the values; an invalid date or time is kept as it is.
    static TPackedRow Pack(const std::vector<TValue>& values);

    bool empty() const { return !m_tagged; }
    // An owned copy.
    TPackedRow clone() const;
    // The cells, padded with nulls to `count` (a row may hold fewer cells).
    std::vector<TValue> Values(size_t count) const;
    TValue Value(int index) const;
    bool IsNull(int index) const;

    const std::uint8_t* begin() const { return m_tagged ? block() + sizeof(std::uint32_t) : nullptr; }
    const std::uint8_t* end() const { return begin() + payloadSize(); }
    std::uint32_t payloadSize() const
    {
        if (!m_tagged)
            return 0;
        std::uint32_t n;
        std::memcpy(&n, block(), sizeof n);
        return n;
    }

    void reset()
    {
        if (m_tagged && !(m_tagged & 1))
            delete[] block();
        m_tagged = 0;
    }

private:
    friend class TRowPacker;
    friend class TRowArena;
    std::uint8_t* block() const { return reinterpret_cast<std::uint8_t*>(m_tagged & ~std::uintptr_t(1)); }
    // The block ([payload size][cells][slack]); the low bit is set when an
    // arena holds it, so a row costs one pointer.
    std::uintptr_t m_tagged = 0;
};

// Frees an arena's chunk the way it was taken: a small one from the heap, a
// large one as a large block.
struct TLiberaTrecho {
    bool grande = false;
    void operator()(std::uint8_t* p) const;
};

// Blocks of many rows, taken from large chunks one after the other: loading
// or appending a row costs no allocation of its own. A chunk goes back to the
// system once every row stored in it is released (or the arena goes).
class TRowArena {
public:
    TRowArena() = default;
    TRowArena(TRowArena&&) noexcept = default;
    TRowArena& operator=(TRowArena&&) noexcept = default;
    ~TRowArena() = default;

    // Room for a block of `payload` bytes; the row points into the arena.
    std::uint8_t* Allocate(std::uint32_t payload, TPackedRow& row);
    // The row's block is no longer used; the row becomes empty.
    void Release(TPackedRow& row);
    // Takes the other arena's chunks (its rows stay valid).
    void Adopt(TRowArena&& other);
    void Clear() { m_chunks.clear(), m_spare.reset(), m_hint = 0; }
    // Bytes held in chunks.
    size_t Bytes() const;

private:
    using Memoria = std::unique_ptr<std::uint8_t, TLiberaTrecho>;
    struct Chunk {
        Memoria mem;
        size_t cap = 0;
        size_t used = 0;
        size_t live = 0;
    };
    Chunk* chunkOf(const std::uint8_t* p);
    std::vector<Chunk> m_chunks;
    // One emptied chunk kept for the next: rows read once and given back as
    // they go (a query read on demand) then keep reusing the same memory
    // instead of asking the system for fresh pages.
    Memoria m_spare;
    size_t m_hint = 0;
};

// Reads the cells of a row in order.
class TCellReader {
public:
    explicit TCellReader(const TPackedRow& row) : m_p(row.begin()), m_end(row.end()) {}
    TCellReader(const std::uint8_t* begin, const std::uint8_t* end) : m_p(begin), m_end(end) {}
    // Fills `cell` with the next cell; false past the last one.
    bool Next(TCell& cell)
    {
        if (m_p >= m_end)
            return false;
        const std::uint8_t k = *m_p;
        // Short texts, the cells nearly every record is made of, read inline.
        if ((k & 0x7F) == std::uint8_t(TCellKind::Text) && m_p + 1 < m_end && m_p[1] < 0x80) {
            cell.kind = TCellKind::Text;
            cell.plain = k & kCellPlain;
            cell.size = m_p[1];
            cell.data = reinterpret_cast<const char*>(m_p + 2);
            m_p += 2 + cell.size;
            return true;
        }
        return nextSlow(cell);
    }
    // Moves past the next cell without decoding it; false past the last one.
    bool Skip();
    // Where the next cell starts.
    const std::uint8_t* Position() const { return m_p; }

private:
    bool nextSlow(TCell& cell);
    const std::uint8_t* m_p;
    const std::uint8_t* m_end;
};

// Builds one row cell by cell; reusable, so building a row allocates nothing
// once the buffer has grown to the widest row.
class TRowPacker {
public:
    TRowPacker() = default;
    TRowPacker(const TRowPacker&) = delete;
    TRowPacker& operator=(const TRowPacker&) = delete;

    void Reset() { m_len = 0; }
    // Room for `n` more bytes without growing.
    void Reserve(size_t n)
    {
        if (m_len + n > m_cap)
            grow(n);
    }
    void AddNull() { put(std::uint8_t(TCellKind::Null)); }
    void AddBool(bool v) { put(std::uint8_t(v ? TCellKind::True : TCellKind::False)); }
    void AddInt(std::int64_t v) { addNumber(TCellKind::Int, v); }
    void AddFloat(double v);
    void AddMoney(Currency v) { addNumber(TCellKind::Money, v.raw()); }
    // Bytes already in the suite's code page; `plain` when none of them is
    // markup or a control character other than tab (false: not known).
    void AddWin1252(const char* data, size_t size, bool plain = false)
    {
        Reserve(size + 11);
        m_buf[m_len++] = std::uint8_t(TCellKind::Text) | (plain ? kCellPlain : 0);
        varint(size);
        std::memcpy(m_buf.get() + m_len, data, size);
        m_len += size;
    }
    void AddText(QStringView text);
    void AddDate(std::int64_t julianDay) { addNumber(TCellKind::Date, julianDay); }
    void AddTime(std::int64_t msecs) { addNumber(TCellKind::Time, msecs); }
    void AddDateTime(const QDateTime& dt);
    void AddBytes(const char* data, size_t size);
    void Add(const TValue& v);
    // Cells already packed, copied as they are.
    void AddCells(const std::uint8_t* cells, size_t size)
    {
        Reserve(size);
        std::memcpy(m_buf.get() + m_len, cells, size);
        m_len += size;
    }
    // An owned row.
    TPackedRow Finish() const;
    // A row in `arena`.
    TPackedRow Finish(TRowArena& arena) const;

    const std::uint8_t* data() const { return m_buf.get(); }
    size_t size() const { return m_len; }

private:
    void grow(size_t n);
    void put(std::uint8_t b)
    {
        Reserve(1);
        m_buf[m_len++] = b;
    }
    void addNumber(TCellKind kind, std::int64_t v)
    {
        Reserve(11);
        m_buf[m_len++] = std::uint8_t(kind);
        varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
    }
    // Room already reserved.
    void varint(std::uint64_t v)
    {
        while (v >= 0x80) {
            m_buf[m_len++] = std::uint8_t(v | 0x80);
            v >>= 7;
        }
        m_buf[m_len++] = std::uint8_t(v);
    }
    std::unique_ptr<std::uint8_t[]> m_buf;
    size_t m_len = 0;
    size_t m_cap = 0;
};

// The rows of a query as the fetch packs them, before a dataset takes them.
struct TLoadedRows {
    TRowArena arena;
    std::vector<TPackedRow> rows;
};

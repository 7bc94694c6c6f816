#pragma once
#include "Value.h"

#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

// A dataset row held compactly: one heap block per row, the cells one after
// the other as a kind byte and a short payload. Texts the suite's code page can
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

// One decoded cell; its data points into the row.
struct TCell {
    TCellKind kind = TCellKind::Null;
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

class TPackedRow {
public:
    TPackedRow() = default;
    TPackedRow(TPackedRow&&) noexcept = default;
    TPackedRow& operator=(TPackedRow&&) noexcept = default;

    // Packs the values; an invalid date or time is kept as it is.
    static TPackedRow Pack(const std::vector<TValue>& values);

    bool empty() const { return !m_block; }
    TPackedRow clone() const;
    // The cells, padded with nulls to `count` (a row may hold fewer cells).
    std::vector<TValue> Values(size_t count) const;
    TValue Value(int index) const;
    bool IsNull(int index) const;

    const std::uint8_t* begin() const { return m_block ? m_block.get() + sizeof(std::uint32_t) : nullptr; }
    const std::uint8_t* end() const { return begin() + payloadSize(); }

private:
    friend class TRowPacker;
    std::uint32_t payloadSize() const;
    std::unique_ptr<std::uint8_t[]> m_block; // [payload size][cells]
};

// Reads the cells of a row in order.
class TCellReader {
public:
    explicit TCellReader(const TPackedRow& row) : m_p(row.begin()), m_end(row.end()) {}
    // Fills `cell` with the next cell; false past the last one.
    bool Next(TCell& cell);
    // Moves past the next cell without decoding it; false past the last one.
    bool Skip();

private:
    const std::uint8_t* m_p;
    const std::uint8_t* m_end;
};

// Builds one row cell by cell; reusable, so the fetch loop allocates only the
// row's own block.
class TRowPacker {
public:
    void Reset() { m_buf.clear(); }
    void AddNull() { m_buf.push_back(std::uint8_t(TCellKind::Null)); }
    void AddBool(bool v) { m_buf.push_back(std::uint8_t(v ? TCellKind::True : TCellKind::False)); }
    void AddInt(std::int64_t v);
    void AddFloat(double v);
    void AddMoney(Currency v);
    // Bytes already in the suite's code page.
    void AddWin1252(const char* data, size_t size);
    void AddText(QStringView text);
    void AddDate(std::int64_t julianDay);
    void AddTime(std::int64_t msecs);
    void AddDateTime(const QDateTime& dt);
    void AddBytes(const char* data, size_t size);
    void Add(const TValue& v);
    TPackedRow Finish() const;

private:
    void varint(std::uint64_t v);
    void svarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    std::vector<std::uint8_t> m_buf;
};

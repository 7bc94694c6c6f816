#include "PackedRow.h"

#include "Win1252.h"

#include <QTimeZone>
#include <cstring>

namespace {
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
    return std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
}

QDate dateOf(std::int64_t jd) { return QDate::fromJulianDay(jd); }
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
        switch (Qt::TimeSpec(spec)) {
        case Qt::UTC:
            return QDateTime(d, t, Qt::UTC);
        case Qt::OffsetFromUTC:
            return QDateTime(d, t, Qt::OffsetFromUTC, int(offset));
        case Qt::TimeZone:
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

bool TCellReader::Next(TCell& c)
{
    if (m_p >= m_end)
        return false;
    c.kind = TCellKind(*m_p++);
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
        c.size = std::uint32_t(readVarint(m_p, m_end));
        c.data = reinterpret_cast<const char*>(m_p);
        m_p += c.size;
        break;
    case TCellKind::DateTime:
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
    TCell ignored;
    return Next(ignored);
}

// ---------------------------------------------------------------- TPackedRow

std::uint32_t TPackedRow::payloadSize() const
{
    if (!m_block)
        return 0;
    std::uint32_t n;
    std::memcpy(&n, m_block.get(), sizeof n);
    return n;
}

TPackedRow TPackedRow::clone() const
{
    TPackedRow r;
    if (m_block) {
        const size_t n = sizeof(std::uint32_t) + payloadSize();
        r.m_block.reset(new std::uint8_t[n]);
        std::memcpy(r.m_block.get(), m_block.get(), n);
    }
    return r;
}

TPackedRow TPackedRow::Pack(const std::vector<TValue>& values)
{
    // One packer per thread: its buffer keeps its size, so packing a row costs
    // one allocation, the row's own block.
    thread_local TRowPacker p;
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
    out.resize(count);
    return out;
}

TValue TPackedRow::Value(int index) const
{
    TCellReader r(*this);
    for (int i = 0; i < index; ++i)
        if (!r.Skip())
            return {};
    TCell c;
    return r.Next(c) ? c.toValue() : TValue();
}

bool TPackedRow::IsNull(int index) const
{
    TCellReader r(*this);
    for (int i = 0; i < index; ++i)
        if (!r.Skip())
            return true;
    TCell c;
    return !r.Next(c) || c.isNull();
}

// ---------------------------------------------------------------- TRowPacker

void TRowPacker::varint(std::uint64_t v)
{
    while (v >= 0x80) {
        m_buf.push_back(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    m_buf.push_back(std::uint8_t(v));
}

void TRowPacker::AddInt(std::int64_t v)
{
    m_buf.push_back(std::uint8_t(TCellKind::Int));
    svarint(v);
}

void TRowPacker::AddFloat(double v)
{
    m_buf.push_back(std::uint8_t(TCellKind::Float));
    const size_t at = m_buf.size();
    m_buf.resize(at + sizeof v);
    std::memcpy(m_buf.data() + at, &v, sizeof v);
}

void TRowPacker::AddMoney(Currency v)
{
    m_buf.push_back(std::uint8_t(TCellKind::Money));
    svarint(v.raw());
}

void TRowPacker::AddWin1252(const char* data, size_t size)
{
    m_buf.push_back(std::uint8_t(TCellKind::Text));
    varint(size);
    m_buf.insert(m_buf.end(), data, data + size);
}

void TRowPacker::AddBytes(const char* data, size_t size)
{
    m_buf.push_back(std::uint8_t(TCellKind::Bytes));
    varint(size);
    m_buf.insert(m_buf.end(), data, data + size);
}

void TRowPacker::AddText(QStringView text)
{
    const size_t start = m_buf.size();
    m_buf.push_back(std::uint8_t(TCellKind::Text));
    varint(std::uint64_t(text.size()));
    const size_t at = m_buf.size();
    m_buf.resize(at + size_t(text.size()));
    std::uint8_t* out = m_buf.data() + at;
    const char16_t* p = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = p[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = std::uint8_t(c);
            continue;
        }
        // Only characters that come back unchanged stay in the code page.
        const char b = QChar::isSurrogate(c) ? Win1252::Unmappable : Win1252::FromUnicode(c);
        if (b == Win1252::Unmappable) {
            m_buf.resize(start);
            m_buf.push_back(std::uint8_t(TCellKind::Text16));
            const size_t bytes = size_t(text.size()) * 2;
            varint(bytes);
            const size_t at16 = m_buf.size();
            m_buf.resize(at16 + bytes);
            std::memcpy(m_buf.data() + at16, p, bytes);
            return;
        }
        out[i] = std::uint8_t(b);
    }
}

void TRowPacker::AddDate(std::int64_t julianDay)
{
    m_buf.push_back(std::uint8_t(TCellKind::Date));
    svarint(julianDay);
}

void TRowPacker::AddTime(std::int64_t msecs)
{
    m_buf.push_back(std::uint8_t(TCellKind::Time));
    svarint(msecs);
}

void TRowPacker::AddDateTime(const QDateTime& dt)
{
    m_buf.push_back(std::uint8_t(TCellKind::DateTime));
    svarint(dt.date().toJulianDay());
    svarint(dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : -1);
    const Qt::TimeSpec spec = dt.timeSpec();
    m_buf.push_back(std::uint8_t(spec));
    svarint(spec == Qt::OffsetFromUTC ? dt.offsetFromUtc() : 0);
    const QByteArray zone = spec == Qt::TimeZone ? dt.timeZone().id() : QByteArray();
    varint(std::uint64_t(zone.size()));
    m_buf.insert(m_buf.end(), zone.constData(), zone.constData() + zone.size());
}

void TRowPacker::Add(const TValue& v)
{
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

TPackedRow TRowPacker::Finish() const
{
    TPackedRow r;
    const std::uint32_t n = std::uint32_t(m_buf.size());
    r.m_block.reset(new std::uint8_t[sizeof n + n]);
    std::memcpy(r.m_block.get(), &n, sizeof n);
    if (n)
        std::memcpy(r.m_block.get() + sizeof n, m_buf.data(), n);
    return r;
}

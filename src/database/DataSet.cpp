/*
 * Implements an in-memory table. Rows live in a Storage that cursor clones share: each Row holds
 * packed values, plus packed originals under cached updates, in arena blocks, and the Row records
 * come from pooled pieces with a free list. A cursor moves over a view, a filtered and optionally
 * sorted list of row pointers, which is rebuilt lazily when m_viewDirty is set or the storage
 * version has moved past m_viewVersion. Rows can arrive in blocks from FetchRows while
 * m_fetchPending is set. Edits go to a buffer that Post packs into a row.
 */
#include "DataSet.h"

#include "Exceptions.h"
#include "Win1252.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// ---------------------------------------------------------------- TField

TField::TField(TDataSet* owner, int index, const TFieldDef& def)
    : m_owner(owner), m_index(index), m_name(def.Name), m_label(def.DisplayLabel), m_type(def.DataType),
      m_size(def.Size), m_scale(def.Scale), m_required(def.Required), m_originTable(def.OriginTable),
      m_originColumn(def.OriginColumn), m_unique(def.Unique)
{
    // InKey is carried as a flag bit, not as a field of its own.
    if (def.InKey)
        m_flags |= pfInKey;
}

// Example: table "T" and column "C" give "T.C"; with no table, only "C".
QString TField::Origin() const
{
    if (m_originTable.isEmpty())
        return m_originColumn;
    return m_originTable + QLatin1Char('.') + m_originColumn;
}

bool TField::IsNull() const { return m_owner->fieldIsNull(m_index); }
TValue TField::Value() const { return m_owner->fieldValue(m_index); }
// Every value set through a field goes through Coerce, so the row always holds the field's own
// type.
void TField::SetValue(const TValue& v) { m_owner->setFieldValue(m_index, Coerce(v)); }

// Text fields keep the code-page bytes as cells in the edit buffer; other types decode them to
// text and coerce that.
void TField::SetAsCodePageText(const char* data, size_t size, bool plain)
{
    if (m_type == TFieldType::ftString || m_type == TFieldType::ftMemo)
        m_owner->setFieldText(m_index, data, size, plain);
    else
        SetValue(Win1252::Decode(QByteArrayView(data, qsizetype(size))));
}

// A string longer than the field's size skips Coerce, so it is stored whole: with a size of 10, a
// 12-character text keeps all 12.
void TField::SetAsStringWhole(const QString& v)
{
    if (m_type != TFieldType::ftString || v.size() <= m_size)
        SetValue(v);
    else
        m_owner->setFieldValue(m_index, TValue(v));
}

TValue TField::Coerce(const TValue& v) const
{
    if (v.isNull())
        return v;
    // An invalid date or time is Qt's "no value": it is stored as null, never as a
    // day the database would make up for it.
    if (isInvalidTemporal(v))
        return TValue();
    // An empty text set into a non-text field becomes null; for example, "" in an integer field.
    if (v.is<QString>() && m_type != TFieldType::ftString && m_type != TFieldType::ftMemo && v.get<QString>()->isEmpty())
        return TValue();
    switch (m_type) {
    case TFieldType::ftString: {
        QString s = v.toString();
        // Example: with a size of 3, "ABCDE" is stored as "ABC".
        if (m_size > 0 && s.size() > m_size)
            s.truncate(m_size);
        return s;
    }
    case TFieldType::ftMemo:
        return v.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return v.toInt64();
    case TFieldType::ftBoolean:
        return v.toBool();
    case TFieldType::ftFloat:
        return v.toDouble();
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return v.toCurrency();
    case TFieldType::ftDate: {
        const QDate d = v.toDate();
        return d.isValid() ? TValue(d) : TValue();
    }
    case TFieldType::ftTime: {
        if (v.is<QTime>())
            return v;
        if (v.is<QDateTime>())
            return v.get<QDateTime>()->time();
        const QString text = v.toString().trimmed();
        // The formats are tried in order, so "12:30" matches only the last one.
        for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
            const QTime t = QTime::fromString(text, QLatin1String(format));
            if (t.isValid())
                return t;
        }
        // A time text in none of the formats raises EConvertError instead of storing null.
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    }
    case TFieldType::ftDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? TValue(dt) : TValue();
    }
    case TFieldType::ftBlob:
        if (v.is<QByteArray>())
            return v;
        // Text set into a blob is stored as its UTF-8 bytes.
        return v.toString().toUtf8();
    case TFieldType::ftUnknown:
        return v;
    }
    return v;
}

QString TField::AsString() const { return Value().toString(); }
qint64 TField::AsLargeInt() const { return Value().toInt64(); }
int TField::AsInteger() const { return int(Value().toInt64()); }
double TField::AsFloat() const { return Value().toDouble(); }
Currency TField::AsCurrency() const { return Value().toCurrency(); }
bool TField::AsBoolean() const { return Value().toBool(); }
QDate TField::AsDate() const { return Value().toDate(); }
QDateTime TField::AsDateTime() const { return Value().toDateTime(); }

TValue TField::OldValue() const
{
    // Outside a row, there is no old value; a row that has not been modified reports its current
    // values.
    const auto* row = m_owner->currentRow();
    if (!row)
        return {};
    if (!row->original.empty())
        return row->original.Value(m_index);
    return row->values.Value(m_index);
}

// ---------------------------------------------------------------- TRecordView

const TValue& TRecordView::operator[](const QString& field) const
{
    const int i = m_ds.FieldIndex(field);
    // An unknown name raises EFieldNotFound with the dataset's name.
    if (i < 0)
        throw EFieldNotFound(m_ds.Name(), field);
    return values().at(size_t(i));
}

const std::vector<TValue>& TRecordView::values() const
{
    if (m_values)
        return *m_values;
    // Decoded on first use and kept; an empty vector means it has not been decoded yet.
    if (m_decoded.empty() && m_ds.FieldCount() > 0)
        m_decoded = m_row->Values(size_t(m_ds.FieldCount()));
    return m_decoded;
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(QString name) : m_name(std::move(name)), m_storage(std::make_shared<Storage>()) {}

TDataSet::Row* TDataSet::Storage::NewRow()
{
    // Records freed by FreeRow are reused before any new memory is taken.
    if (!freeRows.empty()) {
        Row* r = freeRows.back();
        freeRows.pop_back();
        return r;
    }
    // A table that grows past a few pieces takes its records from large-page
    // blocks, as its rows' memory does.
    constexpr size_t kPiece = 1024;
    constexpr size_t kSmallPieces = 8;
    if (pool.empty() || pool.back().used == pool.back().cap) {
        RowPiece piece;
        // The first eight pieces hold 1024 records each; the ninth and later ones are large
        // blocks.
        piece.grande = pool.size() >= kSmallPieces;
        piece.cap = piece.grande ? Platform::TamanhoBlocoGrande * 2 / sizeof(Row) : kPiece;
        piece.rows = static_cast<Row*>(piece.grande ? Platform::AlocaBlocoGrande(piece.cap * sizeof(Row))
                                                    : ::operator new(piece.cap * sizeof(Row)));
        pool.push_back(std::move(piece));
    }
    RowPiece& last = pool.back();
    // Records are constructed in place, and used counts how many there are, so the destructor
    // destroys just those.
    return new (last.rows + last.used++) Row();
}

TDataSet::RowPiece::~RowPiece()
{
    if (!rows)
        return;
    // Only constructed records are destroyed; the rest of the piece was never built.
    std::destroy_n(rows, used);
    if (grande)
        Platform::LiberaBlocoGrande(rows);
    else
        ::operator delete(rows);
}

void TDataSet::Storage::Release(Row* r)
{
    // Both the current and the original block go back to the arena.
    arena.Release(r->values);
    arena.Release(r->original);
}

void TDataSet::Storage::FreeRow(Row* r)
{
    Release(r);
    // The record is reset so that the next NewRow hands it out as a fresh, unmodified, unreleased
    // row.
    r->status = TUpdateStatus::usUnmodified;
    r->released = false;
    freeRows.push_back(r);
}

void TDataSet::Storage::Clear()
{
    // Dropping the pieces destroys every Row record, so rows and freeRows must be emptied along
    // with them.
    dropped = 0;
    rows.clear();
    freeRows.clear();
    pool.clear();
    arena.Clear();
}

TDataSet::~TDataSet() = default;

TField* TDataSet::FindField(const QString& name) const
{
    const int i = FieldIndex(name);
    return i < 0 ? nullptr : m_fields[size_t(i)].get();
}

TField& TDataSet::FieldByName(const QString& name) const
{
    if (auto* f = FindField(name))
        return *f;
    throw EFieldNotFound(m_name, name);
}

int TDataSet::FieldIndex(const QString& name) const
{
    // This is a linear search without regard to case; the first field with a matching name wins.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->FieldName();
    return names;
}

void TDataSet::CreateFields()
{
    // Every TField is rebuilt from m_fieldDefs, so settings made on the old objects are lost.
    m_fields.clear();
    for (size_t i = 0; i < m_fieldDefs.size(); ++i)
        m_fields.push_back(std::make_unique<TField>(this, int(i), m_fieldDefs[i]));
    DoAfterFieldsCreated();
}

void TDataSet::CreateDataSet()
{
    Close();
    // Creating a table opens it: the open events fire as for Open.
    if (BeforeOpen)
        BeforeOpen(*this);
    DoBeforeOpen();
    // A new Storage starts the table empty and leaves any clone with the old rows.
    m_storage = std::make_shared<Storage>();
    CreateFields();
    m_state = TDataSetState::dsBrowse;
    m_viewDirty = true;
    // settle places the cursor before First runs, so First starts on a valid view.
    settle();
    First();
    DoAfterOpen();
    if (AfterOpen)
        AfterOpen(*this);
}

void TDataSet::InternalOpen()
{
    // A plain dataset opens what its definitions describe.
    if (m_fields.empty())
        CreateFields();
}

void TDataSet::Open()
{
    // Opening an open dataset does nothing and fires no events.
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    DoBeforeOpen();
    InternalOpen();
    m_state = TDataSetState::dsBrowse;
    m_viewDirty = true;
    First();
    DoAfterOpen();
    if (AfterOpen)
        AfterOpen(*this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    InternalClose();
    m_fetchPending = false;
    m_state = TDataSetState::dsInactive;
    // The edit buffer is discarded, not posted, when the dataset closes.
    clearBuffer();
    m_bufferRow = nullptr;
    m_forwardOnly = false;
    m_view.clear();
    m_viewDirty = true;
    m_cursor = -1;
    m_eof = m_bof = true;
}

void TDataSet::ClearRows()
{
    m_storage->Clear();
    // The version bump makes every cursor sharing this storage rebuild its view.
    ++m_storage->version;
    m_viewDirty = true;
}

void TDataSet::DetachRows()
{
    // Only this dataset gets new, empty storage; clones keep the rows they shared.
    m_storage = std::make_shared<Storage>();
    m_viewDirty = true;
}

void TDataSet::EmptyDataSet()
{
    requireActive();
    if (m_state != TDataSetState::dsBrowse)
        Cancel();
    // Rows still pending would otherwise arrive after the clear and refill the table.
    FetchAll(); // rows still to come would be left after the empty table
    ClearRows();
    First();
}

void TDataSet::LoadRow(const TRowPacker& row)
{
    Row* r = m_storage->NewRow();
    r->values = row.Finish(m_storage->arena);
    m_storage->rows.push_back(r);
}

void TDataSet::LoadRow(const std::uint8_t* cells, size_t size)
{
    Row* r = m_storage->NewRow();
    // The raw cells are copied as they are; a size of zero still gives the row an empty block.
    std::uint8_t* at = m_storage->arena.Allocate(std::uint32_t(size), r->values);
    if (size)
        std::memcpy(at, cells, size);
    m_storage->rows.push_back(r);
}

bool TDataSet::fetchBlock() const
{
    if (!m_fetchPending)
        return false;
    Storage& store = *m_storage;
    // An unsorted view in step with the rows grows by the new ones; any other
    // is rebuilt when next looked at.
    const bool inStep = !m_viewDirty && m_viewVersion == store.version && m_indexFieldNames.isEmpty();
    const size_t before = store.rows.size();
    bool more = false;
    try {
        // Fetching is triggered by const readers such as Eof and RecordCount, hence the
        // const_cast.
        more = const_cast<TDataSet*>(this)->FetchRows();
    } catch (...) {
        // Rows loaded before the failure stay, and the view is marked stale so they are seen.
        if (store.rows.size() != before) {
            ++store.version;
            m_viewDirty = true;
        }
        throw;
    }
    // FetchRows reports whether more rows remain; false ends every fetch loop.
    m_fetchPending = more;
    if (store.rows.size() == before)
        return false;
    ++store.version;
    if (!inStep) {
        m_viewDirty = true;
        return true;
    }
    const bool filtered = m_filtered && m_filter;
    for (size_t i = before; i < store.rows.size(); ++i) {
        Row* r = store.rows[i];
        // New rows are appended to the view directly, which keeps the view in stored order.
        if (!filtered || m_filter(TRecordView(*this, r->values))) {
            m_view.push_back(r);
        } else if (m_forwardOnly) {
            // Never visited: its memory goes at once.
            store.Release(r);
            // A forward-only cursor never reaches a row the filter hides, so its values are freed
            // as soon as it is fetched.
            r->released = true;
        }
    }
    m_viewVersion = store.version;
    return true;
}

void TDataSet::FetchAll() const
{
    while (m_fetchPending)
        fetchBlock();
}

void TDataSet::fetchAhead() const
{
    // Until there is a row after the current one, or no more rows.
    while (m_fetchPending && m_cursor + 1 >= int(m_view.size())) {
        fetchBlock();
        ensureView();
    }
}

void TDataSet::AppendLoadedRow(std::vector<TValue>&& values)
{
    // The packer is reused across calls on the same thread to keep its buffer.
    thread_local TRowPacker p;
    p.Reset();
    // A short vector is padded with nulls and a long one is cut to the field count.
    values.resize(m_fieldDefs.size());
    for (const TValue& v : values)
        p.Add(v);
    Row* row = m_storage->NewRow();
    row->values = p.Finish(m_storage->arena);
    m_storage->rows.push_back(row);
    ++m_storage->version;
    m_viewDirty = true;
}

void TDataSet::AppendLoadedRows(TLoadedRows&& rows)
{
    // The packed rows point into the adopted arena, so it must belong to this storage before they
    // do.
    m_storage->arena.Adopt(std::move(rows.arena));
    auto& store = m_storage->rows;
    store.reserve(store.size() + rows.rows.size());
    for (auto& packed : rows.rows) {
        Row* row = m_storage->NewRow();
        row->values = std::move(packed);
        store.push_back(row);
    }
    rows.rows.clear();
    ++m_storage->version;
    m_viewDirty = true;
}

void TDataSet::AppendLoadedRow(std::vector<TValue>&& values, TUpdateStatus status, std::vector<TValue>&& original)
{
    Row* row = m_storage->NewRow();
    values.resize(m_fieldDefs.size());
    // These rows are packed into blocks of their own, not into the arena.
    row->values = TPackedRow::Pack(values);
    row->status = status;
    if (!original.empty()) {
        original.resize(m_fieldDefs.size());
        row->original = TPackedRow::Pack(original);
    }
    m_storage->rows.push_back(row);
    ++m_storage->version;
    m_viewDirty = true;
}

void TDataSet::requireActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
}

bool TDataSet::visible(const Row& row) const
{
    if (row.status == TUpdateStatus::usDeleted)
        return false;
    // A released row counts as visible, as it was when it was read, unless a filter is active.
    if (row.released) {
        // Its values are gone: the filter cannot be asked again.
        if (m_filtered && m_filter)
            throw EDatabaseError(QStringLiteral("%1: a row already read forward-only cannot be filtered again").arg(m_name));
        return true;
    }
    if (m_filtered && m_filter)
        return m_filter(TRecordView(*this, row.values));
    return true;
}

void TDataSet::ensureView() const
{
    // The version check catches changes made through another cursor sharing the storage.
    if (m_viewDirty || m_viewVersion != m_storage->version)
        rebuildView();
}

void TDataSet::rebuildView() const
{
    m_view.clear();
    m_view.reserve(m_storage->rows.size());
    for (Row* r : m_storage->rows)
        if (visible(*r))
            m_view.push_back(r);
    const std::vector<int> idx = fieldIndexes(m_indexFieldNames);
    if (!idx.empty()) {
        // The keys are decoded once per row, not once per comparison.
        const size_t k = idx.size();
        std::vector<TValue> keys;
        keys.reserve(m_view.size() * k);
        for (const Row* r : m_view)
            for (int i : idx)
                keys.push_back(r->values.Value(i));
        std::vector<size_t> order(m_view.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const bool desc = m_indexDescending;
        // A stable sort keeps the stored order among rows with equal keys.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t j = 0; j < k; ++j) {
                const int c = TValue::compare(keys[a * k + j], keys[b * k + j]);
                if (c != 0)
                    return desc ? c > 0 : c < 0;
            }
            return false;
        });
        RowList sorted;
        sorted.reserve(m_view.size());
        for (size_t i : order)
            sorted.push_back(m_view[i]);
        m_view = std::move(sorted);
    }
    m_viewVersion = m_storage->version;
    m_viewDirty = false;
    // Another cursor on the same rows may have removed or added rows: keep this
    // cursor on a row that exists.
    if (Active())
        fitCursor();
}

// In view order, key `a` against row `b` on the index's first a.size()
// fields: negative when the key comes first, positive when the row does.
int TDataSet::keyOrder(const std::vector<int>& idx, const std::vector<TValue>& a, const Row& b) const
{
    for (size_t j = 0; j < a.size(); ++j) {
        const int c = TValue::compare(a[j], b.values.Value(idx[j]));
        // Under a descending index, the comparison is negated so that "before" follows the view
        // order.
        if (c != 0)
            return m_indexDescending ? -c : c;
    }
    return 0;
}

size_t TDataSet::sortedPlace(const Row& row) const
{
    const std::vector<int> idx = fieldIndexes(m_indexFieldNames);
    std::vector<TValue> key;
    key.reserve(idx.size());
    for (int i : idx)
        key.push_back(row.values.Value(i));
    // upper_bound places the row after every row with an equal key: with view keys 1, 2, 2, 3, a
    // new key 2 goes to index 3.
    const auto at = std::upper_bound(m_view.begin(), m_view.end(), key,
                                     [&](const std::vector<TValue>& k, const Row* r) { return keyOrder(idx, k, *r) < 0; });
    return size_t(at - m_view.begin());
}

void TDataSet::fitCursor() const
{
    const int n = int(m_view.size());
    if (n == 0) {
        m_cursor = -1;
        m_eof = m_bof = true;
    } else if (m_cursor < 0) {
        // The view was empty: the first row is current, and neither end is passed.
        m_cursor = 0;
        m_eof = m_bof = false;
    } else if (m_cursor >= n) {
        // eof and bof are kept as they were when the cursor is only clamped.
        m_cursor = n - 1;
    }
}

std::vector<int> TDataSet::fieldIndexes(const QString& names) const
{
    std::vector<int> idx;
    // Names are separated by ';' and trimmed, so "Name; Code" gives two indexes; empty parts are
    // skipped and an unknown name raises.
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = FieldIndex(n.trimmed());
        if (i < 0)
            throw EFieldNotFound(m_name, n.trimmed());
        idx.push_back(i);
    }
    return idx;
}

void TDataSet::settle()
{
    ensureView();
    fitCursor();
}

bool TDataSet::Eof() const
{
    if (Active())
        ensureView();
    return m_eof;
}

bool TDataSet::Bof() const
{
    if (Active())
        ensureView();
    return m_bof;
}

int TDataSet::RecNo() const
{
    if (Active())
        ensureView();
    // Dropped rows sit between the first row and the current one: with 4999 dropped and the cursor
    // at 1, RecNo is 5001.
    return m_cursor + 1 + (m_cursor >= 1 ? m_storage->dropped : 0);
}

int TDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    // Counting reads every pending row, which also ends any read on demand.
    FetchAll();
    ensureView();
    return int(m_view.size()) + m_storage->dropped;
}

bool TDataSet::IsEmpty() const
{
    if (!Active())
        return true;
    ensureView();
    // Fetching stops at the first block that makes a row visible.
    while (m_view.empty() && m_fetchPending) {
        fetchBlock();
        ensureView();
    }
    return m_view.empty();
}

TDataSet::Row* TDataSet::currentRow() const
{
    ensureView();
    if (m_cursor < 0 || m_cursor >= int(m_view.size()))
        return nullptr;
    Row* r = m_view[size_t(m_cursor)];
    // A row released by a forward-only read has lost its values and cannot be read again.
    if (r->released)
        throw EDatabaseError(QStringLiteral("%1: the row was already read forward-only").arg(m_name));
    return r;
}

void TDataSet::First()
{
    // A pending edit or insert is posted before the cursor moves.
    CheckBrowseMode();
    ensureView();
    // Only enough rows to find a first visible one are fetched.
    while (m_view.empty() && m_fetchPending) {
        fetchBlock();
        ensureView();
    }
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (AfterScroll && Active())
        AfterScroll(*this);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    // Last needs the whole result, so every pending row is read first.
    FetchAll();
    ensureView();
    m_cursor = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    if (AfterScroll && Active())
        AfterScroll(*this);
}

void TDataSet::Next()
{
    CheckBrowseMode();
    ensureView();
    m_bof = false;
    // Rows are fetched only when the cursor would otherwise reach the end of the view.
    if (m_fetchPending && m_cursor + 1 >= int(m_view.size()))
        fetchAhead();
    if (m_cursor + 1 < int(m_view.size())) {
        // In a forward-only read, the row being left is released, including row 0.
        if (m_forwardOnly && m_cursor >= 0) {
            Row* left = m_view[size_t(m_cursor)];
            m_storage->Release(left);
            left->released = true;
        }
        ++m_cursor;
        dropReadRows();
        m_eof = false;
        if (AfterScroll)
            AfterScroll(*this);
    } else {
        // At the end, the cursor stays on the last row and only eof changes.
        m_eof = true;
    }
}

// A forward-only read on demand keeps no record of the rows it has given
// back: once a few thousand lie behind the cursor, their records go back to
// the table (the rows to come reuse them) and leave the row lists. The first
// row stays, given back, so that going back to it still says it was read;
// RecNo and RecordCount count the dropped rows. Only a plain read is
// trimmed: no index, no filter, no other cursor on the rows, nothing changed.
void TDataSet::dropReadRows()
{
    constexpr int kDescarta = 4096;
    // Trimming only when no index, filter or other sharer exists keeps the stored rows and the
    // view identical, which the checks below rely on.
    if (!m_forwardOnly || !m_fetchPending || m_cursor <= kDescarta || !m_indexFieldNames.isEmpty() ||
        (m_filtered && m_filter) || m_viewDirty || m_storage.use_count() != 1 ||
        m_viewVersion != m_storage->version)
        return;
    Storage& store = *m_storage;
    // The stored rows and the view must be the same list for the erase below to remove the same
    // rows from both.
    if (store.rows.size() != m_view.size())
        return;
    const size_t ate = size_t(m_cursor);
    // Every row between the first and the current one must be released and unchanged, or nothing
    // is dropped.
    for (size_t i = 1; i < ate; ++i) {
        const Row* r = store.rows[i];
        if (r != m_view[i] || !r->released || r->status != TUpdateStatus::usUnmodified)
            return;
    }
    for (size_t i = 1; i < ate; ++i)
        store.FreeRow(store.rows[i]);
    store.rows.erase(store.rows.begin() + 1, store.rows.begin() + std::ptrdiff_t(ate));
    m_view.erase(m_view.begin() + 1, m_view.begin() + std::ptrdiff_t(ate));
    store.dropped += int(ate - 1);
    // Example: with the cursor at 4097, rows 1 to 4096 are freed, 4096 is added to dropped, and
    // the current row is now at index 1.
    m_cursor = 1;
}

void TDataSet::Prior()
{
    CheckBrowseMode();
    ensureView();
    m_eof = false;
    if (m_cursor > 0) {
        --m_cursor;
        m_bof = false;
        if (AfterScroll)
            AfterScroll(*this);
    } else {
        m_bof = true;
    }
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    FetchAll();
    ensureView();
    if (m_view.empty())
        return;
    // A dropped row is the first one's place: given back, as they all were.
    const int dropped = m_storage->dropped;
    // Record numbers up to dropped + 1 land on the first row: with 4999 dropped, RecNo 5001 gives
    // index 1, and 3 gives index 0.
    const int linha = recNo - 1 <= dropped ? std::min(recNo - 1, 0) : recNo - 1 - dropped;
    m_cursor = std::clamp(linha, 0, int(m_view.size()) - 1);
    m_eof = m_bof = false;
}

TValue TDataSet::fieldValue(int index) const
{
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) {
        // A text set as code-page cells takes precedence over the value slot.
        if (size_t(index) < m_bufferCell.size() && m_bufferCell[size_t(index)].size) {
            const BufferCell& b = m_bufferCell[size_t(index)];
            TCellReader r(m_bufferCells.data() + b.at, m_bufferCells.data() + b.at + b.size);
            TCell c;
            return r.Next(c) ? c.toValue() : TValue();
        }
        return size_t(index) < m_buffer.size() ? m_buffer[size_t(index)] : TValue();
    }
    const Row* r = currentRow();
    return r ? r->values.Value(index) : TValue();
}

bool TDataSet::fieldIsNull(int index) const
{
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) {
        if (size_t(index) < m_bufferCell.size() && m_bufferCell[size_t(index)].size)
            return false; // only texts are held as cells
        return size_t(index) >= m_buffer.size() || m_buffer[size_t(index)].isNull();
    }
    const Row* r = currentRow();
    return !r || r->values.IsNull(index);
}

void TDataSet::setFieldValue(int index, const TValue& v)
{
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_name));
    m_buffer[size_t(index)] = v;
    // Clearing the cell entry makes this value, not an earlier text, the one that is read and
    // packed.
    if (size_t(index) < m_bufferCell.size())
        m_bufferCell[size_t(index)] = {};
}

void TDataSet::setFieldText(int index, const char* data, size_t size, bool plain)
{
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_name));
    const TField& f = *m_fields[size_t(index)];
    if (f.m_type == TFieldType::ftString && f.m_size > 0 && size > size_t(f.m_size))
        size = size_t(f.m_size); // one byte is one character in the code page
    if (m_bufferCell.size() != m_buffer.size())
        m_bufferCell.resize(m_buffer.size());
    const size_t at = m_bufferCells.size();
    m_bufferCells.AddWin1252(data, size, plain);
    m_bufferCell[size_t(index)] = {std::uint32_t(at), std::uint32_t(m_bufferCells.size() - at)};
    // The cell now holds the field's value, so an older value in the slot is cleared.
    if (!m_buffer[size_t(index)].isNull())
        m_buffer[size_t(index)] = TValue();
}

void TDataSet::packBuffer(TRowPacker& p) const
{
    p.Reset();
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        // Each field is taken from its cells when it has some, and from its value otherwise, in
        // field order.
        if (i < m_bufferCell.size() && m_bufferCell[i].size)
            p.AddCells(m_bufferCells.data() + m_bufferCell[i].at, m_bufferCell[i].size);
        else
            p.Add(m_buffer[i]);
    }
}

void TDataSet::packBufferInto(TRowArena& arena, TPackedRow& row) const
{
    // The cells set as cells are copied once, straight into the row's block;
    // only values set as values are packed first (a builder's record has few).
    thread_local TRowPacker valores;
    thread_local std::vector<std::uint32_t> fimValor;
    valores.Reset();
    fimValor.clear();
    size_t total = 0;
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        if (i < m_bufferCell.size() && m_bufferCell[i].size) {
            total += m_bufferCell[i].size;
        } else {
            valores.Add(m_buffer[i]);
            // fimValor records where each value ends in the packed values, so the second pass can
            // copy each one into its place between the cells.
            fimValor.push_back(std::uint32_t(valores.size()));
        }
    }
    total += valores.size();
    // The row's block is sized exactly: all cell bytes plus all packed value bytes.
    std::uint8_t* at = arena.Allocate(std::uint32_t(total), row);
    std::uint32_t valor = 0;
    size_t proximo = 0;
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        if (i < m_bufferCell.size() && m_bufferCell[i].size) {
            std::memcpy(at, m_bufferCells.data() + m_bufferCell[i].at, m_bufferCell[i].size);
            at += m_bufferCell[i].size;
        } else {
            const std::uint32_t fim = fimValor[proximo++];
            std::memcpy(at, valores.data() + valor, fim - valor);
            at += fim - valor;
            valor = fim;
        }
    }
}

void TDataSet::clearBuffer()
{
    m_buffer.clear();
    m_bufferCell.clear();
    m_bufferCells.Reset();
}

void TDataSet::Append()
{
    requireActive();
    CheckBrowseMode();
    // The new row goes after every row of the result, so all rows are fetched first.
    FetchAll(); // a new row goes after every row of the result
    m_buffer.assign(m_fields.size(), TValue());
    m_bufferCell.assign(m_fields.size(), BufferCell());
    m_bufferCells.Reset();
    m_bufferRow = nullptr;
    // Append places the row at the end; Insert sets this afterwards so that Post places it before
    // the current row.
    m_insertAtCursor = false;
    m_state = TDataSetState::dsInsert;
    DoOnNewRecord();
    if (OnNewRecord)
        OnNewRecord(*this);
    DoAfterNewRecordEvent();
}

void TDataSet::Insert()
{
    Append();
    m_insertAtCursor = true;
}

void TDataSet::Edit()
{
    requireActive();
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        return;
    // Editing with no current row starts an append instead.
    Row* r = currentRow();
    if (!r) {
        Append();
        return;
    }
    // The buffer holds decoded values of the row; nothing changes in the row until Post.
    m_buffer = r->values.Values(m_fields.size());
    m_bufferCell.assign(m_fields.size(), BufferCell());
    m_bufferCells.Reset();
    m_bufferRow = r;
    m_state = TDataSetState::dsEdit;
}

void TDataSet::Cancel()
{
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) {
        m_state = TDataSetState::dsBrowse;
        // The edit buffer is discarded and the row keeps its old values.
        clearBuffer();
        m_bufferRow = nullptr;
    }
}

void TDataSet::CheckBrowseMode()
{
    // Posting here means that moving, filtering or indexing saves any open edit first.
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        Post();
}

void TDataSet::Post()
{
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    DoBeforePost();
    if (BeforePost)
        BeforePost(*this);
    DoAfterBeforePostEvent();
    // A required field left empty stops the post here, worded as the platform
    // words it, instead of reaching the server at save time. The record stays
    // in edit so the user can fill it. Where the check is off, the database
    // decides (a column default or a trigger may fill the field).
    for (int i = 0; ChecksRequiredFields() && i < FieldCount(); ++i) {
        const TField& f = Fields(i);
        if (f.Required() && f.IsNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f.DisplayLabel()));
    }
    Row* target = nullptr;
    // This is taken before anything changes, so the fast append path below can trust the view.
    const bool wasInSync = !m_viewDirty && m_viewVersion == m_storage->version;
    if (m_state == TDataSetState::dsEdit) {
        thread_local TRowPacker packer;
        packBuffer(packer);
        target = m_bufferRow;
        // The original is saved only on the first change, so it keeps the loaded values across
        // later edits.
        if (m_cachedUpdates && target->status == TUpdateStatus::usUnmodified) {
            target->original = target->values.clone();
            target->status = TUpdateStatus::usModified;
        }
        // A changed row gets a block of its own; the loaded one goes back.
        m_storage->arena.Release(target->values);
        target->values = packer.Finish();
        ++m_storage->version;
        m_viewDirty = true;
    } else {
        // The current row is read before the new row exists, so the insertion point is the row the
        // user was on.
        Row* before = m_insertAtCursor ? currentRow() : nullptr;
        Row* row = m_storage->NewRow();
        packBufferInto(m_storage->arena, row->values);
        row->status = m_cachedUpdates ? TUpdateStatus::usInserted : TUpdateStatus::usUnmodified;
        target = row;
        auto& rows = m_storage->rows;
        if (before) {
            // The row is inserted before the current row in stored order, and the view is rebuilt
            // to place it.
            rows.insert(std::find(rows.begin(), rows.end(), before), row);
            m_viewDirty = true;
        } else {
            rows.push_back(row);
            // Appending to an unfiltered view keeps it valid: no rebuild, so that
            // filling a table of a million records stays linear. A sorted view
            // takes the row after every row whose key is not greater, where
            // sorting it all again would put it.
            const bool sorted = !m_indexFieldNames.isEmpty();
            // This path skips the rebuild when the view was in sync, no filter is active, and the
            // read is not a sorted forward-only one.
            if (wasInSync && !(m_filtered && m_filter) && !(sorted && m_forwardOnly)) {
                const size_t place = sorted ? sortedPlace(*target) : m_view.size();
                m_view.insert(m_view.begin() + std::ptrdiff_t(place), target);
                ++m_storage->version;
                m_viewVersion = m_storage->version;
                m_state = TDataSetState::dsBrowse;
                clearBuffer();
                m_bufferRow = nullptr;
                m_cursor = int(place);
                m_eof = m_bof = false;
                if (AfterPost)
                    AfterPost(*this);
                return;
            }
        }
        ++m_storage->version;
        m_viewDirty = true;
    }
    m_state = TDataSetState::dsBrowse;
    clearBuffer();
    m_bufferRow = nullptr;
    ensureView();
    auto it = std::find(m_view.begin(), m_view.end(), target);
    // The cursor stays on the posted row if it is still visible; if not, settle moves it onto a
    // row that exists.
    if (it != m_view.end())
        m_cursor = int(it - m_view.begin());
    settle();
    // eof and bof are true together only when the view is empty.
    m_eof = m_bof = m_view.empty();
    if (AfterPost)
        AfterPost(*this);
}

void TDataSet::Delete()
{
    requireActive();
    // Deleting an unposted insert just cancels it.
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    FetchAll(); // the cursor lands on a row that exists, or at the end of them all
    Row* r = currentRow();
    if (!r)
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
    DoBeforeDelete();
    if (BeforeDelete)
        BeforeDelete(*this);
    auto& rows = m_storage->rows;
    // Under cached updates, the row is only marked deleted and kept for ChangedRows; an insert
    // that was never applied is freed outright.
    if (m_cachedUpdates && r->status != TUpdateStatus::usInserted) {
        if (r->status == TUpdateStatus::usUnmodified)
            r->original = r->values.clone();
        r->status = TUpdateStatus::usDeleted;
    } else {
        rows.erase(std::find(rows.begin(), rows.end(), r));
        m_storage->FreeRow(r);
    }
    ++m_storage->version;
    m_viewDirty = true;
    // settle puts the cursor on a row that exists; the row now at the deleted one's place becomes
    // current.
    settle();
    m_eof = m_bof = m_view.empty();
}

void TDataSet::AppendRecord(const std::vector<TValue>& values)
{
    Append();
    // Values beyond the field count are ignored, and missing ones stay null.
    for (size_t i = 0; i < values.size() && i < m_fields.size(); ++i)
        m_fields[i]->SetValue(values[i]);
    Post();
}

void TDataSet::SetFilter(TFilterPredicate predicate)
{
    CheckBrowseMode();
    m_filter = std::move(predicate);
    m_viewDirty = true;
    if (Active())
        First();
}

void TDataSet::SetFiltered(bool filtered)
{
    CheckBrowseMode();
    m_filtered = filtered;
    m_viewDirty = true;
    if (Active())
        First();
}

void TDataSet::SetIndexFieldNames(const QString& names)
{
    CheckBrowseMode();
    // Names are checked only when fields exist, so an index can be set before the dataset opens.
    if (!m_fields.empty())
        (void)fieldIndexes(names); // validates
    // A sorted view needs every row.
    FetchAll(); // a sorted view needs every row
    m_indexFieldNames = names;
    m_viewDirty = true;
    if (Active())
        First();
}

void TDataSet::SetIndexDescending(bool descending)
{
    m_indexDescending = descending;
    m_viewDirty = true;
    if (Active())
        First();
}

int TDataSet::findInView(const std::vector<int>& idx, const std::vector<TValue>& values, unsigned options) const
{
    if (idx.size() != values.size())
        throw EProgrammingError(QStringLiteral("Locate: %1 fields but %2 values").arg(idx.size()).arg(values.size()));
    FetchAll();
    ensureView();
    const bool ci = options & loCaseInsensitive;
    std::vector<TValue> wanted;
    wanted.reserve(idx.size());
    for (size_t k = 0; k < idx.size(); ++k)
        wanted.push_back(m_fields[size_t(idx[k])]->Coerce(values[k]));
    // The binary search is used only for exact, case-sensitive lookups on an index's leading
    // fields.
    if (options == 0 && !m_forwardOnly && !m_indexFieldNames.isEmpty()) {
        // Looked up by the index's leading fields: the matches stand together
        // in the sorted view, from the first row not before the wanted key.
        const std::vector<int> index = fieldIndexes(m_indexFieldNames);
        if (idx.size() <= index.size() && std::equal(idx.begin(), idx.end(), index.begin())) {
            // partition_point finds the first row whose key is not before the wanted one.
            const auto at = std::partition_point(m_view.begin(), m_view.end(),
                                                 [&](const Row* r) { return keyOrder(idx, wanted, *r) > 0; });
            for (auto it = at; it != m_view.end(); ++it) {
                bool same = true, match = true;
                for (size_t k = 0; k < idx.size() && same; ++k) {
                    const TValue have = (*it)->values.Value(idx[k]);
                    same = TValue::compare(have, wanted[k]) == 0;
                    // compare may treat null and a value as equal, so a match also requires both
                    // to be null or both to be non-null.
                    match = match && have.isNull() == wanted[k].isNull();
                }
                // Once a row's key differs, no later row can match in sorted order.
                if (!same)
                    return -1;
                if (match)
                    return int(it - m_view.begin());
            }
            return -1;
        }
    }
    for (size_t r = 0; r < m_view.size(); ++r) {
        bool match = true;
        for (size_t k = 0; k < idx.size() && match; ++k) {
            const TValue have = m_view[r]->values.Value(idx[k]);
            const TValue& want = wanted[k];
            // A partial key applies only when both sides are text; other types compare whole.
            if ((options & loPartialKey) && have.is<QString>() && want.is<QString>())
                match = have.get<QString>()->startsWith(*want.get<QString>(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            else
                match = have.isNull() == want.isNull() && TValue::compare(have, want, ci) == 0;
        }
        if (match)
            return int(r);
    }
    return -1;
}

bool TDataSet::Locate(const QString& fieldNames, const std::vector<TValue>& values, unsigned options)
{
    requireActive();
    CheckBrowseMode();
    const int r = findInView(fieldIndexes(fieldNames), values, options);
    if (r < 0)
        return false;
    m_cursor = r;
    m_eof = m_bof = false;
    if (AfterScroll)
        AfterScroll(*this);
    return true;
}

bool TDataSet::Lookup(const QString& fieldNames, const std::vector<TValue>& values, unsigned options) const
{
    requireActive();
    return findInView(fieldIndexes(fieldNames), values, options) >= 0;
}

void TDataSet::CloneCursor(TDataSet& source)
{
    Close();
    // The clone shares every row, so the source reads them all first.
    source.FetchAll(); // the clone shares every row, so the source reads them all first
    m_fieldDefs = source.m_fieldDefs;
    // Field settings made after creation (labels, flags) come along too.
    CreateFields();
    for (size_t i = 0; i < m_fields.size() && i < source.m_fields.size(); ++i) {
        m_fields[i]->m_label = source.m_fields[i]->m_label;
        m_fields[i]->m_flags = source.m_fields[i]->m_flags;
        m_fields[i]->m_required = source.m_fields[i]->m_required;
    }
    // Both datasets now share the same Storage: changes through either cursor bump the same
    // version.
    m_storage = source.m_storage;
    m_cachedUpdates = source.m_cachedUpdates;
    m_state = TDataSetState::dsBrowse;
    m_viewDirty = true;
    First();
}

int TDataSet::ChangeCount() const
{
    FetchAll();
    int n = 0;
    for (const Row* r : m_storage->rows)
        n += r->status != TUpdateStatus::usUnmodified;
    return n;
}

void TDataSet::CommitUpdates()
{
    FetchAll();
    auto& rows = m_storage->rows;
    Storage& store = *m_storage;
    // Deleted rows leave the storage for good; every other row keeps its values and drops its
    // original.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&store](Row* r) {
                                  if (r->status != TUpdateStatus::usDeleted)
                                      return false;
                                  store.FreeRow(r);
                                  return true;
                              }),
               rows.end());
    for (Row* r : rows) {
        r->status = TUpdateStatus::usUnmodified;
        store.arena.Release(r->original);
    }
    ++m_storage->version;
    m_viewDirty = true;
    if (Active())
        settle();
}

void TDataSet::CancelUpdates()
{
    Cancel();
    FetchAll();
    auto& rows = m_storage->rows;
    Storage& store = *m_storage;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&store](Row* r) {
                                  // Rows inserted under cached updates are removed; modified and
                                  // deleted rows get their originals back.
                                  if (r->status != TUpdateStatus::usInserted)
                                      return false;
                                  store.FreeRow(r);
                                  return true;
                              }),
               rows.end());
    for (Row* r : rows) {
        if (!r->original.empty()) {
            store.arena.Release(r->values);
            // The original becomes the current values, and the changed block goes back to the
            // arena.
            r->values = std::move(r->original);
        }
        r->original = TPackedRow();
        r->status = TUpdateStatus::usUnmodified;
    }
    ++m_storage->version;
    m_viewDirty = true;
    if (Active())
        settle();
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    const Row* r = currentRow();
    return r ? r->status : TUpdateStatus::usUnmodified;
}

const std::vector<TValue>& TDataSet::RowValues(int viewIndex) const
{
    ensureView();
    // The same vector is reused, so the reference is valid only until the next call.
    m_rowValues = RowCells(viewIndex).Values(m_fields.size());
    return m_rowValues;
}

const TPackedRow& TDataSet::RowCells(int viewIndex) const
{
    ensureView();
    // An index past the fetched rows reads the rest before m_view.at checks the range.
    if (viewIndex >= int(m_view.size()) && m_fetchPending) {
        FetchAll();
        ensureView();
    }
    const Row* r = m_view.at(size_t(viewIndex));
    if (r->released)
        throw EDatabaseError(QStringLiteral("%1: the row was already read forward-only").arg(m_name));
    return r->values;
}

const TPackedRow* TDataSet::CurrentCells() const
{
    // During an edit or insert, the current row's cells are not what the fields show, so none are
    // given.
    if (m_state != TDataSetState::dsBrowse)
        return nullptr;
    const Row* r = currentRow();
    return r ? &r->values : nullptr;
}

void TDataSet::SetForwardOnly(bool on)
{
    // A closed dataset never enters forward-only mode.
    m_forwardOnly = on && Active();
    if (!m_forwardOnly)
        return;
    ensureView();
    // Rows the filter hides are never visited: they go now. The view keeps
    // the stored order unless an index is set.
    if (!(m_filtered && m_filter) || !m_indexFieldNames.isEmpty())
        return;
    size_t j = 0;
    for (Row* r : m_storage->rows) {
        // The view lists visible rows in stored order, so any stored row it skips is hidden by the
        // filter.
        if (j < m_view.size() && m_view[j] == r) {
            ++j;
        } else if (r->status != TUpdateStatus::usDeleted && !r->released) {
            m_storage->Release(r);
            r->released = true;
        }
    }
}

std::vector<TDataSet::ChangedRow> TDataSet::ChangedRows() const
{
    struct Decoded {
        std::vector<TValue> values, original;
    };
    std::vector<ChangedRow> out;
    FetchAll();
    for (const Row* r : m_storage->rows) {
        if (r->status == TUpdateStatus::usUnmodified)
            continue;
        // The shared Decoded keeps the values alive for as long as the ChangedRow pointers to them
        // are used.
        auto d = std::make_shared<Decoded>();
        d->values = r->values.Values(m_fields.size());
        if (!r->original.empty())
            d->original = r->original.Values(m_fields.size());
        out.push_back({r->status, &d->values, r->original.empty() ? nullptr : &d->original, d});
    }
    return out;
}

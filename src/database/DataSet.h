#pragma once
#include "PackedRow.h"
#include "Platform.h"
#include "Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The in-memory dataset that queries and client datasets share: field
// definitions, rows held in memory, a cursor, edit buffers, filters, indexes,
// clones and the change log of cached updates.

enum class TFieldType {
    ftUnknown,
    ftString,   // text with a size
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,    // binary double
    ftCurrency, // exact, four decimal places
    ftBCD,      // exact decimal with a declared scale (held as Currency)
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,     // long text
    ftBlob,
};

enum TProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;      // characters of a text field
    int Precision = 0; // digits of a BCD field
    int Scale = 0;     // decimals of a BCD field
    bool Required = false;
    QString DisplayLabel; // empty: the name
    // Where a query's column came from; empty for computed columns.
    QString OriginTable;
    QString OriginColumn;
    // Database facts about the origin column, as the query found them.
    bool InKey = false;  // part of the table's primary key
    bool Unique = false; // covered by a unique constraint or the primary key
};

class TDataSet;

class TField {
public:
    TField(TDataSet* owner, int index, const TFieldDef& def);

    const QString& FieldName() const { return m_name; }
    int FieldNo() const { return m_index + 1; }
    int Index() const { return m_index; }
    TFieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    int Scale() const { return m_scale; }
    TDataSet* DataSet() const { return m_owner; }

    const QString& DisplayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void SetDisplayLabel(const QString& label) { m_label = label; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    unsigned ProviderFlags() const { return m_flags; }
    void SetProviderFlags(unsigned flags) { m_flags = flags; }
    bool InUpdateKey() const { return m_flags & pfInKey; }
    // "TABLE.COLUMN" of the query column, empty when computed.
    QString Origin() const;
    const QString& OriginTable() const { return m_originTable; }
    const QString& OriginColumn() const { return m_originColumn; }
    bool Unique() const { return m_unique; }
    void SetUnique(bool unique) { m_unique = unique; }

    bool IsNull() const;
    TValue Value() const;
    // Values are converted to the field's type; text is cut to the field's size.
    void SetValue(const TValue& v);
    void Clear() { SetValue(TValue()); }

    QString AsString() const;
    qint64 AsLargeInt() const;
    int AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    void SetAsString(const QString& v) { SetValue(v); }
    // Stores a text given as bytes of the suite's code page, as SetAsString
    // would store its decoded form, without a QString in between for a text
    // field. `plain` says none of the bytes is markup or a control character
    // other than tab (false: not known).
    void SetAsCodePageText(const char* data, size_t size, bool plain = false);
    // Stores a text whole even beyond the field's size: for a value that a
    // cut would turn into another value (an amount), where the caller has
    // already reported that it does not fit.
    void SetAsStringWhole(const QString& v);
    void SetAsInteger(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsCurrency(Currency v) { SetValue(v); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    void SetAsDate(QDate v) { SetValue(v); }

    // The value the row had before edits of the change log (cached updates).
    TValue OldValue() const;

    // The conversion applied on assignment, usable without a dataset.
    TValue Coerce(const TValue& v) const;

private:
    friend class TDataSet;
    TDataSet* m_owner;
    int m_index;
    QString m_name;
    QString m_label;
    TFieldType m_type;
    int m_size;
    int m_scale;
    bool m_required;
    unsigned m_flags = pfInUpdate | pfInWhere;
    QString m_originTable;
    QString m_originColumn;
    bool m_unique = false;
};

// A read-only look at one row, for filters. A stored row is decoded on the
// first look, once.
class TRecordView {
public:
    TRecordView(const TDataSet& ds, const std::vector<TValue>& values) : m_ds(ds), m_values(&values) {}
    TRecordView(const TDataSet& ds, const TPackedRow& row) : m_ds(ds), m_row(&row) {}
    const TValue& operator[](const QString& field) const;
    const TValue& operator[](int index) const { return values().at(size_t(index)); }

private:
    const std::vector<TValue>& values() const;
    const TDataSet& m_ds;
    const std::vector<TValue>* m_values = nullptr;
    const TPackedRow* m_row = nullptr;
    mutable std::vector<TValue> m_decoded;
};

using TFilterPredicate = std::function<bool(const TRecordView&)>;

// Memory for a dataset's lists of rows: a list that grows to a megabyte or
// more (a table of many thousand rows) takes large-page blocks, as the rows'
// own memory does, instead of fresh small pages faulted in one at a time.
template <class T> struct TAlocadorLista {
    using value_type = T;
    static constexpr size_t kGrande = Platform::TamanhoBlocoGrande / 2;
    TAlocadorLista() = default;
    template <class U> TAlocadorLista(const TAlocadorLista<U>&) noexcept {}
    T* allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes >= kGrande ? Platform::AlocaBlocoGrande(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (n * sizeof(T) >= kGrande)
            Platform::LiberaBlocoGrande(p);
        else
            ::operator delete(p);
    }
    friend bool operator==(const TAlocadorLista&, const TAlocadorLista&) { return true; }
};

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };

class TDataSet {
public:
    explicit TDataSet(QString name = {});
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    // Structure.
    std::vector<TFieldDef>& FieldDefs() { return m_fieldDefs; }
    const std::vector<TFieldDef>& FieldDefs() const { return m_fieldDefs; }
    int FieldCount() const { return int(m_fields.size()); }
    TField& Fields(int index) { return *m_fields.at(size_t(index)); }
    const TField& Fields(int index) const { return *m_fields.at(size_t(index)); }
    TField* FindField(const QString& name) const; // case-insensitive
    TField& FieldByName(const QString& name) const; // raises EFieldNotFound
    int FieldIndex(const QString& name) const;      // -1 when missing
    QStringList FieldNames() const;

    // Lifetime.
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    TDataSetState State() const { return m_state; }
    // Builds the fields from the definitions and opens an empty table.
    void CreateDataSet();
    void Open();
    void Close();
    // Removes every row (the structure stays).
    void EmptyDataSet();

    // Cursor.
    void First();
    void Next();
    void Prior();
    void Last();
    // These three first catch up with rows another cursor on the same rows changed.
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordCount() const;
    // Grows by one with every change to the rows (a post, a delete, a load):
    // a reader can tell whether anything but appends happened since it looked.
    quint64 RowsVersion() const { return m_storage->version; }
    int RecNo() const; // 1-based, 0 when empty
    void SetRecNo(int recNo);

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void AppendRecord(const std::vector<TValue>& values);
    void CheckBrowseMode(); // posts a pending edit

    // Filter (applies while Filtered is true).
    void SetFilter(TFilterPredicate predicate);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);

    // Sort order: field names separated by ";". Rows that compare equal keep their order.
    const QString& IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& names);
    void SetIndexDescending(bool descending); // all index fields descending

    // Finds the first visible row whose fields equal the values; moves there when found.
    bool Locate(const QString& fieldNames, const std::vector<TValue>& values, unsigned options = 0);
    // Finds without moving the cursor.
    bool Lookup(const QString& fieldNames, const std::vector<TValue>& values, unsigned options = 0) const;

    // For a reader that walks the rows once, front to back, and never comes
    // back: while on, every row Next leaves gives its memory back, and rows
    // the filter hides give it back at once. A row given back raises when it
    // is read again. Closing the dataset ends it.
    void SetForwardOnly(bool on);
    bool ForwardOnly() const { return m_forwardOnly; }
    // Whether rows of the result are still to be read from their source (a
    // query opened to fetch on demand). Whatever needs every row (RecordCount,
    // Last, Locate, an index, appending...) reads the rest first.
    bool FetchPending() const { return m_fetchPending; }

    // Shares the source's rows; this cursor has its own position, filter and index.
    void CloneCursor(TDataSet& source);

    // Cached updates: deletes keep their rows (hidden) and edits keep the original values
    // until the change log is merged.
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool on) { m_cachedUpdates = on; }
    int ChangeCount() const;
    void CommitUpdates();  // merges the change log: the current values become the originals
    void CancelUpdates();  // throws the change log away: the originals come back
    TUpdateStatus UpdateStatus() const;

    // Hooks that users of a dataset may set, as a form would bind its events.
    std::function<void(TDataSet&)> BeforeOpen, AfterOpen, BeforePost, AfterPost, OnNewRecord, BeforeDelete,
        AfterScroll;

    // The values of one row of the current view, decoded; the reference holds
    // until the next call.
    const std::vector<TValue>& RowValues(int viewIndex) const;
    // The stored row itself, for writers that walk every row fast (the current
    // view's order): no value is decoded.
    const TPackedRow& RowCells(int viewIndex) const;
    // The stored cells of the current row (null when there is none or it is
    // being edited).
    const TPackedRow* CurrentCells() const;

    // A row in the change log, for the code that applies cached updates.
    struct ChangedRow {
        TUpdateStatus status;
        const std::vector<TValue>* values;
        const std::vector<TValue>* original; // null for inserted rows
        std::shared_ptr<const void> decoded;  // owns what the two pointers show
    };
    std::vector<ChangedRow> ChangedRows() const;

protected:
    // Subclasses fill the definitions and the rows.
    virtual void InternalOpen();
    virtual void DoAfterFieldsCreated() {}
    virtual void DoBeforeOpen() {}
    virtual void DoAfterOpen() {}
    virtual void DoOnNewRecord() {}
    // Runs after the OnNewRecord hook, so that defaults fill only what the
    // user's handler left empty.
    virtual void DoAfterNewRecordEvent() {}
    virtual void DoBeforePost() {}
    // Runs after the BeforePost hook, when the values about to be posted are final.
    virtual void DoAfterBeforePostEvent() {}
    // Whether a post refuses a row whose required field is empty.
    virtual bool ChecksRequiredFields() const { return true; }
    virtual void DoBeforeDelete() {}
    // Before a close forgets the rows' cursor.
    virtual void InternalClose() {}
    // A source that hands its rows over a block at a time: loads the next
    // rows with LoadRow and answers whether any remain. Raises what the
    // source raised; called only while FetchPending.
    virtual bool FetchRows() { return false; }
    void SetFetchPending(bool pending) { m_fetchPending = pending; }
    // Reads every row still pending.
    void FetchAll() const;
    // One fetched row, packed, after the rows already held.
    void LoadRow(const TRowPacker& row);
    // The same, for cells already packed elsewhere.
    void LoadRow(const std::uint8_t* cells, size_t size);
    void CreateFields();
    void AppendLoadedRow(std::vector<TValue>&& values); // used while fetching: no events, no checks
    void AppendLoadedRow(std::vector<TValue>&& values, TUpdateStatus status, std::vector<TValue>&& original);
    void AppendLoadedRows(TLoadedRows&& rows); // rows packed by the fetch
    void ClearRows();
    // Gives this dataset a new, empty row store; clones keep the old one. Used
    // when a load replaces the structure, so no clone sees rows of another shape.
    void DetachRows();

private:
    friend class TField;
    struct Row {
        TPackedRow values;
        TPackedRow original; // filled on the first change of a cached row
        TUpdateStatus status = TUpdateStatus::usUnmodified;
        bool released = false; // given back by a forward-only reader
    };
    // The rows in their order, their blocks and the row records themselves,
    // both taken from large pieces: a row costs no allocation of its own.
    using RowList = std::vector<Row*, TAlocadorLista<Row*>>;
    // A piece of row records: the first few small, then large-page blocks.
    struct RowPiece {
        Row* rows = nullptr;
        size_t cap = 0;
        size_t used = 0; // records made so far (the rest is raw memory)
        bool grande = false;
        RowPiece() = default;
        RowPiece(RowPiece&& o) noexcept
            : rows(std::exchange(o.rows, nullptr)), cap(o.cap), used(o.used), grande(o.grande) {}
        RowPiece& operator=(RowPiece&&) = delete;
        ~RowPiece();
    };
    struct Storage {
        RowList rows;
        quint64 version = 0;
        TRowArena arena;
        std::vector<RowPiece> pool;
        std::vector<Row*> freeRows;
        // Rows a forward-only read gave back and dropped from `rows`, after
        // the first row (which stays, given back): RecNo and RecordCount
        // still count them.
        int dropped = 0;

        Row* NewRow();
        void FreeRow(Row* r);
        void Release(Row* r);
        void Clear();
    };
    // A field of the edit buffer set as a packed cell (size 0: not set).
    struct BufferCell {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };

    void ensureView() const;
    bool fetchBlock() const;
    void fetchAhead() const;
    void rebuildView() const;
    void settle();
    void dropReadRows();
    void fitCursor() const;
    void setFieldValue(int index, const TValue& v);
    void setFieldText(int index, const char* data, size_t size, bool plain);
    void packBuffer(TRowPacker& p) const;
    // The edit buffer as a row of `arena`, with no packed copy in between.
    void packBufferInto(TRowArena& arena, TPackedRow& row) const;
    void clearBuffer();
    TValue fieldValue(int index) const;
    bool fieldIsNull(int index) const;
    Row* currentRow() const;
    std::vector<int> fieldIndexes(const QString& names) const;
    int keyOrder(const std::vector<int>& idx, const std::vector<TValue>& a, const Row& b) const;
    // Where a row appended to a sorted view goes: after every row whose key is not greater.
    size_t sortedPlace(const Row& row) const;
    int findInView(const std::vector<int>& idx, const std::vector<TValue>& values, unsigned options) const;
    bool visible(const Row& row) const;
    void requireActive() const;

    QString m_name;
    std::vector<TFieldDef> m_fieldDefs;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::shared_ptr<Storage> m_storage;
    mutable RowList m_view;
    mutable quint64 m_viewVersion = ~quint64(0);
    mutable bool m_viewDirty = true;
    // Mutable: rebuilding the view (also from const readers) keeps the cursor on an existing row.
    mutable int m_cursor = -1;
    mutable bool m_eof = true;
    mutable bool m_bof = true;
    TDataSetState m_state = TDataSetState::dsInactive;
    std::vector<TValue> m_buffer; // edit/insert buffer
    std::vector<BufferCell> m_bufferCell; // fields of the buffer held as cells instead
    TRowPacker m_bufferCells;
    bool m_forwardOnly = false;
    mutable bool m_fetchPending = false; // set by the const readers that fetch
    mutable std::vector<TValue> m_rowValues; // what RowValues answers
    bool m_insertAtCursor = false;
    Row* m_bufferRow = nullptr; // the row being edited
    TFilterPredicate m_filter;
    bool m_filtered = false;
    QString m_indexFieldNames;
    bool m_indexDescending = false;
    bool m_cachedUpdates = false;
};

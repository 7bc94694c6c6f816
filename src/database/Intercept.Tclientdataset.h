#pragma once
#include "DataSet.h"
#include "Params.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// The system's in-memory table. On top of the plain dataset it knows the
// suite's conventions: the surrogate-key column (first "PK_" column) and the
// partition column "DB" take part in the key that locates rows; a new record
// gets the current data partition and a temporary negative key; a parameter
// "DB" carries the partition into whatever fills the table; and the table can be
// kept in a file as an XML data packet.
class TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(QString name = {});

    // Declares a field. A text field declared without a size is 20 wide; for a
    // BCD field `size` is the number of decimals (precision 18). The reference
    // is valid until the next field is declared.
    TFieldDef& AddField(const QString& name, TFieldType type, int size = 0, const QString& displayLabel = {});

    TParams& Params() { return m_params; }
    const TParams& Params() const { return m_params; }

    // The key and partition fields found, empty until found.
    const QString& KeyFieldName() const { return FPK; }
    const QString& PartitionFieldName() const { return FDB; }

    // Where the current data partition comes from (the client record, once the
    // suite has told who is logged in). Until then, and after passing nullptr, -1.
    static void SetPartitionProvider(std::function<int()> provider);
    static int CurrentPartition();
    // The 32-bit source of temporary keys; nullptr restores the default generator.
    static void SetRandomSource(std::function<quint32()> source);

    // XML data packets. Saving writes every row (whatever filter or index is in
    // force) as final values; a pending edit is posted first. Loading replaces
    // structure and rows and opens the table; a bad packet raises EDatabaseError
    // and leaves the table as it was.
    void SaveToFile(const QString& fileName);
    void LoadFromFile(const QString& fileName);
    void SaveToStream(QIODevice& device);
    void LoadFromStream(QIODevice& device);
    QByteArray SaveToBytes();
    void LoadFromBytes(const QByteArray& packet);

protected:
    void InternalOpen() override;
    void DoAfterFieldsCreated() override;
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    void DoAfterNewRecordEvent() override;
    void DoAfterBeforePostEvent() override;

private:
    void findKeyFields();
    void markAsKey(const QString& name);
    void applyNewRecordDefaults();
    void reportUnfilledRequiredFields();

    QString FPK; // key field
    QString FDB; // partition field
    TParams m_params;
    std::vector<std::vector<TValue>> m_loadedRows; // rows of a packet waiting for the open
    bool m_loading = false;
};

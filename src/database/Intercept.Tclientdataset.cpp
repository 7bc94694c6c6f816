/*
 * Keeps an in-memory dataset whose fields can be declared in code and whose rows can be saved to
 * and loaded from data packets. After fields are created or the dataset opens, it finds the
 * surrogate-key column ("PK_…") and the partition column ("DB") and flags both as update keys. New
 * records get the current partition and a unique negative temporary key. Loading sets m_loading
 * and m_loadedRows before Open, so InternalOpen builds the rows from the packet instead of the
 * base open. The partition provider and random source are process-wide and shared by every
 * instance.
 */
#include "Intercept.Tclientdataset.h"

#include "DataPacket.h"
#include "Exceptions.h"
#include "Platform.h"
#include "Settings.h"
#include "UiPort.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// One provider shared by every dataset in the process; while it is empty, CurrentPartition answers
// -1.
std::function<int()>& partitionProvider()
{
    static std::function<int()> provider;
    return provider;
}

// A replaceable source for temporary keys; while it is empty, draw falls back to Qt's global
// generator.
std::function<quint32()>& randomSource()
{
    static std::function<quint32()> source;
    return source;
}

quint32 draw()
{
    if (const auto& source = randomSource())
        return source();
    return QRandomGenerator::global()->generate();
}

// Keys the suite's tables never hold: the database hands out positive keys, so
// a negative one marks a record not yet saved.
bool isTemporaryOrMissing(const TField& key)
{
    return key.IsNull() || key.AsLargeInt() < 0;
}

// A broken random source must not hang the program: after this many draws the
// record is left without a temporary key.
constexpr int kMaxDraws = 1000;

// Expects an upper-case name: "PK_CLIENTE" qualifies, while "PK_ORIGEM" and "PK_AD_REQ" never do.
bool isKeyName(const QString& upperName)
{
    return upperName.startsWith(QLatin1String("PK_")) && upperName != QLatin1String("PK_AD_REQ")
        && upperName != QLatin1String("PK_ORIGEM");
}

} // namespace

TClientDataSet::TClientDataSet(QString name) : TDataSet(std::move(name)) {}

// For a string, a size of zero or less becomes 20. For BCD, `size` is the scale and the precision
// is fixed at 18.
TFieldDef& TClientDataSet::AddField(const QString& name, TFieldType type, int size, const QString& displayLabel)
{
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.DisplayLabel = displayLabel;
    if (type == TFieldType::ftString) {
        def.Size = size > 0 ? size : 20;
    } else if (type == TFieldType::ftBCD) {
        def.Scale = size;
        def.Precision = 18;
    } else {
        def.Size = size;
    }
    FieldDefs().push_back(std::move(def));
    return FieldDefs().back();
}

void TClientDataSet::SetPartitionProvider(std::function<int()> provider)
{
    partitionProvider() = std::move(provider);
}

int TClientDataSet::CurrentPartition()
{
    if (const auto& provider = partitionProvider())
        return provider();
    return -1;
}

void TClientDataSet::SetRandomSource(std::function<quint32()> source)
{
    randomSource() = std::move(source);
}

// ------------------------------------------------------------ key and partition

void TClientDataSet::DoAfterFieldsCreated()
{
    findKeyFields();
}

void TClientDataSet::DoAfterOpen()
{
    findKeyFields();
}

// The key is searched again when it is unset or no longer names a field; the first qualifying
// definition wins. The partition column is matched by "DB" in any case and is searched only while
// it is unset.
void TClientDataSet::findKeyFields()
{
    if (FPK.isEmpty() || !FindField(FPK)) {
        for (const auto& def : FieldDefs()) {
            if (isKeyName(def.Name.toUpper())) {
                markAsKey(def.Name);
                FPK = def.Name;
                break;
            }
        }
    }
    if (FDB.isEmpty()) {
        for (const auto& def : FieldDefs()) {
            if (def.Name.toUpper() == QLatin1String("DB")) {
                markAsKey(def.Name);
                FDB = def.Name;
                break;
            }
        }
    }
}

// Both columns take part in the key with which changed rows are found again.
void TClientDataSet::markAsKey(const QString& name)
{
    // Definitions can exist before their fields do; DoAfterFieldsCreated repeats the search once
    // the fields are there, so the flags still get set.
    if (FieldCount() == 0)
        return;
    if (TField* f = FindField(name))
        f->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
}

// ------------------------------------------------------------ open

void TClientDataSet::DoBeforeOpen()
{
    // Each open sends the current partition in the "DB" parameter, or -1 when no provider is set.
    if (TParam* db = m_params.FindParam(QStringLiteral("DB"))) {
        db->SetParamType(TParamType::ptInput);
        db->SetAsInteger(CurrentPartition());
    }
}

void TClientDataSet::InternalOpen()
{
    // m_loading is set only inside LoadFromBytes; every other open takes the base path.
    if (!m_loading) {
        TDataSet::InternalOpen();
        return;
    }
    DetachRows();
    CreateFields();
    for (auto& row : m_loadedRows)
        AppendLoadedRow(std::move(row));
    m_loadedRows.clear();
}

// ------------------------------------------------------------ new records

void TClientDataSet::DoAfterNewRecordEvent()
{
    try {
        applyNewRecordDefaults();
    } catch (...) {
        // A default that cannot be filled leaves the field for the user to fill.
    }
}

void TClientDataSet::applyNewRecordDefaults()
{
    // Only an empty partition field of this dataset is filled; a field that belongs to another
    // dataset is left alone.
    if (!FDB.isEmpty()) {
        TField* db = FindField(FDB);
        if (db && db->DataSet() == this && db->IsNull())
            db->SetAsInteger(CurrentPartition());
    }
    if (FPK.isEmpty())
        return;
    TField* key = FindField(FPK);
    // A key that is already positive is kept as it is.
    if (!key || key->DataSet() != this || !isTemporaryOrMissing(*key))
        return;

    // A second cursor sees every stored row, whatever filter this one has.
    TDataSet others;
    others.CloneCursor(*this);
    // A null key gets a drawn value made negative; an existing negative key is only checked. A
    // value another row holds clears the key and a new one is drawn. Example: a draw of 5 becomes
    // -5; if a stored row has -5, the key is cleared and the loop draws again.
    for (int drawn = 0; isTemporaryOrMissing(*key);) {
        TValue candidate;
        if (key->IsNull()) {
            // Every pass with a null key counts, zeros included. After 1000 the error is raised,
            // DoAfterNewRecordEvent swallows it, and the key stays null.
            if (++drawn > kMaxDraws)
                throw EDatabaseError(QStringLiteral("%1: no free temporary key").arg(Name()));
            qint32 v = qint32(draw());
            if (v > 0)
                v = -v;
            if (v == 0)
                continue;
            candidate = qint64(v);
        } else {
            candidate = key->Value();
        }
        if (others.Lookup(FPK, {candidate})) {
            key->Clear();
            continue;
        }
        key->SetValue(candidate);
        break;
    }
}

// ------------------------------------------------------------ developer report

void TClientDataSet::DoAfterBeforePostEvent()
{
    if (!Settings::DeveloperMode())
        return;
    try {
        reportUnfilledRequiredFields();
    } catch (...) {
        // The report is a help for developers; it never stops a post.
    }
}

void TClientDataSet::reportUnfilledRequiredFields()
{
    QStringList lines;
    for (const auto& def : FieldDefs()) {
        const TField* f = FindField(def.Name);
        // A field counts when either its definition or the field itself is required and its value
        // is null.
        if (f && (def.Required || f->Required()) && f->IsNull())
            lines << def.Name + QLatin1Char('(') + f->AsString() + QLatin1Char(')');
    }
    if (lines.isEmpty())
        return;
    const QString title = QStringLiteral("** CAMPOS REQUERIDOS SEM PREENCHER **");
    QString first = QStringLiteral("** ANÁLISE SÓ NO MODO %1").arg(QStringLiteral(MIRVA_DEV_SWITCH).toUpper());
    // The first line is padded to the title's width so that both lines end in "**" at the same
    // column.
    first = first.leftJustified(title.size() - 2, QLatin1Char(' ')) + QStringLiteral("**");
    // The report's lines are separated by carriage returns.
    const QChar cr(u'\r');
    QString text = first + cr + title + cr + QStringLiteral("**") + Name() + QStringLiteral("**") + cr;
    for (const auto& line : lines)
        text += line + cr;
    TMessageBox box;
    box.Text = text;
    box.Type = TMsgDlgType::mtCustom;
    UI().MessageBox(box);
}

// ------------------------------------------------------------ data packets

QByteArray TClientDataSet::SaveToBytes()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
    CheckBrowseMode();
    TDataSet all; // no filter, no index: every row in stored order
    all.CloneCursor(*this);
    return WriteDataPacket(all);
}

void TClientDataSet::SaveToStream(QIODevice& device)
{
    const QByteArray packet = SaveToBytes();
    // A short write raises the error together with the device's own message.
    if (device.write(packet) != packet.size())
        throw EDatabaseError(QStringLiteral("%1: cannot write the data packet. %2").arg(Name(), device.errorString()));
}

void TClientDataSet::SaveToFile(const QString& fileName)
{
    const QByteArray packet = SaveToBytes();
    // Written beside and renamed over, so a failed save never leaves half a file.
    QString erro;
    if (!Platform::GravaArquivo(fileName, packet, &erro))
        throw EDatabaseError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, erro));
}

void TClientDataSet::LoadFromBytes(const QByteArray& packet)
{
    TDataPacketContent content = ReadDataPacket(packet);
    // Labels declared in code survive a packet that does not carry them.
    for (auto& def : content.FieldDefs) {
        if (!def.DisplayLabel.isEmpty())
            continue;
        // The label is taken first from the packet, then from a live field whose label differs
        // from its name, then from an old definition matched without regard to case.
        if (const TField* f = FindField(def.Name); f && f->DisplayLabel() != f->FieldName()) {
            def.DisplayLabel = f->DisplayLabel();
            continue;
        }
        for (const auto& old : FieldDefs())
            if (old.Name.compare(def.Name, Qt::CaseInsensitive) == 0)
                def.DisplayLabel = old.DisplayLabel;
    }
    // The dataset closes before its definitions are replaced. If Open fails, the flag is reset,
    // the pending rows are dropped and the error is raised again.
    Close();
    FieldDefs() = std::move(content.FieldDefs);
    m_loadedRows = std::move(content.Rows);
    m_loading = true;
    try {
        Open();
    } catch (...) {
        m_loading = false;
        m_loadedRows.clear();
        throw;
    }
    m_loading = false;
}

void TClientDataSet::LoadFromStream(QIODevice& device)
{
    // Reads everything from the device's current position to its end as one packet.
    LoadFromBytes(device.readAll());
}

void TClientDataSet::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    LoadFromBytes(file.readAll());
}

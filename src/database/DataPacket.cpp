/*
 * Serialises a TDataSet into the XML DATAPACKET form and parses such a packet back into field
 * definitions and row values. Writing builds the whole document as one QString: a FIELDS list from
 * appendFieldMetadata, then one ROW per visible record, with valueText giving the text of each
 * non-null value. Reading walks QXmlStreamReader elements, matching names without regard to case.
 * readField maps each FIELD's fieldtype and SUBTYPE to a TFieldType. readRows converts attributes
 * through parseValue and folds the RowState change log into final rows. Every parse failure goes
 * through fail or failAt, which raise EDatabaseError.
 */
#include "DataPacket.h"

#include "Exceptions.h"

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

// Eight digits: year, month, day, with no separators.
const QString kDateFormat = QStringLiteral("yyyyMMdd");
// Milliseconds follow the seconds directly, with no dot, so a time is written as twelve
// characters.
const QString kTimeFormat = QStringLiteral("HH:mm:sszzz");

// ------------------------------------------------------------ writing

// Attribute text: markup characters as entities, control characters (line
// breaks inside a text) as three-digit character references, so that a reader
// gets them back instead of normalising them to blanks.
void appendEscaped(QString& out, const QString& text)
{
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            // A line feed, code 10, is written as &#010;.
            if (ch.unicode() < 0x20)
                out += QStringLiteral("&#%1;").arg(ch.unicode(), 3, 10, QLatin1Char('0'));
            else
                out += ch;
        }
    }
}

// This overload takes literal names; the QString overload below takes field names taken from the
// dataset.
void appendAttribute(QString& out, QLatin1String name, const QString& value)
{
    out += QLatin1Char(' ');
    out += name;
    out += QLatin1String("=\"");
    appendEscaped(out, value);
    out += QLatin1Char('"');
}

void appendAttribute(QString& out, const QString& name, const QString& value)
{
    out += QLatin1Char(' ');
    out += name;
    out += QLatin1String("=\"");
    appendEscaped(out, value);
    out += QLatin1Char('"');
}

void appendFieldMetadata(QString& out, const TField& f, const TFieldDef& def)
{
    out += QLatin1String("<FIELD");
    appendAttribute(out, QLatin1String("attrname"), f.FieldName());
    // Both helpers append to out, so the attribute order is the order of the calls.
    auto type = [&](const char* t) { appendAttribute(out, QLatin1String("fieldtype"), QString::fromLatin1(t)); };
    auto number = [&](const char* name, int v) { appendAttribute(out, QLatin1String(name), QString::number(v)); };
    switch (f.DataType()) {
    case TFieldType::ftUnknown:
    case TFieldType::ftString:
        type("string");
        // A string field with no size is declared 20 characters wide, which is also readField's
        // default.
        number("WIDTH", f.Size() > 0 ? f.Size() : 20);
        break;
    case TFieldType::ftSmallint: type("i2"); break;
    case TFieldType::ftInteger: type("i4"); break;
    case TFieldType::ftLargeint: type("i8"); break;
    case TFieldType::ftBoolean: type("boolean"); break;
    case TFieldType::ftFloat: type("r8"); break;
    case TFieldType::ftCurrency:
        type("r8");
        appendAttribute(out, QLatin1String("SUBTYPE"), QStringLiteral("Money"));
        break;
    case TFieldType::ftBCD:
        type("fixed");
        number("DECIMALS", def.Scale);
        // A BCD field with no precision is declared 18 wide, the same default that readField
        // applies.
        number("WIDTH", def.Precision > 0 ? def.Precision : 18);
        break;
    case TFieldType::ftDate: type("date"); break;
    case TFieldType::ftTime: type("time"); break;
    case TFieldType::ftDateTime: type("dateTime"); break;
    case TFieldType::ftMemo:
        type("bin.hex");
        appendAttribute(out, QLatin1String("SUBTYPE"), QStringLiteral("Text"));
        break;
    case TFieldType::ftBlob:
        type("bin.hex");
        appendAttribute(out, QLatin1String("SUBTYPE"), QStringLiteral("Binary"));
        break;
    }
    // required is written only when it is true; readField treats a missing attribute as false.
    if (f.Required())
        appendAttribute(out, QLatin1String("required"), QStringLiteral("true"));
    // Not part of the classic format; readers that do not know it skip it.
    if (f.DisplayLabel() != f.FieldName())
        appendAttribute(out, QLatin1String("DISPLAYLABEL"), f.DisplayLabel());
    out += QLatin1String("/>");
}

QString valueText(const TField& f, const TValue& v)
{
    switch (f.DataType()) {
    case TFieldType::ftBoolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TFieldType::ftFloat: {
        const double d = v.toDouble();
        // QString::number ignores the locale, and the shortest form reads back to the same double.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return v.toCurrency().toString();
    case TFieldType::ftDate:
        return v.toDate().toString(kDateFormat);
    case TFieldType::ftTime:
        // A time field may hold a QTime or a date-time; for the latter, only its time of day is
        // written.
        return (v.is<QTime>() ? *v.get<QTime>() : v.toDateTime().time()).toString(kTimeFormat);
    case TFieldType::ftDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.date().toString(kDateFormat) + QLatin1Char('T') + dt.time().toString(kTimeFormat);
    }
    case TFieldType::ftBlob:
        // Binary data is written in base64: a QByteArray as it is, any other value as the UTF-8 of
        // its text.
        return QString::fromLatin1((v.is<QByteArray>() ? *v.get<QByteArray>() : v.toString().toUtf8()).toBase64());
    default:
        return v.toString();
    }
}

// ------------------------------------------------------------ reading

[[noreturn]] void fail(const QString& why)
{
    throw EDatabaseError(QStringLiteral("Invalid XML data packet: %1").arg(why));
}

[[noreturn]] void failAt(const QXmlStreamReader& r, const QString& why)
{
    // The reader's current line and column are added to the message.
    fail(QStringLiteral("%1 (line %2, column %3)").arg(why).arg(r.lineNumber()).arg(r.columnNumber()));
}

QString attr(const QXmlStreamAttributes& attrs, QLatin1String name)
{
    // Names are compared without case and the first match wins; a missing attribute gives an empty
    // text, the same as an empty one.
    for (const auto& a : attrs)
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return a.value().toString();
    return {};
}

bool is(const QXmlStreamReader& r, QLatin1String name)
{
    return r.name().compare(name, Qt::CaseInsensitive) == 0;
}

int intAttr(const QXmlStreamReader& r, const QXmlStreamAttributes& attrs, QLatin1String name, int fallback)
{
    const QString text = attr(attrs, name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int v = text.toInt(&ok);
    // An attribute that is present but not a non-negative integer fails; an empty one takes the
    // fallback.
    if (!ok || v < 0)
        failAt(r, QStringLiteral("%1 \"%2\" is not a valid number").arg(name, text));
    return v;
}

struct PacketField {
    TFieldDef def;
    QString attrName;
};

PacketField readField(QXmlStreamReader& r)
{
    const auto attrs = r.attributes();
    PacketField pf;
    // attrname is the name used as the attribute key in ROW elements, so readRows matches values
    // on it.
    pf.attrName = attr(attrs, QLatin1String("attrname"));
    if (pf.attrName.isEmpty())
        failAt(r, QStringLiteral("a FIELD has no attrname"));
    const QString fieldName = attr(attrs, QLatin1String("fieldname"));
    TFieldDef& def = pf.def;
    // fieldname, when given, overrides attrname as the field's name; rows are still matched by
    // attrname.
    def.Name = fieldName.isEmpty() ? pf.attrName : fieldName;
    def.DisplayLabel = attr(attrs, QLatin1String("DISPLAYLABEL"));
    def.Required = attr(attrs, QLatin1String("required")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const QString type = attr(attrs, QLatin1String("fieldtype")).toLower();
    const QString subtype = attr(attrs, QLatin1String("SUBTYPE")).toLower();
    if (type == QLatin1String("string")) {
        def.DataType = TFieldType::ftString;
        def.Size = intAttr(r, attrs, QLatin1String("WIDTH"), 20);
    } else if (type == QLatin1String("string.uni")) {
        // Widths of wide strings count bytes.
        def.DataType = TFieldType::ftString;
        // Bytes are halved, rounding up: a WIDTH of 41 gives 21 characters, and the default of 40
        // gives 20.
        def.Size = (intAttr(r, attrs, QLatin1String("WIDTH"), 40) + 1) / 2;
    } else if (type == QLatin1String("i1") || type == QLatin1String("ui1") || type == QLatin1String("i2")
               || type == QLatin1String("ui2")) {
        def.DataType = TFieldType::ftSmallint;
    } else if (type == QLatin1String("i4") || type == QLatin1String("ui4")) {
        def.DataType = TFieldType::ftInteger;
    } else if (type == QLatin1String("i8") || type == QLatin1String("ui8")) {
        def.DataType = TFieldType::ftLargeint;
    } else if (type == QLatin1String("r8") || type == QLatin1String("r4")) {
        // Both widths of floating type load as double; only a Money subtype makes the field
        // currency.
        def.DataType = subtype == QLatin1String("money") ? TFieldType::ftCurrency : TFieldType::ftFloat;
    } else if (type == QLatin1String("fixed") || type == QLatin1String("fixedfmt")) {
        def.DataType = TFieldType::ftBCD;
        def.Scale = intAttr(r, attrs, QLatin1String("DECIMALS"), 0);
        def.Precision = intAttr(r, attrs, QLatin1String("WIDTH"), 18);
    } else if (type == QLatin1String("date")) {
        def.DataType = TFieldType::ftDate;
    } else if (type == QLatin1String("time")) {
        def.DataType = TFieldType::ftTime;
    } else if (type == QLatin1String("datetime") || type == QLatin1String("sqldatetime")) {
        def.DataType = TFieldType::ftDateTime;
    } else if (type == QLatin1String("boolean")) {
        def.DataType = TFieldType::ftBoolean;
    } else if (type == QLatin1String("bin.hex")) {
        // Text and widetext subtypes become memos; any other subtype, or none, becomes a blob.
        def.DataType = subtype == QLatin1String("text") || subtype == QLatin1String("widetext") ? TFieldType::ftMemo
                                                                                                 : TFieldType::ftBlob;
    } else {
        // An unknown type stops the whole read instead of loading a field with no type.
        failAt(r, QStringLiteral("field \"%1\" has the unsupported type \"%2\"").arg(def.Name, type));
    }
    // A FIELD may carry PARAM children (field properties); nested tables are not supported.
    while (r.readNextStartElement()) {
        if (is(r, QLatin1String("FIELDS")))
            failAt(r, QStringLiteral("field \"%1\" is a nested table, which is not supported").arg(def.Name));
        r.skipCurrentElement();
    }
    return pf;
}

QTime parseTime(QStringView text)
{
    // Times without milliseconds are accepted too.
    QTime t = QTime::fromString(text.toString(), kTimeFormat);
    if (!t.isValid())
        t = QTime::fromString(text.toString(), QStringLiteral("HH:mm:ss"));
    return t;
}

// Converts one attribute to the field's type; nullopt when the text does not fit.
std::optional<TValue> parseValue(const TFieldDef& def, const QString& text)
{
    bool ok = false;
    switch (def.DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        // All integer widths are read as qint64; leading and trailing blanks are allowed.
        const qint64 v = text.trimmed().toLongLong(&ok);
        return ok ? std::optional<TValue>(v) : std::nullopt;
    }
    case TFieldType::ftFloat: {
        const double v = text.trimmed().toDouble(&ok);
        return ok ? std::optional<TValue>(v) : std::nullopt;
    }
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: {
        // The plain decimal form is tried first; the double route is used only when it fails.
        if (auto c = Currency::parse(text))
            return TValue(*c);
        // Exponent forms of other writers.
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        try {
            return TValue(Currency::fromDouble(v));
        } catch (const EConvertError&) {
            return std::nullopt; // beyond the currency range: a bad value like any other
        }
    }
    case TFieldType::ftBoolean: {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return TValue(true);
        if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return TValue(false);
        return std::nullopt;
    }
    case TFieldType::ftDate: {
        // Only the first eight characters are read, so anything written after the date is ignored.
        const QDate d = QDate::fromString(text.trimmed().left(8), kDateFormat);
        return d.isValid() ? std::optional<TValue>(d) : std::nullopt;
    }
    case TFieldType::ftTime: {
        const QTime t = parseTime(text.trimmed());
        return t.isValid() ? std::optional<TValue>(t) : std::nullopt;
    }
    case TFieldType::ftDateTime: {
        const QString t = text.trimmed();
        const QDate d = QDate::fromString(t.left(8), kDateFormat);
        if (!d.isValid())
            return std::nullopt;
        // A date-time with no time part loads as midnight of that day.
        if (t.size() == 8)
            return TValue(d.startOfDay());
        // Anything after the date other than a 'T' separator makes the value invalid.
        if (t.at(8) != QLatin1Char('T'))
            return std::nullopt;
        const QTime tm = parseTime(QStringView(t).mid(9));
        return tm.isValid() ? std::optional<TValue>(QDateTime(d, tm)) : std::nullopt;
    }
    case TFieldType::ftBlob: {
        // A malformed base64 text makes the value invalid instead of loading a partial decode.
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<TValue>(*decoded) : std::nullopt;
    }
    case TFieldType::ftString:
        // Other writers may not hold to the width; the table keeps what fits.
        return TValue(def.Size > 0 && text.size() > def.Size ? text.left(def.Size) : text);
    default:
        return TValue(text);
    }
}

// Row states of the change log: bits of original, deleted, inserted, modified.
enum RowStateBits { rsOriginal = 1, rsDeleted = 2, rsInserted = 4, rsModified = 8 };

void readRows(QXmlStreamReader& r, const std::vector<PacketField>& fields, std::vector<std::vector<TValue>>& rows)
{
    // Attribute names are matched to fields exactly, with case, unlike element names.
    QHash<QString, int> byAttr;
    for (size_t i = 0; i < fields.size(); ++i)
        byAttr.insert(fields[i].attrName, int(i));
    // Only a row flagged original opens this slot, and any following row closes it again.
    int pendingOriginal = -1; // index of an original row whose modification may follow
    int rowNumber = 0;        // of the ROW elements, as a reader of the file counts them
    while (r.readNextStartElement()) {
        if (!is(r, QLatin1String("ROW"))) {
            r.skipCurrentElement();
            continue;
        }
        ++rowNumber;
        const auto attrs = r.attributes();
        int state = 0;
        std::vector<TValue> values(fields.size());
        for (const auto& a : attrs) {
            const QString name = a.name().toString();
            const auto it = byAttr.constFind(name);
            if (it == byAttr.constEnd()) {
                // RowState is recognised only when no field uses that attribute name.
                if (name == QLatin1String("RowState")) {
                    bool ok = false;
                    state = a.value().toInt(&ok);
                    if (!ok)
                        failAt(r, QStringLiteral("RowState \"%1\" is not a number").arg(a.value()));
                }
                continue; // unknown attributes are other writers' business
            }
            const TFieldDef& def = fields[size_t(*it)].def;
            auto v = parseValue(def, a.value().toString());
            if (!v)
                failAt(r, QStringLiteral("\"%1\" is not a valid value for field \"%2\" in row %3")
                              .arg(a.value(), def.Name)
                              .arg(rowNumber));
            // Fields absent from the row keep the null TValue they were created with.
            values[size_t(*it)] = std::move(*v);
        }
        // The reader must reach the ROW's end tag before the next readNextStartElement.
        r.skipCurrentElement(); // nested rows, if any
        // A deleted row is dropped, and it also ends the pairing, so a modification after it
        // cannot overlay an earlier original.
        if (state & rsDeleted) {
            pendingOriginal = -1;
            continue;
        }
        // Example: an original row with state 1 followed by a row with state 8 that holds only the
        // changed field gives one row with that field replaced and the others kept.
        if ((state & rsModified) && !(state & rsInserted) && pendingOriginal >= 0) {
            // A modification row carries the fields it changed.
            auto& target = rows[size_t(pendingOriginal)];
            for (size_t i = 0; i < values.size(); ++i)
                if (!values[i].isNull())
                    target[i] = std::move(values[i]);
            pendingOriginal = -1;
            continue;
        }
        rows.push_back(std::move(values));
        // A row with state 0, or an inserted row, is kept as it is and leaves nothing to overlay.
        pendingOriginal = (state & rsOriginal) ? int(rows.size()) - 1 : -1;
    }
}

} // namespace

QByteArray WriteDataPacket(const TDataSet& ds)
{
    QString out;
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    out += QLatin1String("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    const auto& defs = ds.FieldDefs();
    // Fields are written in the dataset's field order, which is the order readRows will match them
    // back.
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        // A field without a matching definition writes with default scale and precision.
        appendFieldMetadata(out, f, size_t(i) < defs.size() ? defs[size_t(i)] : TFieldDef{});
    }
    out += QLatin1String("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    // RecordCount reads every pending row first, so the packet holds the whole result.
    const int count = ds.RecordCount();
    for (int r = 0; r < count; ++r) {
        const auto& values = ds.RowValues(r);
        out += QLatin1String("<ROW");
        // A row shorter than the field list writes only the values it has.
        for (int i = 0; i < ds.FieldCount() && size_t(i) < values.size(); ++i) {
            const TValue& v = values[size_t(i)];
            // Null values are left out; a reader gives a missing attribute a null value.
            if (!v.isNull())
                appendAttribute(out, ds.Fields(i).FieldName(), valueText(ds.Fields(i), v));
        }
        out += QLatin1String("/>");
    }
    out += QLatin1String("</ROWDATA></DATAPACKET>\n");
    return out.toUtf8();
}

TDataPacketContent ReadDataPacket(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    // readNextStartElement fails either on malformed XML, which is reported with its position, or
    // on a document with no element.
    if (!r.readNextStartElement()) {
        if (r.hasError())
            failAt(r, r.errorString());
        fail(QStringLiteral("the document is empty"));
    }
    if (!is(r, QLatin1String("DATAPACKET")))
        failAt(r, QStringLiteral("the root element is \"%1\", not DATAPACKET").arg(r.name()));

    std::vector<PacketField> fields;
    std::vector<std::vector<TValue>> rows;
    bool haveMetadata = false;
    // Unknown children of DATAPACKET are skipped, so extra sections from other writers are
    // tolerated.
    while (r.readNextStartElement()) {
        if (is(r, QLatin1String("METADATA"))) {
            haveMetadata = true;
            while (r.readNextStartElement()) {
                if (is(r, QLatin1String("FIELDS"))) {
                    while (r.readNextStartElement()) {
                        if (is(r, QLatin1String("FIELD")))
                            fields.push_back(readField(r));
                        else
                            r.skipCurrentElement();
                    }
                } else {
                    r.skipCurrentElement(); // PARAMS (with its change log) and the like
                }
            }
        } else if (is(r, QLatin1String("ROWDATA"))) {
            // Rows are converted by the field list, so METADATA must already have been read.
            if (!haveMetadata)
                failAt(r, QStringLiteral("ROWDATA comes before METADATA"));
            readRows(r, fields, rows);
        } else {
            r.skipCurrentElement();
        }
    }
    // The rest of the document is read so that malformed XML after the root still raises an error.
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        failAt(r, r.errorString());
    // A packet without METADATA fails even if it has rows.
    if (!haveMetadata)
        fail(QStringLiteral("there is no METADATA element"));
    // Each pair is compared once, without regard to case: "Code" and "CODE" count as the same
    // field.
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (fields[i].def.Name.compare(fields[j].def.Name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("the field \"%1\" appears twice").arg(fields[i].def.Name));

    TDataPacketContent content;
    content.FieldDefs.reserve(fields.size());
    for (auto& f : fields)
        content.FieldDefs.push_back(std::move(f.def));
    content.Rows = std::move(rows);
    return content;
}

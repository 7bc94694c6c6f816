#include "DataSet.h"
#include "DataSetDump.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

namespace {

using S = std::vector<std::string>;

TFieldDef def(const char* name, TFieldType type, int size = 0)
{
    TFieldDef d;
    d.Name = name;
    d.DataType = type;
    d.Size = size;
    return d;
}

// GRUPO, NOME (10 wide), VALOR.
void makeTable(TDataSet& ds)
{
    ds.FieldDefs() = {
        def("GRUPO", TFieldType::ftInteger),
        def("NOME", TFieldType::ftString, 10),
        def("VALOR", TFieldType::ftCurrency),
    };
    ds.CreateDataSet();
    ds.AppendRecord({2, "beta", Currency::fromInt(20)});
    ds.AppendRecord({1, "Alfa", Currency::fromInt(10)});
    ds.AppendRecord({2, "alfa", Currency::fromInt(30)});
    ds.AppendRecord({1, "gama", TValue()});
}

TEST(DataSet, FilterHidesRowsUntilSwitchedOff)
{
    TDataSet ds("T");
    makeTable(ds);
    ds.SetFilter([](const TRecordView& r) { return r["GRUPO"].toInt64() == 2; });
    EXPECT_EQ(ds.RecordCount(), 4); // not filtered yet
    ds.SetFiltered(true);
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'beta'", "'alfa'"}));
    // A row appended while filtered shows only when it passes.
    ds.AppendRecord({3, "delta", TValue()});
    ds.AppendRecord({2, "eta", TValue()});
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'beta'", "'alfa'", "'eta'"}));
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST(DataSet, IndexSortsAndKeepsOrderOfEqualKeys)
{
    TDataSet ds("T");
    makeTable(ds);
    ds.SetIndexFieldNames("GRUPO");
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'Alfa'", "'gama'", "'beta'", "'alfa'"}));
    ds.SetIndexFieldNames("GRUPO;NOME");
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'Alfa'", "'gama'", "'alfa'", "'beta'"}));
    // Null sorts first.
    ds.SetIndexFieldNames("VALOR");
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'gama'", "'Alfa'", "'beta'", "'alfa'"}));
    // A posted row takes its place in the order and the cursor follows it.
    ds.SetIndexFieldNames("GRUPO");
    ds.AppendRecord({1, "zeta", TValue()});
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'Alfa'", "'gama'", "'zeta'", "'beta'", "'alfa'"}));
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "zeta");
    EXPECT_THROW(ds.SetIndexFieldNames("NADA"), EFieldNotFound);
}

TEST(DataSet, Locate)
{
    TDataSet ds("T");
    makeTable(ds);
    struct Case {
        const char* fields;
        std::vector<TValue> values;
        unsigned options;
        const char* found; // NOME of the row found, nullptr: not found
    };
    const Case cases[] = {
        {"NOME", {"alfa"}, 0, "alfa"},
        {"NOME", {"ALFA"}, loCaseInsensitive, "Alfa"},
        {"NOME", {"ALFA"}, 0, nullptr},
        {"NOME", {"ga"}, loPartialKey, "gama"},
        {"NOME", {"GA"}, loPartialKey, nullptr},
        {"GRUPO;NOME", {2, "alfa"}, 0, "alfa"},
        {"GRUPO;NOME", {1, "alfa"}, 0, nullptr},
        {"VALOR", {TValue()}, 0, "gama"},
        {"VALOR", {"30"}, 0, "alfa"}, // the value is converted to the field's type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " " + DumpValue(c.values.back()));
        ds.Last();
        const bool found = ds.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr);
        // Not found: the cursor stays where it was.
        EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString::fromUtf8(c.found ? c.found : "gama"));
    }
    EXPECT_THROW(ds.Locate("NOME", {"a", "b"}), EProgrammingError);
}

TEST(DataSet, CloneSharesRowsButNotPositionFilterOrIndex)
{
    TDataSet ds("T");
    makeTable(ds);
    TDataSet clone("C");
    clone.CloneCursor(ds);
    clone.SetIndexFieldNames("NOME");
    ds.AppendRecord({3, "delta", TValue()});
    EXPECT_EQ(clone.RecordCount(), 5);
    EXPECT_EQ(DumpColumn(clone, "NOME"), (S{"'Alfa'", "'alfa'", "'beta'", "'delta'", "'gama'"}));
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'beta'", "'Alfa'", "'alfa'", "'gama'", "'delta'"}));
    // An edit through the clone is seen by the source.
    ASSERT_TRUE(clone.Locate("NOME", {"beta"}));
    clone.Edit();
    clone.FieldByName("GRUPO").SetAsInteger(9);
    clone.Post();
    ds.First();
    EXPECT_EQ(ds.FieldByName("GRUPO").AsInteger(), 9);
    clone.First();
    clone.Delete();
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST(DataSet, CachedUpdatesKeepOriginalsUntilMerged)
{
    TDataSet ds("T");
    makeTable(ds);
    ds.SetCachedUpdates(true);
    const S before = DumpRows(ds);

    ds.First(); // beta
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("BETA");
    ds.Post();
    ds.Edit(); // a second edit keeps the first original
    ds.FieldByName("VALOR").SetAsCurrency(Currency::fromInt(21));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NOME").OldValue(), TValue("beta"));
    ds.Next(); // Alfa
    ds.Delete();
    ds.AppendRecord({5, "novo", TValue()});
    EXPECT_EQ(ds.ChangeCount(), 3);
    std::vector<TUpdateStatus> statuses;
    for (const auto& c : ds.ChangedRows())
        statuses.push_back(c.status);
    EXPECT_EQ(statuses, (std::vector{TUpdateStatus::usModified, TUpdateStatus::usDeleted, TUpdateStatus::usInserted}));

    ds.CancelUpdates();
    EXPECT_EQ(DumpRows(ds), before);
    EXPECT_EQ(ds.ChangeCount(), 0);

    ds.First();
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("BETA");
    ds.Post();
    ds.Next();
    ds.Delete();
    ds.CommitUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(DumpColumn(ds, "NOME"), (S{"'BETA'", "'alfa'", "'gama'"}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("NOME").OldValue(), TValue("BETA"));
    // Deleting a row inserted in the cache just removes it.
    ds.AppendRecord({6, "x", TValue()});
    ds.Delete();
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// A loop "while not Eof" after a revert must see the rows that came back.
TEST(DataSet, CancelUpdatesAfterDeletingEveryRowPutsTheCursorOnTheFirstRow)
{
    TDataSet ds("T");
    makeTable(ds);
    ds.SetCachedUpdates(true);
    while (!ds.IsEmpty())
        ds.Delete();
    EXPECT_TRUE(ds.Eof());
    ds.CancelUpdates();
    EXPECT_FALSE(ds.Eof());
    EXPECT_FALSE(ds.Bof());
    S seen;
    for (; !ds.Eof(); ds.Next())
        seen.push_back(DumpValue(ds.FieldByName("NOME").Value()));
    EXPECT_EQ(seen, (S{"'beta'", "'Alfa'", "'alfa'", "'gama'"}));
}

// Rows removed through one cursor leave the other on a row that still exists.
TEST(DataSet, CloneStaysOnAnExistingRowWhenTheSourceDeletes)
{
    TDataSet ds("T");
    makeTable(ds);
    TDataSet clone("C");
    clone.CloneCursor(ds);
    clone.Last(); // gama
    ds.First();
    ds.Delete();
    ds.Delete();
    EXPECT_EQ(clone.RecordCount(), 2);
    EXPECT_EQ(clone.RecNo(), 2);
    EXPECT_EQ(clone.FieldByName("NOME").AsString(), "gama");
    while (!ds.IsEmpty())
        ds.Delete();
    EXPECT_EQ(clone.RecNo(), 0);
    EXPECT_TRUE(clone.Eof());
    EXPECT_TRUE(clone.FieldByName("NOME").IsNull());
    ds.AppendRecord({7, "novo", TValue()});
    EXPECT_FALSE(clone.Eof());
    EXPECT_EQ(clone.FieldByName("NOME").AsString(), "novo");
}

TEST(DataSet, DateAndTimeFieldsConvertTextAndTakeInvalidValuesAsNull)
{
    TDataSet ds("T");
    ds.FieldDefs() = {def("HORA", TFieldType::ftTime), def("DIA", TFieldType::ftDate), def("MOMENTO", TFieldType::ftDateTime)};
    ds.CreateDataSet();
    ds.Append();
    TField& hora = ds.FieldByName("HORA");
    const struct {
        const char* text;
        QTime expected;
    } times[] = {
        {"10:30:00.250", QTime(10, 30, 0, 250)},
        {"10:30:15", QTime(10, 30, 15)},
        {" 08:05 ", QTime(8, 5)},
    };
    for (const auto& t : times) {
        hora.SetAsString(QString::fromLatin1(t.text));
        EXPECT_EQ(hora.Value(), TValue(t.expected)) << t.text;
    }
    for (const char* bad : {"abc", "25:00:00", "2026-01-01"})
        EXPECT_THROW(hora.SetAsString(QString::fromLatin1(bad)), EConvertError) << bad;
    hora.SetValue(QTime());
    ds.FieldByName("DIA").SetAsDate(QDate());
    ds.FieldByName("MOMENTO").SetAsDateTime(QDateTime());
    ds.Post();
    EXPECT_EQ(DumpRows(ds), (S{"null | null | null"}));
}

TEST(DataSet, AssignmentConvertsAndCutsTextToTheFieldSize)
{
    TDataSet ds("T");
    makeTable(ds);
    ds.Append();
    ds.FieldByName("NOME").SetAsString("abcdefghijKLM");
    ds.FieldByName("GRUPO").SetValue("42");
    ds.FieldByName("VALOR").SetValue("");
    ds.Post();
    EXPECT_EQ(DumpRows(ds).back(), "i:42 | 'abcdefghij' | null");
    ds.Edit();
    EXPECT_THROW(ds.FieldByName("GRUPO").SetValue("x"), EConvertError);
    ds.Cancel();
    EXPECT_THROW(ds.FieldByName("NOME").SetAsString("y"), EDatabaseError); // not editing
}

TEST(DataSet, CreateDataSetFiresTheOpenEvents)
{
    TDataSet ds("T");
    ds.FieldDefs() = {def("A", TFieldType::ftInteger)};
    std::vector<std::string> events;
    ds.BeforeOpen = [&](TDataSet&) { events.push_back("BeforeOpen"); };
    ds.AfterOpen = [&](TDataSet&) { events.push_back("AfterOpen"); };
    ds.CreateDataSet();
    EXPECT_EQ(events, (S{"BeforeOpen", "AfterOpen"}));
}

} // namespace

// Code-page bytes go into a text field as the decoded text would: cut to the
// field's size, read back while editing, kept apart from a later assignment.
TEST(DataSet, CodePageTextIsStoredAsItsDecodedText)
{
    TDataSet ds("T");
    makeTable(ds);
    ds.Append();
    ds.FieldByName("NOME").SetAsCodePageText("a\xE7\xE3o e mais texto", 17);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QStringLiteral("ação e mai"));
    EXPECT_FALSE(ds.FieldByName("NOME").IsNull());
    ds.FieldByName("GRUPO").SetAsCodePageText("42", 2); // not a text field: converted as text would be
    ds.Post();
    EXPECT_EQ(DumpRows(ds).back(), "i:42 | 'ação e mai' | null");
    // A later assignment in the same edit wins over the bytes.
    ds.Append();
    ds.FieldByName("NOME").SetAsCodePageText("bytes", 5);
    ds.FieldByName("NOME").SetAsString("texto");
    ds.Post();
    EXPECT_EQ(DumpRows(ds).back(), "null | 'texto' | null");
    ds.Edit();
    ds.FieldByName("NOME").SetAsCodePageText("", 0);
    ds.Post();
    EXPECT_EQ(DumpRows(ds).back(), "null | '' | null");
    EXPECT_THROW(ds.FieldByName("NOME").SetAsCodePageText("x", 1), EDatabaseError); // not editing
}

// A forward-only reader gives each row back as it leaves it; the rows it has
// not reached stay readable, the ones it left raise instead of reading as
// nulls. Hidden rows go at once; closing ends the mode.
TEST(DataSet, ForwardOnlyReaderGivesRowsBack)
{
    TDataSet ds("T");
    makeTable(ds);
    for (int i = 0; i < 3000; ++i) // rows enough for several blocks of storage
        ds.AppendRecord({3, QStringLiteral("n%1").arg(i), Currency::fromInt(i)});
    ds.SetFilter([](const TRecordView& r) { return r["GRUPO"].toInt64() != 1; });
    ds.SetFiltered(true);
    ds.First();
    ds.SetForwardOnly(true);
    QStringList nomes;
    int n = 0;
    for (; !ds.Eof(); ds.Next(), ++n)
        if (n < 2)
            nomes << ds.FieldByName("NOME").AsString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("beta"), QStringLiteral("alfa")}));
    EXPECT_EQ(n, 3002);
    EXPECT_EQ(ds.RecordCount(), 3002);
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QStringLiteral("n2999")); // the last row is still current
    ds.First();
    EXPECT_THROW(ds.FieldByName("NOME").AsString(), EDatabaseError);
    EXPECT_THROW(ds.RowValues(1), EDatabaseError);
    EXPECT_THROW(ds.SetFiltered(true), EDatabaseError); // the filter cannot see given-back rows
    ds.Close();
    EXPECT_FALSE(ds.ForwardOnly());
}

namespace {
// Every record's values in view order, as text.
std::vector<std::string> viewRows(TDataSet& ds)
{
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out.push_back(ds.FieldByName("GRUPO").AsString().toStdString() + "|" +
                      ds.FieldByName("NOME").AsString().toStdString() + "|" + (ds.FieldByName("NOME").IsNull() ? "n" : "v") +
                      "|" + ds.FieldByName("VALOR").AsString().toStdString());
    return out;
}
} // namespace

// Rows appended to a sorted table stand where sorting the whole table again
// puts them (equal keys in the order they came, nulls first, descending
// too), and a lookup by the index's leading fields finds the first match in
// that order, as a look at every row does.
TEST(DataSet, AppendsToASortedTableAndLookupsByItsKeyMatchAFullSort)
{
    struct Case {
        const char* index;
        bool descending;
    };
    const Case cases[] = {{"GRUPO", false}, {"GRUPO;NOME", false}, {"NOME", false}, {"GRUPO;NOME", true}, {"VALOR", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + (c.descending ? " desc" : ""));
        TDataSet inc("Inc"), whole("Whole");
        for (TDataSet* ds : {&inc, &whole}) {
            ds->FieldDefs() = {def("GRUPO", TFieldType::ftInteger), def("NOME", TFieldType::ftString, 10),
                               def("VALOR", TFieldType::ftCurrency)};
            ds->CreateDataSet();
        }
        inc.SetIndexFieldNames(c.index);
        inc.SetIndexDescending(c.descending);
        for (int i = 0; i < 300; ++i) {
            const TValue grupo = i % 11 == 0 ? TValue() : TValue(qint64((i * 7) % 5));
            const TValue nome = i % 13 == 0 ? TValue() : i % 17 == 0 ? TValue(QString()) : TValue(QString("n%1").arg(i % 6));
            const TValue valor = i % 4 == 0 ? TValue() : TValue(Currency::fromInt(i % 9));
            inc.AppendRecord({grupo, nome, valor});
            whole.AppendRecord({grupo, nome, valor});
            // The cursor is on the row just posted.
            ASSERT_EQ(inc.FieldByName("VALOR").AsString(), whole.FieldByName("VALOR").AsString());
        }
        whole.SetIndexFieldNames(c.index);
        whole.SetIndexDescending(c.descending);
        ASSERT_EQ(viewRows(inc), viewRows(whole));

        const QStringList campos = QString(c.index).split(';');
        const QString campo = campos.first();
        const std::vector<TValue> procurados =
            campo == "GRUPO" ? std::vector<TValue>{qint64(3), TValue(), qint64(9)}
            : campo == "NOME" ? std::vector<TValue>{QString("n2"), TValue(), QString(), QString("zz")}
                              : std::vector<TValue>{Currency::fromInt(4), TValue(), Currency::fromInt(100)};
        for (const TValue& v : procurados) {
            // The first match in view order, looked for row by row.
            int esperado = 0, recno = 0;
            for (whole.First(); !whole.Eof(); whole.Next()) {
                ++recno;
                const TField& f = whole.FieldByName(campo);
                const TValue have = f.Value();
                const TValue want = f.Coerce(v);
                if (have.isNull() == want.isNull() && TValue::compare(have, want) == 0) {
                    esperado = recno;
                    break;
                }
            }
            EXPECT_EQ(inc.Locate(campo, {v}), esperado != 0) << v.toString().toStdString();
            if (esperado != 0) {
                EXPECT_EQ(inc.RecNo(), esperado) << v.toString().toStdString();
            }
        }
    }
}

/*
 * Tests for TClientDataSet. They cover how key and partition fields are found, and the defaults a
 * new record gets: the partition from a provider and a unique negative temporary key from a random
 * source. They also cover how a DB parameter is filled on open, how empty required fields are
 * refused and reported in developer mode, and how XML data packets are saved and loaded. The
 * provider, random source and developer flags are static and shared by every table. The fixture
 * clears them after each test. scriptDraws replaces the random source with a fixed list so key
 * drawing can be traced draw by draw. DumpRows and structure turn tables into string lists for
 * comparison.
 */
#include "Intercept.Tclientdataset.h"

#include "DataSetDump.h"
#include "Exceptions.h"
#include "RecordingUi.h"
#include "Settings.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

#include <deque>

namespace {

using S = std::vector<std::string>;

// Every test starts before the hand-off: no partition, the default random
// source, developer mode off.
class ClientDataSet : public ::testing::Test {
protected:
    // Without this reset, one test's provider, random source or developer mode would carry into
    // the next test, because all three are static.
    void TearDown() override
    {
        TClientDataSet::SetPartitionProvider(nullptr);
        TClientDataSet::SetRandomSource(nullptr);
        Settings::ResetDeveloperFlagsForTests();
    }

    // Draws come from the list; the test fails if the code asks for more.
    void scriptDraws(std::deque<quint32> draws)
    {
        // The draws are stored in the fixture, and the source reads them through this. The fixture
        // lives longer than every table in the test, and TearDown removes the source.
        m_draws = std::move(draws);
        TClientDataSet::SetRandomSource([this]() -> quint32 {
            if (m_draws.empty()) {
                ADD_FAILURE() << "more draws than scripted";
                // Returns 0 so the code under test can go on. The tests below show that 0 counts
                // as no key.
                return 0;
            }
            const quint32 v = m_draws.front();
            m_draws.pop_front();
            return v;
        });
    }

    // The draws not yet used. Tests check it is empty to prove that exactly the scripted draws
    // were taken.
    std::deque<quint32> m_draws;
};

// PK_TAB, DB, NOME.
void makeKeyedTable(TClientDataSet& cds)
{
    // By the naming rule tested below, PK_TAB becomes the key field and DB the partition field.
    cds.AddField("PK_TAB", TFieldType::ftInteger);
    cds.AddField("DB", TFieldType::ftInteger);
    cds.AddField("NOME", TFieldType::ftString, 30);
    cds.CreateDataSet();
}

// A new record with only its name filled (AppendRecord would overwrite the defaults with nulls).
void addNamed(TClientDataSet& cds, const QString& name)
{
    cds.Append();
    cds.FieldByName("NOME").SetAsString(name);
    // Post stores the row, so its key counts when later keys are checked for uniqueness.
    cds.Post();
}

// ------------------------------------------------------------ key and partition fields

TEST_F(ClientDataSet, FindsKeyAndPartitionFields)
{
    struct Case {
        QStringList fields;
        QString key, partition;
    };
    // From these cases, the key is the first field whose name starts with PK_ in any case, other
    // than PK_AD_REQ and PK_ORIGEM. The partition is a field named exactly DB, so DBX does not
    // count. A bare PK, or PK_ in the middle of a name, is no key.
    const Case cases[] = {
        {{"PK_AD_REQ", "PK_ORIGEM", "PK_TABUNIDADE", "DB"}, "PK_TABUNIDADE", "DB"},
        {{"pk_ad_req", "pk_conta", "db"}, "pk_conta", "db"},
        {{"ID", "PK_A", "PK_B", "DBX", "DB"}, "PK_A", "DB"},
        {{"PK_AD_REQ", "PK_ORIGEM", "NOME"}, "", ""},
        {{"PK", "XPK_A", "NOME"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.join(',').toStdString());
        TClientDataSet cds("Cds");
        for (const auto& f : c.fields)
            cds.AddField(f, TFieldType::ftInteger);
        cds.CreateDataSet();
        EXPECT_EQ(cds.KeyFieldName(), c.key);
        EXPECT_EQ(cds.PartitionFieldName(), c.partition);
        for (int i = 0; i < cds.FieldCount(); ++i) {
            const TField& f = cds.Fields(i);
            const bool marked = f.FieldName() == c.key || f.FieldName() == c.partition;
            // The key and partition fields get pfInKey in addition to the update and where flags
            // that every field has.
            EXPECT_EQ(f.ProviderFlags(), marked ? (pfInUpdate | pfInWhere | pfInKey) : (pfInUpdate | pfInWhere))
                << f.FieldName().toStdString();
        }
    }
}

TEST_F(ClientDataSet, FindsTheKeyAgainAfterLoadingAnotherStructure)
{
    TClientDataSet first("A");
    first.AddField("PK_NOVO", TFieldType::ftInteger);
    first.CreateDataSet();
    const QByteArray packet = first.SaveToBytes();

    TClientDataSet cds("Cds");
    makeKeyedTable(cds);
    EXPECT_EQ(cds.KeyFieldName(), "PK_TAB");
    // Loading a packet replaces the structure, and the key is looked for again among the new
    // fields.
    cds.LoadFromBytes(packet);
    EXPECT_EQ(cds.KeyFieldName(), "PK_NOVO");
    EXPECT_TRUE(cds.FieldByName("PK_NOVO").InUpdateKey());
}

// ------------------------------------------------------------ new-record defaults

TEST_F(ClientDataSet, NewRecordGetsPartitionAndUniqueNegativeKey)
{
    TClientDataSet cds("Cds");
    makeKeyedTable(cds);
    // 5 -> -5; 5 again collides -> 7 -> -7; 0 is no key -> 0xFFFFFFFF is -1;
    // 0x80000000 is the lowest key.
    scriptDraws({5, 5, 7, 0, 0xFFFFFFFFu, 0x80000000u});
    for (int i = 0; i < 4; ++i)
        addNamed(cds, QString::number(i));
    // DB is -1 in every row, because without a partition provider the partition is -1.
    EXPECT_EQ(DumpRows(cds), (S{"i:-5 | i:-1 | '0'", "i:-7 | i:-1 | '1'", "i:-1 | i:-1 | '2'",
                                "i:-2147483648 | i:-1 | '3'"}));
    // The list is empty, so the collision cost exactly one extra draw and 0 exactly one.
    EXPECT_TRUE(m_draws.empty());

    // After the hand-off the partition is the client's.
    TClientDataSet::SetPartitionProvider([] { return 12; });
    // Append alone applies the defaults, before any post; Cancel then discards the record.
    scriptDraws({9});
    cds.Append();
    EXPECT_EQ(cds.FieldByName("DB").Value(), TValue(12));
    EXPECT_EQ(cds.FieldByName("PK_TAB").Value(), TValue(-9));
    cds.Cancel();
}

TEST_F(ClientDataSet, TemporaryKeyIsUniqueAlsoAgainstFilteredOutRows)
{
    TClientDataSet cds("Cds");
    makeKeyedTable(cds);
    // The row that will be hidden takes -5 while it is still visible.
    scriptDraws({5});
    addNamed(cds, "escondida");
    cds.SetFilter([](const TRecordView& r) { return r["NOME"].toString() != "escondida"; });
    cds.SetFiltered(true);
    // The first draw, 5, collides with the hidden row, so a second draw gives -6. Keys are checked
    // against every row, not only the visible ones.
    scriptDraws({5, 6});
    addNamed(cds, "nova");
    cds.SetFiltered(false);
    EXPECT_EQ(DumpColumn(cds, "PK_TAB"), (S{"i:-5", "i:-6"}));
}

TEST_F(ClientDataSet, DefaultsRunAfterTheUsersNewRecordHandler)
{
    struct Case {
        const char* what;
        TValue keyFromHandler, dbFromHandler;
        std::deque<quint32> draws;
        std::string expected; // PK_TAB | DB
    };
    // The handler runs first and sees a null key. A key of zero or more, or an unused negative
    // key, is kept. A negative key already in use, or a null key, is drawn again. A null DB
    // receives the partition -1, while a DB the handler set is kept.
    const Case cases[] = {
        {"positive key kept", 42, 3, {}, "i:42 | i:3"},
        {"zero kept", 0, TValue(), {}, "i:0 | i:-1"},
        {"unused negative key kept", -8, TValue(), {}, "i:-8 | i:-1"},
        {"negative key in use is redrawn", -5, TValue(), {11}, "i:-11 | i:-1"},
        {"null key drawn", TValue(), TValue(), {12}, "i:-12 | i:-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TClientDataSet cds("Cds");
        makeKeyedTable(cds);
        // Each case starts from a table whose only row holds -5, so the case with -5 collides.
        scriptDraws({5});
        addNamed(cds, "existente"); // holds -5
        bool keyWasNullInHandler = false;
        cds.OnNewRecord = [&](TDataSet& ds) {
            keyWasNullInHandler = ds.FieldByName("PK_TAB").IsNull();
            ds.FieldByName("PK_TAB").SetValue(c.keyFromHandler);
            ds.FieldByName("DB").SetValue(c.dbFromHandler);
        };
        // Each case scripts exactly the draws it needs; an empty list means Append must not draw
        // at all.
        scriptDraws(c.draws);
        cds.Append();
        EXPECT_TRUE(keyWasNullInHandler);
        EXPECT_EQ(DumpValue(cds.FieldByName("PK_TAB").Value()) + " | " + DumpValue(cds.FieldByName("DB").Value()),
                  c.expected);
        EXPECT_TRUE(m_draws.empty());
        cds.Cancel();
    }
}

TEST_F(ClientDataSet, ErrorsOfTheDefaultsDoNotStopTheNewRecord)
{
    // A text key that is no number, and a partition provider that fails.
    TClientDataSet cds("Cds");
    cds.AddField("PK_TEXTO", TFieldType::ftString, 10);
    cds.AddField("DB", TFieldType::ftInteger);
    cds.CreateDataSet();
    // The provider throws, yet Append must succeed and leave DB null rather than pass the error
    // on.
    TClientDataSet::SetPartitionProvider([]() -> int { throw EDatabaseError("sem conexão"); });
    cds.OnNewRecord = [](TDataSet& ds) { ds.FieldByName("PK_TEXTO").SetAsString("abc"); };
    ASSERT_NO_THROW(cds.Append());
    EXPECT_EQ(cds.FieldByName("PK_TEXTO").AsString(), "abc");
    EXPECT_TRUE(cds.FieldByName("DB").IsNull());
    cds.Post();
    EXPECT_EQ(cds.RecordCount(), 1);

    // A random source that never gives a key leaves the key empty instead of hanging.
    TClientDataSet keyed("Cds2");
    makeKeyedTable(keyed);
    // Zero is the draw that counts as no key, so this source can never give one.
    TClientDataSet::SetRandomSource([] { return quint32(0); });
    ASSERT_NO_THROW(keyed.Append());
    EXPECT_TRUE(keyed.FieldByName("PK_TAB").IsNull());
}

TEST_F(ClientDataSet, DefaultRandomSourceGivesDistinctNegativeKeys)
{
    TClientDataSet cds("Cds");
    makeKeyedTable(cds);
    // Without scripted draws the default source is used. All 200 keys must be negative and
    // different.
    for (int i = 0; i < 200; ++i)
        addNamed(cds, {});
    std::set<qint64> keys;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        EXPECT_LT(cds.FieldByName("PK_TAB").AsLargeInt(), 0);
        keys.insert(cds.FieldByName("PK_TAB").AsLargeInt());
    }
    EXPECT_EQ(keys.size(), 200u);
}

// ------------------------------------------------------------ parameters

TEST_F(ClientDataSet, ParameterDbCarriesThePartitionOnOpen)
{
    TClientDataSet cds("Cds");
    cds.AddField("A", TFieldType::ftInteger);
    // Declared in lower case, as a string output parameter with a value. Opening makes it an
    // integer input holding the partition.
    cds.Params().Add("db", TFieldType::ftString, TParamType::ptOutput).SetAsString("x");
    cds.Open();
    // Parameter lookup ignores case.
    const TParam& db = cds.Params().ParamByName("DB");
    EXPECT_EQ(db.Value(), TValue(-1));
    EXPECT_EQ(db.DataType(), TFieldType::ftInteger);
    EXPECT_EQ(db.ParamType(), TParamType::ptInput);

    cds.Close();
    // After a provider is set, CreateDataSet fills the parameter again, this time with the
    // provider's 7.
    TClientDataSet::SetPartitionProvider([] { return 7; });
    cds.CreateDataSet();
    EXPECT_EQ(db.Value(), TValue(7));

    // Other parameters are left alone.
    TClientDataSet other("Outro");
    other.AddField("A", TFieldType::ftInteger);
    // A parameter with any other name keeps its value and type through Open.
    other.Params().Add("EXERCICIO").SetAsInteger(2026);
    other.Open();
    EXPECT_EQ(other.Params().ParamByName("exercicio").Value(), TValue(2026));
}

TEST(Params, FindsByNameAndKeepsTypes)
{
    TParams params;
    params.Add("NOME");
    params.Add("VALOR", TFieldType::ftBCD);
    // Lookup ignores case and returns the stored parameter itself, not a copy.
    EXPECT_EQ(&params.ParamByName("nome"), &params.Items(0));
    EXPECT_EQ(params.FindParam("OUTRO"), nullptr);
    // ParamByName throws EDatabaseError naming the missing parameter, while FindParam returns
    // null.
    try {
        params.ParamByName("OUTRO");
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Parameter 'OUTRO' not found");
    }

    TParam& nome = params.ParamByName("NOME");
    EXPECT_TRUE(nome.IsNull());
    // A parameter declared without a type takes the type of its first value, and Clear keeps that
    // type.
    nome.SetValue("Ação");
    EXPECT_EQ(nome.DataType(), TFieldType::ftString); // taken from the value
    nome.Clear();
    EXPECT_TRUE(nome.IsNull());
    EXPECT_EQ(nome.DataType(), TFieldType::ftString);

    TParam& valor = params.ParamByName("VALOR");
    // A declared type survives SetValue, but the typed setter SetAsDate replaces it with ftDate.
    valor.SetValue(Currency::fromInt(3));
    EXPECT_EQ(valor.DataType(), TFieldType::ftBCD); // declared type kept
    valor.SetAsDate(QDate(2026, 1, 31));
    EXPECT_EQ(valor.DataType(), TFieldType::ftDate);
    EXPECT_EQ(valor.AsDate(), QDate(2026, 1, 31));
    // Setting a null date-time makes the parameter null.
    valor.SetAsDateTime(QDateTime());
    EXPECT_TRUE(valor.IsNull());

    params.Clear();
    EXPECT_TRUE(params.IsEmpty());
}

// ------------------------------------------------------------ developer report

// The post refuses an empty required field in the platform's words; the
// developer mode also lists every empty one before that.
TEST_F(ClientDataSet, EmptyRequiredFieldsAreRefusedAndReportedInDeveloperMode)
{
    // Records each message box shown, so the developer report can be read back.
    RecordingUi ui;
    TClientDataSet cds("CdsTeste");
    // CODIGO's display label is codigoItem, and the error message uses that label.
    cds.AddField("CODIGO", TFieldType::ftInteger, 0, "codigoItem").Required = true;
    cds.AddField("NOME", TFieldType::ftString, 10).Required = true;
    cds.AddField("OBS", TFieldType::ftString, 10);
    cds.CreateDataSet();
    // Returns the post's error message, or an empty string when the post succeeds.
    auto mensagemDoPost = [&] {
        try {
            cds.Post();
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return QString();
    };

    cds.Append();
    cds.FieldByName("CODIGO").SetAsInteger(1);
    EXPECT_EQ(mensagemDoPost(), QStringLiteral("Field 'NOME' must have a value"));
    // A refused post leaves the record in insert mode so it can be corrected.
    EXPECT_EQ(cds.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(ui.boxes.empty()); // developer mode off
    cds.FieldByName("CODIGO").Clear();
    cds.FieldByName("NOME").SetAsString("x");
    // The field is named as the user sees it.
    EXPECT_EQ(mensagemDoPost(), QStringLiteral("Field 'codigoItem' must have a value"));
    cds.FieldByName("CODIGO").SetAsInteger(1);
    EXPECT_EQ(mensagemDoPost(), QString());
    EXPECT_EQ(cds.RecordCount(), 1);

    // Turns developer mode on for the rest of the test; TearDown turns it off again.
    Settings::InitDeveloperFlags({"RERUR.exe", "1", QStringLiteral(MIRVA_DEV_SWITCH)});
    cds.Append();
    cds.FieldByName("OBS").SetAsString("obs");
    // The exception still names only the first empty required field, but a single report box lists
    // every one.
    EXPECT_EQ(mensagemDoPost(), QStringLiteral("Field 'codigoItem' must have a value"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The report's lines are separated by carriage returns. The heading is padded with blanks to
    // 35 characters before its closing **. Each empty field is listed with empty parentheses.
    const QString expected = QStringLiteral("** ANÁLISE SÓ NO MODO %1").arg(QStringLiteral(MIRVA_DEV_SWITCH).toUpper())
                                 .leftJustified(35, QLatin1Char(' '))
        + "**\r** CAMPOS REQUERIDOS SEM PREENCHER **\r**CdsTeste**\rCODIGO()\rNOME()\r";
    EXPECT_EQ(ui.boxes[0].Text, expected);
    EXPECT_EQ(ui.boxes[0].Type, TMsgDlgType::mtCustom);
    cds.Cancel();

    // Fields filled by the BeforePost handler count as filled.
    cds.BeforePost = [](TDataSet& ds) { ds.FieldByName("NOME").SetAsString("x"); };
    // CODIGO is set and NOME is null. The BeforePost handler fills NOME before the check, so no
    // second box appears and the row is stored.
    cds.AppendRecord({2, TValue(), TValue()});
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(cds.RecordCount(), 2);
}

// ------------------------------------------------------------ data packets

// One field of every kind the packets carry, with labels and a required field.
void makeAllTypes(TClientDataSet& cds)
{
    cds.AddField("TEXTO", TFieldType::ftString, 30, "nomeCampo");
    cds.AddField("PEQUENO", TFieldType::ftSmallint);
    cds.AddField("INTEIRO", TFieldType::ftInteger, 0, "idOrgao");
    cds.AddField("GRANDE", TFieldType::ftLargeint);
    cds.AddField("LOGICO", TFieldType::ftBoolean);
    cds.AddField("REAL", TFieldType::ftFloat);
    cds.AddField("MOEDA", TFieldType::ftCurrency);
    cds.AddField("DECIMAL", TFieldType::ftBCD, 2);
    cds.AddField("DATA", TFieldType::ftDate);
    cds.AddField("HORA", TFieldType::ftTime);
    cds.AddField("MOMENTO", TFieldType::ftDateTime);
    cds.AddField("MEMO", TFieldType::ftMemo);
    cds.AddField("BINARIO", TFieldType::ftBlob);
    cds.CreateDataSet();
    // The first row has every field filled. The text needs escaping; the large integer is 2^53+1,
    // which a double cannot hold exactly; and the date-times carry milliseconds.
    cds.AppendRecord({"Ação – çã \"aspas\" & <tag>", 7, -2147483647, qint64(9007199254740993LL), true, 0.1,
                      Currency::fromRaw(-1), Currency::fromRaw(12345600), QDate(2026, 12, 14), QTime(23, 59, 58, 7),
                      QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0, 123)), "linha 1\r\nlinha 2\ttab\n'fim'",
                      QByteArray("\x00\x01\xff<&", 5)});
    // The second row mixes nulls with false, an empty memo and a tiny negative double.
    cds.AppendRecord({"só texto", TValue(), TValue(), TValue(), false, -1e-300, TValue(), TValue(), TValue(),
                      TValue(), TValue(), "", TValue()});
    // The third row is entirely null.
    cds.AppendRecord({});
    // Required from here on (a post would refuse the empty row): the packet
    // still carries the flag.
    cds.FieldByName("TEXTO").SetRequired(true);
}

// Gives one line per field: name, type number, size, precision, scale, label and the required
// flag. Two tables' structures can then be compared as string lists.
std::vector<std::string> structure(const TDataSet& ds)
{
    std::vector<std::string> out;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        // Precision is read from the field definition, and the other values from the field.
        const TFieldDef& d = ds.FieldDefs().at(size_t(i));
        out.push_back(QStringLiteral("%1 %2 size=%3 prec=%4 scale=%5 label=%6 req=%7")
                          .arg(f.FieldName())
                          .arg(int(f.DataType()))
                          .arg(f.Size())
                          .arg(d.Precision)
                          .arg(f.Scale())
                          .arg(f.DisplayLabel())
                          .arg(f.Required())
                          .toStdString());
    }
    return out;
}

TEST_F(ClientDataSet, DataPacketRoundTripsEveryTypeThroughBytesStreamAndFile)
{
    TClientDataSet source("CdsOrigem");
    makeAllTypes(source);
    // Saving ignores the filter and the index in force.
    source.SetIndexFieldNames("INTEIRO");
    source.SetFilter([](const TRecordView&) { return false; });
    source.SetFiltered(true);
    // The source has a filter that hides every row, and the packet must still carry all three
    // rows.
    const QByteArray packet = source.SaveToBytes();
    source.SetFiltered(false);
    source.SetIndexFieldNames("");

    TClientDataSet fromBytes("CdsDestino");
    fromBytes.LoadFromBytes(packet);
    EXPECT_TRUE(fromBytes.Active());
    // Comparing structures also checks the labels and the required flag that was set after the
    // rows were added.
    EXPECT_EQ(structure(fromBytes), structure(source));
    EXPECT_EQ(DumpRows(fromBytes), DumpRows(source));
    // The same table saves to the same bytes.
    EXPECT_EQ(fromBytes.SaveToBytes(), packet);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("LOG_MIRVA.XML");
    source.SaveToFile(file);
    TClientDataSet fromFile("CdsArquivo");
    fromFile.LoadFromFile(file);
    EXPECT_EQ(DumpRows(fromFile), DumpRows(source));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    source.SaveToStream(buffer);
    // Rewinds the buffer, so loading reads the bytes just written.
    buffer.seek(0);
    TClientDataSet fromStream("CdsStream");
    fromStream.LoadFromStream(buffer);
    EXPECT_EQ(DumpRows(fromStream), DumpRows(source));
}

// Values at the edges of what the packets carry come back exactly.
TEST_F(ClientDataSet, DataPacketKeepsEdgeValues)
{
    TClientDataSet source("CdsOrigem");
    source.AddField("TEXTO", TFieldType::ftString, 40);
    source.AddField("DATA", TFieldType::ftDate);
    source.AddField("MOMENTO", TFieldType::ftDateTime);
    source.AddField("MOEDA", TFieldType::ftCurrency);
    source.AddField("DECIMAL", TFieldType::ftBCD, 2);
    source.CreateDataSet();
    // Blanks at both ends, quotes, ampersands and control characters must survive attribute
    // encoding. A very early date and date-time test how far back dates go.
    source.AppendRecord({"  a 'b' & \"c\" \r\n \t x  ", QDate(1850, 1, 2), QDateTime(QDate(1, 1, 1), QTime(0, 0)),
                         Currency::fromRaw(-1), Currency::fromRaw(-123400)});
    // Characters outside the Basic Multilingual Plane, a year below 1000, and the lowest and
    // highest raw currency values.
    source.AppendRecord({QString::fromUtf8("€ 😀 ŝ ☃ Ω"), QDate(999, 12, 31), QDateTime(QDate(1899, 12, 30), QTime(1, 2, 3, 4)),
                         Currency::fromRaw(std::numeric_limits<qint64>::min()), Currency::fromRaw(std::numeric_limits<qint64>::max())});
    TClientDataSet back("CdsDestino");
    back.LoadFromBytes(source.SaveToBytes());
    EXPECT_EQ(DumpRows(back), DumpRows(source));
}

TEST_F(ClientDataSet, DataPacketTextIsTheClassicFormat)
{
    TClientDataSet cds("CdsLog");
    cds.AddField("ARQUIVO", TFieldType::ftString, 30);
    cds.AddField("REGISTROS", TFieldType::ftInteger);
    cds.AddField("VALOR", TFieldType::ftBCD, 2);
    cds.CreateDataSet();
    cds.AppendRecord({"a&b\r\n\"ç\"", 1, Currency::fromRaw(15000)});
    // The second record stays in insert state with only ARQUIVO set.
    cds.Append();
    cds.FieldByName("ARQUIVO").SetAsString("x");
    // A pending edit is posted before saving.
    const QByteArray packet = cds.SaveToBytes();
    // Null fields are left out of a ROW. CR and LF become numeric character references. A
    // two-decimal BCD is declared with WIDTH 18. Raw 15000 is written as 1.5, so the raw value
    // carries four decimal places.
    EXPECT_EQ(QString::fromUtf8(packet).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
              "<FIELD attrname=\"ARQUIVO\" fieldtype=\"string\" WIDTH=\"30\"/>"
              "<FIELD attrname=\"REGISTROS\" fieldtype=\"i4\"/>"
              "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"18\"/>"
              "</FIELDS><PARAMS/></METADATA><ROWDATA>"
              "<ROW ARQUIVO=\"a&amp;b&#013;&#010;&quot;ç&quot;\" REGISTROS=\"1\" VALOR=\"1.5\"/>"
              "<ROW ARQUIVO=\"x\"/>"
              "</ROWDATA></DATAPACKET>\n");
}

TEST_F(ClientDataSet, LoadsAPacketWithChangeLogWrittenByAnotherProgram)
{
    TClientDataSet cds("CdsReceitas");
    // A fixture packet written by another program. The field types, sizes, labels and rows must
    // all be read from it.
    cds.LoadFromFile(QStringLiteral(MIRVA_FIXTURES_DIR "/datapackets/foreign_changelog.xml"));
    EXPECT_EQ(cds.FieldNames(),
              QStringList({"CODIGO", "DESCRICAO", "PERCENTUAL", "VALOR", "DATA", "ALTERADO", "OBS"}));
    EXPECT_TRUE(cds.FieldByName("CODIGO").Required());
    EXPECT_EQ(cds.FieldByName("DESCRICAO").Size(), 40);
    // VALOR is read as a BCD with scale 2 and OBS as a memo, taken from the fixture's field
    // declarations.
    EXPECT_EQ(cds.FieldByName("VALOR").DataType(), TFieldType::ftBCD);
    EXPECT_EQ(cds.FieldByName("VALOR").Scale(), 2);
    EXPECT_EQ(cds.FieldByName("OBS").DataType(), TFieldType::ftMemo);
    EXPECT_EQ(DumpRows(cds),
              (S{
                  "i:1 | 'Dedução FUNDEB' | d:20 | c:1500.5000 | D:2025-01-31 | DT:2025-01-31 08:15:00.000 | "
                  "'linha 1\r\nlinha 2'",
                  "i:2 | 'Saúde – ASPS' | d:15 | c:12.2500 | D:2025-02-28 | null | null",
                  "i:3 | '\"Nova\" & <outra>' | null | null | null | DT:2025-12-14 10:30:00.000 | null",
                  "i:5 | null | d:0.125 | null | null | null | null",
              }));
}

TEST_F(ClientDataSet, DataPacketReadsDateTimesWithAndWithoutMilliseconds)
{
    const QByteArray head = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"M\" fieldtype=\"dateTime\"/>"
                            "<FIELD attrname=\"H\" fieldtype=\"time\"/></FIELDS></METADATA><ROWDATA>";
    TClientDataSet cds("Cds");
    // Milliseconds may follow the seconds directly, as in 23:59:58123. A date-time given only as a
    // date reads as midnight.
    cds.LoadFromBytes(head + "<ROW M=\"20261231T23:59:58\" H=\"23:59:58\"/><ROW M=\"20261231T23:59:58123\" H=\"07:00:01042\"/>"
                             "<ROW M=\"20261231\"/></ROWDATA></DATAPACKET>");
    EXPECT_EQ(DumpRows(cds), (S{"DT:2026-12-31 23:59:58.000 | T:23:59:58.000", "DT:2026-12-31 23:59:58.123 | T:07:00:01.042",
                                "DT:2026-12-31 00:00:00.000 | null"}));

    // A value that still cannot be read says where it is.
    try {
        // Row 3's H value has no seconds. The error names the value, the field and the row,
        // counting rows from 1.
        cds.LoadFromBytes(head + "<ROW M=\"20261231T23:59:58\"/><ROW/><ROW H=\"10:00\" M=\"20261231T23:59:58\"/>"
                                 "</ROWDATA></DATAPACKET>");
        ADD_FAILURE() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"10:00\" is not a valid value for field \"H\" in row 3")))
            << e.Message().toStdString();
    }
    // The three rows from the earlier successful load are still there after the failing load.
    EXPECT_EQ(cds.RecordCount(), 3);
}

TEST_F(ClientDataSet, MalformedPacketRaisesAndLeavesTheTableAsItWas)
{
    const struct {
        const char* what;
        const char* xml;
    } cases[] = {
        {"empty", ""},
        {"not xml", "isto não é xml"},
        {"unclosed", "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>"},
        {"other root", "<?xml version=\"1.0\"?><ROWDATA><ROW A=\"1\"/></ROWDATA>"},
        {"no metadata", "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>"},
        {"bad integer",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW A=\"1x\"/></ROWDATA></DATAPACKET>"},
        {"currency out of range",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"r8\" SUBTYPE=\"Money\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW A=\"1e30\"/></ROWDATA></DATAPACKET>"},
        {"bad date",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"date\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW A=\"20261340\"/></ROWDATA></DATAPACKET>"},
        {"nested table",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"nested\"><FIELDS/></FIELD></FIELDS>"
         "</METADATA><ROWDATA/></DATAPACKET>"},
        {"field without name",
         "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>"},
        {"broken entity",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS>"
         "</METADATA><ROWDATA><ROW A=\"a &amp b\"/></ROWDATA></DATAPACKET>"},
    };
    TClientDataSet cds("Cds");
    makeKeyedTable(cds);
    // One known row. Every bad packet must leave both this row and the structure unchanged.
    cds.AppendRecord({1, 2, "fica"});
    const S rowsBefore = DumpRows(cds);
    const auto structureBefore = structure(cds);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            cds.LoadFromBytes(QByteArray(c.xml));
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            // Every failure starts with the same prefix, whatever the cause.
            EXPECT_TRUE(e.Message().startsWith("Invalid XML data packet: ")) << e.Message().toStdString();
        }
        EXPECT_TRUE(cds.Active());
        EXPECT_EQ(structure(cds), structureBefore);
        EXPECT_EQ(DumpRows(cds), rowsBefore);
    }
    // A missing file or directory also raises EDatabaseError, for loading and saving alike.
    EXPECT_THROW(cds.LoadFromFile("/nonexistent/LOG_MIRVA.XML"), EDatabaseError);
    EXPECT_THROW(cds.SaveToFile("/nonexistent/dir/LOG_MIRVA.XML"), EDatabaseError);
    TClientDataSet closed("Fechada");
    // Saving a table that was never opened raises as well.
    EXPECT_THROW(closed.SaveToBytes(), EDatabaseError);
}

} // namespace

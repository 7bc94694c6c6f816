#include "DataSet.h"
#include "GeradorXML.h"
#include "Platform.h"
#include "RecordingUi.h"
#include "SemNovasThreads.h"
#include "TestArquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

TFieldDef def(const char* name, TFieldType type, int size = 0, const char* label = nullptr)
{
    TFieldDef d;
    d.Name = QString::fromUtf8(name);
    d.DataType = type;
    d.Size = size;
    if (label)
        d.DisplayLabel = QString::fromUtf8(label);
    return d;
}

// A small record table: two text fields (one labelled apart from its name),
// an integer and a date.
class OrgaoTable : public TDataSet {
public:
    OrgaoTable() : TDataSet(QStringLiteral("Orgao"))
    {
        FieldDefs() = {def("idOrgao", TFieldType::ftString, 2), def("NOME_ORGAO", TFieldType::ftString, 100, "nome"),
                       def("numeroNivelConta", TFieldType::ftInteger), def("data", TFieldType::ftDate)};
        CreateDataSet();
    }
    void add(const char* id, const TValue& nome, const TValue& nivel, const TValue& data)
    {
        AppendRecord({TValue(id), nome, nivel, data});
    }
};

class XmlWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
};

} // namespace

TEST(XmlElementName, RemovesEveryXmlExtension)
{
    struct Case {
        const char* file;
        const char* element;
    };
    const Case cases[] = {
        {"Orgao.xml", "Orgao"},
        {"ReceitaDespesaExtraOrcamentaria.xml", "ReceitaDespesaExtraOrcamentaria"},
        {"Orgao.XML", "Orgao"},
        {"A.xml.XML", "A"},
        {"Orgao.Xml", "Orgao.Xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElementoDoArquivo(QLatin1String(c.file)), QLatin1String(c.element));
}

TEST_F(XmlWriterTest, WritesTheFileByteForByteInTheTablesOrder)
{
    OrgaoTable t;
    // Appended out of order: the table's index decides the file's order.
    t.add("02", "A&B <C>", TValue(), TValue());
    t.add("01", QStringLiteral("Câmara – São João € ação"), 3, QDate(2026, 1, 31));
    t.SetIndexFieldNames(QStringLiteral("idOrgao"));

    const TResultadoXML r = GerarXML(t, dir.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum());

    ASSERT_TRUE(r.Ok) << r.Erro.toStdString();
    const QByteArray expected = Fixture(QStringLiteral("xml/Orgao.xml"));
    EXPECT_EQ(LeBytes(path("Orgao.xml")), expected);
    EXPECT_EQ(r.Elemento, "Orgao");
    EXPECT_EQ(r.Arquivo, path("Orgao.xml"));
    EXPECT_EQ(r.Bytes, expected.size());
    EXPECT_EQ(r.Registros, 2);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Orgao.xml"});
}

TEST_F(XmlWriterTest, WithoutAnIndexRecordsKeepTheirAppendOrder)
{
    OrgaoTable t;
    t.add("02", "b", 1, TValue());
    t.add("01", "a", 1, TValue());
    ASSERT_TRUE(GerarXML(t, dir.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum()).Ok);
    const QByteArray file = LeBytes(path("Orgao.xml"));
    EXPECT_LT(file.indexOf("<idOrgao>02<"), file.indexOf("<idOrgao>01<"));
}

TEST_F(XmlWriterTest, EmptyTableGivesThreeLinesAndReplacesAnOlderFile)
{
    {
        QFile old(path("Vazio.xml"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    OrgaoTable t;
    const TResultadoXML r = GerarXML(t, dir.path(), QStringLiteral("Vazio.xml"), TEraLayout::Comum());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(LeBytes(path("Vazio.xml")), Fixture(QStringLiteral("xml/Vazio.xml")));
    EXPECT_EQ(r.Registros, 0);
}

TEST_F(XmlWriterTest, OtherFilesSwitchTheTablesFilterOff)
{
    OrgaoTable t;
    t.add("01", "a", 1, TValue());
    t.add("02", "b", 1, TValue());
    t.SetFilter([](const TRecordView& rec) { return rec[0].toString() == "01"; });
    t.SetFiltered(true);
    ASSERT_TRUE(GerarXML(t, dir.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum()).Ok);
    EXPECT_FALSE(t.Filtered());
    EXPECT_TRUE(LeBytes(path("Orgao.xml")).contains("<idOrgao>02</idOrgao>"));
}

TEST_F(XmlWriterTest, EraRulesAreData)
{
    OrgaoTable t;
    t.add("01", "", 0, TValue());
    t.add("02", "dois", 1, TValue());

    TEraLayout era;
    era.renomeia.insert(QStringLiteral("Orgao"), QStringLiteral("OrgaoX"));
    era.filtros.push_back({QStringLiteral("Orgao"), {QStringLiteral("numeroNivelConta")}, QStringLiteral("0")});
    era.omissoes.push_back({QStringLiteral("Orgao"), QStringLiteral("nome")});

    const TResultadoXML r = GerarXML(t, dir.path(), QStringLiteral("Orgao.xml"), era);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Elemento, "Orgao"); // the name before renaming
    EXPECT_EQ(r.Registros, 1);
    EXPECT_EQ(LeBytes(path("Orgao.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n<OrgaoX>\r\n"
                         "<idOrgao>02</idOrgao>\r\n<nome>dois</nome>\r\n<numeroNivelConta>1</numeroNivelConta>\r\n"
                         "<data></data>\r\n</OrgaoX>\r\n</Sicap>\r\n"));
    // The file's filter stays set on the table.
    EXPECT_TRUE(t.Filtered());
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(XmlWriterTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    OrgaoTable t;
    t.add("01", "a", 1, TValue());
    RecordingUi ui;

    const TResultadoXML r = GerarXML(t, path("naoExiste"), QStringLiteral("Orgao.xml"), TEraLayout::Comum());
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Cancelado);
    EXPECT_FALSE(r.Erro.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("naoExiste/Orgao.xml")));

    EXPECT_FALSE(AvisaFalhaXML(r));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(ui.boxes[0].Buttons, unsigned(mbOK));
    EXPECT_EQ(ui.boxes[0].Text, QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para Orgao!\rErro: ") + r.Erro +
                                    QStringLiteral("\rArquivo será ignorado!"));
}

// Memory that runs out while a file is written is reported as that, in the
// user's words and with the file's name, instead of the system's terse words;
// no file is left.
TEST_F(XmlWriterTest, AWriteShortOfMemorySaysSoAndNamesTheFile)
{
    TDataSet t(QStringLiteral("Orgao"));
    t.FieldDefs() = {def("nome", TFieldType::ftMemo)};
    t.CreateDataSet();
    // One field larger than the room left: its line cannot be made.
    t.AppendRecord({TValue(QString(48 << 20, QLatin1Char('a')))});
    TResultadoXML r;
    {
        SemNovasThreads semMemoria(size_t(4) << 20);
        r = GerarXML(t, dir.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum());
    }
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Erro,
        QStringLiteral("Memória insuficiente para gravar o arquivo %1.")
            .arg(QDir::toNativeSeparators(path("Orgao.xml"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(XmlWriterTest, AFailureRemovesTheOlderFileOfThatName)
{
    {
        QFile old(path("Orgao.xml"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("from an earlier run");
    }
    OrgaoTable t;
    t.add("01", "a", 1, TValue());
    TEraLayout era;
    era.filtros.push_back({QStringLiteral("Orgao"), {QStringLiteral("naoHa")}, QStringLiteral("0")});

    const TResultadoXML r = GerarXML(t, dir.path(), QStringLiteral("Orgao.xml"), era);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Erro.contains("naoHa"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(XmlWriterTest, ACancelledWriteLeavesNoNewFile)
{
    OrgaoTable t;
    for (int i = 0; i < 10; ++i)
        t.add("01", "a", i, TValue());
    RecordingUi ui;

    int asked = 0;
    const TResultadoXML r = GerarXML(t, dir.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum(),
                                     [&] { return ++asked > 3; });
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Cancelado);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    EXPECT_FALSE(AvisaFalhaXML(r));
    EXPECT_TRUE(ui.boxes.empty());
}

// Each kind of value a table can hold becomes the element text it always had:
// amounts in their shortest form, dates and date-times as the day, texts in
// the code page with markup escaped and control characters blanked.
TEST_F(XmlWriterTest, EveryKindOfValueIsWrittenAsItsText)
{
    struct Case {
        TFieldType type;
        TValue value;
        QByteArray text;
    };
    const Case cases[] = {
        {TFieldType::ftCurrency, Currency::fromRaw(123450), "12.345"},
        {TFieldType::ftCurrency, Currency::fromInt(100), "100"},
        {TFieldType::ftCurrency, Currency::fromRaw(-1), "-0.0001"},
        {TFieldType::ftCurrency, Currency::fromRaw(0), "0"},
        {TFieldType::ftCurrency, Currency::fromRaw(std::numeric_limits<qint64>::min()), "-922337203685477.5808"},
        {TFieldType::ftLargeint, std::numeric_limits<qint64>::min(), "-9223372036854775808"},
        {TFieldType::ftInteger, 42, "42"},
        {TFieldType::ftDate, QDate(2026, 1, 5), "2026-01-05"},
        {TFieldType::ftDate, QDate(987, 12, 31), "0987-12-31"},
        {TFieldType::ftDateTime, QDateTime(QDate(2026, 2, 28), QTime(23, 59)), "2026-02-28"},
        {TFieldType::ftFloat, 0.1, "0.1"},
        {TFieldType::ftBoolean, true, "True"},
        {TFieldType::ftString, QStringLiteral("a&b<c>\x01" "d\te"), "a&amp;b&lt;c&gt; d\te"},
        {TFieldType::ftString, QString::fromUtf8("中 & ação"), "? &amp; a\xE7\xE3o"},
        {TFieldType::ftString, QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TDataSet t(QStringLiteral("Valor"));
        t.FieldDefs() = {def("v", c.type, 50)};
        t.CreateDataSet();
        t.AppendRecord({c.value});
        ASSERT_TRUE(GerarXML(t, dir.path(), QStringLiteral("Valor.xml"), TEraLayout::Comum()).Ok);
        EXPECT_EQ(LeBytes(path("Valor.xml")), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n<Valor>\r\n<v>" +
                                                  c.text + "</v>\r\n</Valor>\r\n</Sicap>\r\n");
    }
}

// ---------------------------------------------------------------- written while filled

namespace {

// What can happen to a table between two of its records while its file is
// being written as it fills.
enum class Durante { Nada, EditaAnterior, ApagaAnterior, PoeIndice, TabelaFiltrada, FiltroDaEra };

// Enough records that the writer's buffer reaches the file several times
// before the table is complete. A sorted or filtered table orders its view
// again at every post, so those cases fill fewer.
int registrosPara(Durante durante)
{
    return durante == Durante::PoeIndice || durante == Durante::TabelaFiltrada ? 2000 : 30000;
}

void preenche(OrgaoTable& t, Durante durante, TEscritorXML* escrita)
{
    const int kRegistros = registrosPara(durante);
    if (durante == Durante::TabelaFiltrada) {
        t.SetFilter([](const TRecordView& rec) { return rec[2].toInt64() % 2 == 0; });
        t.SetFiltered(true);
    }
    for (int i = 0; i < kRegistros; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("idOrgao")).SetAsString(i % 7 ? QStringLiteral("01") : QStringLiteral("02"));
        t.FieldByName(QStringLiteral("NOME_ORGAO")).SetAsString(QStringLiteral("Órgão & nome %1").arg(i));
        t.FieldByName(QStringLiteral("numeroNivelConta")).SetAsInteger(i % 3);
        if (i % 5)
            t.FieldByName(QStringLiteral("data")).SetAsDate(QDate(2026, 3, 1).addDays(i % 28));
        t.Post();
        if (i == kRegistros / 2) {
            switch (durante) {
            case Durante::EditaAnterior:
                ASSERT_TRUE(t.Locate(QStringLiteral("numeroNivelConta"), {TValue(1)}));
                t.Edit();
                t.FieldByName(QStringLiteral("NOME_ORGAO")).SetAsString(QStringLiteral("mudou"));
                t.Post();
                t.Last();
                break;
            case Durante::ApagaAnterior:
                t.First();
                t.Delete();
                t.Last();
                break;
            case Durante::PoeIndice:
                t.SetIndexFieldNames(QStringLiteral("idOrgao"));
                break;
            default:
                break;
            }
        }
        if (escrita)
            escrita->Acompanha();
    }
}

TEraLayout eraDe(Durante durante)
{
    TEraLayout era = TEraLayout::Comum();
    if (durante == Durante::FiltroDaEra)
        era.filtros.push_back({QStringLiteral("Orgao"), {QStringLiteral("numeroNivelConta")}, QStringLiteral("0")});
    return era;
}

// The file being written, seen where it has a name while it is written (a
// file system without files without a name): its hidden partial name.
QStringList temporarios(const QString& pasta)
{
    return QDir(pasta).entryList({QStringLiteral(".*.parcial")}, QDir::Files | QDir::Hidden);
}

struct ArquivosComNomeOculto {
    ArquivosComNomeOculto() { Platform::SetUnnamedFilesForTests(false); }
    ~ArquivosComNomeOculto() { Platform::SetUnnamedFilesForTests(true); }
};

} // namespace

// Whatever happens to the table on the way, the file is the one GerarXML
// writes from the finished table, byte for byte, with the same answer; a
// table grown only by appends has its records on disk before it is finished.
TEST_F(XmlWriterTest, AFileWrittenWhileFilledIsTheFileOfTheFinishedTable)
{
    const ArquivosComNomeOculto comNome;
    struct Case {
        const char* nome;
        Durante durante;
        bool acompanhado; // the records are on disk before the table is finished
    };
    const Case cases[] = {
        {"only appends", Durante::Nada, true},
        {"an earlier record edited", Durante::EditaAnterior, false},
        {"an earlier record deleted", Durante::ApagaAnterior, false},
        {"an index set", Durante::PoeIndice, false},
        {"a filtered table", Durante::TabelaFiltrada, false},
        {"a record filter of the era", Durante::FiltroDaEra, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir esperado, obtido;
        const TEraLayout era = eraDe(c.durante);

        OrgaoTable inteira;
        preenche(inteira, c.durante, nullptr);
        const TResultadoXML re = GerarXML(inteira, esperado.path(), QStringLiteral("Orgao.xml"), era);
        ASSERT_TRUE(re.Ok) << re.Erro.toStdString();

        OrgaoTable t;
        TEscritorXML escrita(t, obtido.path(), QStringLiteral("Orgao.xml"), era);
        preenche(t, c.durante, &escrita);
        const QStringList durante = temporarios(obtido.path());
        EXPECT_EQ(!durante.isEmpty() && QFileInfo(obtido.filePath(durante.value(0))).size() > 0, c.acompanhado);
        const TResultadoXML r = escrita.Conclui();
        ASSERT_TRUE(r.Ok) << r.Erro.toStdString();
        EXPECT_EQ(LeBytes(obtido.filePath(QStringLiteral("Orgao.xml"))),
                  LeBytes(esperado.filePath(QStringLiteral("Orgao.xml"))));
        EXPECT_EQ(r.Registros, re.Registros);
        EXPECT_EQ(r.Bytes, re.Bytes);
        EXPECT_EQ(t.Filtered(), inteira.Filtered());
        EXPECT_EQ(QDir(obtido.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Orgao.xml"});
    }
}

// A run that stops while the table fills (destroyed before Conclui) or is
// cancelled at the end leaves no new file and the older one as it was.
TEST_F(XmlWriterTest, AFileWrittenWhileFilledAndNotConcludedLeavesTheOlderOne)
{
    const ArquivosComNomeOculto comNome;
    for (const bool cancela : {false, true}) {
        SCOPED_TRACE(cancela ? "cancelled at the end" : "destroyed on the way");
        {
            QFile old(path("Orgao.xml"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("from an earlier run");
        }
        OrgaoTable t;
        {
            TEscritorXML escrita(t, dir.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum(), [&] { return cancela; });
            preenche(t, Durante::Nada, &escrita);
            ASSERT_EQ(temporarios(dir.path()).size(), 1);
            if (cancela) {
                const TResultadoXML r = escrita.Conclui();
                EXPECT_FALSE(r.Ok);
                EXPECT_TRUE(r.Cancelado);
            }
        }
        EXPECT_EQ(LeBytes(path("Orgao.xml")), "from an earlier run");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Orgao.xml"});
    }
}

#ifndef _WIN32
// A write that fails while the table fills is not the end: the file is
// written whole at the end, and only a failure there is reported (as
// GerarXML reports it: no file, the older one removed).
TEST_F(XmlWriterTest, AFailedWriteWhileFilledIsRetriedWholeAtTheEnd)
{
    const ArquivosComNomeOculto comNome;
    for (const bool aindaCheio : {false, true}) {
        SCOPED_TRACE(aindaCheio ? "still full at the end" : "room again at the end");
        QTemporaryDir pasta, esperado;
        {
            QFile old(pasta.filePath(QStringLiteral("Orgao.xml")));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("from an earlier run");
        }
        OrgaoTable inteira;
        preenche(inteira, Durante::Nada, nullptr);
        ASSERT_TRUE(GerarXML(inteira, esperado.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum()).Ok);

        OrgaoTable t;
        TEscritorXML escrita(t, pasta.path(), QStringLiteral("Orgao.xml"), TEraLayout::Comum());
        TResultadoXML r;
        {
            auto cheio = std::make_unique<LimiteTamanhoArquivo>(64 * 1024);
            preenche(t, Durante::Nada, &escrita);
            EXPECT_TRUE(temporarios(pasta.path()).isEmpty()); // the failed file is gone at once
            if (!aindaCheio)
                cheio.reset();
            r = escrita.Conclui();
        }
        if (aindaCheio) {
            EXPECT_FALSE(r.Ok);
            EXPECT_FALSE(r.Cancelado);
            EXPECT_FALSE(r.Erro.isEmpty());
            EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        } else {
            ASSERT_TRUE(r.Ok) << r.Erro.toStdString();
            EXPECT_EQ(LeBytes(pasta.filePath(QStringLiteral("Orgao.xml"))),
                      LeBytes(esperado.filePath(QStringLiteral("Orgao.xml"))));
            EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Orgao.xml"});
        }
    }
}
#endif

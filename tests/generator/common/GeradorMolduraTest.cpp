// The builder frame, the periods and the code routines on a tiny era of the
// tests' own; only the frame helper's cases reach a database.
#include "BaseDados.h"
#include "DataSetDump.h"
#include "GeradorTeste.h"
#include "LayoutRegistro.h"
#include "LogMirva.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "RecordingUi.h"
#include "TestArquivos.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two-element layout: id is 4 wide and valor 6 wide. An amount longer than six characters, such as
// 1234567.00 (ten), overflows.
constexpr TCampoLayout kValores[] = {{.element = "id", .width = 4}, {.element = "valor", .width = 6}};

// Frame fixture with no database. Files go to a temporary folder, and CdsGerando holds one status
// row per file, looked up by ARQUIVO. The Valores table is declared once and prepared again on
// every Arquivo call.
class GeradorMoldura : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash matters because file paths are built by appending names to PathXML,
        // as the LeBytes reads below do.
        g.PathXML = tmp.path() + QLatin1Char('/');
        g.CriaArquivosSelecionados();
        PreparaTabela(g.CdsGerando);
        DeclaraTabela(tabela, {.table = "Valores", .file = "Valores.xml", .fields = kValores});
    }

    // One file of the frame: its records (id, amount) and its problems.
    int Arquivo(const QString& nome, const std::vector<std::pair<const char*, Currency>>& registros,
                const QStringList& problemas)
    {
        // Selection uses the upper-case name, such as VALORES.XML. CRIAR_ARQ returns false for a
        // file that is not selected, as the unselected-file test shows.
        g.SetArquivosSelecionados(nome.toUpper());
        EXPECT_TRUE(g.CRIAR_ARQ(QStringLiteral("Mês 03"), nome));
        PreparaTabela(tabela);
        for (const auto& [id, valor] : registros) {
            tabela.Append();
            tabela.FieldByName(QStringLiteral("id")).SetAsString(QString::fromLatin1(id));
            // The amount goes through AtribuiValorRegistro rather than SetAsString, so the width
            // check and its log row apply to it.
            g.AtribuiValorRegistro(tabela.FieldByName(QStringLiteral("valor")), TValue(valor));
            tabela.Post();
        }
        // The cases pass "I" or "E" as LOG's first argument, and the expected statuses treat these
        // as indicative and impeditive problems.
        for (const QString& p : problemas)
            g.LOG(p, QStringLiteral("problema ") + p, QStringLiteral("correcao"));
        // After the file is closed with the table's record count, Locate moves CdsGerando onto
        // this file's row, so the STATUS read below belongs to it.
        g.Fecha_arq(QStringLiteral("Mês 03"), nome, tabela.RecordCount(), tabela);
        EXPECT_TRUE(g.CdsGerando.Locate(QStringLiteral("ARQUIVO"), {nome}));
        return g.CdsGerando.FieldByName(QStringLiteral("STATUS")).AsInteger();
    }

    QTemporaryDir tmp;
    RecordingUi ui;
    TDM dm;
    TGeradorTeste g{dm};
    TClientDataSet tabela;
};
} // namespace

// A file's status is its worst problem; an impeditive problem shows even
// without records, an indicative one does not.
TEST_F(GeradorMoldura, StatusIsTheWorstProblem)
{
    struct Caso {
        const char* arquivo;
        int registros;
        QStringList problemas;
        int status;
    };
    // The expected status is 1 when clean, 4 with records and an indicative problem, and 3 when
    // empty with no problems or an indicative one. Any impeditive problem gives 0, whether it is
    // logged before or after an indicative one.
    const Caso casos[] = {
        {"Limpo.xml", 1, {}, 1},
        {"Indicativo.xml", 1, {QStringLiteral("I")}, 4},
        {"Impeditivo.xml", 1, {QStringLiteral("E")}, 0},
        {"ImpeditivoAntes.xml", 1, {QStringLiteral("E"), QStringLiteral("I")}, 0},
        {"VazioIndicativo.xml", 0, {QStringLiteral("I")}, 3},
        {"VazioImpeditivo.xml", 0, {QStringLiteral("I"), QStringLiteral("E")}, 0},
        {"Vazio.xml", 0, {}, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        std::vector<std::pair<const char*, Currency>> registros;
        for (int i = 0; i < c.registros; ++i)
            registros.push_back({"0001", Currency::fromInt(5)});
        EXPECT_EQ(Arquivo(QString::fromLatin1(c.arquivo), registros, c.problemas), c.status);
    }
    // The last case has no problems, yet ErroTipoGeral still holds "E", so the general error kind
    // is kept across files and not reset for each one.
    EXPECT_EQ(g.ErroTipoGeral, QStringLiteral("E"));
}

// An amount too wide for its element is an impeditive problem of the file,
// never a silently shortened number.
TEST_F(GeradorMoldura, AmountWiderThanItsFieldIsImpeditive)
{
    // Raw currency has four decimal places: 1234500 is 123.45, which fits in six characters, and
    // 12345670000 is 1234567.00, which does not. Only the second record is logged.
    const int status = Arquivo(QStringLiteral("Valores.xml"),
                               {{"0001", Currency::fromRaw(1234500)}, {"0002", Currency::fromRaw(12345670000)}}, {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(DumpRows(g.CdsLog),
              (std::vector<std::string>{"'Valores.xml' | 'Impeditivo' | 'O valor 1234567.00 não cabe no campo valor "
                                        "(máximo de 6 caracteres)!' | 'Verifique o valor lançado; o arquivo não pode "
                                        "ser enviado com o valor cortado.'"}));
    // Written whole: the status already says the file cannot go.
    EXPECT_EQ(DumpColumn(tabela, QStringLiteral("valor")), (std::vector<std::string>{"'123.45'", "'1234567.00'"}));
    const QByteArray xml = LeBytes(g.PathXML + QStringLiteral("Valores.xml"));
    EXPECT_TRUE(xml.contains("<valor>1234567.00</valor>")) << xml.constData();
}

// A file that cannot be written (a full disk; here a file-size limit) is not
// marked as generated: no file, no size, status 0, an impeditive row and a box.
TEST_F(GeradorMoldura, FileThatCannotBeWrittenIsImpeditiveAndLeavesNoFile)
{
    int status = -1;
    {
        // The limit holds only inside this block, which ends before the checks read the output
        // folder.
        LimiteTamanhoArquivo limite(16);
        status = Arquivo(QStringLiteral("Valores.xml"), {{"0001", Currency::fromInt(5)}}, {});
    }
    EXPECT_EQ(status, 0);
    // TAMANHO stays null while REGISTROS is still 1: the record was counted, but no file size is
    // recorded for a file that was not kept.
    EXPECT_TRUE(g.CdsGerando.FieldByName(QStringLiteral("TAMANHO")).IsNull())
        << g.CdsGerando.FieldByName(QStringLiteral("TAMANHO")).AsString().toStdString();
    EXPECT_EQ(g.CdsGerando.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 1);
    EXPECT_EQ(QDir(g.PathXML).entryList(QDir::Files), QStringList());
    ASSERT_EQ(g.CdsLog.RecordCount(), 1);
    EXPECT_EQ(g.CdsLog.FieldByName(QStringLiteral("TIPOERRO")).AsString(), QStringLiteral("Impeditivo"));
    EXPECT_TRUE(g.CdsLog.FieldByName(QStringLiteral("PROBLEMA")).AsString().startsWith(
        QStringLiteral("O arquivo Valores.xml não foi gravado")));
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(GeradorMoldura, UnselectedFileOnlyAdvancesTheProgress)
{
    // Stub progress bar that only stores the part count. The test reads that count directly, since
    // TotalParts is fixed at 0.
    struct Barra : IBarraProgresso {
        int PartsComplete() const override { return p; }
        void SetPartsComplete(int v) override { p = v; }
        int TotalParts() const override { return 0; }
        void SetTotalParts(int) override {}
        int p = 0;
    } barra;
    g.SetTelaProgress(&barra);
    // Orgao.xml is never selected in this test, so CRIAR_ARQ refuses it. The bar still moves by
    // one, no status row is added, and the output folder is left in place.
    EXPECT_FALSE(g.CRIAR_ARQ(QStringLiteral("Relacional"), QStringLiteral("Orgao.xml")));
    EXPECT_EQ(barra.p, 1);
    EXPECT_EQ(g.CdsGerando.RecordCount(), 0);
    EXPECT_TRUE(QDir(g.PathXML).exists());
}

// The record helper writes most columns straight from the query's stored
// cells; every record must come out as Ret and the field assignment make it
// from the decoded value, including the cuts, the empty values and an amount
// wider than its field (logged, kept whole).
TEST_F(GeradorMoldura, RecordHelperMakesWhatRetMakes)
{
    auto def = [](const char* nome, TFieldType tipo) {
        TFieldDef d;
        d.Name = QString::fromLatin1(nome);
        d.DataType = tipo;
        return d;
    };
    TDataSet q(QStringLiteral("Q"));
    q.FieldDefs() = {def("T", TFieldType::ftString), def("N", TFieldType::ftLargeint), def("D", TFieldType::ftDate),
                     def("V", TFieldType::ftBCD), def("F", TFieldType::ftFloat), def("TS", TFieldType::ftDateTime)};
    q.CreateDataSet();
    const QDate dia(2026, 3, 2);
    const QDateTime momento(dia, QTime(23, 59, 59, 999));
    // The rows cover XML-special and control characters, dates in years 999 and 9999, a UTC
    // timestamp, null cells, wide integers, and negative and very large raw amounts. Both filling
    // paths must treat each of them the same way.
    const std::vector<std::vector<TValue>> linhas = {
        {QStringLiteral("Ação & <Cia>, \"ok\"\x01\tfim"), qint64(42), dia, Currency::fromRaw(10050), 1.5, momento},
        {QStringLiteral("abc"), qint64(-7), QDate(999, 1, 1), Currency::fromRaw(-15), 2.25,
         QDateTime(QDate(999, 1, 1), QTime(0, 0))},
        {QString(), qint64(123456789012345), QDate(9999, 12, 31), Currency::fromRaw(99999999990000), TValue(),
         QDateTime(QDate(9999, 12, 31), QTime(12, 0), Qt::UTC)},
        {QString::fromUtf8("中文 texto"), qint64(0), TValue(), TValue(), TValue(), TValue()},
        {TValue(), TValue(), TValue(), Currency::fromRaw(5), TValue(), QDateTime(QDate(2026, 1, 1), QTime())},
        {QStringLiteral("€ ‰ Œ"), qint64(922337203685477), dia, Currency::fromRaw(-12345678), TValue(), momento},
        // Digits in texts: leading zeros, more than ten of them, none, only zeros.
        {QStringLiteral("00012345"), qint64(1), dia, TValue(), TValue(), momento},
        {QStringLiteral("ab12-34/5 678 9012 x"), qint64(1), dia, TValue(), TValue(), momento},
        {QStringLiteral("000000000000123"), qint64(1), dia, TValue(), TValue(), momento},
        {QStringLiteral("0000"), qint64(1), dia, TValue(), TValue(), momento},
        {QStringLiteral("sem dígitos ¹²³"), qint64(1), dia, TValue(), TValue(), momento},
        {QStringLiteral("  ab  "), qint64(1), dia, TValue(), TValue(), momento},
        // Long enough for the cleaner's eight-byte steps, with a control and DEL among them.
        {QStringLiteral("Texto longo so de ASCII, 0123456789\x7f fim\x02 e mais ASCII ate o fim: \"aspas\" & <marcas> 'simples'"), qint64(1), dia,
         TValue(), TValue(), momento},
    };
    for (const auto& l : linhas)
        q.AppendRecord(l);

    static constexpr TCampoLayout kCampos[] = {
        {.element = "s3", .width = 3},   {.element = "s40", .width = 40}, {.element = "s0", .width = 10},
        {.element = "i5", .width = 5},   {.element = "i12", .width = 12}, {.element = "i0", .width = 4},
        {.element = "d10", .width = 10}, {.element = "d4", .width = 4},   {.element = "v8", .width = 8},
        {.element = "v1", .width = 12},  {.element = "vn", .width = 12},  {.element = "vf", .width = 12},
        {.element = "sb", .width = 6},   {.element = "st", .width = 12},  {.element = "in", .width = 6},
        {.element = "sb2", .width = 2},  {.element = "s120", .width = 120}, {.element = "sb0", .width = 4},  {.element = "sbx", .width = 3},
        {.element = "in2", .width = 2},  {.element = "in14", .width = 14}, {.element = "in0", .width = 3},
        {.element = "dt", .width = 10}};
    // Each entry gives the element, the query column, a type code and a size. The sizes can differ
    // from the layout widths: s3 is 3 wide but given 5, and i5 is 5 wide but given 8, so both
    // kinds of cut are exercised. Lower-case "d" and "sb" appear beside "D" and "SB".
    static constexpr TColunaArquivo kMapa[] = {
        {"s3", "T", "S", 5},   {"s40", "T", "S", 40}, {"s0", "T", "S", 0},  {"i5", "N", "I", 8},
        {"i12", "N", "I", 12}, {"i0", "N", "I", 0},   {"d10", "D", "D", 10}, {"d4", "D", "d", 4},
        {"v8", "V", "V", 2},   {"v1", "V", "V", 1},   {"vn", "N", "V", 2},  {"vf", "F", "V", 2},
        {"sb", "T", "SB", 6},  {"st", "N", "S", 12},  {"in", "T", "I", 6},
        {"sb2", "T", "SB", 2}, {"s120", "T", "S", 120}, {"sb0", "T", "SB", 0}, {"sbx", "T", "sb", 8}, {"in2", "T", "I", 2},
        {"in14", "T", "I", 14}, {"in0", "T", "I", 0}, {"dt", "TS", "D", 10}};
    // Both tables share one layout. direto is filled by PreencheColunas and porRet by calling Poe
    // column by column, and their dumps must match row for row.
    TClientDataSet direto, porRet;
    for (TClientDataSet* t : {&direto, &porRet}) {
        DeclaraTabela(*t, {.table = "Campos", .file = "Campos.xml", .fields = kCampos});
        PreparaTabela(*t);
    }
    g.SetArquivosSelecionados(QStringLiteral("CAMPOS.XML"));
    ASSERT_TRUE(g.CRIAR_ARQ(QStringLiteral("Mês 03"), QStringLiteral("Campos.xml")));
    // Both helpers read the same query q and write through the same generator g, so each loop step
    // gives them the same row. Their overflow rows also land in the same CdsLog.
    TRegistroArquivo registro(g, direto, q, kMapa);
    TRegistroArquivo referencia(g, porRet, q, kMapa);
    int linha = 0;
    for (q.First(); !q.Eof(); q.Next(), ++linha) {
        SCOPED_TRACE(linha);
        direto.Append();
        porRet.Append();
        registro.PreencheColunas();
        // The reference path calls Poe with each map entry's field, type code and size, and with
        // the query cell's Value.
        for (const TColunaArquivo& c : kMapa)
            referencia.Poe(referencia.Campo(c.elemento), QString::fromLatin1(c.tipo),
                           q.FieldByName(QString::fromLatin1(c.coluna)).Value(), c.tamanho);
        direto.Post();
        porRet.Post();
    }
    EXPECT_EQ(DumpRows(direto), DumpRows(porRet));
    // Three amounts are wider than their fields; each way logged each of them.
    EXPECT_EQ(g.CdsLog.RecordCount(), 6);
}

// The frame helper on a real query: plain columns by their rows, computed
// ones by the builder's code (its columns found once), amounts through the
// width check, a cancel between rows leaving no file.
class GeradorArquivo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dm.Conexao.BeforeConnect = nullptr;
        db.Configure(dm.Conexao);
        dm.Conexao.Open();
        g.PathXML = tmp.path() + QLatin1Char('/');
        g.CriaArquivosSelecionados();
        // Only LINHAS.XML is selected, so Outro.xml counts as not chosen in these tests.
        g.SetArquivosSelecionados(QStringLiteral("LINHAS.XML"));
        PreparaTabela(g.CdsGerando);
        DeclaraTabela(tabela, {.table = "Linhas", .file = "Linhas.xml", .fields = kLinhas});
    }
    // CancelaGeracao is a global flag that the cancel test sets. Left true, it would cancel the
    // runs of later tests.
    void TearDown() override { BaseDados::CancelaGeracao = false; }

    static constexpr TCampoLayout kLinhas[] = {
        {.element = "id", .width = 4}, {.element = "valor", .width = 6}, {.element = "nome", .width = 3}};
    // Only id and valor are mapped. nome is written by a test's per-row code, or stays null when
    // there is none.
    static constexpr TColunaArquivo kColunas[] = {{"id", "ID", "I", 4}, {"valor", "VALOR", "V", 2}};
    // The query returns two rows. 12.50 fits valor's width and 1234567.00 does not. 'abcd' is
    // longer than nome's width of 3, while 'xy' fits.
    const QString consulta = QStringLiteral(
        "SELECT 1 AS ID, CAST(12.5 AS NUMERIC(15,2)) AS VALOR, 'abcd' AS NOME FROM RDB$DATABASE "
        "UNION ALL SELECT 2, CAST(1234567 AS NUMERIC(15,2)), 'xy' FROM RDB$DATABASE ORDER BY 1");

    QTemporaryDir tmp;
    TestDatabase db;
    RecordingUi ui;
    TDM dm;
    TGeradorTeste g{dm};
    TClientDataSet tabela;
};

TEST_F(GeradorArquivo, OneRecordPerRow)
{
    int montagens = 0;
    // The outer lambda runs once per file (montagens stays 1) and looks up NOME and the nome field
    // there. The closure it returns runs for each row and cuts the name to 3, so 'abcd' becomes
    // 'abc'.
    g.GeraArquivo(QStringLiteral("Linhas.xml"), tabela, {consulta}, kColunas, [&](TRegistroArquivo& r) {
        ++montagens;
        const TField& nome = r.Coluna("NOME");
        TField& campo = r.Campo("nome");
        return [&r, &nome, &campo] { r.Poe(campo, u"S", nome.Value(), 3); };
    });
    EXPECT_EQ(montagens, 1);
    EXPECT_EQ(DumpRows(tabela), (std::vector<std::string>{"'0001' | '12.50' | 'abc'", "'0002' | '1234567.00' | 'xy'"}));
    ASSERT_TRUE(g.CdsGerando.Locate(QStringLiteral("ARQUIVO"), {QStringLiteral("Linhas.xml")}));
    // The status is 0 because the second row's amount overflowed. That row is still written whole,
    // as the last two checks show.
    EXPECT_EQ(g.CdsGerando.FieldByName(QStringLiteral("STATUS")).AsInteger(), 0);
    EXPECT_EQ(g.CdsGerando.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 2);
    ASSERT_EQ(g.CdsLog.RecordCount(), 1);
    EXPECT_TRUE(g.CdsLog.FieldByName(QStringLiteral("PROBLEMA")).AsString().contains(QStringLiteral("1234567.00")));
    EXPECT_TRUE(LeBytes(g.PathXML + QStringLiteral("Linhas.xml")).contains("<valor>1234567.00</valor>"));
}

TEST_F(GeradorArquivo, UnselectedFileRunsNoQueryAndCancelLeavesNoFile)
{
    // Outro.xml is not chosen, so this invalid query is never run and the table stays inactive.
    g.GeraArquivo(QStringLiteral("Outro.xml"), tabela, {QStringLiteral("SELECT NADA FROM NENHUMA")}, kColunas);
    EXPECT_FALSE(tabela.Active());

    // The per-row closure raises the cancel flag on the first row. The run stops after that row,
    // leaving one record and no file.
    g.GeraArquivo(QStringLiteral("Linhas.xml"), tabela, {consulta}, kColunas, [](TRegistroArquivo&) {
        return [] { BaseDados::CancelaGeracao = true; };
    });
    EXPECT_EQ(tabela.RecordCount(), 1);
    EXPECT_FALSE(QFile::exists(g.PathXML + QStringLiteral("Linhas.xml")));
}

// A chosen file that this build cannot write is not skipped in silence: it
// gets its status row with status 0 and an impeditive row, so the run cannot
// end with the success message.
TEST_F(GeradorMoldura, ChosenFileWithoutItsBuilderIsImpeditive)
{
    g.SetArquivosSelecionados(QStringLiteral("FALTA.XML"));
    g.Tipo_Arq = QStringLiteral("Mês 03");
    // Reports a chosen file that has no builder: it gets a status row with 0 status and 0 records,
    // and the generator's general error becomes "E".
    g.arquivoIndisponivel(QStringLiteral("Falta.xml"));
    ASSERT_TRUE(g.CdsGerando.Locate(QStringLiteral("ARQUIVO"), {QStringLiteral("Falta.xml")}));
    EXPECT_EQ(g.CdsGerando.FieldByName(QStringLiteral("STATUS")).AsInteger(), 0);
    EXPECT_EQ(g.CdsGerando.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 0);
    EXPECT_TRUE(g.ErroGeral);
    EXPECT_EQ(g.ErroTipoGeral, QStringLiteral("E"));
    EXPECT_FALSE(QFile::exists(g.PathXML + QStringLiteral("Falta.xml")));
}

// Each file's query reaches the port once, with the values bound to it, so a
// tool can replay a run's queries; a file not chosen runs none.
TEST_F(GeradorArquivo, QueriesReachThePortWithTheirParameters)
{
    struct PortaConsultas : IPortaGeracao {
        // The port registers itself on construction and clears the registration on destruction, so
        // the globally set port never points at this object after the test ends.
        PortaConsultas() { SetPortaGeracao(this); }
        ~PortaConsultas() override { SetPortaGeracao(nullptr); }
        void ConsultaAberta(const QString& texto, const std::map<QString, TValue>& params) override
        {
            consultas.push_back({texto, params});
        }
        std::vector<std::pair<QString, std::map<QString, TValue>>> consultas;
    } porta;
    const QString texto = QStringLiteral(
        "SELECT ID, VALOR FROM (SELECT 1 AS ID, CAST(12.5 AS NUMERIC(15,2)) AS VALOR FROM RDB$DATABASE "
        "UNION ALL SELECT 2, CAST(7 AS NUMERIC(15,2)) FROM RDB$DATABASE) WHERE ID = :ID");
    const std::map<QString, TValue> params{{QStringLiteral("ID"), TValue(2)}};

    // Outro.xml is not chosen, so only the Linhas.xml run reaches the port, giving exactly one
    // recorded query.
    g.GeraArquivo(QStringLiteral("Outro.xml"), tabela, {texto, false, params}, kColunas);
    g.GeraArquivo(QStringLiteral("Linhas.xml"), tabela, {texto, false, params}, kColunas);

    ASSERT_EQ(porta.consultas.size(), 1u);
    EXPECT_EQ(porta.consultas[0].first, texto);
    EXPECT_EQ(porta.consultas[0].second, params);
    // Binding ID to 2 keeps only the second row. nome is neither mapped nor filled by row code, so
    // it is null.
    EXPECT_EQ(DumpRows(tabela), (std::vector<std::string>{"'0002' | '7.00' | null"}));
}

// Monthly and bimonthly eras differ only in their periodicity data.
TEST(Periodicidade, PeriodFolderAndKindOfEachCode)
{
    const TPeriodicidade& mes = TPeriodicidade::Mensal();
    const TPeriodicidade& bim = TPeriodicidade::Bimestral();
    struct Caso {
        const TPeriodicidade* p;
        const char* codigo;
        const char* ano;
        const char* inicio; // empty: no period
        const char* fim;
        const char* mesFinal;
        const char* pasta;
        const char* catalogo;
        const char* demais;
    };
    // Monthly February ends on the 29th in 2028 and 2000 and on the 28th in 2100, following the
    // century rule. Code 00 has no period and writes to ORC_INICIAL. Monthly codes 13 and 14 and
    // bimonthly 07 and 08 span the whole year and carry their own catalog kind.
    const Caso casos[] = {
        {&mes, "00", "2026", "", "", "", "ORC_INICIAL/", "Relacional", "Orçamento"},
        {&mes, "02", "2028", "01/02/2028", "29/02/2028", "02", "MES022028/", "Relacional", "Mês 02"},
        {&mes, "02", "2100", "01/02/2100", "28/02/2100", "02", "MES022100/", "Relacional", "Mês 02"},
        {&mes, "02", "2000", "01/02/2000", "29/02/2000", "02", "MES022000/", "Relacional", "Mês 02"},
        {&mes, "04", "2026", "01/04/2026", "30/04/2026", "04", "MES042026/", "Relacional", "Mês 04"},
        {&mes, "12", "2026", "01/12/2026", "31/12/2026", "12", "MES122026/", "Relacional", "Mês 12"},
        {&mes, "13", "2026", "01/01/2026", "31/12/2026", "12", "MES132026/", "13ª Remessa", "13ª Remessa"},
        {&mes, "14", "2026", "01/01/2026", "31/12/2026", "12", "MES142026/", "14ª Remessa", "14ª Remessa"},
        {&bim, "00", "2023", "", "", "", "ORC_INICIAL/", "Relacional", "Orçamento"},
        {&bim, "01", "2024", "01/01/2024", "29/02/2024", "02", "BIM012024/", "Relacional", "01º Bimestre"},
        {&bim, "01", "2023", "01/01/2023", "28/02/2023", "02", "BIM012023/", "Relacional", "01º Bimestre"},
        {&bim, "03", "2023", "01/05/2023", "30/06/2023", "06", "BIM032023/", "Relacional", "03º Bimestre"},
        {&bim, "04", "2023", "01/07/2023", "31/08/2023", "08", "BIM042023/", "Relacional", "04º Bimestre"},
        {&bim, "06", "2023", "01/11/2023", "31/12/2023", "12", "BIM062023/", "Relacional", "06º Bimestre"},
        {&bim, "07", "2023", "01/01/2023", "31/12/2023", "12", "BIM072023/", "07ª Remessa", "07ª Remessa"},
        {&bim, "08", "2023", "01/01/2023", "31/12/2023", "12", "BIM082023/", "08ª Remessa", "08ª Remessa"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.p->prefixoPasta) + c.codigo + "/" + c.ano);
        const QString codigo = QString::fromLatin1(c.codigo);
        const QString ano = QString::fromLatin1(c.ano);
        TPeriodicidade::TPeriodo periodo;
        // Periodo returns true exactly when the case has a start date; for code 00 it leaves all
        // three period fields empty.
        EXPECT_EQ(c.p->Periodo(codigo, ano, periodo), *c.inicio != 0);
        EXPECT_EQ(periodo.dtini, QString::fromLatin1(c.inicio));
        EXPECT_EQ(periodo.dtfim, QString::fromLatin1(c.fim));
        EXPECT_EQ(periodo.mesFinal, QString::fromLatin1(c.mesFinal));
        EXPECT_EQ(c.p->Pasta(codigo, ano, QLatin1Char('/')), QString::fromLatin1(c.pasta));
        EXPECT_EQ(c.p->TipoArquivoCatalogo(codigo), QString::fromUtf8(c.catalogo));
        EXPECT_EQ(c.p->TipoArquivoDemais(codigo), QString::fromUtf8(c.demais));
    }
    // Rejected codes include a single digit, a sign, a letter, an empty code and full-width
    // digits. Monthly codes go up to 14, and bimonthly codes stop at 08.
    for (const char* invalido : {"15", "1", "", "a1", "-1", "１２"})
        EXPECT_FALSE(mes.CodigoValido(QString::fromUtf8(invalido))) << invalido;
    EXPECT_TRUE(mes.CodigoValido(QStringLiteral("14")));
    EXPECT_FALSE(bim.CodigoValido(QStringLiteral("09")));
    EXPECT_TRUE(bim.CodigoValido(QStringLiteral("08")));
}

// The generator keeps the period of the code in its run fields.
TEST_F(GeradorMoldura, RunFieldsFollowThePeriod)
{
    // Era 2022 rules are bimonthly, so code 05 in 2023 gives September to October: MesInicial 09,
    // MesAtual 10, and the dates in both dotted and slashed forms.
    TGeradorTeste bimestral{dm, RegrasEra(QStringLiteral("2022"))};
    bimestral.Ano = QStringLiteral("2023");
    bimestral.definePeriodo(QStringLiteral("05"));
    EXPECT_EQ(bimestral.MesInicial, QStringLiteral("09"));
    EXPECT_EQ(bimestral.MesAtual, QStringLiteral("10"));
    EXPECT_EQ(bimestral.dtIniPontos, QStringLiteral("01.09.2023"));
    EXPECT_EQ(bimestral.dtFimPontos, QStringLiteral("31.10.2023"));
    bimestral.definePeriodo(QStringLiteral("09")); // outside the table: nothing changes
    EXPECT_EQ(bimestral.dtfim, QStringLiteral("31/10/2023"));
}

// The log goes beside the program, or to the user's data folder when the
// program's folder cannot be written.
TEST(GeradorLogMirva, LocationFallsBackToTheUserDataFolder)
{
    // Test mode points AppDataLocation at a test folder, so the fallback below never touches the
    // user's real data folder. It is switched off again at the end.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir exe;
    EXPECT_EQ(CaminhoLogMirva(exe.path()), QDir(exe.path()).filePath(QStringLiteral("LOG_MIRVA.XML")));
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // /proc/ cannot be written and the "missing" folder does not exist, so both fall back to the
    // user data folder.
    EXPECT_EQ(CaminhoLogMirva(QStringLiteral("/proc/")), QDir(usuario).filePath(QStringLiteral("LOG_MIRVA.XML")));
    EXPECT_EQ(CaminhoLogMirva(exe.path() + QStringLiteral("/missing")),
              QDir(usuario).filePath(QStringLiteral("LOG_MIRVA.XML")));
    QStandardPaths::setTestModeEnabled(false);
}

class GeradorCodigos : public ::testing::Test {
protected:
    TDM dm;
    TGeradorTeste g{dm};
};

TEST_F(GeradorCodigos, RevenueAndExpenseLevels)
{
    // Each account maps to its level, from 01 for 1000.00… to 11 for the deepest account. An
    // all-zero account has no level and gives an empty string.
    const std::pair<const char*, const char*> receitas[] = {
        {"1112.50.0.1.00.00.00.00", "07"}, {"1112.50.0.0.00.00.00.00", "05"}, {"1000.00.0.0.00.00.00.00", "01"},
        {"9999.99.9.9.99.99.99.99", "11"}, {"1112.00.0.0.00.00.01.00", "10"}, {"0000.00.0.0.00.00.00.00", ""},
    };
    for (const auto& [conta, nivel] : receitas)
        EXPECT_EQ(g.NIVEL_RECEITA(QString::fromLatin1(conta)), QString::fromLatin1(nivel)) << conta;
    // The level of the current item table, and of the older one whose eighth
    // group is a level of its own.
    struct Despesa {
        const char* conta;
        const char* nivel;
        const char* nivelAntigo;
    };
    // With the old table, 3.3.90.30.01.01.01.01.00 has level 08, while the current table gives it
    // none. The accounts ending in 01 move from 08 to 09.
    const Despesa despesas[] = {
        {"3.3.90.30.00.00.00.00.00", "04", "04"}, {"3.3.90.30.01.00.00.00.00", "05", "05"},
        {"3.3.90.30.01.01.01.00.01", "08", "09"}, {"3.3.90.30.01.01.01.01.00", "", "08"},
        {"3.3.90.30.01.01.01.01.01", "08", "09"}, {"3.0.00.00.00.00.00.00.00", "01", "01"},
        {"0.0.00.00.00.00.00.00.00", "", ""},     {"3.3.90.30.01.01.01.00.00", "07", "07"},
    };
    for (const Despesa& d : despesas) {
        EXPECT_EQ(g.NIVEL_REUBRICA_DESPESA(QString::fromLatin1(d.conta)), QString::fromLatin1(d.nivel)) << d.conta;
        EXPECT_EQ(g.NIVEL_REUBRICA_DESPESA(QString::fromLatin1(d.conta), true), QString::fromLatin1(d.nivelAntigo))
            << d.conta;
    }
}

TEST_F(GeradorCodigos, DeductionOperationsAndDocumentNumbers)
{
    // The operation follows the leading characters, so "9111" is taken as 91 and gives 102, and
    // "93x" as 93 gives 104. Codes 95 and 97 share 105. "99", "9" and "" all fall to 101.
    const std::pair<const char*, const char*> casos[] = {
        {"9111", "102"}, {"92", "103"}, {"93x", "104"}, {"94", "099"}, {"95", "105"}, {"97", "105"},
        {"96", "106"},   {"98", "108"}, {"99", "101"},  {"9", "101"},  {"", "101"},
    };
    for (const auto& [ref, op] : casos)
        EXPECT_EQ(g.RETORNA_TIPO_OPERACAO_RECEITA(QString::fromLatin1(ref)), QString::fromLatin1(op)) << ref;

    // Mode M gives both month and year, N gives neither, and an empty mode gives only the year.
    const std::tuple<const char*, const char*, const char*> modos[] = {{"M", "03", "2026"}, {"N", "", ""}, {"", "", "2026"}};
    for (const auto& [modo, mes, ano] : modos) {
        g.MIRVA_NEMPG_ENVIO = QString::fromLatin1(modo);
        EXPECT_EQ(g.RETORNA_MES_NEMPG(QStringLiteral("03")), QString::fromLatin1(mes)) << modo;
        EXPECT_EQ(g.RETORNA_ANO_NEMPG(QStringLiteral("2026")), QString::fromLatin1(ano)) << modo;
    }
    // Raw amounts have four decimal places and the results are positive. -1.2345 rounded to 2
    // places gives 1.23 (raw 12300), and -1.2355 rounded to 3 places gives 1.236 (raw 12360).
    EXPECT_EQ(g.arredonda_negativo(Currency::fromRaw(-12345), 2), Currency::fromRaw(12300));
    EXPECT_EQ(g.arredonda_negativo(Currency::fromRaw(-12355), 3), Currency::fromRaw(12360));
}

TEST_F(GeradorCodigos, TrialBalanceAccountList)
{
    // The account list must be created before accounts are added. ExisteContaContabil checks the
    // current record's CodContaBalancete, and closing the list deactivates
    // CdsBalanceteVerificacaoContaContabil.
    g.CriaListaContaContabil();
    g.AdicionaContaContabil(QStringLiteral("111110100000000000000"));
    TClientDataSet linha;
    linha.AddField(QStringLiteral("CodContaBalancete"), TFieldType::ftString, 21);
    linha.CreateDataSet();
    linha.AppendRecord({QStringLiteral("111110100000000000000")});
    EXPECT_TRUE(g.ExisteContaContabil(linha));
    linha.Edit();
    linha.Fields(0).SetAsString(QStringLiteral("111110200000000000000"));
    linha.Post();
    EXPECT_FALSE(g.ExisteContaContabil(linha));
    g.FechaListaContaContabil();
    EXPECT_FALSE(g.CdsBalanceteVerificacaoContaContabil.Active());
}

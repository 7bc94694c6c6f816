// The builder frame and the code routines, on a generator whose data module
// has no open connection: nothing here reaches the database.
#include "BaseDados.h"
#include "DataSetDump.h"
#include "LayoutRegistro.h"
#include "LogMirva.h"
#include "Platform.h"
#include "QtPrinters.h"
#include "RecordingUi.h"
#include "uDm_Gerador2026.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Widths are maximum characters per element: "valor" holds six, so 123.45 fits and 1234567.00 does
// not (see AmountWiderThanItsFieldIsImpeditive).
constexpr TCampoLayout kValores[] = {{.element = "id", .width = 4}, {.element = "valor", .width = 6}};

// Each test gets a generator whose output folder is a fresh temporary directory, a status dataset,
// and one declared table "Valores" written to "Valores.xml", which Arquivo fills per case.
class GeradorMoldura : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The trailing separator lets a file name be appended straight to PathXML.
        g.PathXML = tmp.path() + QLatin1Char('/');
        // The selection list is created here; Arquivo adds each file to it before CRIAR_ARQ.
        g.CriaArquivosSelecionados();
        PreparaTabela(g.CdsGerando);
        DeclaraTabela(tabela, {.table = "Valores", .file = "Valores.xml", .fields = kValores});
    }

    // One file of the frame: its records (id, amount) and its problems.
    int Arquivo(const QString& nome, const std::vector<std::pair<const char*, Currency>>& registros,
                const QStringList& problemas)
    {
        // Without this selection CRIAR_ARQ returns false and no status row is made (see
        // UnselectedFileOnlyAdvancesTheProgress); the name is selected upper-cased.
        g.SetArquivosSelecionados(nome.toUpper());
        EXPECT_TRUE(g.CRIAR_ARQ(QStringLiteral("Mês 03"), nome));
        // Reset per call, so records of an earlier case in the same test do not carry over.
        PreparaTabela(tabela);
        for (const auto& [id, valor] : registros) {
            tabela.Append();
            tabela.FieldByName(QStringLiteral("id")).SetAsString(QString::fromLatin1(id));
            // Amounts go through AtribuiValorRegistro so the element's width is checked: Currency
            // raw values have four decimals, so fromRaw(12345670000) is 1234567.00, which is
            // logged as impeditive and stored cut to '123456'.
            g.AtribuiValorRegistro(tabela.FieldByName(QStringLiteral("valor")), TValue(valor));
            tabela.Post();
        }
        for (const QString& p : problemas)
            g.LOG(p, QStringLiteral("problema ") + p, QStringLiteral("correcao"));
        // Closing the file writes its status row into CdsGerando, which is then located by name to
        // read STATUS.
        g.Fecha_arq(QStringLiteral("Mês 03"), nome, tabela.RecordCount(), tabela);
        EXPECT_TRUE(g.CdsGerando.Locate(QStringLiteral("ARQUIVO"), {nome}));
        // Per the cases below: 1 clean, 4 indicative, 3 no records, 0 impeditive.
        return g.CdsGerando.FieldByName(QStringLiteral("STATUS")).AsInteger();
    }

    QTemporaryDir tmp;
    RecordingUi ui;
    // Declared before g, so it is already constructed when g takes it.
    TDM dm;
    TdmGerador2026 g{dm};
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
    // ImpeditivoAntes and VazioImpeditivo log the kinds in opposite orders and both give 0, so the
    // order of problems does not matter; VazioIndicativo gives 3 because an indicative problem
    // does not change an empty file's status.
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
    // Still "E" after the last case has no problems: the general error kind is not reset per file.
    EXPECT_EQ(g.ErroTipoGeral, QStringLiteral("E"));
}

// An amount too wide for its element is an impeditive problem of the file,
// never a silently shortened number.
TEST_F(GeradorMoldura, AmountWiderThanItsFieldIsImpeditive)
{
    const int status = Arquivo(QStringLiteral("Valores.xml"),
                               {{"0001", Currency::fromRaw(1234500)}, {"0002", Currency::fromRaw(12345670000)}}, {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(DumpRows(g.CdsLog),
              (std::vector<std::string>{"'Valores.xml' | 'Impeditivo' | 'O valor 1234567.00 não cabe no campo valor "
                                        "(máximo de 6 caracteres)!' | 'Verifique o valor lançado; o arquivo não pode "
                                        "ser enviado com o valor cortado.'"}));
    // The first amount, 123.45, is exactly six characters and is kept whole.
    EXPECT_EQ(DumpColumn(tabela, QStringLiteral("valor")), (std::vector<std::string>{"'123.45'", "'123456'"}));
}

TEST_F(GeradorMoldura, UnselectedFileOnlyAdvancesTheProgress)
{
    // Only the completed parts are tracked; the total stays 0.
    struct Barra : IBarraProgresso {
        int PartsComplete() const override { return p; }
        void SetPartsComplete(int v) override { p = v; }
        int TotalParts() const override { return 0; }
        void SetTotalParts(int) override {}
        int p = 0;
    } barra;
    g.SetTelaProgress(&barra);
    EXPECT_FALSE(g.CRIAR_ARQ(QStringLiteral("Relacional"), QStringLiteral("Orgao.xml")));
    // A file not selected still counts as one finished part of the progress.
    EXPECT_EQ(barra.p, 1);
    EXPECT_EQ(g.CdsGerando.RecordCount(), 0);
    // The output folder exists even though no file was made.
    EXPECT_TRUE(QDir(g.PathXML).exists());
}

TEST_F(GeradorMoldura, PeriodOfEachCode)
{
    struct Caso {
        const char* codigo;
        const char* ano;
        const char* inicio;
        const char* fim;
        const char* mes;
    };
    const Caso casos[] = {
        {"02", "2028", "01/02/2028", "29/02/2028", "02"}, {"02", "2100", "01/02/2100", "28/02/2100", "02"},
        {"02", "2000", "01/02/2000", "29/02/2000", "02"}, {"04", "2026", "01/04/2026", "30/04/2026", "04"},
        {"12", "2026", "01/12/2026", "31/12/2026", "12"}, {"13", "2026", "01/01/2026", "31/12/2026", "12"},
        {"14", "2026", "01/01/2026", "31/12/2026", "12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.ano);
        // Ano must be set before definePeriodo, which builds the dates from it.
        g.Ano = QString::fromLatin1(c.ano);
        g.definePeriodo(QString::fromLatin1(c.codigo));
        EXPECT_EQ(g.dtini, QString::fromLatin1(c.inicio));
        EXPECT_EQ(g.dtfim, QString::fromLatin1(c.fim));
        EXPECT_EQ(g.MesAtual, QString::fromLatin1(c.mes));
        EXPECT_EQ(g.dtFimPontos, QString::fromLatin1(c.fim).replace(QLatin1Char('/'), QLatin1Char('.')));
    }
}

TEST_F(GeradorMoldura, PlanPerCode)
{
    auto metodos = [&](const char* codigo) {
        QStringList m;
        for (const TEtapaGeracao& e : g.EtapasDoCodigo(QString::fromLatin1(codigo)))
            m << e.metodo;
        return m;
    };
    // Steps per code; for 14, index 10 onward are the eleven methods listed below.
    EXPECT_EQ(metodos("00").size(), 17);
    EXPECT_EQ(metodos("07").size(), 30);
    EXPECT_EQ(metodos("13").size(), 24);
    EXPECT_EQ(metodos("14").size(), 21);
    EXPECT_EQ(metodos("14").mid(10),
              (QStringList{QStringLiteral("Credor"), QStringLiteral("AlteracoesLeis"), QStringLiteral("BalanceteDespesa"),
                           QStringLiteral("BalanceteVerificacao"), QStringLiteral("BalanceteReceita"),
                           QStringLiteral("AtivoFinanceiro"), QStringLiteral("DecretoAlteracaoOrcamentaria"),
                           QStringLiteral("Departamento"), QStringLiteral("BemAtivoImobilizado2023"),
                           QStringLiteral("MetasAlcancadasPPA"), QStringLiteral("IndicadorAlcancadoPPA")}));
}

// The log goes beside the program, or to the user's data folder when the
// program's folder cannot be written.
TEST(GeradorLogMirva, LocationFallsBackToTheUserDataFolder)
{
    // Test mode points QStandardPaths at test locations, so the real user data folder is not used;
    // it is switched off at the end.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir exe;
    EXPECT_EQ(CaminhoLogMirva(exe.path()), QDir(exe.path()).filePath(QStringLiteral("LOG_MIRVA.XML")));
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A folder that cannot be written, or one that does not exist, sends the log to the
    // application data folder.
    EXPECT_EQ(CaminhoLogMirva(QStringLiteral("/proc/")), QDir(usuario).filePath(QStringLiteral("LOG_MIRVA.XML")));
    EXPECT_EQ(CaminhoLogMirva(exe.path() + QStringLiteral("/missing")),
              QDir(usuario).filePath(QStringLiteral("LOG_MIRVA.XML")));
    QStandardPaths::setTestModeEnabled(false);
}

// Only the data module and the generator: these routines need no output folder.
class GeradorCodigos : public ::testing::Test {
protected:
    TDM dm;
    TdmGerador2026 g{dm};
};

TEST_F(GeradorCodigos, RevenueAndExpenseLevels)
{
    // The level is the place of the last non-zero part, each of the first four digits counting as
    // one: "1112.50.0.1…" ends at the seventh, "9999.99.9.9.99…" at the eleventh; all zeros gives
    // no level.
    const std::pair<const char*, const char*> receitas[] = {
        {"1112.50.0.1.00.00.00.00", "07"}, {"1112.50.0.0.00.00.00.00", "05"}, {"1000.00.0.0.00.00.00.00", "01"},
        {"9999.99.9.9.99.99.99.99", "11"}, {"1112.00.0.0.00.00.01.00", "10"}, {"0000.00.0.0.00.00.00.00", ""},
    };
    for (const auto& [conta, nivel] : receitas)
        EXPECT_EQ(g.NIVEL_RECEITA(QString::fromLatin1(conta)), QString::fromLatin1(nivel)) << conta;
    // Expense parts count one each up to the seventh; a non-zero ninth part gives "08", while a
    // non-zero eighth part gives no level.
    const std::pair<const char*, const char*> despesas[] = {
        {"3.3.90.30.00.00.00.00.00", "04"}, {"3.3.90.30.01.00.00.00.00", "05"}, {"3.3.90.30.01.01.01.00.01", "08"},
        {"3.3.90.30.01.01.01.01.00", ""},   {"3.0.00.00.00.00.00.00.00", "01"}, {"0.0.00.00.00.00.00.00.00", ""},
        {"3.3.90.30.01.01.01.00.00", "07"},
    };
    for (const auto& [conta, nivel] : despesas)
        EXPECT_EQ(g.NIVEL_REUBRICA_DESPESA(QString::fromLatin1(conta)), QString::fromLatin1(nivel)) << conta;
}

TEST_F(GeradorCodigos, DeductionOperationsAndDocumentNumbers)
{
    // Only the first two characters decide: "9111" is read as "91" and "93x" as "93"; anything
    // without a known pair, "9" and "" included, gives "101".
    const std::pair<const char*, const char*> casos[] = {
        {"9111", "102"}, {"92", "103"}, {"93x", "104"}, {"94", "099"}, {"95", "105"}, {"97", "105"},
        {"96", "106"},   {"98", "108"}, {"99", "101"},  {"9", "101"},  {"", "101"},
    };
    for (const auto& [ref, op] : casos)
        EXPECT_EQ(g.RETORNA_TIPO_OPERACAO_RECEITA(QString::fromLatin1(ref)), QString::fromLatin1(op)) << ref;

    // Mode "M" returns month and year, "N" neither, an empty mode only the year.
    const std::tuple<const char*, const char*, const char*> modos[] = {{"M", "03", "2026"}, {"N", "", ""}, {"", "", "2026"}};
    for (const auto& [modo, mes, ano] : modos) {
        g.MIRVA_NEMPG_ENVIO = QString::fromLatin1(modo);
        EXPECT_EQ(g.RETORNA_MES_NEMPG(QStringLiteral("03")), QString::fromLatin1(mes)) << modo;
        EXPECT_EQ(g.RETORNA_ANO_NEMPG(QStringLiteral("2026")), QString::fromLatin1(ano)) << modo;
    }
    // The magnitude is rounded to the given decimals and returned positive: -1.2345 to two places
    // is 1.23, -1.2355 to three is 1.236.
    EXPECT_EQ(g.arredonda_negativo(Currency::fromRaw(-12345), 2), Currency::fromRaw(12300));
    EXPECT_EQ(g.arredonda_negativo(Currency::fromRaw(-12355), 3), Currency::fromRaw(12360));
}

TEST_F(GeradorCodigos, TrialBalanceAccountList)
{
    g.CriaListaContaContabil();
    g.AdicionaContaContabil(QStringLiteral("111110100000000000000"));
    TClientDataSet linha;
    linha.AddField(QStringLiteral("CodContaBalancete"), TFieldType::ftString, 21);
    linha.CreateDataSet();
    linha.AppendRecord({QStringLiteral("111110100000000000000")});
    // The check reads the account from the given row, so editing that row to another account makes
    // it fail.
    EXPECT_TRUE(g.ExisteContaContabil(linha));
    linha.Edit();
    linha.Fields(0).SetAsString(QStringLiteral("111110200000000000000"));
    linha.Post();
    EXPECT_FALSE(g.ExisteContaContabil(linha));
    g.FechaListaContaContabil();
    // Closing the list also closes its dataset.
    EXPECT_FALSE(g.CdsBalanceteVerificacaoContaContabil.Active());
}

/*
 * Checks the text, date, rounding, message and SQL-building helpers of the general routines and of
 * FuncoesTCE. RemoveAcentos is held against a replacement table written out here, on both units,
 * and against the whole Windows-1252 typographic range. MontaFiltroLike and ACHA_GRUPO are checked
 * both as generated SQL and on a test Firebird database, where the search text and the group
 * travel only as parameters. A fixture holds a TABEMPRESA-shaped dataset with cached updates, so
 * AtualizaTravaDiario runs case by case from the same rows and, last, through a real query.
 */
#include "Funcoes.h"
#include "FuncoesTCE.h"

#include "BaseDados.h"
#include "Exceptions.h"
#include "RecordingUi.h"
#include "TestDatabase.h"
#include "Win1252.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One table entry: a character and the single character it must become.
struct Troca {
    char16_t de;
    char16_t para;
};

// The whole cleaning table, written out independently of the code.
const Troca kTabela[] = {
    {u'\u2013', u'-'},
    {u'*', u' '}, {u'?', u' '}, {u'!', u' '}, {u'@', u' '}, {u'#', u' '}, {u'\u00B4', u' '}, {u'`', u' '},
    {u'\u00A8', u' '}, {u'^', u' '}, {u'~', u' '}, {u'"', u' '}, {u'>', u' '}, {u'<', u' '}, {u'\u00A7', u' '},
    {u'\u00A2', u' '}, {u'\u00AC', u' '}, {u'\u00A3', u' '}, {u'\u00B3', u' '}, {u'\u00B2', u' '},
    {u'\u00B9', u' '}, {u'\'', u' '}, {u'\f', u' '}, {u',', u' '},
    {u'\u2021', u'c'}, {u'ç', u'c'},
    {u'&', u'E'}, {u'Ê', u'E'}, {u'É', u'E'}, {u'È', u'E'}, {u'Ë', u'E'},
    {u'â', u'a'}, {u'ã', u'a'}, {u'á', u'a'}, {u'à', u'a'}, {u'ä', u'a'}, {u'\u00AA', u'a'},
    {u'ê', u'e'}, {u'é', u'e'}, {u'è', u'e'}, {u'ë', u'e'},
    {u'î', u'i'}, {u'í', u'i'}, {u'ì', u'i'}, {u'ï', u'i'},
    {u'ô', u'o'}, {u'õ', u'o'}, {u'ó', u'o'}, {u'ò', u'o'}, {u'ö', u'o'}, {u'\u00BA', u'o'}, {u'\u00B0', u'o'},
    {u'û', u'u'}, {u'ú', u'u'}, {u'ù', u'u'}, {u'ü', u'u'},
    {u'À', u'A'}, {u'Â', u'A'}, {u'Ã', u'A'}, {u'Á', u'A'}, {u'Ä', u'A'},
    {u'Í', u'I'}, {u'Ì', u'I'}, {u'Ï', u'I'},
    {u'Ô', u'O'}, {u'Õ', u'O'}, {u'Ó', u'O'}, {u'Ò', u'O'}, {u'Ö', u'O'},
    {u'Û', u'U'}, {u'Ú', u'U'}, {u'Ù', u'U'}, {u'Ü', u'U'},
    {u'Ç', u'C'},
    // The code page's typographic signs, which an ISO-8859-1 reader would take
    // as control characters: curly quotes and apostrophes like the straight
    // ones, the em dash like the en dash, the others a blank.
    {u'\u2018', u' '}, {u'\u2019', u' '}, {u'\u201C', u' '}, {u'\u201D', u' '}, {u'\u201A', u' '},
    {u'\u201E', u' '}, {u'\u2039', u' '}, {u'\u203A', u' '}, {u'\u2014', u'-'}, {u'\u2026', u' '},
    {u'\u2022', u' '}, {u'\u20AC', u' '}, {u'\u2122', u' '}, {u'\u2020', u' '}, {u'\u0152', u' '},
    {u'\u0081', u' '},
};

// A one-character string from a UTF-16 unit, used to place a table entry between neighbours.
QString s(char16_t c) { return QString(QChar(c)); }

TEST(FuncoesRemoveAcentos, EveryTableEntryIsReplacedInBothUnits)
{
    for (const Troca& t : kTabela) {
        // The x and y around the character show that the replacement keeps its position and
        // touches nothing beside it.
        const QString in = QStringLiteral("x") + s(t.de) + QStringLiteral("y");
        const QString want = QStringLiteral("x") + s(t.para) + QStringLiteral("y");
        // The code point is printed in hex so a failing entry can be found in the table.
        EXPECT_EQ(RemoveAcentos(in), want) << "U+" << std::hex << unsigned(t.de);
        EXPECT_EQ(FuncoesTCE::RemoveAcentos(in), want) << "U+" << std::hex << unsigned(t.de);
    }
}

TEST(FuncoesRemoveAcentos, CharactersOutsideTheTableStay)
{
    // Letters and signs of the code page the table does not list, the period and
    // control characters other than form feed pass as they are.
    const QString keep = QStringLiteral("Îñÿ.;:-_/()[]{}%$+=|\\09AZaz\t\r\n\u00A0");
    // Every printable ASCII character, 0x20 to 0x7E, 95 in all.
    QString all;
    for (int c = 0x20; c < 0x7F; ++c)
        all += QChar(char16_t(c));
    EXPECT_EQ(RemoveAcentos(keep), keep);
    // Table characters become blanks and '&' becomes 'E'; all other characters stay, so the result
    // is still 95 characters long, position by position.
    EXPECT_EQ(RemoveAcentos(all), QStringLiteral("    $%E () + -./0123456789:; =   ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\] _ "
                                                 "abcdefghijklmnopqrstuvwxyz{|} "));
}

TEST(FuncoesRemoveAcentos, NoByteOfTheCodePagesTypographicRangeSurvives)
{
    QString range;
    // The 32 characters the code page maps to bytes 0x80 to 0x9F, including the five undefined
    // bytes that decode as C1 points.
    for (int b = 0x80; b <= 0x9F; ++b)
        range += QChar(Win1252::ToUnicode(static_cast<unsigned char>(b)));
    const QString limpo = RemoveAcentos(range);
    ASSERT_EQ(limpo.size(), range.size());
    for (qsizetype i = 0; i < limpo.size(); ++i) {
        const int b = 0x80 + int(i);
        // In that range only 0x87, the double dagger, becomes 'c', and 0x96 and 0x97, the en and
        // em dashes, become '-'; every other character, the C1 points included, becomes a blank.
        const QChar want = b == 0x87 ? u'c' : (b == 0x96 || b == 0x97) ? u'-' : u' ';
        EXPECT_EQ(limpo.at(i), want) << "byte 0x" << std::hex << b;
    }
    // Curly quotes and the ellipsis each give one blank, the apostrophe in the word too, so the
    // text keeps its length.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("“Obra” d’água — fase 2…")), QStringLiteral(" Obra  d agua - fase 2 "));
}

TEST(FuncoesRemoveAcentos, KeepsLengthAndBlanksWhatTheCodePageLacks)
{
    // '&' becomes 'E', the comma becomes a blank and 'º' becomes 'o', while the periods stay.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Açúcar & Cia., nº 5")), QStringLiteral("Acucar E Cia.  no 5"));
    const QString ten = QStringLiteral("ÇÃO,'ação\"");
    EXPECT_EQ(ten.size(), 10);
    // Ten characters in, ten out: each replacement is one character for one.
    EXPECT_EQ(RemoveAcentos(ten).size(), 10);
    // Outside Windows-1252: one blank per character, also for a character beyond
    // the 16-bit range (one character, two UTF-16 units).
    EXPECT_EQ(RemoveAcentos(QStringLiteral("a\u0151b\u2192c")), QStringLiteral("a b c"));
    // The emoji is one character but two UTF-16 units, and it yields one blank, so here the result
    // is one unit shorter than the input.
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QStringLiteral("x y"));
    EXPECT_EQ(RemoveAcentos(QString()), QString());
}

TEST(Funcoes, TextRoutines)
{
    // The line break these routines use is a lone carriage return.
    EXPECT_EQ(RetornaQuebraLinha(), QStringLiteral("\r"));
    // Only ASCII letters are upper-cased: accented ones pass unchanged, also after 300 characters.
    EXPECT_EQ(ConverteMaiusculas(QStringLiteral("ação")), QStringLiteral("AçãO"));
    const QString longo = QString(300, QLatin1Char('b')) + QStringLiteral("é");
    EXPECT_EQ(ConverteMaiusculas(longo), QString(300, QLatin1Char('B')) + QStringLiteral("é"));
    QString trezentos;
    for (int i = 0; i < 300; ++i)
        trezentos += QChar(char16_t(u'a' + i % 26));
    // CopiaDireita gives the last n characters, the whole text when it is shorter, and nothing for
    // 0.
    EXPECT_EQ(CopiaDireita(trezentos, 8), trezentos.right(8));
    EXPECT_EQ(CopiaDireita(QStringLiteral("abc"), 8), QStringLiteral("abc"));
    EXPECT_EQ(CopiaDireita(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(TrocaEspacoPorSublinhado(QStringLiteral(" a b  c")), QStringLiteral("_a_b__c"));
    // Only ASCII digits are kept; the Arabic-Indic digit at the end is dropped.
    EXPECT_EQ(RetornaSomenteNumeros(QStringLiteral("48.392.017/0001-68 x٣")), QStringLiteral("48392017000168"));
    EXPECT_EQ(RetornaSomenteNumeros(QStringLiteral("abc")), QString());
    EXPECT_EQ(EscolheValor(true, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("S"));
    EXPECT_EQ(EscolheValor(false, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("N"));
    // EscolheValor also chooses between TValues, an empty TValue included.
    EXPECT_EQ(EscolheValor(false, TValue(1), TValue()), TValue());
}

TEST(Funcoes, CompletaZerosEsquerda)
{
    const struct {
        const char* texto;
        int tamanho;
        const char* esperado;
    } casos[] = {
        {"123", 5, "00123"}, {"4567890", 4, "4567"}, {"2", 2, "02"}, {"", 3, "000"}, {"12", 2, "12"}, {"12", 0, ""},
    };
    // Shorter text is padded with zeros on the left, and longer text is cut to its leftmost
    // characters ("4567890" to size 4 gives "4567"); size 0 gives empty.
    for (const auto& c : casos)
        EXPECT_EQ(CompletaZerosEsquerda(QString::fromUtf8(c.texto), c.tamanho), QString::fromUtf8(c.esperado));
}

TEST(Funcoes, MontaFiltroLike)
{
    using P = std::vector<std::pair<QString, QString>>;
    // The search is split on ';' and upper-cased. The first piece gets a trailing '%' and later
    // pieces one on each side; each piece becomes its own numbered parameter, and the conditions
    // are joined by AND with a backslash escape.
    TFiltroLike f = MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("jo;si"));
    EXPECT_EQ(f.Condicao, QStringLiteral(" (Upper(NOME) like :BUSCA0 ESCAPE '\\') AND  (Upper(NOME) like :BUSCA1 ESCAPE '\\')"));
    EXPECT_EQ(f.Parametros, (P{{QStringLiteral("BUSCA0"), QStringLiteral("JO%")}, {QStringLiteral("BUSCA1"), QStringLiteral("%SI%")}}));
    // An empty search still gives one parameter, a lone '%', which matches every row.
    EXPECT_EQ(MontaFiltroLike(QStringLiteral("NOME"), QString()).Parametros, (P{{QStringLiteral("BUSCA0"), QStringLiteral("%")}}));
    // Pieces before a ";" are trimmed, the last one is not.
    EXPECT_EQ(MontaFiltroLike(QStringLiteral("N"), QStringLiteral(" a ; b ")).Parametros,
              (P{{QStringLiteral("BUSCA0"), QStringLiteral("A%")}, {QStringLiteral("BUSCA1"), QStringLiteral("% B %")}}));
}

// On a real table: a quote is text, and "%" and "_" typed by the user match themselves.
TEST(Funcoes, MontaFiltroLikeFindsWhatWasTyped)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '01', 'D''AVILA');"
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '02', 'TAXA 10% FIXA');"
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '03', 'TAXA 100 FIXA');"
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '04', 'JOAO_SILVA');"
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '05', 'JOAOXSILVA');"
        "INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, '06', 'joana silva');"));
    auto c = db.Connect();
    // Runs the generated condition with its parameters on the test table and returns the matching
    // CODIGO values in order.
    auto codigos = [&](const QString& busca) {
        const TFiltroLike f = MontaFiltroLike(QStringLiteral("NOME"), busca);
        std::map<QString, TValue> parametros;
        for (const auto& [nome, valor] : f.Parametros)
            parametros[nome] = valor;
        return Linhas(*c, QStringLiteral("SELECT CODIGO FROM TESTE_CADASTRO WHERE") + f.Condicao + QStringLiteral(" ORDER BY CODIGO"),
                      parametros);
    };
    EXPECT_EQ(codigos(QStringLiteral("d'avila")), QStringList{QStringLiteral("01")});
    // The quote and parentheses stay inside the parameter value; no name holds that text, so no
    // row matches.
    EXPECT_EQ(codigos(QStringLiteral("d'avila') or (1=1")), QStringList{});
    // The typed '%' is escaped and matches only a literal percent sign, so row 03 with "100" is
    // not found.
    EXPECT_EQ(codigos(QStringLiteral("taxa;10%")), QStringList{QStringLiteral("02")});
    // The typed '_' matches only an underscore, so JOAOXSILVA is not found.
    EXPECT_EQ(codigos(QStringLiteral("joao_")), QStringList{QStringLiteral("04")});
    // Upper on the column lets the lower-case name match: "jo" as a prefix and "silva" anywhere.
    EXPECT_EQ(codigos(QStringLiteral("jo;silva")), (QStringList{QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")}));
}

TEST(Funcoes, DateRoutines)
{
    const struct {
        int mes, ano, dia;
    } casos[] = {
        {2, 2024, 29}, {2, 2023, 28}, {2, 1900, 28}, {2, 2000, 29}, {12, 2025, 31}, {4, 2025, 30},
        {1, 2025, 31}, {13, 2025, 31}, {99, 2025, 31}, {0, 2025, 31},
    };
    // Months outside 1 to 12 but not negative give 31. February follows the Gregorian rule, in
    // which a century year is a leap year only when divisible by 400.
    for (const auto& c : casos)
        EXPECT_EQ(RetornaUltimoDiaMes(c.mes, c.ano), c.dia) << c.mes << "/" << c.ano;
    // A negative month, December of the largest four-digit year and year 0 raise EConvertError.
    EXPECT_THROW(RetornaUltimoDiaMes(-1, 2025), EConvertError);
    EXPECT_THROW(RetornaUltimoDiaMes(12, 9999), EConvertError);
    EXPECT_THROW(RetornaUltimoDiaMes(5, 0), EConvertError);

    EXPECT_TRUE(VerificaAnoBissexto(2000));
    EXPECT_FALSE(VerificaAnoBissexto(1900));
    EXPECT_TRUE(VerificaAnoBissexto(2024));
    EXPECT_FALSE(VerificaAnoBissexto(2023));
}

TEST(Funcoes, ArredondaValorRoundsHalvesAwayFromZero)
{
    const struct {
        const char* valor;
        int decimais;
        const char* esperado;
    } moeda[] = {
        {"2.5", 0, "3"}, {"-2.5", 0, "-3"}, {"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"},
        {"1.0049", 2, "1"}, {"0.005", 2, "0.01"}, {"12.3456", 4, "12.3456"}, {"12.3456", 9, "12.3456"},
        {"7.5", -1, "8"},
    };
    // The value is parsed into Currency so halves are exact: 2.675 rounds to 2.68 and -2.675 to
    // -2.68. More decimals than the value has leave it unchanged, and a negative count acts as 0,
    // turning 7.5 into 8.
    for (const auto& c : moeda)
        EXPECT_EQ(ArredondaValor(*Currency::parse(QString::fromUtf8(c.valor)), c.decimais).toString(),
                  QString::fromUtf8(c.esperado))
            << c.valor;

    // The double overload also rounds halves away from zero when the half is exact in binary, as
    // 0.125 is.
    EXPECT_EQ(ArredondaValor(2.5, 0), 3.0);
    EXPECT_EQ(ArredondaValor(-2.5, 0), -3.0);
    EXPECT_EQ(ArredondaValor(0.125, 2), 0.13);
    EXPECT_EQ(ArredondaValor(1234.5678, 2), 1234.57);
    EXPECT_EQ(ArredondaValor(0.4, 0), 0.0);
    EXPECT_EQ(ArredondaValor(123456.0, 2), 123456.0);
    // A binary value just below the half stays below it.
    EXPECT_EQ(ArredondaValor(1.005, 2), 1.0);
}

TEST(Funcoes, RetornaVersaoExeIsFourNumbersOfTheBuild)
{
    const QString v = RetornaVersaoExe();
    // The version must be four dot-separated numbers, the first equal to the major version the
    // build defines.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(v).hasMatch()) << v.toStdString();
    EXPECT_EQ(v.section(QLatin1Char('.'), 0, 0).toInt(), MIRVA_VERSION_MAJOR + 0);
}

TEST(Funcoes, MessageBoxesOfEachKind)
{
    // Records each box instead of showing it, so the calls below can be compared in order.
    RecordingUi ui;
    MostraMensagemOK(QStringLiteral("Linha 1\rLinha 2"), TMsgDlgType::mtWarning);
    MostraMensagemOK(QStringLiteral("e"), TMsgDlgType::mtError);
    MostraMensagem(QStringLiteral("i"), TMsgDlgType::mtInformation, mbOK);
    MostraMensagem(QStringLiteral("c"), TMsgDlgType::mtConfirmation, mbYes | mbNo);
    MostraMensagem(QStringLiteral("x"), TMsgDlgType::mtCustom, mbAbort | mbRetry | mbIgnore);
    MostraMensagem(QStringLiteral("y"), TMsgDlgType::mtCustom, mbCancel);

    // The caption follows the type and is empty for custom boxes. The default button is Yes for
    // Yes/No, Retry for Abort/Retry/Ignore, and 0 when Cancel stands alone.
    const struct {
        const char* texto;
        const char* titulo;
        TMsgDlgType tipo;
        unsigned botoes, padrao;
    } esperado[] = {
        {"Linha 1\rLinha 2", "Aviso", TMsgDlgType::mtWarning, mbOK, mbOK},
        {"e", "Erro", TMsgDlgType::mtError, mbOK, mbOK},
        {"i", "Informação", TMsgDlgType::mtInformation, mbOK, mbOK},
        {"c", "Confirmação", TMsgDlgType::mtConfirmation, mbYes | mbNo, mbYes},
        {"x", "", TMsgDlgType::mtCustom, mbAbort | mbRetry | mbIgnore, mbRetry},
        {"y", "", TMsgDlgType::mtCustom, mbCancel, 0},
    };
    ASSERT_EQ(ui.boxes.size(), std::size(esperado));
    for (size_t i = 0; i < ui.boxes.size(); ++i) {
        const TMessageBox& b = ui.boxes[i];
        EXPECT_EQ(b.Text, QString::fromUtf8(esperado[i].texto));
        EXPECT_EQ(b.Caption, QString::fromUtf8(esperado[i].titulo));
        EXPECT_EQ(b.Type, esperado[i].tipo);
        EXPECT_EQ(b.Buttons, esperado[i].botoes);
        EXPECT_EQ(b.DefaultButton, esperado[i].padrao);
    }
}

TEST(Funcoes, AchaGrupoPassesTheGroupAsParameter)
{
    QString sql;
    std::vector<TValue> params;
    std::vector<TValue> linhas{TValue(1), TValue(3)};
    // A column query that records the SQL and parameters it receives and returns the prepared
    // EMPRESA values.
    const TConsultaColuna consulta = [&](const QString& q, const std::vector<TValue>& p) {
        sql = q;
        params = p;
        return linhas;
    };
    // The group text, even one shaped like a condition, reaches the query only as its single
    // parameter.
    EXPECT_EQ(ACHA_GRUPO(QStringLiteral("E."), QStringLiteral("2 or 1=1"), consulta),
              QStringLiteral("(E.EMPRESA=1 OR E.EMPRESA=3)"));
    EXPECT_EQ(sql, QStringLiteral("select EMPRESA from TABEMPREL WHERE GRUPO = ?"));
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0], TValue(QStringLiteral("2 or 1=1")));
    // A prefix ending in '.' gets EMPRESA appended and an empty one gives plain EMPRESA; any other
    // text is used as the column itself.
    EXPECT_EQ(ACHA_GRUPO(QString(), QStringLiteral("2"), consulta), QStringLiteral("(EMPRESA=1 OR EMPRESA=3)"));
    EXPECT_EQ(ACHA_GRUPO(QStringLiteral("P.EMP"), QStringLiteral("2"), consulta),
              QStringLiteral("(P.EMP=1 OR P.EMP=3)"));
    linhas.clear();
    // With no rows for the group the result is empty, not an empty pair of parentheses.
    EXPECT_EQ(ACHA_GRUPO(QStringLiteral("E."), QStringLiteral("9"), consulta), QString());
}

// TABEMPRESA as the generator's query holds it: three entities, cached updates.
class FuncoesAtualizaTravaDiario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Caching is off while the rows are appended and on afterwards, so the three rows start
        // with no pending change; the cases call SetUp again to get this state back.
        empresas.SetCachedUpdates(false);
        TFieldDef empresa, travaDiario;
        empresa.Name = QStringLiteral("EMPRESA");
        empresa.DataType = TFieldType::ftInteger;
        travaDiario.Name = QStringLiteral("TRAVADIARIO");
        travaDiario.DataType = TFieldType::ftDate;
        empresas.FieldDefs() = {empresa, travaDiario};
        empresas.CreateDataSet();
        empresas.AppendRecord({TValue(3), TValue(QDate(2025, 6, 30))});
        empresas.AppendRecord({TValue(1), TValue()});
        empresas.AppendRecord({TValue(2), TValue(QDate(2025, 3, 31))});
        empresas.SetCachedUpdates(true);
    }
    // Moves to the entity's row, failing the test if it is absent, and reads its lock date.
    QDate trava(int empresa)
    {
        EXPECT_TRUE(empresas.Locate(QStringLiteral("EMPRESA"), {TValue(empresa)}));
        return empresas.FieldByName(QStringLiteral("TRAVADIARIO")).AsDate();
    }
    void atualiza(const QString& data, const QString& empresa)
    {
        // The apply callback checks that it gets this dataset, counts its calls and commits the
        // pending changes, so no database is needed.
        FuncoesTCE::AtualizaTravaDiario(data, empresa, empresas, [this](TDataSet& ds) {
            EXPECT_EQ(&ds, &empresas);
            ++aplicacoes;
            ds.CommitUpdates();
        });
    }
    // Named as the generator's query, since AtualizaTravaDiario receives the dataset by that role.
    TDataSet empresas{QStringLiteral("QryTravaEntidade")};
    int aplicacoes = 0;
};

TEST_F(FuncoesAtualizaTravaDiario, LockOnlyMovesForward)
{
    const struct {
        const char* data;
        const char* empresa;
        int conferir;
        QDate esperada;
        int aplicacoes;
    } casos[] = {
        {"2025-05-31", "3", 3, QDate(2025, 6, 30), 0}, // earlier: unchanged
        {"2025-06-30", "3", 3, QDate(2025, 6, 30), 1}, // same day: written
        {"2025-07-31", "3", 3, QDate(2025, 7, 31), 1},
        {"31/08/2025", "3", 3, QDate(2025, 8, 31), 1}, // the suite's own date text
        {"2020-01-31", "1", 1, QDate(2020, 1, 31), 1}, // no lock yet: any date moves it
        {"", "2", 2, QDate(2025, 3, 31), 0},           // empty date: nothing
        {"2026-01-31", "7", 2, QDate(2025, 3, 31), 0}, // unknown entity: nothing
    };
    for (const auto& c : casos) {
        // Rebuilds the three rows, so each case starts from the same locks.
        SetUp();
        aplicacoes = 0;
        atualiza(QString::fromUtf8(c.data), QString::fromUtf8(c.empresa));
        EXPECT_EQ(trava(c.conferir), c.esperada) << c.data << " " << c.empresa;
        // An accepted date is applied exactly once; afterwards nothing is pending and no row was
        // added or lost.
        EXPECT_EQ(aplicacoes, c.aplicacoes) << c.data << " " << c.empresa;
        EXPECT_EQ(empresas.RecordCount(), 3);
        EXPECT_EQ(empresas.ChangeCount(), 0);
    }
}

TEST_F(FuncoesAtualizaTravaDiario, UnreadableDateRaisesAndLeavesTheRow)
{
    // A date that cannot be read raises before anything is written, so the lock stays and no apply
    // happens.
    EXPECT_THROW(atualiza(QStringLiteral("31-13-2025"), QStringLiteral("3")), EConvertError);
    EXPECT_EQ(trava(3), QDate(2025, 6, 30));
    EXPECT_EQ(aplicacoes, 0);
}

// The generator's call: the lock reaches the database, and only the entity's row moves.
TEST(FuncoesAtualizaTravaDiarioFirebird, WritesThroughTheQueryToTheDatabase)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME, TIPO, TRAVADIARIO) VALUES (1, 1, 'Prefeitura', 1, '2025-03-31');"
        "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME, TIPO, TRAVADIARIO) VALUES (1, 2, 'Camara', 2, NULL);"));
    auto c = db.Connect();
    TFDQuery q(c.get(), QStringLiteral("QryTravaEntidade"));
    q.SetSQL(QStringLiteral("SELECT DB, EMPRESA, NOME, TIPO, TRAVADIARIO FROM TABEMPRESA"));
    q.SetCachedUpdates(true);

    // Without a callback the routine applies through the query itself. The later call's earlier
    // date is ignored, so the row keeps the first date and nothing remains pending.
    FuncoesTCE::AtualizaTravaDiario(QStringLiteral("2025-04-30"), QStringLiteral("1"), q);
    FuncoesTCE::AtualizaTravaDiario(QStringLiteral("2025-01-31"), QStringLiteral("1"), q);
    EXPECT_EQ(q.ChangeCount(), 0);

    const auto trava = [&](int empresa) {
        return c->ExecSQLScalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :E"),
                                {{QStringLiteral("E"), TValue(empresa)}});
    };
    EXPECT_EQ(trava(1), TValue(QDate(2025, 4, 30)));
    // Only entity 1's row was written; entity 2's null lock is untouched in the database.
    EXPECT_EQ(trava(2), TValue());
}

} // namespace

// The group is a value, never part of the statement.
TEST(Funcoes, AchaGrupoOnAConnection)
{
    TestDatabase db(QStringLiteral("INSERT INTO TABEMPREL VALUES ('7', 3);"
                                   "INSERT INTO TABEMPREL VALUES ('7', 5);"
                                   "INSERT INTO TABEMPREL VALUES ('8', 9);"));
    TFDConnection conexao;
    db.Configure(conexao);
    // Group 7 gives both entities on the prefix "D.", and the column text "EMP" is used as it is.
    EXPECT_EQ(ACHA_GRUPO(QStringLiteral("D."), QStringLiteral("7"), conexao), QStringLiteral("(D.EMPRESA=3 OR D.EMPRESA=5)"));
    EXPECT_EQ(ACHA_GRUPO(QStringLiteral("EMP"), QStringLiteral("8"), conexao), QStringLiteral("(EMP=9)"));
    // The extended group text is bound as one value that equals no TABEMPREL group, so the result
    // is empty rather than every entity.
    EXPECT_EQ(ACHA_GRUPO(QStringLiteral("D."), QStringLiteral("7 OR 1=1"), conexao), QString());
}

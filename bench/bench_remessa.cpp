// How close a whole monthly remittance of the 2026 layout comes to the bare
// fetch of the queries it runs. A large database of two clients is generated
// inside Firebird (EXECUTE BLOCK loops, nothing inserted row by row from here)
// and kept between runs; then, each phase in a child process of its own so
// that its peak resident memory is its own:
//   whole  the real generator runs the month with every file of its plan
//          chosen, headless as the tests drive it; each file's query is
//          recorded with the values bound to it
//   raw    the recorded queries run again through the Firebird OO API with the
//          same values, their rows fetched and dropped
// The run works on a scratch copy of the kept database, because a remittance
// writes back to it (numbering, repairs).
//   bench_remessa [--scale S] [--code MM] [--repeats N] [--regen] [--db FILE] [--fixtures DIR] [--keep]
// --fixtures names another tests/fixtures folder to make the database from.
// Tables and columns come from the tests' schema; a movement table or column
// that the schema does not have yet is left out, found at run time, so the
// benchmark covers more files as they are written.
#include "FaseIsolada.h"
#include "BaseDados.h"
#include "FbClient.h"
#include "GeracaoPorta.h"
#include "Intercept.FireDAC.h"
#include "Intercept.Tclientdataset.h"
#include "Platform.h"
#include "Settings.h"
#include "SqlScript.h"
#include "UiPort.h"
#include "uDm_Gerador2026.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <tuple>

namespace {

int g_argc = 0;
char** g_argv = nullptr;
double g_scale = 1.0;
QString g_codigo = QStringLiteral("06");
QString g_cache;   // the generated database, kept between runs
QString g_scratch; // this run's folder: the copy the phases use, the query trace
QString g_database;

// Bumped whenever the generated rows change, so a kept database is rebuilt.
constexpr int kVersaoDados = 4;

struct Figures {
    double seconds = 0;
    double peakMb = 0;
    long long files = 0;
    long long records = 0;
    long long queries = 0;
    long long rows = 0;
    long long largest = 0; // records of the largest file
    long long written = 0; // files written to the remittance folder
    long long planned = 0; // files of the code's plan (all chosen)
};

// Runs `work` in a child process; answers its figures with its own peak memory.
Figures inChild(const std::function<Figures()>& work)
{
    return faseIsolada<Figures>(g_argc, g_argv, work);
}

void connect(TFDConnection& c, const QString& database)
{
    c.Params().Clear();
    c.Params().Add(QStringLiteral("DriverID=FB"));
    c.Params().SetDatabase(database);
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Params().SetValue(QStringLiteral("Password"), Settings::DatabasePassword());
    c.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
    c.Params().SetValue(QStringLiteral("SQLDialect"), QStringLiteral("3"));
}

QString g_fixtures = QStringLiteral(MIRVA_BENCH_FIXTURES_DIR);

QString fixtures(const QString& name)
{
    return g_fixtures + QLatin1Char('/') + name;
}

// The fixture scripts the database is made from: the schema, the 2026
// generator's rows, then its other row scripts in name order.
QStringList scripts()
{
    QStringList s{fixtures(QStringLiteral("schema.sql")), fixtures(QStringLiteral("gerador2026/dados.sql"))};
    const QDir dir(fixtures(QStringLiteral("gerador2026")));
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (name != QLatin1String("dados.sql"))
            s << dir.filePath(name);
    return s;
}

// ------------------------------------------------------------- generation

long long scaled(long long n, long long least)
{
    return std::max(least, (long long)std::llround(double(n) * g_scale));
}

// Columns of a table as the database has them (empty: no such table).
std::set<QString> columnsOf(TFDConnection& c, const QString& table)
{
    TFDQuery q(&c);
    q.SetSQL(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T"));
    q.ParamByName(QStringLiteral("T")).SetValue(TValue(table));
    q.Open();
    std::set<QString> cols;
    for (; !q.Eof(); q.Next())
        cols.insert(q.Fields(0).AsString().trimmed());
    return cols;
}

struct Col {
    const char* name;
    const char* expr; // SQL over I (0-based row), D (client partition) and the block's constants
};

// Fills `table` with `rows` rows in one EXECUTE BLOCK, only with the columns
// the table has. `perClient`: the rows are made once for each client (catalogues,
// same keys in both); otherwise one row in four belongs to the second client.
long long fill(TFDConnection& c, const QString& table, long long rows, std::initializer_list<Col> cols, bool perClient,
               const QString& constantes)
{
    const std::set<QString> existing = columnsOf(c, table);
    if (existing.empty()) {
        std::printf("  %-18s not in the schema: left out\n", qPrintable(table));
        return 0;
    }
    QStringList names, exprs, missing;
    for (const Col& col : cols) {
        const QString name = QString::fromLatin1(col.name);
        if (existing.count(name)) {
            names << name;
            exprs << QString::fromLatin1(col.expr);
        } else {
            missing << name;
        }
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);").arg(table, names.join(QLatin1Char(',')), exprs.join(QLatin1Char(',')));
    const QString corpo =
        perClient ? QStringLiteral("D = 1; WHILE (D <= 2) DO BEGIN I = 0; WHILE (I < %1) DO BEGIN %2 I = I + 1; END D = D + 1; END")
                        .arg(rows)
                        .arg(insert)
                  : QStringLiteral("WHILE (I < %1) DO BEGIN D = IIF(MOD(I, 4) = 3, 2, 1); %2 I = I + 1; END").arg(rows).arg(insert);
    QElapsedTimer t;
    t.start();
    c.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I BIGINT = 0; DECLARE D INTEGER = 1; %1 BEGIN %2 END")
                  .arg(constantes, corpo));
    const long long made = perClient ? rows * 2 : rows;
    std::printf("  %-18s %9lld rows in %6.1f s%s%s\n", qPrintable(table), made, t.nsecsElapsed() / 1e9,
                missing.isEmpty() ? "" : "  (columns not in the schema: ",
                missing.isEmpty() ? "" : qPrintable(missing.join(QLatin1Char(' ')) + QLatin1Char(')')));
    return made;
}

// Keys the suite's database indexes; the joins of the movement files rely on them.
void index(TFDConnection& c, const QString& table, const QString& columns)
{
    const std::set<QString> existing = columnsOf(c, table);
    for (const QString& col : columns.split(QLatin1Char(',')))
        if (!existing.count(col.trimmed()))
            return;
    static int n = 0;
    c.ExecSQL(QStringLiteral("CREATE INDEX BENCH_IX%1 ON %2 (%3)").arg(++n).arg(table, columns));
}

// The code of analytic account `j` (an SQL expression over the block's
// variables) and of its synthetic ancestor of `nivel` 1 to 4.
#define CONTA_DIGITOS(j)                                                                                               \
    "(1 + MOD(" j ", 8)) || (1 + MOD((" j ") / 8, 4)) || (1 + MOD((" j ") / 32, 4)) || (1 + MOD((" j ") / 128, 9))"
#define CONTA(j) CONTA_DIGITOS(j) " || '9' || LPAD(" j ", 12, '0')"
const char* NIVEL(const char* j, int nivel)
{
    static std::deque<QByteArray> textos; // kept in place: the columns hold pointers
    const QByteArray digitos[] = {QByteArray("(1 + MOD(") + j + ", 8))", QByteArray("(1 + MOD((") + j + ") / 8, 4))",
                                  QByteArray("(1 + MOD((") + j + ") / 32, 4))", QByteArray("(1 + MOD((") + j + ") / 128, 9))"};
    QByteArray e = digitos[0];
    for (int i = 1; i < nivel; ++i)
        e += " || " + digitos[i];
    e += " || '" + QByteArray(17 - nivel, '0') + "'";
    textos.push_back(e);
    return textos.back().constData();
}

// The synthetic accounts of levels 1 to 4 above the generated analytic ones,
// each made once per client from the codes the analytic accounts carry; one
// the fixture rows already have is left as it is.
long long sinteticas(TFDConnection& c)
{
    if (columnsOf(c, QStringLiteral("CONPLA_TCE")).count(QStringLiteral("N11")) == 0)
        return 0;
    QElapsedTimer t;
    t.start();
    long long feitas = 0;
    for (int nivel = 4; nivel >= 1; --nivel) {
        QStringList niveis;
        for (int k = 1; k <= 11; ++k)
            niveis << (k < nivel ? QStringLiteral("MIN(A.N%1)").arg(k) : QStringLiteral("A.N%1").arg(nivel));
        feitas += c.ExecSQL(QStringLiteral("INSERT INTO CONPLA_TCE (DB, BALCO, TIPO, TITCO, D_C, GRUPO, "
                                           "IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11) "
                                           "SELECT A.DB, A.N%1, 'S', 'GRUPO DE CONTAS ' || A.N%1, MIN(A.D_C), MIN(A.GRUPO), "
                                           "NULL, %2 FROM CONPLA_TCE A WHERE A.TIPO = 'A' AND A.N5 = A.BALCO AND A.N%1 IS NOT NULL "
                                           "AND NOT EXISTS (SELECT 1 FROM CONPLA_TCE B WHERE B.DB = A.DB AND B.BALCO = A.N%1) "
                                           "GROUP BY A.DB, A.N%1")
                                .arg(nivel)
                                .arg(niveis.join(QStringLiteral(", "))));
    }
    std::printf("  %-18s %9lld rows in %6.1f s (synthetic accounts)\n", "CONPLA_TCE", feitas, t.nsecsElapsed() / 1e9);
    return feitas;
}

Figures generate()
{
    QFile::remove(g_cache);
    QDir().mkpath(QFileInfo(g_cache).absolutePath());
    TFDConnection c(QStringLiteral("bench"));
    connect(c, g_cache);
    c.CreateDatabase();
    for (const QString& script : scripts()) {
        try {
            SqlScript::RunFile(c, script);
        } catch (const std::exception& e) {
            // A row script written for a test's own case may not apply on top of the others.
            std::printf("  %s left out: %s\n", qPrintable(QFileInfo(script).fileName()), e.what());
        }
    }
    // The month must not be behind the journal's lock.
    c.ExecSQL(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL"));

    const long long credores = scaled(5000, 50), fichas = scaled(400, 20), contas = scaled(400, 20);
    const long long empenhos = scaled(200000, 1000), diario = scaled(1000000, 5000), receitas = scaled(100000, 500);
    const long long caixa = scaled(50000, 250);
    // Constants every block sees: catalogue sizes, so movement rows point at catalogue rows.
    const QString k = QStringLiteral("DECLARE NF BIGINT = %1; DECLARE NC BIGINT = %2; DECLARE NP BIGINT = %3; "
                                     "DECLARE NE BIGINT = %4; DECLARE NL BIGINT = %5;")
                          .arg(fichas)
                          .arg(credores)
                          .arg(contas)
                          .arg(empenhos)
                          .arg(diario);
    // Commitments and journal lines are dated in the order they are made, as a
    // suite records them day by day: a month's rows lie together in the table.
    // (The liquidation and payment follow their commitment by a few days, in the same year.)
    QElapsedTimer t;
    t.start();
    long long linhas = 0;
    std::printf("generating (scale %.3f) into %s\n", g_scale, qPrintable(g_cache));

    linhas += fill(c, QStringLiteral("DESFOR"), credores,
                   {{"DB", ":D"}, {"CODIF", "100000 + :I"}, {"CODTIP", "IIF(MOD(:I, 3) = 0, '02', '01')"},
                    {"INSMF", "IIF(MOD(:I, 3) = 0, LPAD(:I, 14, '0'), LPAD(:I, 11, '0'))"},
                    {"NOME", "'FORNECEDOR DE MATERIAIS E SERVICOS ' || :I"}, {"DTCAD", "DATE '2020-01-01'"},
                    {"ENDER", "'RUA ' || MOD(:I, 300) || ', CENTRO'"}, {"CEPCI", "'PALMAS'"}, {"UF", "'TO'"},
                    {"CEP", "'77000000'"}, {"TELEF", "'6332000000'"}},
                   true, k);
    linhas += fill(c, QStringLiteral("DESDIS"), fichas,
                   {{"DB", ":D"}, {"FICHA", "1000 + :I"}, {"EMPRESA", "IIF(MOD(:I, 5) = 4, 2, 1)"}, {"PODER", "'01'"},
                    {"ORGAO", "IIF(MOD(:I, 5) = 4, '01', '02')"}, {"UNIDADE", "'01'"}, {"FUNCAO", "'04'"},
                    {"SUBFUNCAO", "'122'"}, {"PROGRAMA", "'0001'"}, {"PROJATIV", "'2001'"}, {"EXTRA", "'N'"},
                    {"DOTAC", "1000000"}, {"VINGRUPO", "'01'"}, {"VINCODIGO", "'0001'"}, {"FONINDUSO", "'1'"},
                    {"FONGRUPO", "'500'"}, {"FONCODIGO", "'0001'"}, {"PK_DESDIS", "1000 + :I"},
                    {"BALCO", "'339030' || LPAD(MOD(:I, 90), 2, '0') || '00000000'"}, {"CATEGORIA", "'3'"},
                    {"GRUPO", "'3'"}, {"MODALIDADE", "'90'"}, {"ELEMENTO", "'30'"}, {"DESDOBRO", "'01'"},
                    {"CREDITO", "'01'"}},
                   true, k);
    // The chart as the court's is made: analytic accounts at level 5 under
    // synthetic accounts of levels 1 to 4 (8 classes, 4 groups, 4 subgroups,
    // 9 titles); below its own level an account repeats its code. Analytic
    // account J (0-based) is CONTA(J); the journal spreads its lines over them.
    linhas += fill(c, QStringLiteral("CONPLA_TCE"), contas,
                   {{"DB", ":D"}, {"BALCO", CONTA(":I")}, {"TIPO", "'A'"}, {"N1", NIVEL(":I", 1)}, {"N2", NIVEL(":I", 2)},
                    {"N3", NIVEL(":I", 3)}, {"N4", NIVEL(":I", 4)}, {"N5", CONTA(":I")}, {"N6", CONTA(":I")},
                    {"N7", CONTA(":I")}, {"N8", CONTA(":I")}, {"N9", CONTA(":I")}, {"N10", CONTA(":I")},
                    {"N11", CONTA(":I")}, {"TITCO", "'CONTA CONTABIL ' || :I"}, {"D_C", "IIF(MOD(:I, 2) = 0, 'D', 'C')"},
                    {"GRUPO", "DECODE(MOD(:I, 8), 4, 'O', 5, 'O', 6, 'C', 7, 'C', 'P')"},
                    {"IDENTIFICADOR_SUP_FINAN", "IIF(MOD(:I, 8) = 0, 'F', 'N')"}},
                   true, k);
    linhas += sinteticas(c);

    // Commitments, their liquidations and payments: row I of each is the same commitment.
    // One commitment in twenty is a partial annulment of an earlier one of its client.
    linhas += fill(c, QStringLiteral("DESPES"), empenhos,
                   {{"DB", ":D"}, {"PKEMP", "100000 + :I"}, {"PKEMPA", "IIF(MOD(:I, 20) = 19, 100000 + :I - 16, NULL)"},
                    {"NEMPG", "1 + :I"}, {"FICHA", "1000 + MOD(:I, :NF)"}, {"VINGRUPO", "'01'"}, {"VINCODIGO", "'0001'"},
                    {"VADEM", "IIF(MOD(:I, 20) = 19, -1, 1) * (10000 + MOD(:I * 37, 900000)) / 100.00"},
                    {"DATAE", "DATEADD((:I * 330) / :NE DAY TO DATE '2026-01-01')"},
                    {"TPEM", "DECODE(MOD(:I, 3), 0, 'OR', 1, 'ES', 'GL')"}, {"CODIF", "100000 + MOD(:I, :NC)"},
                    {"FRI", "'1'"}, {"FRG", "'500'"}, {"FRC", "'0001'"}, {"PK_DESPES", "100000 + :I"},
                    {"FK_DESDIS", "1000 + MOD(:I, :NF)"}, {"REFORCO", "'N'"}, {"CATEC", "'339030'"},
                    {"SUBDESDOBRO", "'01'"}, {"PRODU", "'AQUISICAO DE MATERIAL DE EXPEDIENTE PARA A SECRETARIA ' || :I"},
                    {"DT_INSERIR", "DATEADD((:I * 330) / :NE DAY TO TIMESTAMP '2026-01-01 08:00:00')"}},
                   false, k);
    linhas += fill(c, QStringLiteral("VIEWLIQ"), empenhos,
                   {{"DB", ":D"}, {"PK_VIEWLIQ", "100000 + :I"}, {"FK_DESPES", "100000 + :I"}, {"PKEMP", "100000 + :I"},
                    {"NUMSUB", "1"}, {"DATAE", "DATEADD((:I * 330) / :NE + MOD(:I, 15) DAY TO TIMESTAMP '2026-01-01 00:00:00')"},
                    {"VADEM", "(10000 + MOD(:I * 37, 900000)) / 100.00"},
                    {"PRODU", "'LIQUIDACAO DA NOTA FISCAL ' || :I"}, {"DOC", "'NF ' || :I"}},
                   false, k);
    linhas += fill(c, QStringLiteral("DESSUB"), empenhos,
                   {{"DB", ":D"}, {"PKEMP", "100000 + :I"}, {"NUMSUB", "1"}, {"NUMLIQ", "1 + :I"},
                    {"NUMLIQ_TCE", "LPAD(MOD(1 + :I, 9999999), 7, '0')"}, {"FK_VIEWLIQ", "100000 + :I"}},
                   false, k);
    linhas += fill(c, QStringLiteral("NOTA"), empenhos,
                   {{"DB", ":D"}, {"PKEMP", "100000 + :I"}, {"NUMSUB", "1"}, {"NOTA", "LPAD(:I, 9, '0')"},
                    {"SERIE", "'1'"}, {"AUTORIZANF", "LPAD(:I, 44, '0')"}, {"VALOR", "(10000 + MOD(:I * 37, 900000)) / 100.00"}},
                   false, k);
    linhas += fill(c, QStringLiteral("ORDPAG"), empenhos,
                   {{"DB", ":D"}, {"ORDPG", "100000 + :I"}, {"ORDPGSEQ", "1 + :I"}, {"EMPRESA", "IIF(MOD(MOD(:I, :NF), 5) = 4, 2, 1)"},
                    {"COMP", "'S'"}, {"DTPAG", "DATEADD((:I * 330) / :NE + MOD(:I, 15) + 5 DAY TO DATE '2026-01-01')"},
                    {"DATAE", "DATEADD((:I * 330) / :NE + MOD(:I, 15) + 5 DAY TO DATE '2026-01-01')"},
                    {"PRODU", "'PAGAMENTO DA NOTA FISCAL ' || :I"}, {"NUMBOR", "'B' || MOD(:I, 1000)"}},
                   false, k);
    linhas += fill(c, QStringLiteral("SUBORD"), empenhos,
                   {{"DB", ":D"}, {"PKEMP", "100000 + :I"}, {"NUMSUB", "1"}, {"ORDPG", "100000 + :I"}}, false, k);
    linhas += fill(c, QStringLiteral("RATEIO_PAGAMENTO"), empenhos,
                   {{"ID", "100000 + :I"}, {"DB", ":D"}, {"ORDPG", "100000 + :I"}, {"PKEMP", "100000 + :I"}, {"NUMSUB", "1"},
                    {"ORDPGSEQ", "1 + :I"}, {"DTLAN", "DATEADD((:I * 330) / :NE + MOD(:I, 15) + 5 DAY TO DATE '2026-01-01')"},
                    {"VALOR", "(10000 + MOD(:I * 37, 900000)) / 100.00"}, {"CONTA", "'0001'"},
                    {"CHEQN", "LPAD(:I, 8, '0')"}, {"TIPODOCFINAN", "'1'"}, {"EMPRESA", "IIF(MOD(MOD(:I, :NF), 5) = 4, 2, 1)"},
                    {"NEMPG", "1 + :I"}},
                   false, k);
    // Retentions on one liquidation in ten.
    linhas += fill(c, QStringLiteral("DESCSUB"), empenhos / 10,
                   {{"DB", ":D"}, {"PKEMP", "100000 + :I * 10"}, {"NUMSUB", "1"}, {"FICHA", "8000 + MOD(:I, 10)"},
                    {"VALOR", "(100 + MOD(:I * 7, 10000)) / 100.00"}},
                   false, k);
    // Budget changes: supplements and cuts on the budget lines, one decree in ten lines.
    linhas += fill(c, QStringLiteral("CADDECRETO"), scaled(2000, 20),
                   {{"DB", ":D"}, {"DECRETO", "1 + :I"}, {"DECRETONUM", "LPAD(1 + :I, 4, '0') || '/2026'"},
                    {"LEI", "'1234/2025'"}, {"DTLAN", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2026-01-01')"},
                    {"DTLEI", "DATE '2025-12-15'"}, {"DATAPUB", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2026-01-01')"}},
                   true, k);
    linhas += fill(c, QStringLiteral("DESALD"), scaled(20000, 200),
                   {{"DB", ":D"}, {"FICHA", "1000 + MOD(:I, :NF)"}, {"NLANC", "1 + :I"}, {"DECRETO", "1 + :I / 10"},
                    {"IE", "IIF(MOD(:I, 3) = 0, 2, 1)"}, {"VALOR", "(1000 + MOD(:I * 31, 500000)) / 100.00"},
                    {"DTLAN", "DATEADD(MOD((:I / 10) * 7, 365) DAY TO DATE '2026-01-01')"}},
                   false, k);

    // The journal: lines of the year on the generated accounts.
    linhas += fill(c, QStringLiteral("CONDIA_TCE"), diario,
                   {{"DB", "IIF(MOD(:I / 2, 4) = 3, 2, 1)"}, {"BALCO", CONTA("MOD(:I, :NP)")},
                    {"DATAE", "DATEADD(((:I / 2) * 730) / :NL DAY TO DATE '2026-01-01')"}, {"SEQUENCIA", "1 + :I"},
                    {"UG", "1"}, {"DEBIT", "IIF(MOD(:I, 2) = 0, (100 + MOD((:I / 2) * 13, 100000)) / 100.00, 0)"},
                    {"CREDI", "IIF(MOD(:I, 2) = 1, (100 + MOD((:I / 2) * 13, 100000)) / 100.00, 0)"},
                    {"DISCRI", "'LANCAMENTO CONTABIL DO DIARIO ' || :I"},
                    {"IE", "IIF(MOD(:I / 2, 100) = 0, 1, 2 + MOD(:I / 2, 29))"},
                    {"EVENTO", "LPAD(MOD(:I / 2, 500), 4, '0')"}, {"CHAVE", "1 + :I / 2"}, {"CONTA", "'0001'"},
                    {"CONTAD", "1 + MOD(:I, 20)"}, {"ISF", "'F'"}, {"BANCO", "'001'"}, {"AGENCIA", "'1234'"},
                    {"CONTA_XML", "'12345'"}, {"FONINDUSO", "'1'"}, {"FONGRUPO", "'500'"}, {"FONCODIGO", "'0001'"},
                    {"VINGRUPO", "'01'"}, {"VINCODIGO", "'0001'"}},
                   false, k);

    // Revenue and cash movements, where the schema has them.
    linhas += fill(c, QStringLiteral("RECEIT"), receitas,
                   {{"DB", ":D"}, {"NLANC", "1 + :I"}, {"FICHA", "1 + MOD(:I, 4)"}, {"VAREC", "(100 + MOD(:I * 17, 500000)) / 100.00"},
                    {"DTLAN", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2026-01-01')"}, {"CONTA", "'0001'"}},
                   false, k);
    linhas += fill(c, QStringLiteral("ORDCAI"), caixa,
                   {{"DB", ":D"}, {"NTRANSF", "1 + :I"}, {"CONTA", "'0001'"}, {"CONTAD", "1 + MOD(:I, 20)"},
                    {"DEBIT", "IIF(MOD(:I, 2) = 0, (100 + MOD(:I * 11, 100000)) / 100.00, 0)"},
                    {"CREDI", "IIF(MOD(:I, 2) = 1, (100 + MOD(:I * 11, 100000)) / 100.00, 0)"},
                    {"DTLAN", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2026-01-01')"}, {"NOME", "'TRANSFERENCIA ' || :I"}},
                   false, k);
    linhas += fill(c, QStringLiteral("TRANSFERENCIA"), caixa / 2,
                   {{"DB", ":D"}, {"NTRANSF", "1 + :I * 2"}, {"CONTAORIGEM", "'0001'"}, {"CONTADESTINO", "'0002'"}}, false, k);
    linhas += fill(c, QStringLiteral("RECALP"), receitas / 10,
                   {{"DB", ":D"}, {"FICHA", "1 + MOD(:I, 4)"}, {"VALOR", "(1000 + MOD(:I * 19, 500000)) / 100.00"},
                    {"DTLAN", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2026-01-01')"}},
                   false, k);

    QElapsedTimer ti;
    ti.start();
    for (const auto& [table, columns] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DESPES", "PKEMP, DB"}, {"DESPES", "DATAE"}, {"DESPES", "PKEMPA, DB"}, {"DESDIS", "FICHA, DB"},
             {"DESFOR", "CODIF, DB"}, {"VIEWLIQ", "PKEMP, NUMSUB, DB"}, {"VIEWLIQ", "DATAE"},
             {"DESSUB", "PKEMP, NUMSUB, DB"}, {"NOTA", "PKEMP, NUMSUB, DB"}, {"SUBORD", "PKEMP, NUMSUB, DB"},
             {"SUBORD", "ORDPG, DB"}, {"ORDPAG", "ORDPG, DB"}, {"ORDPAG", "DTPAG"}, {"RATEIO_PAGAMENTO", "ORDPG, DB"},
             {"RATEIO_PAGAMENTO", "DTLAN"}, {"CONDIA_TCE", "DATAE"}, {"CONDIA_TCE", "BALCO, DB"},
             {"CONPLA_TCE", "BALCO, DB"}, {"RECEIT", "DTLAN"}, {"ORDCAI", "DTLAN"}, {"DESCSUB", "PKEMP, NUMSUB, DB"},
             {"DESALD", "FICHA, DB"}, {"DESALD", "DTLAN"}, {"TRANSFERENCIA", "NTRANSF, DB"},
             {"DESPES", "PK_DESPES"}, {"DESDIS", "PK_DESDIS"}, {"VIEWLIQ", "PK_VIEWLIQ"}, {"VIEWLIQ", "FK_DESPES"},
             {"DESSUB", "FK_VIEWLIQ"}, {"DESCON", "CONTA, DB"}, {"RATEIO_PAGAMENTO", "PKEMP, NUMSUB, DB"},
             {"ORDPAG", "ORDPG, EMPRESA"}})
        index(c, QString::fromLatin1(table), QString::fromLatin1(columns));
    std::printf("  indexes made in %.1f s\n", ti.nsecsElapsed() / 1e9);
    QElapsedTimer tc;
    tc.start();
    c.Close();
    std::printf("  closed in %.1f s\n", tc.nsecsElapsed() / 1e9);

    Figures f;
    f.seconds = t.nsecsElapsed() / 1e9;
    f.rows = linhas;
    return f;
}

// The name of the kept database: its scale and a digest of everything it is made from.
QString cacheName()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray::number(kVersaoDados));
    h.addData(QByteArray::number(g_scale, 'g', 6));
    for (const QString& s : scripts()) {
        QFile f(s);
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return QStringLiteral("remessa-%1-%2.fdb").arg(g_scale, 0, 'g', 6).arg(QString::fromLatin1(h.result().toHex().left(12)));
}

// ------------------------------------------------------------ the run

// Message boxes of the run go to the error output, answered with their default.
class CaixasNaSaida : public IUserInterface {
public:
    TModalResult MessageBox(const TMessageBox& box) override
    {
        std::fprintf(stderr, "  [box] %s\n", qPrintable(QString(box.Text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return box.Buttons & mbYes ? TModalResult::mrYes : TModalResult::mrOk;
    }
};

// One recorded query: its text, its values and, in `whole`, the time from
// its open to the next query's (its rows, its records, its file and whatever
// the run does before the next query).
struct Consulta {
    QString texto;
    std::map<QString, TValue> params;
    double segundosWhole = 0;
};

// Records each file's query and its parameter values, in run order.
class PortaTraco : public IPortaGeracao {
public:
    PortaTraco() { SetPortaGeracao(this); }
    ~PortaTraco() override { SetPortaGeracao(nullptr); }
    void ConsultaAberta(const QString& texto, const std::map<QString, TValue>& params) override
    {
        Marca();
        consultas.push_back({texto, params, 0});
    }
    // Closes the last query's time (called at each open and at the run's end).
    void Marca()
    {
        const qint64 agora = relogio.nsecsElapsed();
        if (!consultas.empty())
            consultas.back().segundosWhole += (agora - ultima) / 1e9;
        ultima = agora;
    }
    std::vector<Consulta> consultas;
    QElapsedTimer relogio;
    qint64 ultima = 0;
};

void escreveValor(QDataStream& out, const TValue& v)
{
    const TValue::Storage& s = v.storage();
    out << qint32(s.index());
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Currency>)
                out << qint64(x.raw());
            else if constexpr (!std::is_same_v<T, std::monostate>)
                out << x;
        },
        s);
}

template <class T> TValue le(QDataStream& in)
{
    T x;
    in >> x;
    return TValue(x);
}

TValue leValor(QDataStream& in)
{
    qint32 tipo = 0;
    in >> tipo;
    switch (tipo) {
    case 1: return le<bool>(in);
    case 2: return le<qint64>(in);
    case 3: return le<double>(in);
    case 4: return TValue(Currency::fromRaw(le<qint64>(in).toInt64()));
    case 5: return le<QString>(in);
    case 6: return le<QDate>(in);
    case 7: return le<QTime>(in);
    case 8: return le<QDateTime>(in);
    case 9: return le<QByteArray>(in);
    default: return TValue();
    }
}

QString tracePath() { return g_scratch + QStringLiteral("/consultas.bin"); }

Figures whole()
{
    const QString pastaExe = g_scratch + QStringLiteral("/exe/"), base = g_scratch + QStringLiteral("/base/");
    const QString saida = g_scratch + QStringLiteral("/saida");
    QDir(saida).removeRecursively();
    QDir().mkpath(pastaExe);
    QDir().mkpath(base + QStringLiteral("ARQ2026"));
    QDir().mkpath(base + QStringLiteral("DAVADI"));
    auto escreve = [](const QString& caminho, const QByteArray& conteudo) {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            throw std::runtime_error("cannot write " + caminho.toStdString());
    };
    escreve(pastaExe + QStringLiteral("VELD.INI"),
            QStringLiteral("[VELD]\nAno=2026\nSO_Servidor=LINUX\nCaminho_Base_Dados=%1\n").arg(base).toUtf8());
    escreve(base + QStringLiteral("DAVADI/MIRVA_RECEITAS_2013.XML"), "<DATAPACKET/>");
    Platform::SetExecutableDirForTests(pastaExe);

    CaixasNaSaida caixas;
    SetUserInterface(&caixas);
    PortaTraco porta;
    Figures f;
    {
        TDM dm;
        dm.Conexao.BeforeConnect = nullptr;
        connect(dm.Conexao, g_database);
        dm.DataModuleCreate();
        dm.CadCli->refreshConnection(1);
        IDmGerador* gerador = TdmGerador2026::New(dm);
        auto& g = static_cast<TdmGerador2026&>(*gerador);
        QStringList arquivos;
        for (const TEtapaGeracao& etapa : g.EtapasDoCodigo(g_codigo))
            arquivos << etapa.arquivo;

        QElapsedTimer t;
        t.start();
        porta.relogio.start();
        gerador->SetReferencia(g_codigo);
        gerador->SetAno(QStringLiteral("2026"));
        gerador->SetEntidade(QStringLiteral("1"));
        gerador->SetCaminho(saida);
        gerador->CriaArquivosSelecionados();
        for (const QString& a : arquivos)
            gerador->SetArquivosSelecionados(a.toUpper());
        gerador->Gerar();
        f.seconds = t.nsecsElapsed() / 1e9;
        porta.Marca();

        TClientDataSet& s = gerador->GetCdsGerando();
        std::printf("  %lld files in the plan of %s; status of the files opened (file | status | records):\n",
                    (long long)arquivos.size(), qPrintable(g_codigo));
        if (s.Active())
            for (int r = s.RecordCount() - 1; r >= 0; --r) {
                const auto& v = s.RowValues(r);
                const long long registros = v[3].isNull() ? 0 : v[3].toInt64();
                std::printf("    %-40s %s %9lld\n", qPrintable(v[0].toString()), qPrintable(v[1].toString()), registros);
                ++f.files;
                f.records += registros;
                f.largest = std::max(f.largest, registros);
            }
        f.written = QDir(gerador->GetPathXML()).entryList({QStringLiteral("*.xml")}, QDir::Files).size();
        f.planned = arquivos.size();
        gerador->LimpaMemoria();
    }
    SetUserInterface(nullptr);

    QFile arquivo(tracePath());
    if (!arquivo.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the query trace");
    QDataStream out(&arquivo);
    out << qint32(porta.consultas.size());
    for (const Consulta& c : porta.consultas) {
        out << c.texto << c.segundosWhole << qint32(c.params.size());
        for (const auto& [nome, valor] : c.params) {
            out << nome;
            escreveValor(out, valor);
        }
    }
    f.queries = qint64(porta.consultas.size());
    return f;
}

Figures raw()
{
    QFile arquivo(tracePath());
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("no query trace");
    QDataStream in(&arquivo);
    qint32 n = 0;
    in >> n;
    std::vector<Consulta> consultas(size_t(std::max(n, 0)));
    for (Consulta& c : consultas) {
        qint32 m = 0;
        in >> c.texto >> c.segundosWhole >> m;
        for (qint32 i = 0; i < m; ++i) {
            QString nome;
            in >> nome;
            c.params[nome] = leValor(in);
        }
    }

    fb::Attachment::Options o;
    o.database = g_database;
    o.user = Settings::DatabaseUser();
    o.password = Settings::DatabasePassword();
    auto att = fb::Attachment::Attach(o);
    fb::Transaction tra(*att);
    Figures f;
    std::vector<std::tuple<double, qint64, const Consulta*>> porConsulta; // seconds, rows, query
    QElapsedTimer t, uma;
    t.start();
    for (const Consulta& c : consultas) {
        const QString& texto = c.texto;
        const std::map<QString, TValue>& params = c.params;
        uma.start();
        QStringList nomes;
        const QString sql = fb::ParseNamedParams(texto, &nomes);
        std::vector<TValue> valores;
        for (const QString& nome : nomes) {
            auto it = params.find(nome);
            if (it == params.end())
                it = std::find_if(params.begin(), params.end(),
                                  [&](const auto& p) { return p.first.compare(nome, Qt::CaseInsensitive) == 0; });
            valores.push_back(it != params.end() ? it->second : TValue());
        }
        fb::Statement stmt(*att, tra, sql);
        const qint64 linhas = stmt.Execute(valores, nullptr); // rows fetched and dropped
        f.rows += linhas;
        ++f.queries;
        porConsulta.emplace_back(uma.nsecsElapsed() / 1e9, linhas, &c);
    }
    f.seconds = t.nsecsElapsed() / 1e9;
    // Where the time goes: the slowest queries, so a slow plan shows at once,
    // and the queries whose `whole` time (rows, records, file) most exceeds
    // their raw fetch, so a slow builder shows too.
    auto lista = [&](const char* titulo, auto chave) {
        std::sort(porConsulta.begin(), porConsulta.end(),
                  [&](const auto& a, const auto& b) { return chave(a) > chave(b); });
        std::printf("  %s (raw s, whole s, rows, text):\n", titulo);
        for (size_t i = 0; i < std::min<size_t>(5, porConsulta.size()); ++i) {
            const auto& [segundos, linhas, c] = porConsulta[i];
            std::printf("    %7.3f %7.3f %8lld  %s\n", segundos, c->segundosWhole, (long long)linhas,
                        qPrintable(c->texto.simplified().left(120)));
        }
    };
    lista("slowest raw queries", [](const auto& x) { return std::get<0>(x); });
    lista("largest whole - raw", [](const auto& x) { return std::get<2>(x)->segundosWhole - std::get<0>(x); });
    double whole = 0;
    for (const Consulta& c : consultas)
        whole += c.segundosWhole;
    std::printf("  whole's time from the first query's open: %.3f s\n", whole);
    return f;
}

bool copia(const QString& de, const QString& para)
{
    QFile::remove(para);
    return QFile::copy(de, para);
}

void uso()
{
    std::fprintf(stderr, "usage: bench_remessa [--scale S] [--code MM] [--repeats N] [--regen] [--db FILE] [--fixtures DIR] [--keep]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // progress shows as it comes, also in a log
    int repeats = 1;
    bool regen = false, keep = false;
    QString cacheDir = QDir::tempPath() + QStringLiteral("/mirva-bench-remessa");
    QString db;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc)
                uso();
            return argv[++i];
        };
        if (!std::strcmp(a, "--scale"))
            g_scale = std::atof(next());
        else if (!std::strcmp(a, "--code"))
            g_codigo = QString::fromLatin1(next());
        else if (!std::strcmp(a, "--repeats"))
            repeats = std::max(1, std::atoi(next()));
        else if (!std::strcmp(a, "--regen"))
            regen = true;
        else if (!std::strcmp(a, "--keep"))
            keep = true;
        else if (!std::strcmp(a, "--db"))
            db = QString::fromLocal8Bit(next());
        else if (!std::strcmp(a, "--fixtures"))
            g_fixtures = QString::fromLocal8Bit(next());
        else
            uso();
    }
    const int mes = g_codigo.toInt();
    if (g_scale <= 0 || g_codigo.size() != 2 || mes < 1 || mes > 12) {
        std::fprintf(stderr, "a monthly code (01 to 12) and a positive scale are needed\n");
        return 2;
    }
    // No Qt application and no database call in this process: the children fork from a clean one.
    g_cache = db.isEmpty() ? cacheDir + QLatin1Char('/') + cacheName() : db;
    char dirTemplate[] = "/tmp/mirva-bench-remessa-run-XXXXXX";
    if (!mkdtemp(dirTemplate))
        return 2;
    g_scratch = QString::fromLatin1(dirTemplate);
    g_database = g_scratch + QStringLiteral("/remessa.fdb");

    if (regen || !QFile::exists(g_cache)) {
        const Figures made = inChild(generate);
        std::printf("generated %lld rows in %.1f s (peak %.0f MB)\n", made.rows, made.seconds, made.peakMb);
    } else {
        std::printf("kept database: %s (--regen makes it again)\n", qPrintable(g_cache));
    }
    std::printf("database: %.0f MB\n", QFileInfo(g_cache).size() / 1048576.0);

    Figures w, r;
    w.seconds = r.seconds = 1e99;
    for (int i = 0; i < repeats; ++i) {
        if (!copia(g_cache, g_database)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(g_cache));
            return 1;
        }
        std::printf("whole remittance %s, run %d:\n", qPrintable(g_codigo), i + 1);
        const Figures fw = inChild(whole);
        const Figures fr = inChild(raw);
        const double peakWhole = std::max(w.peakMb, fw.peakMb);
        if (fw.seconds < w.seconds)
            w = fw;
        w.peakMb = peakWhole;
        const double peakRaw = std::max(r.peakMb, fr.peakMb);
        if (fr.seconds < r.seconds)
            r = fr;
        r.peakMb = peakRaw;
    }
    if (!keep)
        QDir(g_scratch).removeRecursively();
    else
        std::printf("run folder kept: %s\n", qPrintable(g_scratch));

    std::printf("best of %d, each phase in its own process:\n", repeats);
    std::printf("whole:  %.3f s  peak %.0f MB  %lld files written of %lld opened (%lld in the plan), %lld records "
                "(largest file %lld), %lld queries\n",
                w.seconds, w.peakMb, w.written, w.files, w.planned, w.records, w.largest, w.queries);
    std::printf("raw:    %.3f s  peak %.0f MB  %lld queries, %lld rows\n", r.seconds, r.peakMb, r.queries, r.rows);
    std::printf("ratio_remessa=%.2f whole_s=%.3f raw_s=%.3f peak_whole_mb=%.0f peak_raw_mb=%.0f files=%lld files_planned=%lld "
                "records=%lld largest_file_records=%lld queries=%lld raw_rows=%lld scale=%g\n",
                r.seconds > 0 ? w.seconds / r.seconds : 0.0, w.seconds, r.seconds, w.peakMb, r.peakMb, w.written, w.planned,
                w.records,
                w.largest, w.queries, r.rows, g_scale);
    return 0;
}

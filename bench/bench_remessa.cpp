// How close a whole remittance comes to the bare fetch of the queries it
// runs: a month of the 2026 layout (or of the 2025 one with --era 2025), or a
// bimester of an older layout (--era 2023: the 2022-2024 layout; 2021; 2019:
// the oldest layout, on a database without the partition structure). Each
// era is a row of kEras: its exercise, its generator, its remittance and the
// rows its database is made of. A large database of two clients is generated
// inside Firebird (EXECUTE BLOCK loops, nothing inserted row by row from here)
// and kept between runs; then, each phase in a child process of its own so
// that its peak resident memory is its own:
//   whole  the real generator runs the remittance with every file of its plan
//          chosen, headless as the tests drive it; each file's query is
//          recorded with the values bound to it
//   raw    the recorded queries run again through the Firebird OO API with the
//          same values, their rows fetched and dropped, on the engine's default
//          page cache; where the run reads rows another way than the layout's
//          own text, that text is run in its place (the baseline map)
// The repeats interleave the phases (whole, raw, whole, raw, ...). The run works
// on a scratch copy of the kept database, because a remittance writes back to
// it (numbering, repairs). --scaling runs scales 0.1, 0.3 and 1 (or --scales)
// and prints how the time of the remittance and of each query grows with them.
//   bench_remessa [--era YYYY] [--scale S | --scaling [--scales A,B,C]] [--code MM] [--repeats N] [--regen]
//                 [--db FILE] [--fixtures DIR] [--keep]
// --fixtures names another tests/fixtures folder to make the database from.
// Tables and columns come from the tests' schema; a movement table or column
// that the schema does not have yet is left out, found at run time, so the
// benchmark covers more files as they are written.
#include "CachePaginas.h"
#include "FaseIsolada.h"
#include "BaseDados.h"
#include "FbClient.h"
#include "GeracaoPorta.h"
#include "Intercept.FireDAC.h"
#include "Intercept.Tclientdataset.h"
#include "MoveAnos.h"
#include "Platform.h"
#include "RegistroArquivo.h"
#include "SemParticao.h"
#include "Settings.h"
#include "SqlScript.h"
#include "UiPort.h"
#include "uDm_Gerador.h"
#include "uDm_Gerador2021.h"
#include "uDm_Gerador2022.h"
#include "uDm_Gerador2025.h"
#include "uDm_Gerador2026.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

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
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

int g_argc = 0;
char** g_argv = nullptr;
double g_scale = 1.0;

long long recursosDoTribunal(TFDConnection& c);

// An era the benchmark runs, named by the exercise its database holds.
struct Era {
    const char* exercicio;
    const char* layout; // the layout's name, as the last line gives it
    IDmGerador* (*fabrica)(TDM&);
    const char* codigo; // the remittance run unless --code names another
    bool bimestral;     // codes "00" to "08"; otherwise the months "01" to "12"
    // The fixture folder of the generator's rows, the exercise they are written
    // for (they are moved to this era's), and the folders of the older layouts'
    // own tables and rows, the newer layout's first (a folder not there yet is
    // passed over).
    const char* linhas;
    int anoDasLinhas;
    std::vector<const char*> pastasEra;
    // Rows of the layout's own tables, made after the generated ones.
    long long (*linhasDaEra)(TFDConnection&);
    // The database is a single client's without the partition structure.
    bool semParticao;
};

const Era kEras[] = {
    {"2026", "2026", &TdmGerador2026::New, "06", false, "gerador2026", 2026, {}, nullptr, false},
    {"2025", "2025", &TdmGerador2025::New, "06", false, "gerador2025", 2025, {}, nullptr, false},
    {"2023", "2022", &TdmGerador2022::New, "04", true, "gerador2025", 2025, {}, nullptr, false},
    {"2021", "2021", &TdmGerador2021::New, "04", true, "gerador2025", 2025, {"gerador2021"}, &recursosDoTribunal, false},
    {"2019", "oldest", &TdmGerador::New, "04", true, "gerador2025", 2025, {"gerador2021", "geradorantigo"},
     &recursosDoTribunal, true},
};

const Era* g_eraInfo = &kEras[0];
QString g_era = QStringLiteral("2026"); // the exercise, and so the layout and its generator
QString g_codigo;
QString g_cache;   // the generated database, kept between runs
QString g_scratch; // this run's folder: the copy the phases use, the query trace
QString g_database;

// Bumped whenever the generated rows change, so a kept database is rebuilt.
constexpr int kVersaoDados = 11;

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
    long long pageBuffers = 0; // the engine's page cache of the phase's attachment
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

// The fixture scripts the database is made from: the schema, the era's
// generator's rows, what a run of a period checks for before it writes (where
// the era has such a script), then its other row scripts in name order; then
// the older layouts' own scripts, folder by folder, each folder's by name.
QStringList scripts()
{
    const QDir dir(fixtures(QString::fromLatin1(g_eraInfo->linhas)));
    const QStringList primeiros{QStringLiteral("dados.sql"), QStringLiteral("verificacoes.sql")};
    QStringList s{fixtures(QStringLiteral("schema.sql"))};
    for (const QString& name : primeiros)
        if (dir.exists(name))
            s << dir.filePath(name);
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (!primeiros.contains(name))
            s << dir.filePath(name);
    for (const char* pasta : g_eraInfo->pastasEra) {
        const QDir era(fixtures(QString::fromLatin1(pasta)));
        for (const QString& name : era.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            s << era.filePath(name);
    }
    return s;
}

// The generated rows are written for the exercise 2026; another era's
// exercise takes them that many years earlier (dates, decree and law numbers).
QString doAno(const QString& sql) { return MoveAnos(sql, g_era.toInt() - 2026); }

// ------------------------------------------------------------- generation

long long scaled(long long n, long long least)
{
    return std::max(least, (long long)std::llround(double(n) * g_scale));
}

// Columns of a table as the database has them (empty: no such table).
std::set<QString> columnsOf(TFDConnection& c, const QString& table)
{
    const QStringList cols = PrimeiraColuna(
        c, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1'").arg(table));
    return {cols.begin(), cols.end()};
}

struct Col {
    const char* name;
    const char* expr; // SQL over I (0-based row), D (client partition) and the block's constants
};

// Fills `table` with `rows` rows in one EXECUTE BLOCK, only with the columns
// the table has. `perClient`: the rows are made once for each client (catalogues,
// same keys in both); otherwise one row in four belongs to the second client.
long long fill(TFDConnection& c, const QString& table, long long rows, std::initializer_list<Col> cols, bool perClient,
               const QString& constantes, const QString& seFaltar = {})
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
            exprs << doAno(QString::fromLatin1(col.expr));
        } else {
            missing << name;
        }
    }
    QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);").arg(table, names.join(QLatin1Char(',')), exprs.join(QLatin1Char(',')));
    // `seFaltar`: a row is made only where the client has none that meets it
    // (a catalogue row the fixture may already hold).
    if (!seFaltar.isEmpty())
        insert = QStringLiteral("IF (NOT EXISTS (SELECT 1 FROM %1 WHERE DB = :D AND %2)) THEN %3")
                     .arg(table, doAno(seFaltar), insert);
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

// Keys the suite's database indexes; the joins of the movement files rely on
// them. A database without the partition structure keys them without DB.
void index(TFDConnection& c, const QString& table, const QString& columns)
{
    const std::set<QString> existing = columnsOf(c, table);
    QStringList chave;
    for (const QString& col : columns.split(QLatin1Char(','))) {
        if (existing.count(col.trimmed()))
            chave << col.trimmed();
        else if (col.trimmed() != QLatin1String("DB") || existing.count(QStringLiteral("DB")))
            return;
    }
    static int n = 0;
    c.ExecSQL(QStringLiteral("CREATE INDEX BENCH_IX%1 ON %2 (%3)").arg(++n).arg(table, chave.join(QStringLiteral(", "))));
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

// The court's nine-digit resource codes the layouts up to 2021 read: a
// VINCODIGO row for each link group and code that a table of the database
// names (budget and revenue lines, commitments, the journal, bank accounts,
// agreements...) and the fixture has not coded, and the registry of the
// exercise's codes (TCEAL_VINCULO). Every link, the fixture's too, takes one
// court code: the run's pre-check stops at a commitment whose code differs
// from its line's, and the fixture's rows link some commitments to another
// group than their line. The bank accounts made without a link
// take the budget lines' one.
long long recursosDoTribunal(TFDConnection& c)
{
    if (columnsOf(c, QStringLiteral("VINCODIGO")).count(QStringLiteral("VINCULO_TCE")) == 0) {
        std::printf("  %-18s without the court's code in the schema: left out\n", "VINCODIGO");
        return 0;
    }
    QElapsedTimer t;
    t.start();
    const std::set<QString> contas = columnsOf(c, QStringLiteral("DESCON"));
    if (contas.count(QStringLiteral("VINGRUPO")) && contas.count(QStringLiteral("VINCODIGO")))
        c.ExecSQL(QStringLiteral("UPDATE DESCON SET VINGRUPO = '01', VINCODIGO = '0001' WHERE VINGRUPO IS NULL"));
    long long feitas = 0;
    const QStringList tabelas = PrimeiraColuna(c, QStringLiteral(
        "SELECT TRIM(A.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS A "
        "JOIN RDB$RELATION_FIELDS B ON B.RDB$RELATION_NAME = A.RDB$RELATION_NAME AND B.RDB$FIELD_NAME = 'VINGRUPO' "
        "JOIN RDB$RELATION_FIELDS P ON P.RDB$RELATION_NAME = A.RDB$RELATION_NAME AND P.RDB$FIELD_NAME = 'DB' "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = A.RDB$RELATION_NAME "
        "WHERE A.RDB$FIELD_NAME = 'VINCODIGO' AND R.RDB$VIEW_BLR IS NULL AND A.RDB$RELATION_NAME <> 'VINCODIGO' "
        "ORDER BY 1"));
    for (const QString& tabela : tabelas)
        feitas += c.ExecSQL(QStringLiteral(
            "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCULO_TCE) "
            "SELECT DISTINCT T.DB, T.VINGRUPO, T.VINCODIGO, "
            "'101000001' FROM %1 T "
            "WHERE T.VINGRUPO IS NOT NULL AND T.VINCODIGO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VINCODIGO V "
            "WHERE V.DB = T.DB AND V.VINGRUPO = T.VINGRUPO AND V.VINCODIGO = T.VINCODIGO)").arg(tabela));
    // The fixture's own rows take that code too.
    c.ExecSQL(QStringLiteral("UPDATE VINCODIGO SET VINCULO_TCE = '101000001'"));
    std::printf("  %-18s %9lld rows in %6.1f s (the links of %s)\n", "VINCODIGO", feitas, t.nsecsElapsed() / 1e9,
                qPrintable(tabelas.join(QLatin1Char(' '))));
    const std::set<QString> registro = columnsOf(c, QStringLiteral("TCEAL_VINCULO"));
    if (registro.empty())
        return feitas;
    // The registry's description columns, where the schema has them.
    QString colunas = QStringLiteral("DB, ANO, VINCULO_TCE"), valores = QStringLiteral("V.DB, %1, V.VINCULO_TCE").arg(g_era);
    for (const auto& [coluna, valor] : {std::pair{"DESCRICAO", "'RECURSO VINCULADO ' || V.VINCULO_TCE"},
                                        std::pair{"FINALIDADE", "'RECURSOS VINCULADOS DO MUNICIPIO'"},
                                        std::pair{"TIPO", "'3 - Municipal'"}})
        if (registro.count(QString::fromLatin1(coluna))) {
            colunas += QStringLiteral(", ") + QLatin1String(coluna);
            valores += QStringLiteral(", ") + QLatin1String(valor);
        }
    const long long codigos = c.ExecSQL(QStringLiteral(
        "INSERT INTO TCEAL_VINCULO (%1) SELECT DISTINCT %2 FROM VINCODIGO V WHERE V.VINCULO_TCE IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM TCEAL_VINCULO X WHERE X.DB = V.DB AND X.ANO = %3 AND X.VINCULO_TCE = V.VINCULO_TCE)")
                                            .arg(colunas, valores, g_era));
    std::printf("  %-18s %9lld rows (the exercise's registry)\n", "TCEAL_VINCULO", codigos);
    return feitas + codigos;
}

Figures generate()
{
    QFile::remove(g_cache);
    QDir().mkpath(QFileInfo(g_cache).absolutePath());
    TFDConnection c(QStringLiteral("bench"));
    connect(c, g_cache);
    c.CreateDatabase();
    const QString linhasDaEra = fixtures(QString::fromLatin1(g_eraInfo->linhas));
    for (const QString& script : scripts()) {
        try {
            // The generator's rows are moved to the exercise; the schema and
            // the older layouts' own rows are written for theirs.
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + script.toStdString());
            const QString texto = QString::fromUtf8(f.readAll());
            SqlScript::Run(c, QFileInfo(script).absolutePath() == QFileInfo(linhasDaEra).absoluteFilePath()
                                  ? MoveAnos(texto, g_era.toInt() - g_eraInfo->anoDasLinhas)
                                  : texto);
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
    const long long extras = scaled(40, 4); // extra-budget items (at most the analytic accounts)
    // Constants every block sees: catalogue sizes, so movement rows point at catalogue rows.
    const QString k = QStringLiteral("DECLARE NF BIGINT = %1; DECLARE NC BIGINT = %2; DECLARE NP BIGINT = %3; "
                                     "DECLARE NE BIGINT = %4; DECLARE NL BIGINT = %5; DECLARE NX BIGINT = %6;")
                          .arg(fichas)
                          .arg(credores)
                          .arg(contas)
                          .arg(empenhos)
                          .arg(diario)
                          .arg(extras);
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
    // The liquidation subs take keys clear of the fixture's (the key's sequence would reach them).
    linhas += fill(c, QStringLiteral("DESSUB"), empenhos,
                   {{"PK_DESSUB", "100000 + :I"}, {"DB", ":D"}, {"PKEMP", "100000 + :I"}, {"NUMSUB", "1"}, {"NUMLIQ", "1 + :I"},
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
    // Revenue on the fixture's revenue lines of the first entity.
    const char* fichaReceita = g_eraInfo->anoDasLinhas == 2025 ? "8001 + MOD(:I, 2)" : "1 + MOD(:I, 4)";
    linhas += fill(c, QStringLiteral("RECEIT"), receitas,
                   {{"DB", ":D"}, {"NLANC", "1 + :I"}, {"FICHA", fichaReceita}, {"VAREC", "(100 + MOD(:I * 17, 500000)) / 100.00"},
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

    // The bank accounts the payments, cash movements and transfers name ('0001'
    // and '0002', sub-accounts 1 to 20), where the fixture has none of them.
    linhas += fill(c, QStringLiteral("DESCON"), 2,
                   {{"DB", ":D"}, {"CONTA", "LPAD(1 + :I, 4, '0')"}, {"EMPRESA", "1"}, {"BALCO", "'111'"},
                    {"BALCO_TCE", "'11111000000000000'"}, {"BANCO", "'001'"}, {"AGENCIA", "'1234'"},
                    {"CONTA_XML", "'1234' || (1 + :I)"}, {"TIPO_AL", "'1'"}, {"CLASS_AL", "'1'"}},
                   true, k, QStringLiteral("CONTA = LPAD(1 + :I, 4, '0')"));
    linhas += fill(c, QStringLiteral("DESCON_DETALHE"), 40,
                   {{"DB", ":D"}, {"CONTA", "LPAD(1 + :I / 20, 4, '0')"}, {"CONTAD", "1 + MOD(:I, 20)"},
                    {"FONINDUSO", "'1'"}, {"FONGRUPO", "'500'"}, {"FONCODIGO", "'0001'"}, {"VINGRUPO", "'000'"},
                    {"VINCODIGO", "'000'"}, {"SALDOINICIAL", "0"}, {"SALDO", "0"}, {"DEBIT", "0"}, {"CREDI", "0"}},
                   true, k, QStringLiteral("CONTA = LPAD(1 + :I / 20, 4, '0') AND CONTAD = 1 + MOD(:I, 20)"));
    // Extra-budget receipts: items on analytic accounts, a revenue line of
    // each marked extra-budget, and receipts on them through the year.
    linhas += fill(c, QStringLiteral("EXTRA"), extras,
                   {{"DB", ":D"}, {"EXTRA", "9000 + :I"}, {"BALCO_TCE", CONTA(":I")}, {"TIPO_TCE", "1 + MOD(:I, 2)"},
                    {"FONINDUSO", "'1'"}, {"FONGRUPO", "'700'"}, {"FONCODIGO", "'0000'"}, {"VINGRUPO", "'000'"},
                    {"VINCODIGO", "'000'"}},
                   true, k);
    linhas += fill(c, QStringLiteral("RECDIS"), extras,
                   {{"DB", ":D"}, {"FICHA", "90000 + :I"}, {"EMPRESA", "IIF(MOD(:I, 5) = 4, 2, 1)"},
                    {"CODRE", "'2188.10.1.0.00.00.00.00'"}, {"EXTRA", "'S'"}, {"FICHA_EXTRA", "9000 + :I"},
                    {"FONINDUSO", "'1'"}, {"FONGRUPO", "'700'"}, {"FONCODIGO", "'0000'"}, {"VINGRUPO", "'000'"},
                    {"VINCODIGO", "'000'"}},
                   true, k);
    linhas += fill(c, QStringLiteral("RECEIT"), receitas / 5,
                   {{"DB", ":D"}, {"NLANC", "500000 + :I"}, {"FICHA", "90000 + MOD(:I, :NX)"},
                    {"VAREC", "IIF(MOD(:I, 10) = 9, -1, 1) * (100 + MOD(:I * 23, 300000)) / 100.00"},
                    {"DTLAN", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2026-01-01')"}, {"CONTA", "'0001'"}},
                   false, k);
    // Agreements, each with its resource line, signed through the year.
    const long long convenios = scaled(2400, 24);
    linhas += fill(c, QStringLiteral("CADCONV"), convenios,
                   {{"DB", ":D"}, {"CONVENIO", "100000 + :I"}, {"NUMCONV", "(1 + :I) || '/2026'"},
                    {"EMPRESA", "IIF(MOD(:I, 5) = 4, 2, 1)"}, {"CODIF", "100000 + MOD(:I, :NC)"}, {"TIPO", "1 + MOD(:I, 9)"},
                    {"DATA", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2026-01-01')"},
                    {"DTPUB", "DATEADD(MOD(:I * 7, 365) + 3 DAY TO DATE '2026-01-01')"},
                    {"DTVENC", "DATEADD(MOD(:I * 7, 365) DAY TO DATE '2027-01-01')"},
                    {"VALOR", "(100000 + MOD(:I * 37, 9000000)) / 100.00"},
                    {"VALORCONTRAPARTIDA", "(1000 + MOD(:I * 11, 90000)) / 100.00"}},
                   true, k);
    linhas += fill(c, QStringLiteral("CADCONV_DETALHE"), convenios,
                   {{"DB", ":D"}, {"CONVENIO", "100000 + :I"}, {"FONINDUSO", "'1'"}, {"FONGRUPO", "'500'"},
                    {"FONCODIGO", "'0001'"}, {"VINGRUPO", "'000'"}, {"VINCODIGO", "'000'"}},
                   true, k);
    // Consolidated debts (origins 1 and 2) and court-ordered ones (3 and 4),
    // with their instalment summary on the first and the last day of each month.
    const long long dividas = scaled(400, 8);
    linhas += fill(c, QStringLiteral("DIVIDA"), dividas,
                   {{"DB", ":D"}, {"PKDIV", "100000 + :I"}, {"EMPRESA", "IIF(MOD(:I, 5) = 4, 2, 1)"},
                    {"ORIGEM", "1 + MOD(:I, 4)"}, {"TIPO", "DECODE(MOD(:I, 3), 0, '5', 1, '6', '7')"},
                    {"NATUREZA", "3 + MOD(:I, 3)"}, {"ORIGEM_PROCESSO", "'01'"},
                    {"BALCO_PER", "'22210000000000000'"}, {"CODIF", "100000 + MOD(:I, :NC)"},
                    {"CONTRATO", "'CT' || (1 + :I)"}, {"NATO_OUTROS", "''"}, {"DTATO_OUTROS", "DATE '2020-01-01'"}},
                   true, k);
    linhas += fill(c, QStringLiteral("DIVIDA_PARCELA_RESUMO_LINHAS"), dividas * 24,
                   {{"DB", ":D"}, {"PKDIV", "100000 + :I / 24"},
                    {"DATA", "IIF(MOD(:I, 2) = 0, DATEADD(MOD(:I / 2, 12) MONTH TO DATE '2026-01-01'), "
                             "DATEADD(-1 DAY TO DATEADD(MOD(:I / 2, 12) + 1 MONTH TO DATE '2026-01-01')))"},
                    {"SALDO_ATUAL", "(1000000 + MOD(:I * 13, 9000000)) / 100.00"},
                    {"VLR_PRINC", "(10000 + MOD(:I * 7, 90000)) / 100.00"},
                    {"VLR_PRINC_PAGO", "(1000 + MOD(:I * 5, 9000)) / 100.00"}, {"VLR_PRINC_CANC", "0"},
                    {"VLR_PRINC_APAGAR", "(5000 + MOD(:I * 3, 50000)) / 100.00"}},
                   true, k);
    if (g_eraInfo->linhasDaEra)
        linhas += g_eraInfo->linhasDaEra(c);

    // A single client's database: the second client's rows go, and the
    // partition structure with them, before the keys are indexed.
    if (g_eraInfo->semParticao) {
        QElapsedTimer ts;
        ts.start();
        c.Close();
        QFile esquema(fixtures(QStringLiteral("schema.sql")));
        if (!esquema.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the schema script");
        const QStringList comDB = TornaSemParticao(
            [] {
                auto s = std::make_unique<TFDConnection>(QStringLiteral("bench-sem-particao"));
                connect(*s, g_cache);
                s->Open();
                return s;
            },
            QString::fromUtf8(esquema.readAll()));
        c.Open();
        std::printf("  without the partition structure in %.1f s (DB kept by %s)\n", ts.nsecsElapsed() / 1e9,
                    comDB.isEmpty() ? "no table" : qPrintable(comDB.join(QLatin1Char(' '))));
    }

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
             {"ORDPAG", "ORDPG, EMPRESA"}, {"CADCONV", "CONVENIO, DB"}, {"CADCONV_DETALHE", "CONVENIO, DB"},
             {"DIVIDA", "PKDIV, DB"}, {"DIVIDA_PARCELA_RESUMO_LINHAS", "PKDIV, DB"}, {"CONTRATOS", "CODIGO, DB"},
             {"CADOBRA", "SEQUENCIAL, DB"}, {"CADLIC", "NUMLIC, DB"}})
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
    h.addData(g_era.toLatin1());
    h.addData(QByteArray::number(g_scale, 'g', 6));
    for (const QString& s : scripts()) {
        QFile f(s);
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return QStringLiteral("remessa-%1-%2-%3.fdb")
        .arg(g_era)
        .arg(g_scale, 0, 'g', 6)
        .arg(QString::fromLatin1(h.result().toHex().left(12)));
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
// the run does before the next query). `base`: the statements the raw phase
// runs in its place (see consultasDeBase), when `substituida`; otherwise the
// query itself runs.
struct Consulta {
    QString texto;
    std::map<QString, TValue> params;
    double segundosWhole = 0;
    bool substituida = false;
    std::vector<TConsultaArquivo> base;
};

// Records each file's query and its parameter values, in run order.
class PortaTraco : public IPortaGeracao {
public:
    PortaTraco() { SetPortaGeracao(this); }
    ~PortaTraco() override { SetPortaGeracao(nullptr); }
    void ConsultaAberta(const QString& texto, const std::map<QString, TValue>& params) override
    {
        Marca();
        consultas.push_back({texto, params, 0, false, {}});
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

// The baseline is the queries as the layout's own text writes them. Where the
// generator reads the same rows another way (one grouped read where the text
// reads once per level), the raw phase runs the text's form instead: this map
// takes the text the run opened to the statements of that form. A statement
// without values of its own takes the recorded query's values, by name. Where
// the run reads in two statements what the text reads in one group, the first
// takes the group and the others an empty list (nothing runs in their place).
using ConsultasDeBase = std::map<QString, std::vector<TConsultaArquivo>>;

// BASELINE HOOK: the era's generator fills the map, for the code it has just
// run (its code, entity and dates still set); called after Gerar(). Every era
// comes here (each older generator is written as a newer one's differences).
ConsultasDeBase consultasDeBase(TdmGerador2026& gerador)
{
    ConsultasDeBase base;
    // The trial balance: the run reads the chart and the journal once each;
    // the text reads the journal once per level.
    const std::vector<TConsultaArquivo> umaLeitura = gerador.MontaSQLBalanceteVerificacao();
    const std::vector<TConsultaArquivo> porNivel = gerador.MontaSQLBalanceteVerificacaoPorNivel();
    for (size_t i = 0; i < umaLeitura.size(); ++i)
        base[umaLeitura[i].texto] = i == 0 ? porNivel : std::vector<TConsultaArquivo>{};
    // The month conditions the run also bounds by dates (the receipts of the
    // revenue files, the expense balance's execution): the text reads them by
    // their months alone. The text's form takes the recorded query's values
    // (those of its month, for the revenue file's month by month).
    auto limitadas = [&gerador] {
        return std::vector<std::vector<TConsultaArquivo>>{
            gerador.MontaSQLBalanceteReceita(), gerador.MontaSQLReceita(), gerador.MontaSQLBalanceteDespesa()};
    };
    const auto comDatas = limitadas();
    gerador.SetLimitesPorData(false);
    const auto texto = limitadas();
    for (size_t k = 0; k < comDatas.size(); ++k)
        for (size_t i = 0; i < comDatas[k].size() && i < texto[k].size(); ++i)
            if (comDatas[k][i].texto != texto[k][i].texto)
                base[comDatas[k][i].texto] = {{texto[k][i].texto, texto[k][i].filtro, {}}};
    return base;
}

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

void escreveParams(QDataStream& out, const std::map<QString, TValue>& params)
{
    out << qint32(params.size());
    for (const auto& [nome, valor] : params) {
        out << nome;
        escreveValor(out, valor);
    }
}

std::map<QString, TValue> leParams(QDataStream& in)
{
    std::map<QString, TValue> params;
    qint32 m = 0;
    in >> m;
    for (qint32 i = 0; i < m; ++i) {
        QString nome;
        in >> nome;
        params[nome] = leValor(in);
    }
    return params;
}

QString tracePath() { return g_scratch + QStringLiteral("/consultas.bin"); }
// What the raw phase measured of each query, for the parent to keep.
QString porConsultaPath() { return g_scratch + QStringLiteral("/por-consulta.bin"); }

Figures whole()
{
    const QString pastaExe = g_scratch + QStringLiteral("/exe/"), base = g_scratch + QStringLiteral("/base/");
    const QString saida = g_scratch + QStringLiteral("/saida");
    QDir(saida).removeRecursively();
    QDir().mkpath(pastaExe);
    QDir().mkpath(base + QStringLiteral("ARQ") + g_era);
    QDir().mkpath(base + QStringLiteral("DAVADI"));
    auto escreve = [](const QString& caminho, const QByteArray& conteudo) {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            throw std::runtime_error("cannot write " + caminho.toStdString());
    };
    escreve(pastaExe + QStringLiteral("VELD.INI"),
            QStringLiteral("[VELD]\nAno=%1\nSO_Servidor=LINUX\nCaminho_Base_Dados=%2\n").arg(g_era, base).toUtf8());
    escreve(base + QStringLiteral("DAVADI/MIRVA_RECEITAS_2013.XML"), "<DATAPACKET/>");
    Platform::SetExecutableDirForTests(pastaExe);

    CaixasNaSaida caixas;
    SetUserInterface(&caixas);
    PortaTraco porta;
    Figures f;
    ConsultasDeBase mapaBase;
    {
        TDM dm;
        dm.Conexao.BeforeConnect = nullptr;
        connect(dm.Conexao, g_database);
        dm.DataModuleCreate();
        dm.CadCli->refreshConnection(1);
        IDmGerador* gerador = g_eraInfo->fabrica(dm);
        auto& g = static_cast<TdmGerador2026&>(*gerador);
        QStringList arquivos;
        for (const TEtapaGeracao& etapa : g.EtapasDoCodigo(g_codigo))
            arquivos << etapa.arquivo;

        QElapsedTimer t;
        t.start();
        porta.relogio.start();
        gerador->SetReferencia(g_codigo);
        gerador->SetAno(g_era);
        gerador->SetEntidade(QStringLiteral("1"));
        gerador->SetCaminho(saida);
        gerador->CriaArquivosSelecionados();
        for (const QString& a : arquivos)
            gerador->SetArquivosSelecionados(a.toUpper());
        gerador->Gerar();
        f.seconds = t.nsecsElapsed() / 1e9;
        porta.Marca();
        f.pageBuffers = PaginasEmCache(dm.Conexao);
        mapaBase = consultasDeBase(g);

        TClientDataSet& s = gerador->GetCdsGerando();
        std::printf("  %lld files in the plan of %s; status of the files opened (file | status | records):\n",
                    (long long)arquivos.size(), qPrintable(g_codigo));
        QStringList semRegistros;
        if (s.Active())
            for (int r = s.RecordCount() - 1; r >= 0; --r) {
                const auto& v = s.RowValues(r);
                const long long registros = v[3].isNull() ? 0 : v[3].toInt64();
                std::printf("    %-40s %s %9lld\n", qPrintable(v[0].toString()), qPrintable(v[1].toString()), registros);
                ++f.files;
                f.records += registros;
                f.largest = std::max(f.largest, registros);
                if (registros == 0)
                    semRegistros << v[0].toString();
            }
        if (!semRegistros.isEmpty())
            std::printf("  files without records: %s\n", qPrintable(semRegistros.join(QLatin1Char(' '))));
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
        out << c.texto << c.segundosWhole;
        escreveParams(out, c.params);
        // -1: the query itself; otherwise the count of statements run in its place.
        const auto it = mapaBase.find(c.texto);
        const std::vector<TConsultaArquivo> nenhuma;
        const std::vector<TConsultaArquivo>& base = it != mapaBase.end() ? it->second : nenhuma;
        out << qint32(it != mapaBase.end() ? qint32(base.size()) : -1);
        for (const TConsultaArquivo& b : base) {
            out << b.texto;
            escreveParams(out, b.params);
        }
    }
    f.queries = qint64(porta.consultas.size());

    // The same as text, for a reader of a kept run folder (--keep).
    QFile texto(g_scratch + QStringLiteral("/consultas.sql"));
    if (texto.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream sql(&texto);
        for (const Consulta& c : porta.consultas) {
            sql << "-- " << QString::number(c.segundosWhole, 'f', 3) << " s;";
            for (const auto& [nome, valor] : c.params)
                sql << ' ' << nome << '=' << valor.toString();
            sql << '\n' << c.texto << ";\n\n";
        }
    }
    return f;
}

// One query as the raw phase measured it: the key is its text and, for a text
// the run opened more than once, its place among the opens of that text.
struct TempoConsulta {
    QString chave;
    double raw = 0;
    double whole = 0;
    long long rows = 0;
};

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
        in >> c.texto >> c.segundosWhole;
        c.params = leParams(in);
        qint32 k = 0;
        in >> k;
        c.substituida = k >= 0;
        c.base.resize(size_t(std::max(k, 0)));
        for (TConsultaArquivo& b : c.base) {
            in >> b.texto;
            b.params = leParams(in);
        }
    }

    auto att = AnexaBaseCrua(g_database);
    fb::Transaction tra(*att);
    Figures f;
    std::vector<std::tuple<double, qint64, const Consulta*>> porConsulta; // seconds, rows, query
    QElapsedTimer t, uma;
    t.start();
    // Runs one statement with the values it names (taken by name, whatever their case).
    auto executa = [&](const QString& texto, const std::map<QString, TValue>& params) {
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
        return stmt.Execute(valores, nullptr); // rows fetched and dropped
    };
    long long substituidas = 0;
    for (const Consulta& c : consultas) {
        uma.start();
        qint64 linhas = 0;
        if (!c.substituida) {
            linhas = executa(c.texto, c.params);
        } else {
            ++substituidas;
            for (const TConsultaArquivo& b : c.base)
                linhas += executa(b.texto, b.params.empty() ? c.params : b.params);
        }
        f.rows += linhas;
        ++f.queries;
        porConsulta.emplace_back(uma.nsecsElapsed() / 1e9, linhas, &c);
    }
    f.seconds = t.nsecsElapsed() / 1e9;
    f.pageBuffers = PaginasEmCache(*att);
    if (substituidas)
        std::printf("  %lld queries replayed in the layout's own form (baseline map)\n", substituidas);

    // Each query's figures for the parent, in run order.
    {
        QFile saida(porConsultaPath());
        if (!saida.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the per-query figures");
        QDataStream out(&saida);
        std::map<QString, int> vezes;
        out << qint32(porConsulta.size());
        for (const auto& [segundos, linhas, c] : porConsulta) {
            const int vez = vezes[c->texto]++;
            out << (vez ? c->texto + QStringLiteral(" #%1").arg(vez + 1) : c->texto) << segundos << c->segundosWhole
                << qint64(linhas);
        }
    }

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

std::vector<TempoConsulta> lePorConsulta()
{
    std::vector<TempoConsulta> tempos;
    QFile arquivo(porConsultaPath());
    if (!arquivo.open(QIODevice::ReadOnly))
        return tempos;
    QDataStream in(&arquivo);
    qint32 n = 0;
    in >> n;
    tempos.resize(size_t(std::max(n, 0)));
    for (TempoConsulta& c : tempos) {
        qint64 linhas = 0;
        in >> c.chave >> c.raw >> c.whole >> linhas;
        c.rows = linhas;
    }
    return tempos;
}

bool copia(const QString& de, const QString& para)
{
    QFile::remove(para);
    return QFile::copy(de, para);
}

// The figures of one scale: best of the repeats for each phase, highest peak,
// and each query's best raw and whole time.
struct Medida {
    double scale = 0;
    Figures w, r;
    std::vector<TempoConsulta> consultas; // in run order (of the first run)
};

// Makes (or keeps) the scale's database, then runs the remittance and its raw
// fetch `repeats` times, interleaved.
std::optional<Medida> mede(double scale, int repeats, bool regen, const QString& db)
{
    g_scale = scale;
    g_cache = db.isEmpty() ? QDir::tempPath() + QStringLiteral("/mirva-bench-remessa/") + cacheName() : db;
    if (regen || !QFile::exists(g_cache)) {
        const Figures made = inChild(generate);
        std::printf("generated %lld rows in %.1f s (peak %.0f MB)\n", made.rows, made.seconds, made.peakMb);
    } else {
        std::printf("kept database: %s (--regen makes it again)\n", qPrintable(g_cache));
    }
    std::printf("database: %.0f MB\n", QFileInfo(g_cache).size() / 1048576.0);

    Medida m;
    m.scale = scale;
    m.w.seconds = m.r.seconds = 1e99;
    std::map<QString, size_t> lugar;
    for (int i = 0; i < repeats; ++i) {
        if (!copia(g_cache, g_database)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(g_cache));
            return std::nullopt;
        }
        std::printf("whole remittance %s of %s (scale %g), run %d:\n", qPrintable(g_codigo), qPrintable(g_era), scale,
                    i + 1);
        const Figures fw = inChild(whole);
        const Figures fr = inChild(raw);
        const double peakWhole = std::max(m.w.peakMb, fw.peakMb);
        if (fw.seconds < m.w.seconds)
            m.w = fw;
        m.w.peakMb = peakWhole;
        const double peakRaw = std::max(m.r.peakMb, fr.peakMb);
        if (fr.seconds < m.r.seconds)
            m.r = fr;
        m.r.peakMb = peakRaw;
        for (const TempoConsulta& c : lePorConsulta()) {
            const auto [it, nova] = lugar.emplace(c.chave, m.consultas.size());
            if (nova) {
                m.consultas.push_back(c);
            } else {
                TempoConsulta& b = m.consultas[it->second];
                b.raw = std::min(b.raw, c.raw);
                b.whole = std::min(b.whole, c.whole);
            }
        }
    }
    std::printf("best of %d interleaved runs at scale %g, each phase in its own process:\n", repeats, scale);
    std::printf("whole:  %.3f s  peak %.0f MB  cache %lld pages  %lld files written of %lld opened (%lld in the plan), "
                "%lld records (largest file %lld), %lld queries\n",
                m.w.seconds, m.w.peakMb, m.w.pageBuffers, m.w.written, m.w.files, m.w.planned, m.w.records, m.w.largest,
                m.w.queries);
    std::printf("raw:    %.3f s  peak %.0f MB  cache %lld pages  %lld queries, %lld rows\n", m.r.seconds, m.r.peakMb,
                m.r.pageBuffers, m.r.queries, m.r.rows);
    std::printf("ratio %.2f  whole minus raw %+.3f s\n", m.w.seconds / m.r.seconds, m.w.seconds - m.r.seconds);
    return m;
}

// How each query's time grows from the first scale to the last; a growth over
// the data's times 1.05 (10.5 times for ten times the data) is flagged, unless
// the time at the last scale is under kRuido (a few milliseconds more or less
// are the machine's, not the query's). "!!" marks a query of the run (what the
// program itself takes) growing faster than the data; "r " one whose growth
// is over only in the raw fetch of the layout's own SQL (the baseline, on the
// engine's default cache).
constexpr double kRuido = 0.05;
void imprimeCrescimento(const Medida& de, const Medida& ate)
{
    const double dados = ate.scale / de.scale, limite = dados * 1.05;
    std::printf("growth of each query from scale %g to %g (data x%.3g; over x%.3g at %.2f s or more: !! the run's "
                "time, r  the raw fetch's only):\n",
                de.scale, ate.scale, dados, limite, kRuido);
    const QString a = QString::number(de.scale), b = QString::number(ate.scale);
    std::printf("    %9s %9s %9s %9s %7s %7s  %s\n", qPrintable(QStringLiteral("raw@") + a),
                qPrintable(QStringLiteral("raw@") + b), qPrintable(QStringLiteral("whole@") + a),
                qPrintable(QStringLiteral("whole@") + b), "x raw", "x whole", "text (s)");
    std::map<QString, const TempoConsulta*> antes;
    for (const TempoConsulta& c : de.consultas)
        antes[c.chave] = &c;
    int acima = 0, acimaCru = 0;
    for (const TempoConsulta& c : ate.consultas) {
        const auto it = antes.find(c.chave);
        if (it == antes.end()) {
            std::printf("    %9s %9.3f %9s %9.3f %7s %7s     %s\n", "-", c.raw, "-", c.whole, "-", "-",
                        qPrintable(c.chave.simplified().left(100)));
            continue;
        }
        const TempoConsulta& a = *it->second;
        const double xr = a.raw > 0 ? c.raw / a.raw : 0, xw = a.whole > 0 ? c.whole / a.whole : 0;
        const bool flag = xw > limite && c.whole >= kRuido;
        const bool flagCru = !flag && xr > limite && c.raw >= kRuido;
        acima += flag;
        acimaCru += flagCru;
        std::printf("%s %9.3f %9.3f %9.3f %9.3f %7.2f %7.2f  %s\n", flag ? " !!" : flagCru ? " r " : "   ", a.raw, c.raw,
                    a.whole, c.whole, xr, xw, qPrintable(c.chave.simplified().left(100)));
    }
    std::printf("queries of the run growing faster than the data: %d (in the raw fetch only: %d)\n", acima, acimaCru);
}

void uso()
{
    std::fprintf(stderr, "usage: bench_remessa [--era YYYY] [--scale S | --scaling [--scales A,B,C]] [--code MM] "
                         "[--repeats N] [--regen] [--db FILE] [--fixtures DIR] [--keep]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // progress shows as it comes, also in a log
    int repeats = 1;
    bool regen = false, keep = false, scaling = false;
    std::vector<double> scales;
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
        else if (!std::strcmp(a, "--scaling"))
            scaling = true;
        else if (!std::strcmp(a, "--scales")) {
            scaling = true;
            for (const QString& s : QString::fromLatin1(next()).split(QLatin1Char(',')))
                scales.push_back(s.toDouble());
        } else if (!std::strcmp(a, "--era"))
            g_era = QString::fromLatin1(next());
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
    if (scaling && scales.empty())
        scales = {0.1, 0.3, 1};
    if (!scaling)
        scales = {g_scale};
    const auto era = std::find_if(std::begin(kEras), std::end(kEras),
                                  [](const Era& e) { return g_era == QLatin1String(e.exercicio); });
    if (era == std::end(kEras)) {
        std::fprintf(stderr, "the eras measured are the exercises 2026, 2025, 2023 (the 2022 layout), 2021 and 2019 "
                             "(the oldest layout)\n");
        return 2;
    }
    g_eraInfo = &*era;
    if (g_codigo.isEmpty())
        g_codigo = QString::fromLatin1(era->codigo);
    // A month (01 to 12), or a bimonthly layout's remittance (00 to 08).
    bool numero = false;
    const int codigo = g_codigo.toInt(&numero);
    const bool codigoBom = numero && g_codigo.size() == 2 &&
                           (era->bimestral ? codigo >= 0 && codigo <= 8 : codigo >= 1 && codigo <= 12);
    const bool escalasBoas = std::all_of(scales.begin(), scales.end(), [](double s) { return s > 0; }) &&
                             std::is_sorted(scales.begin(), scales.end());
    if (!escalasBoas || !codigoBom) {
        std::fprintf(stderr, "a code of the era (%s) and positive scales, in growing order, are needed\n",
                     era->bimestral ? "00 to 08" : "01 to 12");
        return 2;
    }
    if (scaling && scales.size() > 1 && !db.isEmpty()) {
        std::fprintf(stderr, "--db names the database of one scale; --scaling keeps one per scale\n");
        return 2;
    }
    // No Qt application and no database call in this process: the children fork from a clean one.
    char dirTemplate[] = "/tmp/mirva-bench-remessa-run-XXXXXX";
    if (!mkdtemp(dirTemplate))
        return 2;
    g_scratch = QString::fromLatin1(dirTemplate);
    g_database = g_scratch + QStringLiteral("/remessa.fdb");

    std::vector<Medida> medidas;
    for (double scale : scales) {
        std::optional<Medida> m = mede(scale, repeats, regen, db);
        if (!m) {
            QDir(g_scratch).removeRecursively();
            return 1;
        }
        medidas.push_back(std::move(*m));
    }
    if (!keep)
        QDir(g_scratch).removeRecursively();
    else
        std::printf("run folder kept: %s\n", qPrintable(g_scratch));

    QString growth = QStringLiteral("-");
    if (scaling) {
        std::printf("scaling (era %s, code %s, best of %d):\n", qPrintable(g_era), qPrintable(g_codigo), repeats);
        std::printf("  %7s %9s %9s %8s %8s %9s %9s %11s\n", "scale", "whole_s", "raw_s", "ratio", "whole_mb", "raw_mb",
                    "records", "cache_pages");
        for (const Medida& m : medidas)
            std::printf("  %7g %9.3f %9.3f %8.2f %8.0f %9.0f %9lld %5lld/%lld\n", m.scale, m.w.seconds, m.r.seconds,
                        m.w.seconds / m.r.seconds, m.w.peakMb, m.r.peakMb, m.w.records, m.w.pageBuffers,
                        m.r.pageBuffers);
        const Medida &de = medidas.front(), &ate = medidas.back();
        if (medidas.size() > 1) {
            imprimeCrescimento(de, ate);
            growth = QString::number(ate.w.seconds / de.w.seconds, 'f', 2);
            std::printf("whole time growth from scale %g to %g: x%s (raw x%.2f, data x%g)\n", de.scale, ate.scale,
                        qPrintable(growth), ate.r.seconds / de.r.seconds, ate.scale / de.scale);
        }
    }

    const Medida& m = medidas.back();
    const Figures &w = m.w, &r = m.r;
    std::printf("ratio_remessa=%.2f whole_s=%.3f raw_s=%.3f scale_growth=%s whole_minus_raw_s=%.3f peak_whole_mb=%.0f "
                "peak_raw_mb=%.0f cache_whole_pages=%lld cache_raw_pages=%lld files=%lld files_planned=%lld records=%lld "
                "largest_file_records=%lld queries=%lld raw_rows=%lld scale=%g era=%s layout=%s code=%s\n",
                r.seconds > 0 ? w.seconds / r.seconds : 0.0, w.seconds, r.seconds, qPrintable(growth),
                w.seconds - r.seconds, w.peakMb, r.peakMb, w.pageBuffers, r.pageBuffers, w.written, w.planned, w.records,
                w.largest, w.queries, r.rows, m.scale, qPrintable(g_era), g_eraInfo->layout, qPrintable(g_codigo));
    return 0;
}

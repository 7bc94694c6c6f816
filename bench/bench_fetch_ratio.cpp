// How close a whole commitment file comes to the bare fetch of its rows. A
// table of a million rows by 16 columns is generated inside an embedded
// database (one EXECUTE BLOCK), then read four ways, each timed apart:
//   raw    the Firebird OO API's fetch loop, nothing decoded
//   open   our query's open (rows fetched into the dataset)
//   build  open plus a builder-style mapping into the commitment record table
//          (Ret formatting, field positions resolved once, each row decoded once)
//   whole  build plus the written file (final sync included)
// Every phase runs in a child process of its own, so its peak resident memory
// is its own. Times are the best of the repeats; figures are ratios to raw.
//   ninja -C <build> bench_fetch_ratio && <build>/bench/bench_fetch_ratio [rows] [repeats]
#include "Era2026.h"
#include "FbClient.h"
#include "Intercept.FireDAC.h"
#include "Ret.h"
#include "Settings.h"
#include "UDMAcp2026.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

int g_argc = 0;
char** g_argv = nullptr;
QString g_database;
int g_rows = 1000000;

const char* const kSelect =
    "SELECT ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, RUBRICA, RECURSO, CREDOR, NUMERO, DATA, VALOR, "
    "HISTORICO, MODALIDADE, PROCESSO, DATA_CONTRATO FROM BENCH_EMPENHO";

struct Figures {
    double seconds = 0;
    double peakMb = 0;
    long long rows = 0;
};

// Runs `work` in a child process; answers its seconds, rows and peak memory.
Figures inChild(const std::function<Figures()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(2);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures f;
        int status = 0;
        try {
            QCoreApplication app(g_argc, g_argv);
            f = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "phase failed: %s\n", e.what());
            status = 1;
        }
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        f.peakMb = use.ru_maxrss / 1024.0;
        if (write(fds[1], &f, sizeof f) != ssize_t(sizeof f))
            status = 1;
        _exit(status);
    }
    close(fds[1]);
    Figures f;
    const bool got = read(fds[0], &f, sizeof f) == ssize_t(sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a phase failed\n");
        std::exit(1);
    }
    return f;
}

void connect(TFDConnection& c)
{
    c.Params().SetDatabase(g_database);
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
}

Figures makeTable()
{
    TFDConnection c;
    connect(c);
    c.CreateDatabase();
    c.ExecSQL(QStringLiteral(
        "CREATE TABLE BENCH_EMPENHO (ORGAO VARCHAR(2), UNIDADE VARCHAR(4), FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), "
        "PROGRAMA VARCHAR(4), ACAO VARCHAR(4), RUBRICA VARCHAR(17), RECURSO VARCHAR(14), CREDOR VARCHAR(14), "
        "NUMERO BIGINT, DATA DATE, VALOR NUMERIC(15,2), HISTORICO VARCHAR(255), MODALIDADE SMALLINT, "
        "PROCESSO VARCHAR(11), DATA_CONTRATO DATE)"));
    QElapsedTimer t;
    t.start();
    c.ExecSQL(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                  "INSERT INTO BENCH_EMPENHO VALUES ('01', LPAD(MOD(:I, 40), 4, '0'), '04', '122', '0001', '2001', "
                  "'3390300100000000', '15000000000000', LPAD(MOD(:I, 5000), 14, '0'), 202603000000 + :I, "
                  "DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), (12345600 + :I) / 100.00, "
                  "'AQUISICAO DE MATERIAL DE EXPEDIENTE PARA A SECRETARIA DE ADMINISTRACAO ' || :I, MOD(:I, 12), "
                  "LPAD(:I, 11, '0'), IIF(MOD(:I, 3) = 0, DATE '2026-02-01', NULL)); "
                  "I = I + 1; END END")
                  .arg(g_rows));
    Figures f;
    f.seconds = t.nsecsElapsed() / 1e9;
    f.rows = g_rows;
    c.Close();
    return f;
}

Figures raw()
{
    fb::Attachment::Options o;
    o.database = g_database;
    o.user = Settings::DatabaseUser();
    o.password = Settings::DatabasePassword();
    auto att = fb::Attachment::Attach(o);
    fb::Transaction tra(*att);
    QElapsedTimer t;
    t.start();
    fb::Statement stmt(*att, tra, QString::fromLatin1(kSelect));
    Figures f;
    f.rows = stmt.Execute({}, nullptr); // the bare fetch loop: rows counted, not decoded
    f.seconds = t.nsecsElapsed() / 1e9;
    return f;
}

// The commitment table filled as a builder fills it from the query's rows.
void build(TFDQuery& q, TClientDataSet& empenhos)
{
    PreparaTabela(empenhos);
    struct Map {
        const char* kind;
        const char* column;
        const char* element;
        int width;
    };
    static const Map kMap[] = {
        {"S", "ORGAO", "idOrgao", 2},
        {"S", "UNIDADE", "idUnidadeOrcamentaria", 4},
        {"S", "FUNCAO", "idFuncao", 2},
        {"S", "SUBFUNCAO", "idSubFuncao", 3},
        {"S", "PROGRAMA", "idPrograma", 4},
        {"S", "ACAO", "idAcaoOrcamentaria", 4},
        {"S", "RUBRICA", "idRubricaDespesa", 17},
        {"S", "RECURSO", "idRecursoVinculado", 14},
        {"S", "CREDOR", "idCredor", 14},
        {"I", "NUMERO", "numeroEmpenho", 13},
        {"D", "DATA", "data", 10},
        {"V", "VALOR", "valor", 2},
        {"S", "HISTORICO", "historico", 255},
        {"I", "MODALIDADE", "modalidadeLicitacao", 2},
        {"S", "PROCESSO", "numeroProcesso", 11},
        {"D", "DATA_CONTRATO", "dataContrato", 10},
    };
    struct Bound {
        QString kind;
        int from;
        TField* to;
        int width;
    };
    std::vector<Bound> bound;
    for (const Map& m : kMap)
        bound.push_back({QString::fromLatin1(m.kind), q.FieldByName(QString::fromLatin1(m.column)).Index(),
                         &empenhos.FieldByName(QString::fromLatin1(m.element)), m.width});
    TField& sinal = empenhos.FieldByName(QStringLiteral("sinal"));
    TField& tipo = empenhos.FieldByName(QStringLiteral("tipo"));
    const QString mais = QStringLiteral("+"), um = QStringLiteral("1");
    for (q.First(); !q.Eof(); q.Next()) {
        // As the builders' record helper does: the query's row decoded once.
        const std::vector<TValue> row = q.RowValues(q.RecNo() - 1);
        empenhos.Append();
        for (const Bound& b : bound)
            if (b.kind == QLatin1String("V"))
                AtribuiValor(*b.to, row[size_t(b.from)], b.width);
            else
                b.to->SetValue(Ret(b.kind, row[size_t(b.from)], b.width));
        sinal.SetValue(mais);
        tipo.SetValue(um);
        empenhos.Post();
    }
}

enum class Upto { Open, Build, Whole };

Figures ours(Upto upto)
{
    TFDConnection c;
    connect(c);
    c.Open();
    TACP2026 acp;
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    TFDQuery q(&c);
    q.Open(QString::fromLatin1(kSelect));
    Figures f;
    f.rows = q.RecordCount();
    if (upto != Upto::Open)
        build(q, acp.Empenhos);
    if (upto == Upto::Whole) {
        const TResultadoXML r = GerarXML(acp.Empenhos, dir.path(), QStringLiteral("Empenho.xml"), Era2026());
        if (!r.Ok)
            throw std::runtime_error(r.Erro.toStdString());
    }
    f.seconds = t.nsecsElapsed() / 1e9;
    return f;
}

// Best time of `repeats` runs, highest peak.
Figures best(int repeats, const std::function<Figures()>& work)
{
    Figures b;
    b.seconds = 1e99;
    for (int i = 0; i < repeats; ++i) {
        const Figures f = inChild(work);
        b.seconds = std::min(b.seconds, f.seconds);
        b.peakMb = std::max(b.peakMb, f.peakMb);
        b.rows = f.rows;
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    g_rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    // No Qt object and no database call in this process: the children fork from a clean one.
    char dirTemplate[] = "/tmp/mirva-bench-XXXXXX";
    if (!mkdtemp(dirTemplate))
        return 2;
    g_database = QString::fromLatin1(dirTemplate) + QStringLiteral("/bench.fdb");

    const Figures made = inChild(makeTable);
    std::printf("rows:   %lld by 16 columns, generated in %.2f s\n", made.rows, made.seconds);
    const Figures r = best(repeats, raw);
    const Figures o = best(repeats, [] { return ours(Upto::Open); });
    const Figures b = best(repeats, [] { return ours(Upto::Build); });
    const Figures w = best(repeats, [] { return ours(Upto::Whole); });
    QDir(QString::fromLatin1(dirTemplate)).removeRecursively();

    std::printf("best of %d runs, each phase in its own process:\n", repeats);
    std::printf("raw:    %.3f s  peak %.0f MB\n", r.seconds, r.peakMb);
    std::printf("open:   %.3f s  peak %.0f MB\n", o.seconds, o.peakMb);
    std::printf("build:  %.3f s  peak %.0f MB\n", b.seconds, b.peakMb);
    std::printf("whole:  %.3f s  peak %.0f MB\n", w.seconds, w.peakMb);
    std::printf("ratio_open=%.2f ratio_build=%.2f ratio_whole=%.2f peak_mb=%.0f raw_s=%.3f peak_raw_mb=%.0f "
                "peak_open_mb=%.0f peak_build_mb=%.0f\n",
                o.seconds / r.seconds, b.seconds / r.seconds, w.seconds / r.seconds, w.peakMb, r.seconds, r.peakMb,
                o.peakMb, b.peakMb);
    return 0;
}

// How close a whole commitment file comes to the bare fetch of its rows. A
// table of a million rows by 16 columns is generated inside an embedded
// database (one EXECUTE BLOCK), then read four ways, each timed apart:
//   raw    the Firebird OO API's fetch loop, nothing decoded
//   open   our query's open, every row fetched into the dataset (as every
//          query but the frame helper's is read)
//   build  the builder frame's filling of the commitment record table from
//          its query read on demand (its record helper: Ret's formats, read
//          cell to cell, the query's rows fetched as the loop reaches them and
//          given back as they are used)
//   whole  the frame helper itself: query, records and the written file
//          (final sync included)
// Every phase runs in a child process of its own, so its peak resident memory
// is its own. The repeats interleave the phases (raw, open, build, whole, raw,
// ...), so a change in the machine's load weighs on all of them alike; times
// are the best of the repeats, figures ratios to raw and the time over raw.
// Each phase reports the page cache (pages) its attachment ran with.
//   ninja -C <build> bench_fetch_ratio && <build>/bench/bench_fetch_ratio [rows] [repeats] [phases]
// `phases` (default "raw,open,build,whole"; "build_eager" is the build with the
// query read whole at its open, as before it was read on demand) runs only the phases named, for a
// profiler to look at one of them; MIRVA_BENCH_DB names a database file to
// keep between runs (made when missing, of the rows asked for).
#include "CachePaginas.h"
#include "FaseIsolada.h"
#include "BaseDados.h"
#include "Era2026.h"
#include "FbClient.h"
#include "GeradorClassificacao.h"
#include "Intercept.FireDAC.h"
#include "LayoutRegistro.h"
#include "RegrasEra.h"
#include "Settings.h"
#include "UDMAcp2026.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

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
    long long pageBuffers = 0; // the engine's page cache for the phase's attachment
};

// Runs `work` in a child process; answers its figures with its own peak memory.
Figures inChild(const std::function<Figures()>& work)
{
    return faseIsolada<Figures>(g_argc, g_argv, work);
}

void connect(TFDConnection& c)
{
    c.Params().SetDatabase(g_database);
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
    // One pass over the table gains nothing from a larger cache, and every
    // phase is held to the raw fetch on the same engine: all on its default.
    c.Params().SetValue(QStringLiteral("PageCacheMB"), QStringLiteral("0"));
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
    auto att = AnexaBaseCrua(g_database);
    fb::Transaction tra(*att);
    QElapsedTimer t;
    t.start();
    fb::Statement stmt(*att, tra, QString::fromLatin1(kSelect));
    Figures f;
    f.rows = stmt.Execute({}, nullptr); // the bare fetch loop: rows counted, not decoded
    f.seconds = t.nsecsElapsed() / 1e9;
    f.pageBuffers = PaginasEmCache(*att);
    return f;
}

// A generator with no plan of its own: the builder frame is all the benchmark uses.
class TGeradorBench final : public TGeradorClassificacao {
public:
    explicit TGeradorBench(TDM& dm) : TGeradorClassificacao(dm, RegrasEra(QStringLiteral("2026"))) {}

protected:
    std::span<const TGrupoPlano> Grupos() const override { return {}; }
    std::span<const TTabelaLayout> Tabelas() const override { return {}; }
    const TEraLayout& Layout() const override { return Era2026(); }
    bool VerificacoesIniciais() override { return true; }
};

// The commitment file's columns as a builder declares them.
constexpr TColunaArquivo kColunas[] = {
    {"idOrgao", "ORGAO", "S", 2},
    {"idUnidadeOrcamentaria", "UNIDADE", "S", 4},
    {"idFuncao", "FUNCAO", "S", 2},
    {"idSubFuncao", "SUBFUNCAO", "S", 3},
    {"idPrograma", "PROGRAMA", "S", 4},
    {"idAcaoOrcamentaria", "ACAO", "S", 4},
    {"idRubricaDespesa", "RUBRICA", "S", 17},
    {"idRecursoVinculado", "RECURSO", "S", 14},
    {"idCredor", "CREDOR", "S", 14},
    {"numeroEmpenho", "NUMERO", "I", 13},
    {"data", "DATA", "D", 10},
    {"valor", "VALOR", "V", 2},
    {"historico", "HISTORICO", "S", 255},
    {"modalidadeLicitacao", "MODALIDADE", "I", 2},
    {"numeroProcesso", "PROCESSO", "S", 11},
    {"dataContrato", "DATA_CONTRATO", "D", 10},
};

// The builder's own code for each row: two fields every commitment carries.
TGeradorBase::TLinhaArquivo porLinha(TRegistroArquivo& r)
{
    TField& sinal = r.Campo("sinal");
    TField& tipo = r.Campo("tipo");
    return [&sinal, &tipo] {
        sinal.SetAsString(QStringLiteral("+"));
        tipo.SetAsString(QStringLiteral("1"));
    };
}

enum class Upto { Open, Build, BuildEager, Whole };

Figures ours(Upto upto)
{
    TDM dm;
    dm.Conexao.BeforeConnect = nullptr; // the installation's settings play no part here
    connect(dm.Conexao);
    dm.Conexao.Open();
    TACP2026 acp;
    TGeradorBench g(dm);
    QTemporaryDir dir;
    g.PathXML = dir.path() + QLatin1Char('/');
    g.CriaArquivosSelecionados();
    g.SetArquivosSelecionados(QStringLiteral("Empenho.xml"));
    PreparaTabela(g.CdsGerando);
    QElapsedTimer t;
    t.start();
    Figures f;
    if (upto == Upto::Whole) {
        // The frame helper itself: query, records, file.
        g.GeraArquivo(QStringLiteral("Empenho.xml"), acp.Empenhos, {QString::fromLatin1(kSelect)}, kColunas, porLinha);
        f.rows = acp.Empenhos.RecordCount();
        if (!QFileInfo::exists(dir.filePath(QStringLiteral("Empenho.xml"))))
            throw std::runtime_error("no file written");
    } else if (upto == Upto::Build || upto == Upto::BuildEager) {
        // As the frame helper fills the records (the query read on demand, as
        // the loop gets to its rows), without the file; `build_eager` reads
        // the whole result at the open first, for comparison.
        PreparaTabela(acp.Empenhos);
        g.qryGeral.SetFetchOnDemand(upto == Upto::Build);
        g.SQL(QString::fromLatin1(kSelect), false);
        g.PreencheRegistros(acp.Empenhos, kColunas, porLinha);
        f.rows = acp.Empenhos.RecordCount();
    } else {
        // The query read whole at its open, as every query but the frame's is.
        g.SQL(QString::fromLatin1(kSelect), false);
        f.rows = g.qryGeral.RecordCount();
    }
    f.seconds = t.nsecsElapsed() / 1e9;
    f.pageBuffers = PaginasEmCache(dm.Conexao);
    return f;
}

// Keeps the best time and the highest peak of the runs of one phase.
void keepBest(Figures& b, const Figures& f)
{
    b.seconds = std::min(b.seconds, f.seconds);
    b.peakMb = std::max(b.peakMb, f.peakMb);
    b.rows = f.rows;
    b.pageBuffers = f.pageBuffers;
}

} // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    g_rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    const QString phases = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("raw,open,build,whole");
    const auto wanted = [&](const char* phase) { return phases.split(QLatin1Char(',')).contains(QLatin1String(phase)); };
    // No Qt object and no database call in this process: the children fork from a clean one.
    char dirTemplate[] = "/tmp/mirva-bench-XXXXXX";
    if (!mkdtemp(dirTemplate))
        return 2;
    const QString kept = qEnvironmentVariable("MIRVA_BENCH_DB");
    g_database = kept.isEmpty() ? QString::fromLatin1(dirTemplate) + QStringLiteral("/bench.fdb") : kept;

    if (kept.isEmpty() || !QFileInfo::exists(kept)) {
        const Figures made = inChild(makeTable);
        std::printf("rows:   %lld by 16 columns, generated in %.2f s\n", made.rows, made.seconds);
    }
    // The phases in their order; each repeat runs every wanted one once.
    const std::pair<const char*, std::function<Figures()>> fases[] = {
        {"raw", raw},
        {"open", [] { return ours(Upto::Open); }},
        {"build", [] { return ours(Upto::Build); }},
        {"whole", [] { return ours(Upto::Whole); }},
        {"build_eager", [] { return ours(Upto::BuildEager); }},
    };
    constexpr size_t kFases = std::size(fases);
    Figures melhor[kFases];
    for (Figures& b : melhor)
        b.seconds = 1e99;
    for (int i = 0; i < repeats; ++i)
        for (size_t k = 0; k < kFases; ++k)
            if (wanted(fases[k].first))
                keepBest(melhor[k], inChild(fases[k].second));
    QDir(QString::fromLatin1(dirTemplate)).removeRecursively();
    const Figures none;
    auto fase = [&](size_t k) { return wanted(fases[k].first) ? melhor[k] : none; };
    const Figures r = fase(0), o = fase(1), b = fase(2), w = fase(3);

    std::printf("best of %d interleaved runs, each phase in its own process (cache: the engine's page buffers):\n",
                repeats);
    for (size_t k = 0; k < kFases; ++k) {
        if (!wanted(fases[k].first))
            continue;
        const Figures& f = melhor[k];
        std::printf("%-12s %.3f s  peak %.0f MB  cache %lld pages", (std::string(fases[k].first) + ":").c_str(), f.seconds,
                    f.peakMb, f.pageBuffers);
        if (k > 0 && wanted("raw"))
            std::printf("  ratio %.2f  minus raw %+.3f s", f.seconds / r.seconds, f.seconds - r.seconds);
        std::printf("\n");
    }
    std::printf("ratio_open=%.2f ratio_build=%.2f ratio_whole=%.2f peak_mb=%.0f raw_s=%.3f peak_raw_mb=%.0f "
                "peak_open_mb=%.0f peak_build_mb=%.0f open_minus_raw_s=%.3f build_minus_raw_s=%.3f "
                "whole_minus_raw_s=%.3f cache_raw_pages=%lld cache_whole_pages=%lld\n",
                o.seconds / r.seconds, b.seconds / r.seconds, w.seconds / r.seconds, w.peakMb, r.seconds, r.peakMb,
                o.peakMb, b.peakMb, o.seconds - r.seconds, b.seconds - r.seconds, w.seconds - r.seconds, r.pageBuffers,
                w.pageBuffers);
    return 0;
}

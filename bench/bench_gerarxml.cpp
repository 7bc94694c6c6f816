// Writes a commitment file of a large municipality through the SICAP writer
// and reports its speed (the final sync included) and the peak memory. The
// write runs twice more with the vector-state clearing switched off and on,
// after a string hash as the writer's own lookup makes one, to show what the
// clearing is worth; then the same bytes go through a plain byte-buffer loop,
// the reference the writer is held to. Built, not run by CI:
//   ninja -C <build> bench_gerarxml && <build>/bench/bench_gerarxml [records] [repeats]
#include "Era2026.h"
#include "UDMAcp2026.h"
#include "VectorState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
long picoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss; // kilobytes on Linux
}

// The reference the writer is held to: the same file's bytes, cut where its
// elements start (about the pieces the writer copies), put one after the
// other into a plain buffer written a megabyte at a time, with the final sync.
// With `adiantaGravacao`, the disk is asked to start writing each block as
// soon as it is handed over (sync_file_range), so the final sync finds little
// left to wait for: what the writer would gain by it.
__attribute__((noinline)) double escreveSimples(const std::vector<std::pair<size_t, size_t>>& pecas,
                                                const QByteArray& bytes, const QString& arquivo, int registros,
                                                bool adiantaGravacao = false)
{
    // A new file each time: truncating the last run's file frees its blocks
    // (with discard, a third of a second for this size), the file system's
    // work and not the loop's.
    ::unlink(QFile::encodeName(arquivo).constData());
    QElapsedTimer relogio;
    relogio.start();
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buf(size_t(1) << 21);
    size_t len = 0;
    off_t gravado = 0;
    for (const auto& [de, n] : pecas) {
        if (len + n > buf.size()) {
            if (::write(fd, buf.data(), len) != ssize_t(len))
                std::exit(1);
            if (adiantaGravacao)
                ::sync_file_range(fd, gravado, off_t(len), SYNC_FILE_RANGE_WRITE);
            gravado += off_t(len);
            len = 0;
        }
        std::memcpy(buf.data() + len, bytes.constData() + de, n);
        len += n;
    }
    if (::write(fd, buf.data(), len) != ssize_t(len) || ::fdatasync(fd) != 0)
        std::exit(1);
    ::close(fd);
    return registros / (relogio.nsecsElapsed() / 1e9);
}

// One write of the table's file, in records per second.
double escreve(TClientDataSet& tabela, const QString& pasta, bool limpa)
{
    VectorState::SetClearing(limpa);
    // Replacing the last run's file would free its blocks inside the
    // timed rename (a third of a second here with discard): each run
    // writes a new file, as the first run of a remittance does.
    QFile::remove(pasta + QStringLiteral("/Empenho.xml"));
    volatile size_t h = qHash(QStringLiteral("Empenho"));
    (void)h;
    QElapsedTimer relogio;
    relogio.start();
    const TResultadoXML r = GerarXML(tabela, pasta, QStringLiteral("Empenho.xml"), Era2026());
    const double segundos = relogio.nsecsElapsed() / 1e9;
    if (!r.Ok) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(r.Erro));
        std::exit(1);
    }
    VectorState::SetClearing(true);
    return tabela.RecordCount() / segundos;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int registros = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int vezes = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir pasta;

    TACP2026 acp;
    TClientDataSet& empenhos = acp.Empenhos;
    PreparaTabela(empenhos);
    const long antes = picoMemoriaKb();

    QElapsedTimer relogio;
    relogio.start();
    std::vector<TValue> linha(size_t(empenhos.FieldCount()));
    for (int i = 0; i < registros; ++i) {
        linha[0] = QStringLiteral("01");
        linha[1] = QStringLiteral("0201");
        linha[2] = QStringLiteral("04");
        linha[3] = QStringLiteral("122");
        linha[4] = QStringLiteral("0001");
        linha[5] = QStringLiteral("2001");
        linha[6] = QStringLiteral("3390300100000000");
        linha[7] = QStringLiteral("15000000000000");
        linha[8] = QStringLiteral("01612092000123");
        linha[9] = QString::number(202603000000LL + i);
        linha[10] = QStringLiteral("2026-03-02");
        linha[11] = Currency::fromRaw(12345600 + i).toString(2);
        linha[12] = QStringLiteral("+");
        linha[13] = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTE PARA A SECRETARIA DE ADMINISTRACAO");
        linha[19] = (i % 3) ? QString() : QStringLiteral("2026-02-01");
        linha[23] = QStringLiteral("1");
        empenhos.AppendRecord(linha);
    }
    const double preencher = relogio.nsecsElapsed() / 1e9;
    const long aposPreencher = picoMemoriaKb();

    // The repeats interleave the four writes (without clearing, with it, the
    // plain loop, the plain loop with early write-back), so a change in the
    // machine's load weighs on all of them alike; each keeps its best. The
    // plain loops copy the file the writer made, so the first repeat's writes
    // come before the file is read.
    double semLimpar = escreve(empenhos, pasta.path(), false);
    double limpando = escreve(empenhos, pasta.path(), true);
    const qint64 bytes = QFileInfo(pasta.filePath(QStringLiteral("Empenho.xml"))).size();
    const long pico = picoMemoriaKb(); // before the reference loop holds the file in memory
    double simples = 0, adiantado = 0;
    {
        QFile f(pasta.filePath(QStringLiteral("Empenho.xml")));
        f.open(QIODevice::ReadOnly);
        const QByteArray conteudo = f.readAll();
        std::vector<std::pair<size_t, size_t>> pecas;
        size_t de = 0;
        for (qsizetype i = 1; i < conteudo.size(); ++i)
            if (conteudo[i] == '<') {
                pecas.emplace_back(de, size_t(i) - de);
                de = size_t(i);
            }
        pecas.emplace_back(de, size_t(conteudo.size()) - de);
        for (int i = 0; i < vezes; ++i) {
            if (i > 0) {
                semLimpar = std::max(semLimpar, escreve(empenhos, pasta.path(), false));
                limpando = std::max(limpando, escreve(empenhos, pasta.path(), true));
            }
            simples = std::max(simples, escreveSimples(pecas, conteudo, pasta.filePath(QStringLiteral("Simples.xml")), registros));
            adiantado = std::max(adiantado, escreveSimples(pecas, conteudo, pasta.filePath(QStringLiteral("Simples.xml")),
                                                           registros, true));
        }
    }

    std::printf("records:            %d\n", registros);
    std::printf("fill:               %.3f s (%.0f records/s)\n", preencher, registros / preencher);
    std::printf("table memory:       %.0f bytes/record\n", (aposPreencher - antes) * 1024.0 / std::max(1, registros));
    std::printf("file:               %lld bytes\n", static_cast<long long>(bytes));
    std::printf("write, best of %d interleaved:   %.0f records/s without clearing the vector state, %.0f with\n", vezes,
                semLimpar, limpando);
    std::printf("plain byte-buffer loop, same bytes: %.0f records/s (%.0f with early write-back)\n", simples, adiantado);
    // Beside the ratio to the plain loop, the seconds the writer takes over it.
    std::printf("writer over the plain loop: ratio %.2f, %+.3f s (no database: no page cache)\n", simples / limpando,
                registros / limpando - registros / simples);
    std::printf("records_per_s=%.0f records_per_s_noclear=%.0f plain_loop_records_per_s=%.0f "
                "plain_loop_writeback_records_per_s=%.0f peak_mb=%.0f\n",
                limpando, semLimpar, simples, adiantado, pico / 1024.0);
    return 0;
}

// Writes a commitment file of a large municipality through the SICAP writer
// and reports its speed and the process's peak memory. Built, not run by CI:
//   ninja -C <build> bench_gerarxml && <build>/bench/bench_gerarxml [records]
#include "Era2026.h"
#include "UDMAcp2026.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {
long picoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss; // kilobytes on Linux
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int registros = argc > 1 ? std::atoi(argv[1]) : 1000000;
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

    relogio.restart();
    const TResultadoXML r = GerarXML(empenhos, pasta.path(), QStringLiteral("Empenho.xml"), Era2026());
    const double escrever = relogio.nsecsElapsed() / 1e9;

    std::printf("records:          %d\n", registros);
    std::printf("fill:             %.3f s (%.0f records/s)\n", preencher, registros / preencher);
    std::printf("write:            %.3f s (%.0f records/s), %lld bytes, %s\n", escrever, registros / escrever,
                static_cast<long long>(r.Bytes), r.Ok ? "ok" : qPrintable(r.Erro));
    std::printf("peak memory:      %ld KiB (%ld KiB before filling)\n", picoMemoriaKb(), antes);
    return r.Ok ? 0 : 1;
}

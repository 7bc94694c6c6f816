// Times the SICAP writer on a large commitment file. Run by hand:
//   ninja -C <build> XmlWriterBench && <build>/bench/XmlWriterBench [records] [folder]
#include "Era2026.h"
#include "UDMAcp2026.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir tmp;
    // The default folder is the QTemporaryDir, which is removed when main returns; naming a folder
    // keeps the file written there.
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();

    TACP2026 acp;
    PreparaTabela(acp.Empenhos);
    QElapsedTimer fill;
    fill.start();
    // One vector is reused for every record, so each record's other cells keep their default
    // TValue; the table needs at least 20 fields for the indexes below.
    std::vector<TValue> row(size_t(acp.Empenhos.FieldCount()));
    for (int i = 0; i < records; ++i) {
        row[0] = QStringLiteral("01");
        row[1] = QStringLiteral("0201");
        row[6] = QStringLiteral("3390300100000000");
        // Each record gets its own number: record 5 gets 2026030000005.
        row[9] = QString::number(2026030000000LL + i);
        row[10] = QStringLiteral("2026-03-02");
        row[11] = QStringLiteral("1234.56");
        row[13] = QStringLiteral("Aquisicao de material de expediente para a secretaria");
        // Odd records leave this cell as an empty string and even ones carry a date, so half the
        // rows exercise each case.
        row[19] = i % 2 ? QString() : QStringLiteral("2026-02-01");
        acp.Empenhos.AppendRecord(row);
    }
    const qint64 fillMs = fill.elapsed();

    QElapsedTimer write;
    write.start();
    const TResultadoXML r = GerarXML(acp.Empenhos, folder, QStringLiteral("Empenho.xml"), Era2026());
    // Only the GerarXML call is timed here; the fill's time is reported apart.
    std::printf("%d records: filled in %lld ms, written in %lld ms, %lld bytes, %s\n", records, fillMs,
                write.elapsed(), r.Bytes, r.Ok ? "ok" : qPrintable(r.Erro));
    return r.Ok ? 0 : 1;
}

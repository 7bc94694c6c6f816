#pragma once
// The expected files of the 2026 generator's tests and the error log a run
// wrote. Expected files live in tests/fixtures/gerador2026/<folder>/;
// "{HOJE}" in one stands for the date of the run.
#include "DataSetDump.h"
#include "Intercept.Tclientdataset.h"
#include "TestArquivos.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The file from the first of `pastas` that holds it.
inline QByteArray EsperadoEm(const QStringList& pastas, const QString& arquivo)
{
    const QString raiz = QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/");
    for (const QString& pasta : pastas) {
        const QString caminho = raiz + pasta + QLatin1Char('/') + arquivo;
        if (QFile::exists(caminho))
            return LeBytes(caminho).replace("{HOJE}", QDate::currentDate().toString(Qt::ISODate).toLatin1());
    }
    ADD_FAILURE() << "no expected file for " << arquivo.toStdString() << " in " << pastas.join(u',').toStdString();
    return {};
}

// The expected file of a code: its own, then the monthly one (not for the
// budget remittance), then the one all codes share.
inline QByteArray Esperado(const QString& codigo, const QString& arquivo)
{
    return EsperadoEm(codigo == QLatin1String("00")
            ? QStringList{codigo, QStringLiteral("comum")}
            : QStringList{codigo, QStringLiteral("mes"), QStringLiteral("comum")},
        arquivo);
}

// The rows of an error log file, one line each; none when the run left no log.
inline std::vector<std::string> LogDoArquivo(const QString& caminho)
{
    if (!QFile::exists(caminho))
        return {};
    TClientDataSet log;
    log.LoadFromFile(caminho);
    return DumpRows(log);
}

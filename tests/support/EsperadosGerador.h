#pragma once
// The expected files of a generator era's tests and the error log a run
// wrote. An era's expected files live in tests/fixtures/<pasta>/<folder>/;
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

// The file from the first of `pastas` under the era's fixture folder that holds it.
inline QByteArray EsperadoEm(const QString& raiz, const QStringList& pastas, const QString& arquivo)
{
    const QString base = QStringLiteral(MIRVA_FIXTURES_DIR "/") + raiz + QLatin1Char('/');
    for (const QString& pasta : pastas) {
        const QString caminho = base + pasta + QLatin1Char('/') + arquivo;
        if (QFile::exists(caminho))
            return LeBytes(caminho).replace("{HOJE}", QDate::currentDate().toString(Qt::ISODate).toLatin1());
    }
    ADD_FAILURE() << "no expected file for " << arquivo.toStdString() << " in " << raiz.toStdString() << "/"
                  << pastas.join(u',').toStdString();
    return {};
}

// The expected file of a code: its own, then the monthly one (not for the
// budget remittance), then the one all codes share.
inline QByteArray EsperadoDaEra(const QString& raiz, const QString& codigo, const QString& arquivo)
{
    return EsperadoEm(raiz,
        codigo == QLatin1String("00") ? QStringList{codigo, QStringLiteral("comum")}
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

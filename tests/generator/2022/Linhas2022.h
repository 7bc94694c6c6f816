#pragma once
// The records of a written file as lines of some of their elements, for the
// 2022 tests that look at a few elements of a few records.
#include "GeradorFixture.h"

#include <initializer_list>

// Each record of `registro` in `xml` as its `elementos` joined by " ".
inline QStringList Linhas(const QString& xml, const QString& registro, std::initializer_list<const char*> elementos)
{
    QStringList linhas;
    for (const char* e : elementos) {
        const QStringList valores = Valores(xml, registro, QString::fromLatin1(e));
        for (qsizetype i = 0; i < valores.size(); ++i) {
            if (i == linhas.size())
                linhas << valores[i];
            else
                linhas[i] += QLatin1Char(' ') + valores[i];
        }
    }
    return linhas;
}

// The lines of `linhas` that start with `inicio`.
inline QStringList QueComecam(const QStringList& linhas, const QString& inicio)
{
    QStringList escolhidas;
    for (const QString& l : linhas)
        if (l.startsWith(inicio))
            escolhidas << l;
    return escolhidas;
}

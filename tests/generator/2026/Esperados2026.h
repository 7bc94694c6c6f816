#pragma once
// The expected files of the 2026 generator's tests and the error log a run
// wrote. Expected files live in tests/fixtures/gerador2026/<folder>/;
// "{HOJE}" in one stands for the date of the run.
#include "EsperadosGerador.h"

// The file from the first of `pastas` that holds it.
inline QByteArray EsperadoEm(const QStringList& pastas, const QString& arquivo)
{
    return EsperadoEm(QStringLiteral("gerador2026"), pastas, arquivo);
}

inline QByteArray Esperado(const QString& codigo, const QString& arquivo)
{
    return EsperadoDaEra(QStringLiteral("gerador2026"), codigo, arquivo);
}

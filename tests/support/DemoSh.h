#pragma once
// scripts/demo.sh in the mode that checks its arguments, writes the demo
// database's rows and ends (MIRVA_DEMO_SQL=1): nothing is built or started.
// Tests load the demo database from it, so they see what the demo loads.
#include "RodaScript.h"

using SaidaDemo = SaidaScript;

inline SaidaDemo RodaDemoSh(const QStringList& argumentos)
{
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("MIRVA_DEMO_SQL"), QStringLiteral("1"));
    return RodaScript(QStringLiteral("demo.sh"), argumentos, ambiente);
}

// The rows of the demo database of an exercise, loaded after the test schema.
inline QString LinhasDaDemo(const QString& ano) { return RodaDemoSh({QStringLiteral("--ano"), ano}).saida; }

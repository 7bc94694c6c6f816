#pragma once
// The row macros of an era's plan, for the .cpp that writes the plan only: a
// row names the builder `metodo` of the generator class the file calls `G`,
// its record table and its plain columns, and (ARQ) its queries
// MontaSQL<metodo>. Include after `using G = ...;`.
#include "PlanoEra.h"

#define ARQ(metodo, tabela, ...)                                                                                        \
    {#metodo, tabela, Construtor(&G::metodo), std::span<const TColunaArquivo>(__VA_ARGS__),                            \
     MontaSQL(&G::MontaSQL##metodo)}
// A file whose builder reads no query of its own, or several that depend on one another.
#define ARQ_SEM_SQL(metodo, tabela, ...)                                                                                \
    {#metodo, tabela, Construtor(&G::metodo), std::span<const TColunaArquivo>(__VA_ARGS__)}

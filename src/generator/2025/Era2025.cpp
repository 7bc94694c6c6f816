/*
 * Gives the 2025 layout's rules, built once from TEraLayout::Comum, and its monthly periodicity.
 */
#include "Era2025.h"

const TEraLayout& Era2025()
{
    // Function-local static: built on first call, every caller shares one object.
    static const TEraLayout era = TEraLayout::Comum();
    return era;
}

const TPeriodicidade& Periodicidade2025()
{
    return TPeriodicidade::Mensal();
}

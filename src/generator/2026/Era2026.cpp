/*
 * Builds once, on first call, the shared layout rules plus two renames: ObjetivoPPA and
 * IndicadorPrevistoPPA to their Ppa spellings.
 */
#include "Era2026.h"

const TEraLayout& Era2026()
{
    static const TEraLayout era = [] {
        TEraLayout e = TEraLayout::Comum();
        e.renomeia.insert(QStringLiteral("ObjetivoPPA"), QStringLiteral("ObjetivoPpa"));
        e.renomeia.insert(QStringLiteral("IndicadorPrevistoPPA"), QStringLiteral("IndicadorPrevistoPpa"));
        return e;
    }();
    return era;
}

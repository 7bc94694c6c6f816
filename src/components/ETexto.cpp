/*
 * Strips every character whose code is at most the blank from both ends.
 */
#include "ETexto.h"

QString TrimBrancos(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= u' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= u' ')
        --e;
    return s.mid(b, e - b);
}

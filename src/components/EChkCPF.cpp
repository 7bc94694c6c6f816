/*
 * Checks a CPF by collecting its digits, refusing any character other than the allowed separators,
 * and recomputing both check digits as weighted sums taken mod 11 and then mod 10.
 */
#include "EChkCPF.h"

#include <algorithm>
#include <vector>

bool TEvCheckCPF::IsValid(const QString& S)
{
    std::vector<int> d;
    for (QChar c : S) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            d.push_back(u - u'0');
        else if (u != u' ' && u != u'-' && u != u'.' && u != u'/' && u != u'_')
            return false;
    }
    if (d.empty())
        return true;
    // Eleven equal digits pass the check-digit arithmetic, so they are refused here.
    if (d.size() != 11 || std::all_of(d.begin(), d.end(), [&](int x) { return x == d[0]; }))
        return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += (i + 1) * d[size_t(i)];
    // A remainder of 10 gives check digit 0.
    const int dv1 = soma % 11 % 10;
    if (dv1 != d[9])
        return false;
    soma = 0;
    for (int i = 0; i < 8; ++i)
        soma += (i + 1) * d[size_t(i) + 1];
    soma += 9 * dv1;
    return soma % 11 % 10 == d[10];
}

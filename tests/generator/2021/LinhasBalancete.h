#pragma once
// The trial balance's records as the balance tests of the 2021 and oldest
// layouts read them: account, the six amounts, bookkeeping, level and
// accounting system.
#include "../2022/Linhas2022.h"

inline QStringList LinhasBalanceteVerificacao(const QString& xml)
{
    return Linhas(xml, QStringLiteral("BalanceteVerificacao"),
                  {"contaContabil", "saldoAnteriorContaDevedora", "saldoAnteriorContaCredora", "movimentoContaDevedora",
                   "movimentoContaCredora", "saldoAtualContaDevedora", "saldoAtualContaCredora", "escrituracao",
                   "numeroNivelConta", "sistemaContabil"});
}

#pragma once
#include "Value.h"

#include <QDate>
#include <QString>
#include <optional>

// Amounts and dates as the reports print them for Brazilian readers, whatever
// the machine's locale says: 1.234,56 and 14/12/2026.

// Rounded half away from zero to `casas` places (0..4), a point between
// thousands and a comma before the decimals; a leading minus for negatives.
QString FormataValorBR(Currency valor, int casas = 2);

// dd/mm/yyyy; an invalid (null) date gives empty text.
QString FormataDataBR(QDate data);

// What a person types for an amount, read the same way: "1.234,56", "1234,5",
// "-12". Points may only group thousands; at most four decimals. Empty
// optional for anything else.
std::optional<Currency> LeValorBR(QStringView texto);

// "dd/mm/yyyy" with a real calendar day; empty optional otherwise.
std::optional<QDate> LeDataBR(QStringView texto);

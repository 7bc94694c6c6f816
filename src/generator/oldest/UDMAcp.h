#pragma once
#include "UDMAcp2021.h"

#include <span>

// The record tables of the oldest layout (every exercise up to 2020 and the
// first 2021 remittances): the 2021 tables with the fields, widths and
// names the older files had. Each table is also a member named after it.
class TACP : public TModuloRegistros {
public:
    TACP();

    QString Name() const { return QStringLiteral("ACP"); }

    // Every table of the module, in declaration order.
    static std::span<const TTabelaLayout> Layouts();
};

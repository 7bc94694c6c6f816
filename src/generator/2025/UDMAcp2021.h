#pragma once
#include "ModuloRegistros.h"

#include <span>

// The record tables of the 2025 layout, which the 2022 and 2021 layouts fill
// as well: one in-memory table per SICAP record type.
class TACP2021 : public TModuloRegistros {
public:
    TACP2021();

    QString Name() const { return QStringLiteral("ACP2021"); }

    // Every table of the module, in declaration order.
    static std::span<const TTabelaLayout> Layouts();

    TClientDataSet& ReceitaCache = TabelaDeclarada("ReceitaCache");
};

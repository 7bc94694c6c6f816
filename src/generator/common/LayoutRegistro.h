#pragma once
#include "DataSet.h"

#include <span>
#include <vector>

// One element of a SICAP record as a record table declares it. Written as
// data rows: {.element = "idOrgao", .width = 2}.
struct TCampoLayout {
    const char* element = nullptr; // the SICAP element name (the field's display label), UTF-8
    int width = 20;                // widest value; text fields declared without a size hold 20
    const char* field = nullptr;   // the field's name when it differs from the element
    TFieldType type = TFieldType::ftString;
};

// One record table: its name, the file it feeds (none for working tables)
// and its fields in element order.
struct TTabelaLayout {
    const char* table = nullptr;
    const char* file = nullptr;
    std::span<const TCampoLayout> fields;
};

// The field definitions of a layout: names, sizes and display labels.
std::vector<TFieldDef> DefinicoesCampos(std::span<const TCampoLayout> campos);

// Declares the layout's fields on `tabela` (closing it when open); the table
// stays closed until PreparaTabela.
void DeclaraTabela(TDataSet& tabela, const TTabelaLayout& layout);

// The start of every file: the table closed, created from its declared
// fields, opened and emptied, so each file begins from no records.
void PreparaTabela(TDataSet& tabela);

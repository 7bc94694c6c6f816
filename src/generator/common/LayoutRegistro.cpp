/*
 * Turns a layout's field rows into field definitions for a record table: DeclaraTabela closes the
 * table and sets its name and definitions, and PreparaTabela later creates and empties it, so
 * declaring must come first.
 */
#include "LayoutRegistro.h"

std::vector<TFieldDef> DefinicoesCampos(std::span<const TCampoLayout> campos)
{
    std::vector<TFieldDef> defs;
    defs.reserve(campos.size());
    for (const TCampoLayout& c : campos) {
        TFieldDef d;
        const QString element = QString::fromUtf8(c.element);
        // A row without `field` takes its element name as field name.
        d.Name = c.field ? QString::fromUtf8(c.field) : element;
        d.DataType = c.type;
        // Only text fields keep the row's width; every other type gets size 0.
        d.Size = c.type == TFieldType::ftString ? c.width : 0;
        d.DisplayLabel = element;
        defs.push_back(std::move(d));
    }
    return defs;
}

void DeclaraTabela(TDataSet& tabela, const TTabelaLayout& layout)
{
    if (tabela.Active())
        tabela.Close();
    tabela.SetName(QString::fromUtf8(layout.table));
    tabela.FieldDefs() = DefinicoesCampos(layout.fields);
}

void PreparaTabela(TDataSet& tabela)
{
    if (tabela.Active())
        tabela.Close();
    tabela.CreateDataSet();
    tabela.EmptyDataSet();
}

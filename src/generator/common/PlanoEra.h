#pragma once
#include "LayoutRegistro.h"
#include "RegistroArquivo.h"

#include <QStringList>
#include <span>

// One row of an era's plan: the builder, the record table whose file it
// writes (the file name comes from that table's layout row), the remittance
// codes it runs for and its plain columns (empty when the builder fills its
// records in code).
struct TEtapaPlano {
    const char* metodo;
    const char* tabela;
    int de;
    int ate;
    std::span<const TColunaArquivo> colunas = {};
};

// A plan row with the builder that runs it (null while the file is not built yet).
template <class Gerador>
struct TLinhaPlano {
    TEtapaPlano etapa;
    void (Gerador::*construtor)() = nullptr;
};

// The layout row of a record table, nullptr when the layout has none.
const TTabelaLayout* LayoutDaTabela(std::span<const TTabelaLayout> layouts, const char* tabela);

// What disagrees between an era's plan, its layout and the list of files the
// window offers for the era; empty when they agree:
//   - a plan row whose table has no layout row or no file;
//   - a plain column whose element the table lacks, or whose text can be
//     wider than the element (kinds other than "V", which is never cut);
//   - a file of the layout that no plan row writes, or one written twice;
//   - the window's list not holding exactly the plan's files.
QStringList ConfereEra(std::span<const TEtapaPlano> plano, std::span<const TTabelaLayout> layouts,
                       const QStringList& arquivosJanela);

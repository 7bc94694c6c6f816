#pragma once
#include "Intercept.Tclientdataset.h"
#include "LayoutRegistro.h"

#include <QString>
#include <deque>
#include <span>
#include <vector>

// A layout written as another era's layout plus its differences, as the
// court describes an older layout against a newer one: a field inserted after
// another, a field's width, label or name changed, a table renamed or its file
// renamed, a table added or left out. The differences are data rows:
//   {.tabela = "LoaDespesa", .apos = "idRubricaDespesa", .campo = {.element = "contaContabil", .width = 20}}
//   {.tabela = "LoaDespesa", .elemento = "idRecursoVinculado", .largura = 9}
//   {.tabela = "AlteracaoDotacao", .arquivo = "DecretoAlteracaoOrcamentaria.xml"}
//   {.tabela = "AtivoFinanceiro", .nome = "ContaDisponibilidade", .arquivo = "ContaDisponibilidade.xml"}
//   {.tabela = "PpaLoa", .apos = "PPA", .arquivo = "PpaLoa.xml", .acrescenta = true}
struct TDiferencaLayout {
    const char* tabela;
    const char* elemento = nullptr; // the field whose width, label or name changes
    int largura = 0;                // its new width (0: unchanged)
    const char* rotulo = nullptr;   // its new element name (nullptr: unchanged)
    const char* nomeCampo = nullptr; // its new field name (nullptr: unchanged)
    const char* apos = nullptr;     // insert `campo` after this element ("" : first);
                                    // for a table added, the table it follows (nullptr: last)
    TCampoLayout campo = {};
    const char* nome = nullptr;     // the table's new name
    const char* arquivo = nullptr;  // the table's new file name
    bool remove = false;            // the era has no such table
    std::span<const TCampoLayout> nova = {}; // a table the base lacks: its fields (with `arquivo`)
    bool acrescenta = false;        // a table the base lacks, also when it has no fields
    bool removeCampo = false;       // the era's table has no field `elemento`
    bool substitui = false;         // the era's table has exactly the fields of `nova`
};

class TLayoutDerivado {
public:
    // Raises EProgrammingError when a difference names a table or field the
    // base lacks, or adds a table the base already has.
    TLayoutDerivado(std::span<const TTabelaLayout> base, std::span<const TDiferencaLayout> diferencas);
    TLayoutDerivado(const TLayoutDerivado&) = delete;
    TLayoutDerivado& operator=(const TLayoutDerivado&) = delete;

    std::span<const TTabelaLayout> Tabelas() const { return m_tabelas; }

private:
    std::deque<std::vector<TCampoLayout>> m_campos; // the fields of each table, owned here
    std::vector<TTabelaLayout> m_tabelas;
};

// The record tables of one run: one in-memory table per layout row, declared
// (closed, without records) when the module is made; a builder prepares its
// table with PreparaTabela when it starts its file. Every era's module is
// one of these over the era's layout.
class TModuloRegistros {
public:
    explicit TModuloRegistros(std::span<const TTabelaLayout> layouts);
    TModuloRegistros(const TModuloRegistros&) = delete;
    TModuloRegistros& operator=(const TModuloRegistros&) = delete;
    virtual ~TModuloRegistros();

    // The table of that name (exact), nullptr when none.
    TClientDataSet* Tabela(const QString& nome);

protected:
    // The table of a name the layout must have (for an era's named members).
    TClientDataSet& TabelaDeclarada(const char* nome);

private:
    std::deque<TClientDataSet> m_tabelas;
};

#pragma once
#include "LayoutRegistro.h"
#include "RegistroArquivo.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <initializer_list>
#include <span>
#include <vector>

class TGeradorBase;

// The layout row of a record table, nullptr when the layout has none.
const TTabelaLayout* LayoutDaTabela(std::span<const TTabelaLayout> layouts, const char* tabela);

// ---------------------------------------------------------------- the plan
// An era's plan is written as its driver table reads: groups of files in call
// order, each group with the set of remittance codes it runs for and whether
// the file-kind label changes after it; each file with its record table (whose
// layout row names the file), its builder, its queries and its plain columns.
// The driver hands every builder its own row, so a builder never looks its
// row up.

// A set of remittance codes (0 to 31). Written {13, 14} or Faixa(1, 12): a
// group may run for codes that are not one range.
class TCodigos {
public:
    constexpr TCodigos() = default;
    constexpr TCodigos(std::initializer_list<int> codigos)
    {
        for (int c : codigos)
            m_bits |= bit(c);
    }
    static constexpr TCodigos Faixa(int de, int ate)
    {
        TCodigos c;
        for (int i = de; i <= ate; ++i)
            c.m_bits |= bit(i);
        return c;
    }
    constexpr bool Contem(int codigo) const { return (m_bits & bit(codigo)) != 0; }
    constexpr bool operator==(const TCodigos&) const = default;

private:
    static constexpr std::uint32_t bit(int c) { return c >= 0 && c < 32 ? std::uint32_t(1) << c : 0; }
    std::uint32_t m_bits = 0;
};

struct TArquivoPlano;
// A builder: a member of the era's generator that writes the file of its row.
using TConstrutor = void (TGeradorBase::*)(const TArquivoPlano&);
// The queries of a builder for the run's current code and period, in the
// order it runs them; what a test prepares against the database schema.
using TMontaSQL = std::vector<TConsultaArquivo> (TGeradorBase::*)() const;

// A builder of an era's generator class as a plan row holds it (the class
// derives from TGeradorBase; the driver calls it on that class's object).
template <class G>
constexpr TConstrutor Construtor(void (G::*construtor)(const TArquivoPlano&))
{
    return static_cast<TConstrutor>(construtor);
}
template <class G>
constexpr TMontaSQL MontaSQL(std::vector<TConsultaArquivo> (G::*monta)() const)
{
    return static_cast<TMontaSQL>(monta);
}

struct TArquivoPlano {
    const char* metodo; // the builder's name
    const char* tabela; // its record table
    TConstrutor construtor = nullptr; // null while this version does not write the file
    std::span<const TColunaArquivo> colunas = {};
    TMontaSQL consultas = nullptr; // null for a file that reads no query
};

struct TGrupoPlano {
    TCodigos codigos;
    bool mudaTipo = false; // the file-kind label changes after this group
    std::span<const TArquivoPlano> arquivos;
};

// An era's plan written as an older or newer era's with some rows changed:
// `troca` answers each row of the base plan as it stands in this era, or
// nullopt where this era does not write the file. Groups, codes and label
// changes stay the base plan's. Made once per era (a function's static), as
// its spans point into it.
class TPlanoDerivado {
public:
    using TTroca = std::function<std::optional<TArquivoPlano>(const TArquivoPlano&)>;
    TPlanoDerivado(std::span<const TGrupoPlano> base, const TTroca& troca);
    TPlanoDerivado(const TPlanoDerivado&) = delete;
    TPlanoDerivado& operator=(const TPlanoDerivado&) = delete;
    std::span<const TGrupoPlano> Grupos() const { return m_grupos; }

private:
    std::vector<std::vector<TArquivoPlano>> m_arquivos;
    std::vector<TGrupoPlano> m_grupos;
};

// The files of a code, in call order.
std::vector<const TArquivoPlano*> ArquivosDoCodigo(std::span<const TGrupoPlano> grupos, int codigo);

// What disagrees between an era's plan, its layout and the list of files the
// window offers for the era; empty when they agree:
//   - a plan file whose table has no layout row or no file;
//   - a plain column whose element the table lacks, or whose text can be
//     wider than the element (kinds other than "V", which is never cut);
//   - a file written twice for one code;
//   - a file of the layout that no code writes;
//   - the window's list not holding exactly the plan's files.
QStringList ConfereEra(std::span<const TGrupoPlano> grupos, std::span<const TTabelaLayout> layouts,
                       const QStringList& arquivosJanela);

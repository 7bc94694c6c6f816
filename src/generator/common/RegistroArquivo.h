#pragma once
#include "DataSet.h"

#include <QStringView>
#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TGeradorBase;

// A plain column of a file: the record element it fills, the query column it
// reads and how Ret formats it. Written as rows: {"idOrgao", "ORGAO", "I", 2}.
struct TColunaArquivo {
    const char* elemento;
    const char* coluna;
    const char* tipo; // Ret kind; "V" goes through the width check
    int tamanho;
};

// Another file's plain columns with one element renamed, as a constant table:
// an era whose file differs from another era's only in that element's name
// reads the same columns without writing them again.
template <std::size_t N>
constexpr std::array<TColunaArquivo, N> ColunasComElemento(const TColunaArquivo (&base)[N], std::string_view de,
                                                           const char* para)
{
    std::array<TColunaArquivo, N> colunas{};
    bool achou = false;
    for (std::size_t i = 0; i < N; ++i) {
        colunas[i] = base[i];
        if (std::string_view(base[i].elemento) == de) {
            colunas[i].elemento = para;
            achou = true;
        }
    }
    if (!achou)
        throw "the base table has no such element"; // in a constant table: a build error
    return colunas;
}

// A builder's query: its text, whether the rows are kept to the chosen
// entity (by their EMPRESA column) and the values of its parameters (never
// spliced into the text).
struct TConsultaArquivo {
    QString texto;
    bool filtro = false;
    std::map<QString, TValue> params = {};
};

// The record a file builder fills from the current row of its query. Fields
// and columns are found once, when the file starts; each row then reads and
// writes by position only.
class TRegistroArquivo {
public:
    TRegistroArquivo(TGeradorBase& gerador, TDataSet& tabela, const TDataSet& consulta,
                     std::span<const TColunaArquivo> colunas);

    // A column of the query; raises EFieldNotFound when the query has none.
    const TField& Coluna(const char* nome) const;
    // The field of a record element (by its element name, the field's label).
    TField& Campo(const char* elemento) const;

    // Fills every plain column from the current row.
    void PreencheColunas();
    // One field formatted by Ret; an amount wider than its field is logged as
    // an impeditive problem of the record and written whole.
    void Poe(TField& campo, QStringView tipo, const TValue& valor, int tamanho);

private:
    enum class Formato { S, SB, I, D, V, Outro };
    struct Ligacao {
        TField* campo;
        const TField* coluna;
        QString tipo;
        int tamanho;
        Formato formato;
        bool texto;  // the field holds text (what every Ret kind makes)
        int largura; // the field's size; 0 when it has none
    };
    // Ret of one stored cell written straight into its field, for the kinds
    // and cells that need no QString; false when Ret itself must do it.
    bool poeDireto(const Ligacao& l, const TCell& celula);
    void poeDigitos(const Ligacao& l, const TCell& celula);

    TGeradorBase& m_gerador;
    TDataSet& m_tabela;
    const TDataSet& m_consulta;
    std::vector<Ligacao> m_ligacoes;
    std::vector<TCell> m_celulas; // the current row, decoded once
    std::string m_texto;
};

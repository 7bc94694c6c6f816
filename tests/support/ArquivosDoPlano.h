#pragma once
// What a whole remittance must leave behind, for the tests that check every
// file of a code exists and has its status row.
#include "PlanoEra.h"

#include <QStringList>

#include <algorithm>

#include <span>
#include <string>
#include <vector>

// The files a code of an era writes, sorted: the plan's files that have a
// builder, named by the era's layout.
inline QStringList ArquivosEscritosDoCodigo(std::span<const TGrupoPlano> plano, std::span<const TTabelaLayout> layouts,
                                            int codigo)
{
    QStringList arquivos;
    for (const TArquivoPlano* a : ArquivosDoCodigo(plano, codigo))
        if (a->construtor)
            arquivos << QString::fromLatin1(LayoutDaTabela(layouts, a->tabela)->file);
    arquivos.sort();
    return arquivos;
}

// The file names of status rows as the fixtures dump them ("ARQUIVO | ..."), sorted.
inline QStringList ArquivosDasSituacoes(const std::vector<std::string>& situacoes)
{
    QStringList arquivos;
    for (const std::string& s : situacoes)
        arquivos << QString::fromStdString(s).section(QStringLiteral(" | "), 0, 0);
    arquivos.sort();
    return arquivos;
}

#pragma once
// The plain columns of the catalogue files that every layout from 2025 on
// maps alike: element, query column, Ret kind and size. The builders fill the
// remaining elements of each record in code.
#include "RegistroArquivo.h"

namespace Catalogo2026 {
inline constexpr TColunaArquivo kColunasOrgao[] = {{"idOrgao", "ORGAO", "I", 2}, {"nome", "NOME", "S", 100}};
inline constexpr TColunaArquivo kColunasUnidade[] = {
    {"idUnidadeOrcamentaria", "CODUNDORCAMENTARIA", "I", 4},
    {"idOrgao", "CODORGAO", "I", 2},
    {"nome", "NOME", "S", 100},
    {"cnpj", "CNPJ", "I", 14},
};
inline constexpr TColunaArquivo kColunasFuncao[] = {{"idFuncao", "CODFUNCAO", "I", 2}, {"nome", "NOME", "S", 100}};
inline constexpr TColunaArquivo kColunasSubFuncao[] = {
    {"idSubFuncao", "CODSUBFUNCAO", "I", 3}, {"nome", "NOME", "S", 100}};
inline constexpr TColunaArquivo kColunasRubrica[] = {
    {"idRubricaDespesa", "RUBRICA", "I", 16},
    {"nome", "NOME", "S", 255},
    {"tipoNivel", "TIPO_CAT", "S", 1},
};
} // namespace Catalogo2026

#pragma once
// The plain columns of the initial appropriations and of the multi-year
// plan's actions, which the layouts from 2025 on map alike (the 2025 one
// names the action element otherwise): element, query column, Ret kind and
// size. The builders fill the remaining elements in code.
#include "RegistroArquivo.h"

namespace Leis2026 {
inline constexpr TColunaArquivo kColunasLoaDespesa[] = {
    {"idOrgao", "CODORGAO", "I", 2},          {"idUnidadeOrcamentaria", "CODUNDORCAMENTARIA", "I", 4},
    {"idFuncao", "CODFUNCAO", "I", 2},        {"idSubFuncao", "CODSUBFUNCAO", "I", 3},
    {"idPrograma", "CODPROGRAMA", "I", 4},    {"idAcaoOrcamentaria", "CODPROJATIVIDADE", "I", 4},
    {"idRecursoVinculado", "CODRECVINCULADO", "I", 14}, {"idRubricaDespesa", "CODRUBRICA", "I", 16},
    {"dotacaoInicial", "DOTACAOINICIAL", "V", 2}, {"janeiro", "JANEIRO", "V", 2},
    {"fevereiro", "FEVEREIRO", "V", 2},       {"marco", "MARCO", "V", 2},
    {"abril", "ABRIL", "V", 2},               {"maio", "MAIO", "V", 2},
    {"junho", "JUNHO", "V", 2},               {"julho", "JULHO", "V", 2},
    {"agosto", "AGOSTO", "V", 2},             {"setembro", "SETEMBRO", "V", 2},
    {"outubro", "OUTUBRO", "V", 2},           {"novembro", "NOVEMBRO", "V", 2},
    {"dezembro", "DEZEMBRO", "V", 2},
};
// The plan's actions: their keys and the goals of the four plan years; the
// builder adds the totals.
inline constexpr TColunaArquivo kColunasPPA[] = {
    {"idOrgao", "CODORGAO", "I", 2},
    {"idUnidadeOrcamentaria", "CODUNDORCAMENTARIA", "I", 4},
    {"idPrograma", "CODPROGRAMA", "I", 4},
    {"idAcaoOrcamentaria", "CODPROJATIVIDADE", "I", 4},
    {"metaFisica1Ano", "METAFISICA1ANO", "V", 2},
    {"metaFisica2Ano", "METAFISICA2ANO", "V", 2},
    {"metaFisica3Ano", "METAFISICA3ANO", "V", 2},
    {"metaFisica4Ano", "METAFISICA4ANO", "V", 2},
    {"metaFinanceira1Ano", "METAFINANCEIRA1ANO", "V", 2},
    {"metaFinanceira2Ano", "METAFINANCEIRA2ANO", "V", 2},
    {"metaFinanceira3Ano", "METAFINANCEIRA3ANO", "V", 2},
    {"metaFinanceira4Ano", "METAFINANCEIRA4ANO", "V", 2},
};
} // namespace Leis2026

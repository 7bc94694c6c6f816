#pragma once
// The plain columns of the expense balance: element, query column, Ret kind
// and size.
#include "RegistroArquivo.h"

namespace Balancetes2026 {
// Every field of the expense balance but the updated appropriation, which
// its own query gives.
inline constexpr TColunaArquivo kColunasBalanceteDespesa[] = {
    {"idOrgao", "CODORGAO", "I", 2},
    {"idUnidadeOrcamentaria", "CODUNDORCAMENTARIA", "S", 4},
    {"idFuncao", "CODFUNCAO", "S", 2},
    {"idSubFuncao", "CODSUBFUNCAO", "S", 3},
    {"idPrograma", "CODPROGRAMA", "S", 4},
    {"idAcaoOrcamentaria", "CODPROJATIVIDADE", "S", 4},
    // The classification and nine zeros, of which the court takes 16 characters.
    {"idRubricaDespesa", "CODRUBRICA", "S", 16},
    {"idRecursoVinculado", "CODRECVINCULADO", "S", 14},
    {"dotacaoInicial", "DOTACAOINICIAL", "V", 2},
    {"atualizacaoMonetaria", "ATUALIZACAOMONETARIA", "V", 2},
    {"creditoSuplementarReducaoDotacao", "CSUPLREDDOTACAO", "V", 2},
    {"creditoSuplementarSuperavitFinanceiro", "CSUPLSUPEFINANCEIRO", "V", 2},
    {"creditoSuplementarExcessoArrecadacao", "CSUPLEXCARRECADACAO", "V", 2},
    {"creditoSuplementarOperacaoCredito", "CSUPLOPECREDITO", "V", 2},
    {"creditoEspecialReducaoDotacao", "CESPREDDOTACAO", "V", 2},
    {"creditoEspecialSuperavitFinanceiro", "CESPSUPEFINANCEIRO", "V", 2},
    {"creditoEspecialExcessoArrecadacao", "CESPEXCARRECADACAO", "V", 2},
    {"creditoEspecialOperacaoCredito", "CESPOPECREDITO", "V", 2},
    {"creditoExtraordinario", "CEXTRAORDINARIO", "V", 2},
    {"creditoExtraordinarioSuperavitFinanceiro", "CEXTRASUPEFINANCEIRO", "V", 2},
    {"creditoExtraordinarioExcessoArrecadacao", "CEXTRAEXCESSOARRECADACAO", "V", 2},
    {"creditoExtraordinarioAnulacaoDotacao", "CEXTRAREDDOTACAO", "V", 2},
    {"creditoExtraordinarioOperacaoCredito", "CEXTRAOPECREDITO", "V", 2},
    {"reducaoDotacaoOrcamentaria", "REDDOTORCAMENTARIA", "V", 2},
    {"suplementaRecursoVinculado", "SUPLRECVINCULADO", "V", 2},
    {"reducaoRecursoVinculado", "REDRECVINCULADO", "V", 2},
    {"cronogramaDesenvolvimentoMensal1", "CRONODESENMENSAL1", "V", 2},
    {"cronogramaDesenvolvimentoMensal2", "CRONODESENMENSAL2", "V", 2},
    {"valorEmpenhado", "VALOREMPENHADO", "V", 2},
    {"valorLiquidado", "VALORLIQUIDADO", "V", 2},
    {"valorPago", "VALORPAGO", "V", 2},
    {"valorLimitadoLrf", "VALORLIMITADOLRF", "V", 2},
    {"valorRecomposicaoDotacaoLrf", "VALORRECLRF", "V", 2},
    {"valorPrevistoRealizadoTerminoExercicioLrf", "VALORPREVLRF", "V", 2},
    {"aumentoMovimentoOrcamentoQdd", "AUMMOVORCAMENTOQDD", "V", 2},
    {"reducaoMovimentoOrcamentoQdd", "REDMOVORCAMENTOQDD", "V", 2},
};
} // namespace Balancetes2026

/*
 * Declares one constexpr table of TColunaArquivo entries per record kind of the expense cycle.
 * Each entry gives a record element, the query column it reads, a one-letter kind and a size. As
 * inline variables in a namespace, the arrays have one definition across every unit that includes
 * the header, and their length can be taken with std::size.
 */
#pragma once
// The plain columns of the expense-cycle files (commitments, liquidations,
// payments): element, query column, Ret kind and size. The builders fill the
// remaining elements of each record in code.
#include "RegistroArquivo.h"

namespace Despesa2026 {
// The three elements dataProcesso, dataContrato and dataConvenio read the columns ANOPROCESSO,
// ANOCONTRATO and ANOCONVENIO with kind "D" and size 10.
inline constexpr TColunaArquivo kColunasEmpenho[] = {
    {"idOrgao", "CODORGAO", "I", 2},
    {"idUnidadeOrcamentaria", "CODUNDORCAMENTARIA", "S", 4},
    {"idFuncao", "CODFUNCAO", "S", 2},
    {"idSubFuncao", "CODSUBFUNCAO", "S", 3},
    {"idPrograma", "CODPROGRAMA", "S", 4},
    {"idAcaoOrcamentaria", "CODPROJATIVIDADE", "S", 4},
    {"idRecursoVinculado", "CODRECVINCULADO", "S", 14},
    {"data", "DATA", "D", 10},
    {"valor", "VALOR", "V", 2},
    {"sinal", "SINAL", "S", 1},
    {"historico", "HISTORICO", "S", 255},
    {"modalidadeLicitacao", "MODALLICITA", "S", 2},
    {"dataProcesso", "ANOPROCESSO", "D", 10},
    {"dataContrato", "ANOCONTRATO", "D", 10},
    {"dataConvenio", "ANOCONVENIO", "D", 10},
};

inline constexpr TColunaArquivo kColunasLiquidacao[] = {
    {"data", "DATA", "D", 10},
    {"valor", "VALOR", "V", 2},
    {"sinal", "SINAL", "S", 1},
    {"historico", "HISTORICO", "S", 255},
    {"referenciaMes", "MESREFERENCIA", "S", 2},
    {"referenciaAno", "ANOREFERENCIA", "S", 4},
};

inline constexpr TColunaArquivo kColunasComprovanteLiquidacao[] = {
    {"tipoDocumento", "TIPODOCUMENTO", "I", 1},
    {"numeroDocumento", "NUMDOCUMENTO", "S", 15},
    {"sinal", "SINAL", "S", 1},
    {"valor", "VALOR", "V", 2},
    {"dataDocumento", "DATADOCUMENTO", "D", 10},
    {"descricao", "DESCRICAO", "S", 255},
};

inline constexpr TColunaArquivo kColunasPagamento[] = {
    {"data", "DATA", "D", 10},
    {"valor", "VALOR", "V", 2},
    {"sinal", "SINAL", "S", 1},
    {"historico", "HISTORICO", "S", 255},
};

// contaContabil here reads CODCONTABALANCETE with kind "I", while kColunasPagamentoFinanceiro
// reads the same column with kind "S". Each table is independent, so editing one leaves the other
// unchanged.
inline constexpr TColunaArquivo kColunasDepositoPagamento[] = {
    {"idRecursoVinculado", "CODRECVINCULADO", "S", 14},
    {"contaContabil", "CODCONTABALANCETE", "I", 17},
    {"data", "DATA", "D", 10},
    {"valor", "VALOR", "V", 2},
    {"sinal", "SINAL", "S", 1},
    {"tipo", "TIPO", "S", 2},
};

// numeroDocumento reads NUMERODOCUMENTO with size 20 here, while the liquidation voucher table
// reads NUMDOCUMENTO with size 15.
inline constexpr TColunaArquivo kColunasPagamentoFinanceiro[] = {
    {"idRecursoVinculado", "CODRECVINCULADO", "S", 14},
    {"data", "DATA", "D", 10},
    {"contaContabil", "CODCONTABALANCETE", "S", 17},
    {"sinal", "SINAL", "S", 1},
    {"valor", "VALOR", "V", 2},
    {"tipoDocumento", "TIPODOCUMENTO", "S", 1},
    {"numeroDocumento", "NUMERODOCUMENTO", "S", 20},
};
} // namespace Despesa2026

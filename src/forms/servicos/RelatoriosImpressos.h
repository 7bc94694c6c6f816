#pragma once
#include "RelFuncao.h"
#include "RelPassivoFinanceiro.h"
#include "RelatorioBandas.h"

class TFDConnection;

// The entity printed at the head of a report.
struct TCabecalhoEntidade {
    QString nome, endereco, cnpj;
};
// Name, address and CNPJ of the entity, read on `conexao` (the consolidated
// choice prints entity 0's).
TCabecalhoEntidade CabecalhoEntidade(TFDConnection& conexao, int entidade);

// "DEMONSTRATIVO DO PASSIVO FINANCEIRO", A4 landscape.
TRelatorio RelPassivoFinanceiro(const TPassivoFinanceiro& dados, const TCabecalhoEntidade& entidade);
// "QUADRO I - DESPESA POR FUNÇÃO", A4 portrait.
TRelatorio RelDespesaPorFuncao(const TRelFuncaoDados& dados, const TCabecalhoEntidade& entidade, const QString& exercicio);

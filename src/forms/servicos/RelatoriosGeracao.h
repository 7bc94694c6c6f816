#pragma once
#include "RelatorioBandas.h"
#include "Value.h"

#include <QString>
#include <vector>

class TDataSet;

// The reports of a generation run, computed from the run's tables into bands.

// One row of the error log (table CdsLog).
struct TLinhaLog {
    QString ARQUIVO;
    QString TIPOERRO;
    QString PROBLEMA;
    QString CORRECAO;
};
std::vector<TLinhaLog> LinhasLog(const TDataSet& CdsLog);

// "Log de Erros da Geração de Arquivos do TCE/TO": a group per run of rows of
// one file, each on a new page, and inside it a group per run of one kind.
// Only the first kLinhasLogExibidas rows are shown: a preview of a log of tens
// of thousands of rows takes many seconds and hundreds of megabytes. A longer
// log says so in the subtitle of every page and in a closing note.
inline constexpr size_t kLinhasLogExibidas = 5000;
TRelatorio RelLog(const std::vector<TLinhaLog>& linhas);
TRelatorio RelLog(const TDataSet& CdsLog);

// One commitment whose resource link differs from its budget line's.
struct TErroVinculo {
    QString NEMPG;
    QString GRUPO_EMP;
    QString CODIGO_EMP;
    QString VIN_TCE_EMPENHO;
    QString FICHA;
    QString GRUPO_FICHA;
    QString CODIGO_FICHA;
    QString VINCULO_FICHA;
    Currency VALOR;
};
std::vector<TErroVinculo> LinhasErroVinculo(const TDataSet& qryErro_Vin);

// The stop report of mismatched resource links.
TRelatorio ppReportErro(const std::vector<TErroVinculo>& linhas);
TRelatorio ppReportErro(const TDataSet& qryErro_Vin);

// One revenue code broken down to the eleventh level.
struct TReceitaNivel11 {
    QString CODRE;
    QString NOMRE;
    QString NIVEL;
};
std::vector<TReceitaNivel11> LinhasRecErro(const TDataSet& qryREC_ERRO);

// The stop report of revenue codes on level 11.
TRelatorio RelREC_ERRO(const std::vector<TReceitaNivel11>& linhas);
TRelatorio RelREC_ERRO(const TDataSet& qryREC_ERRO);

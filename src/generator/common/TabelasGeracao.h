#pragma once
#include "Intercept.Tclientdataset.h"

#include <QString>

// The two tables every generator keeps beside its record tables.

// Status of the run, one row per selected file: ARQUIVO, STATUS (1 written,
// 4 with indicative problems, 0 with impeditive problems, 3 no records),
// TIPO_ARQUIVO, REGISTROS, DATA, TAMANHO.
void DeclaraCdsGerando(TClientDataSet& cds);

// Error log, one row per problem: ARQUIVO, TIPOERRO ("Indicativo" or
// "Impeditivo"), PROBLEMA, CORRECAO.
void DeclaraCdsLog(TClientDataSet& cds);

// The error-log file beside the executable.
inline constexpr const char* kArquivoLog = "LOG_MIRVA.XML";

// The end of a run: an older log file is deleted, then the log is saved as an
// XML data packet when it is open (a run on a generator that never logged a
// problem leaves no file). Raises EDatabaseError when the file cannot be
// written.
void SalvaLogMirva(TClientDataSet& cdsLog, const QString& arquivo);

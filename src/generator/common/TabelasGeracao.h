#pragma once
#include "Intercept.Tclientdataset.h"

#include <QString>

#include <stdexcept>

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
// problem leaves no file). Control characters in its texts (tab aside) are
// blanked first, in the table too, so that the file always opens again.
// Raises EDatabaseError when the file cannot be written.
void SalvaLogMirva(TClientDataSet& cdsLog, const QString& arquivo);

// An error-log file that cannot be shown; the message names the file and what
// is wrong with it.
class ELogMirva : public std::runtime_error {
public:
    explicit ELogMirva(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Mensagem() const { return m_message; }

private:
    QString m_message;
};

// A log larger than this is refused instead of loaded: the whole log is held
// in memory and previewed at once, and a log of hundreds of thousands of rows
// would stall the program for minutes.
inline constexpr qint64 kLimiteLogMirva = 20 * 1024 * 1024;

// Loads an error-log file into `cdsLog` for showing. Raises ELogMirva when the
// file is larger than kLimiteLogMirva, cannot be read, or lacks the log's text
// fields.
void CarregaLogMirva(TClientDataSet& cdsLog, const QString& arquivo);

#pragma once
#include <QString>

// Where the error log of the last run lies. It belongs beside the executable;
// on an installation whose program folder the user cannot write (a protected
// Program Files folder) it goes to the user's data folder instead. The main
// window asks here before it prints the log.
QString CaminhoLogMirva();
// The same choice for a given program folder (with or without its trailing separator).
QString CaminhoLogMirva(const QString& pastaExecutavel);

// Where a run keeps a file of its own beside the program (the log, the list
// of revenue accounts beginning with "9"): `pastaExecutavel` when the user may
// write there, else the user's data folder, made if needed.
QString PastaDeGravacao(const QString& pastaExecutavel);

// Deletes the log left by an earlier run, wherever it lies, so that the main
// window never prints a log that is not this run's.
void ApagaLogMirva();

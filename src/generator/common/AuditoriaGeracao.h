#pragma once
#include <QStringList>

class TFDConnection;

// Tells the database's audit to leave the tables a run repairs out of the
// audit log (the repairs are the program's, not a user's), and clears that
// list again afterwards.
void IgnoraAuditoria(TFDConnection& conexao, const QStringList& tabelas);
void LiberaAuditoria(TFDConnection& conexao);

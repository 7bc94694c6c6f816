#pragma once
#include <QStringList>

class TFDConnection;

// Tells the database's audit to leave the tables a run repairs out of the
// audit log (the repairs are the program's, not a user's), and clears that
// list again afterwards.
void IgnoraAuditoria(TFDConnection& conexao, const QStringList& tabelas);
void LiberaAuditoria(TFDConnection& conexao);

// Keeps tables out of the audit for the length of a scope: the list is set on
// construction and cleared in the destructor, also when the repair failed, so
// a failed repair never leaves the session ignoring those tables.
class TIgnoraAuditoria {
public:
    TIgnoraAuditoria(TFDConnection& conexao, const QStringList& tabelas);
    ~TIgnoraAuditoria();
    TIgnoraAuditoria(const TIgnoraAuditoria&) = delete;
    TIgnoraAuditoria& operator=(const TIgnoraAuditoria&) = delete;

private:
    TFDConnection& m_conexao;
};

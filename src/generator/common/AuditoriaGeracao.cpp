/*
 * Gives the connection's TLogDB the tables to leave out of the audit log, and later an empty name;
 * TIgnoraAuditoria pairs both calls over a scope.
 */
#include "AuditoriaGeracao.h"

#include "LogDB.Classe.h"

void IgnoraAuditoria(TFDConnection& conexao, const QStringList& tabelas)
{
    ILogDBPtr log = TLogDB::GetInstance(&conexao);
    // Each call returns the log pointer, which the loop reuses for the next table.
    for (const QString& tabela : tabelas)
        log = log->addTabelaIgnoraLog(tabela);
}

void LiberaAuditoria(TFDConnection& conexao)
{
    TLogDB::GetInstance(&conexao)->addTabelaIgnoraLog(QString());
}

TIgnoraAuditoria::TIgnoraAuditoria(TFDConnection& conexao, const QStringList& tabelas)
    : m_conexao(conexao)
{
    IgnoraAuditoria(m_conexao, tabelas);
}

TIgnoraAuditoria::~TIgnoraAuditoria()
{
    try {
        LiberaAuditoria(m_conexao);
    } catch (...) {
        // A destructor never throws; the list lives only in this session's context.
    }
}

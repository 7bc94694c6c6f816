#include "AuditoriaGeracao.h"

#include "LogDB.Classe.h"

void IgnoraAuditoria(TFDConnection& conexao, const QStringList& tabelas)
{
    ILogDBPtr log = TLogDB::GetInstance(&conexao);
    for (const QString& tabela : tabelas)
        log = log->addTabelaIgnoraLog(tabela);
}

void LiberaAuditoria(TFDConnection& conexao)
{
    TLogDB::GetInstance(&conexao)->addTabelaIgnoraLog(QString());
}

#pragma once
// Database failures that a user can act on, told in the user's words: an
// object the database lacks (its structure is older than the program), a
// database that takes no writes, another user's change in the way, memory or
// disk space the engine did not get, a connection lost. Read from the
// server's error codes and the names that go with them, never from its
// English text; the engine's text stays for the detail.
#include <QString>

class EDatabaseError;

struct TFalhaBanco {
    enum class Tipo {
        Outra, // none of the kinds below
        TabelaAusente, // a table (or view) the database does not have
        ColunaAusente, // a column of a table the database does not have
        ProcedimentoAusente, // a stored procedure the database does not have
        SomenteLeitura, // the database is read-only and a statement would write
        Conflito, // another transaction holds the rows (deadlock, update or lock conflict)
        SemMemoria, // the engine or the client library got no memory
        SemEspaco, // temporary space, disk or file-size limit exhausted by the engine
        ConexaoPerdida, // the link to the server is lost, or the server cannot be reached
    };
    Tipo tipo = Tipo::Outra;
    // The missing table or procedure; a missing column's table when the
    // statement tells it; the table or procedure a read-only database
    // refused to write (empty when the statement does not say).
    QString objeto;
    // The missing column, without the alias that qualified it when its table
    // is known, as the server named it otherwise.
    QString coluna;
    // For a read-only database: what was refused ("atualizar a tabela").
    QString acao;

    bool Conhecida() const { return tipo != Tipo::Outra; }
    bool DeEstrutura() const
    {
        return tipo == Tipo::TabelaAusente || tipo == Tipo::ColunaAusente || tipo == Tipo::ProcedimentoAusente;
    }
    // One sentence in Portuguese ("A tabela "TCEAL_VINCULO" não foi
    // encontrada no banco de dados."); empty for Outra.
    QString Texto() const;
};

TFalhaBanco ClassificaFalhaBanco(const EDatabaseError& erro);

// The engine's text on one line (its lines joined by "; "), for a log row.
QString TextoDoMotorEmUmaLinha(const QString& mensagem);

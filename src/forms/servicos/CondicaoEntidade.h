#pragma once
#include <QString>

class TFDConnection;

// The entity choice of the printed reports: everything, one entity or a group.
enum class TEscolhaEntidade { Consolidado = 0, Entidade = 1, Grupo = 2 };

// The condition that restricts a query to the chosen entities, written for the
// column prefix "C." (callers put their own column in its place). The entity
// number travels as the parameter :EMPRESA; a group becomes the list of its
// entities read from the database.
struct TCondicaoEntidade {
    bool parar = false;          // the choice cannot be printed (warned already)
    QString sql;                 // " AND ..." or empty
    bool usaParametro = false;   // the query needs :EMPRESA
    int empresa = 0;

    // The condition for another column: "A.UG" in place of "C.EMPRESA".
    QString Para(const QString& coluna) const;
};

// Warns "Empresa deve ser informada!" (and stops) for "Entidade" without a
// number, that the number is not valid (and stops) for one that is not a plain
// number or is too large for an entity number, and the group warning (and goes
// on consolidated) for a group with no entity.
TCondicaoEntidade MontaCondicaoEntidade(TFDConnection& conexao, TEscolhaEntidade escolha, const QString& entidade,
                                        const QString& grupo);

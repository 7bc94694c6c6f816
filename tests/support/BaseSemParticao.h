#pragma once
// An era's fixture database in the form of an older suite database of one
// client (SemParticao.h), made from the partitioned fixture itself, so both
// forms hold the same rows of the client that stays.
#include "SemParticao.h"
#include "TestArquivos.h"
#include "TestDatabase.h"

// Turns `db` (a partitioned fixture) into a database of client `cliente`
// alone without the partition structure. Answers the tables that keep their
// DB column because a recorder of the tests' own still writes it.
inline QStringList TornaSemParticao(const TestDatabase& db, int cliente = 1)
{
    return TornaSemParticao([&db] { return db.Connect(); }, LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/schema.sql")),
                            cliente);
}

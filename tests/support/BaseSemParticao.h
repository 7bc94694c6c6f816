#pragma once
// An era's fixture database in the form of an older suite database of one
// client (SemParticao.h), made from the partitioned fixture itself, so both
// forms hold the same rows of the client that stays.
#include "SemParticao.h"
#include "TestArquivos.h"
#include "TestDatabase.h"
#include "TestInstalacao.h"
#include "Intercept.Tclientdataset.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

// Turns `db` (a partitioned fixture) into a database of client `cliente`
// alone without the partition structure. Answers the tables that keep their
// DB column because a recorder of the tests' own still writes it.
inline QStringList TornaSemParticao(const TestDatabase& db, int cliente = 1)
{
    return TornaSemParticao([&db] { return db.Connect(); }, LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/schema.sql")),
                            cliente);
}

// An installation whose database holds the fixture rows of `areas` (with the
// years 2024 and 2025 moved to the year before `ano` and to `ano`) and `extra`,
// without the partition structure, and the court's revenue codes that a run
// and the deductions window read in the table-definitions folder.
inline void InstalaBaseSemParticao(const TestInstalacao& inst, std::initializer_list<const char*> areas, int ano,
                                   const QString& extra = {})
{
    QString linhas;
    for (const char* area : areas)
        linhas += LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/%1.sql").arg(QLatin1String(area))) + QLatin1Char('\n');
    linhas.replace(QStringLiteral("2024"), QString::number(ano - 1)).replace(QStringLiteral("2025"), QString::number(ano));
    const TestDatabase db(linhas + QStringLiteral("INSERT INTO TABDB (DB) VALUES (1);") + extra);
    TornaSemParticao(db);
    if (!QFile::remove(inst.dbPath) || !QFile::copy(db.Path(), inst.dbPath))
        throw std::runtime_error("the installation's database could not be replaced");
    const QString davadi = inst.dir.filePath(QStringLiteral("dados/DAVADI/"));
    QDir().mkpath(davadi);
    TClientDataSet codigos;
    const std::pair<const char*, int> campos[] = {{"CODIGO", 30}, {"DESCRICAO", 256}, {"TIPO", 10}, {"NIVEL", 10}};
    for (const auto& [nome, tamanho] : campos)
        codigos.AddField(QLatin1String(nome), TFieldType::ftString, tamanho);
    codigos.CreateDataSet();
    codigos.SaveToFile(davadi + QStringLiteral("MIRVA_RECEITAS_2013.XML"));
}

#pragma once
// An era's fixture database in the form of an older suite database of one
// client: the rows of the other clients gone, no DB column on the tables, no
// partition table, and a script number from before the partitions. It is made
// from the partitioned fixture itself, so both forms hold the same rows of
// the client that stays.
#include "SqlScript.h"
#include "TestArquivos.h"
#include "TestDatabase.h"

#include <QRegularExpression>

// The suite's procedures that hand back a DB column, as the schema script
// writes them, without that column: an older database's procedures have none.
inline QString ProcedimentosSemDB(const QStringList& nomes)
{
    const QString esquema = LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/schema.sql"));
    static const QRegularExpression coluna(QStringLiteral(R"(:?\bDB\b(?: INTEGER)?,\s*)"));
    QString script = QStringLiteral("SET TERM ^ ;\n");
    for (const QString& nome : nomes) {
        const QRegularExpression definicao(QStringLiteral(R"(CREATE PROCEDURE %1\b.*?\nEND\^)").arg(nome),
                                           QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = definicao.match(esquema);
        if (!m.hasMatch())
            throw std::runtime_error("the schema script does not create the procedure " + nome.toStdString());
        script += QString(m.captured(0)).replace(coluna, QString()).replace(
                      QStringLiteral("CREATE PROCEDURE"), QStringLiteral("CREATE OR ALTER PROCEDURE")) +
                  QLatin1Char('\n');
    }
    return script + QStringLiteral("SET TERM ; ^\n");
}

// Turns `db` (a partitioned fixture) into a database of client `cliente`
// alone without the partition structure. Answers the tables that keep their
// DB column because a recorder of the tests' own still writes it.
inline QStringList TornaSemParticao(const TestDatabase& db, int cliente = 1)
{
    auto c = db.Connect();
    const QString comDB = QStringLiteral(
        "SELECT TRIM(F.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS F "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
        "WHERE F.RDB$FIELD_NAME = 'DB' AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
        "ORDER BY 1");
    QString script;
    for (const QString& tabela : Linhas(*c, comDB))
        script += QStringLiteral("DELETE FROM %1 WHERE DB IS DISTINCT FROM %2;\n").arg(tabela).arg(cliente);
    script += QStringLiteral("DROP TABLE TABDB;\nUPDATE VERSAO SET NROSCRIPT = 15000;\n");
    script += ProcedimentosSemDB(Linhas(*c, QStringLiteral(
        "SELECT DISTINCT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURE_PARAMETERS "
        "WHERE RDB$PARAMETER_NAME = 'DB' AND RDB$PARAMETER_TYPE = 1")));
    SqlScript::Run(*c, script);
    c.reset();

    c = db.Connect();
    script.clear();
    // Keys and indexes over the column go with it.
    for (const QString& linha : Linhas(*c, QStringLiteral(
             "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), TRIM(RC.RDB$CONSTRAINT_NAME) "
             "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
             "LEFT JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
             "WHERE S.RDB$FIELD_NAME = 'DB' AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"))) {
        const QStringList p = linha.split(QLatin1Char('|'));
        script += p[2].isEmpty() ? QStringLiteral("DROP INDEX %1;\n").arg(p[1])
                                 : QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2;\n").arg(p[0], p[2]);
    }
    const QStringList presas = Linhas(*c, QStringLiteral(
        "SELECT DISTINCT TRIM(RDB$DEPENDED_ON_NAME) FROM RDB$DEPENDENCIES WHERE RDB$FIELD_NAME = 'DB' "
        "AND RDB$DEPENDED_ON_TYPE = 0 ORDER BY 1"));
    for (const QString& tabela : Linhas(*c, comDB))
        if (!presas.contains(tabela))
            script += QStringLiteral("ALTER TABLE %1 DROP DB;\n").arg(tabela);
    SqlScript::Run(*c, script);
    c.reset();

    c = db.Connect();
    return Linhas(*c, comDB);
}

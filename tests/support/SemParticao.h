#pragma once
// A partitioned database turned into the form of an older suite database of
// one client: the rows of the other clients gone, no DB column on the tables,
// no partition table, and a script number from before the partitions. Needs
// only a way to attach to the database and the schema script's text, so the
// tests' fixtures and the benchmarks make their older databases alike.
#include "Intercept.FireDAC.h"
#include "SqlScript.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

// The first column of a query's rows, as text.
inline QStringList PrimeiraColuna(TFDConnection& c, const QString& sql)
{
    TFDQuery q(&c);
    q.SetSQL(sql);
    q.Open();
    QStringList valores;
    for (; !q.Eof(); q.Next())
        valores << q.Fields(0).AsString().trimmed();
    return valores;
}

// The suite's procedures that hand back a DB column, as `esquema` (the schema
// script's text) writes them, without that column: an older database's
// procedures have none.
inline QString ProcedimentosSemDB(const QString& esquema, const QStringList& nomes)
{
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

// Turns the database `conecta` attaches to (a partitioned one made by the
// schema script `esquema`) into a database of client `cliente` alone without
// the partition structure. Each step attaches anew, so the next one sees the
// last one's changes to the metadata. Answers the tables that keep their DB
// column because something of the database's own (a procedure, a trigger)
// still names it.
inline QStringList TornaSemParticao(const std::function<std::unique_ptr<TFDConnection>()>& conecta,
                                    const QString& esquema, int cliente = 1)
{
    auto c = conecta();
    const QString comDB = QStringLiteral(
        "SELECT TRIM(F.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS F "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
        "WHERE F.RDB$FIELD_NAME = 'DB' AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
        "ORDER BY 1");
    QString script;
    for (const QString& tabela : PrimeiraColuna(*c, comDB))
        script += QStringLiteral("DELETE FROM %1 WHERE DB IS DISTINCT FROM %2;\n").arg(tabela).arg(cliente);
    script += QStringLiteral("DROP TABLE TABDB;\nUPDATE VERSAO SET NROSCRIPT = 15000;\n");
    script += ProcedimentosSemDB(esquema, PrimeiraColuna(*c, QStringLiteral(
        "SELECT DISTINCT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURE_PARAMETERS "
        "WHERE RDB$PARAMETER_NAME = 'DB' AND RDB$PARAMETER_TYPE = 1")));
    SqlScript::Run(*c, script);
    c.reset();

    c = conecta();
    script.clear();
    // Keys and indexes over the column go with it.
    TFDQuery indices(c.get());
    indices.SetSQL(QStringLiteral(
        "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), TRIM(RC.RDB$CONSTRAINT_NAME) "
        "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "LEFT JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE S.RDB$FIELD_NAME = 'DB' AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"));
    indices.Open();
    for (; !indices.Eof(); indices.Next()) {
        const QString tabela = indices.Fields(0).AsString().trimmed(), indice = indices.Fields(1).AsString().trimmed();
        script += indices.Fields(2).IsNull()
            ? QStringLiteral("DROP INDEX %1;\n").arg(indice)
            : QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2;\n").arg(tabela, indices.Fields(2).AsString().trimmed());
    }
    indices.Close();
    const QStringList presas = PrimeiraColuna(*c, QStringLiteral(
        "SELECT DISTINCT TRIM(RDB$DEPENDED_ON_NAME) FROM RDB$DEPENDENCIES WHERE RDB$FIELD_NAME = 'DB' "
        "AND RDB$DEPENDED_ON_TYPE = 0 ORDER BY 1"));
    for (const QString& tabela : PrimeiraColuna(*c, comDB))
        if (!presas.contains(tabela))
            script += QStringLiteral("ALTER TABLE %1 DROP DB;\n").arg(tabela);
    SqlScript::Run(*c, script);
    c.reset();

    c = conecta();
    return PrimeiraColuna(*c, comDB);
}

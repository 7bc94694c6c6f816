/*
 * Lists the entities with their stored court unit code and, for the entity chosen, the budget
 * units that its budget lines and allocations use. It then writes the chosen unit's organ and unit
 * codes into the entity's CODLO_TCE. The constructor builds both queries once, naming the
 * partition column only where the database has it. iniciaFormEntidade opens the entities,
 * iniciaFormOrgao reads the candidates of the current entity row, and gravaDados copies the
 * current candidate into the current entity and saves it through TGravacaoParametros with the
 * audit module. iniciaFormOrgao depends on qryEntidade being positioned, and gravaDados depends on
 * both queries having a current row.
 */
#include "uDm_EntidadeCODLO.h"

#include "BaseDados.h"
#include "Dados_SLogFD.h"
#include "GravacaoParametros.h"
#include "classe.cadcli.h"

TdmEntidadeCODLO::TdmEntidadeCODLO(TFDConnection& conexao, TCadCli* cadCli, TdmSLogFD* auditoria)
    : qryEntidade(&conexao, QStringLiteral("qryEntidade")), qryLoc(&conexao, QStringLiteral("qryLoc")),
      vDMSLogFD(auditoria), m_conexao(conexao), m_cadCli(cadCli)
{
    // Without an audit module from the caller, one is created and owned here; vDMSLogFD then
    // points into m_auditoriaPropria, so it lives as long as this module.
    if (!vDMSLogFD) {
        m_auditoriaPropria = std::make_unique<TdmSLogFD>();
        m_auditoriaPropria->DataModuleCreate();
        vDMSLogFD = m_auditoriaPropria.get();
    }
    vDMSLogFD->VerGravaLOG();
    vVELD_Usuario = BaseDados::SessaoNomeUsuario;

    // The partition's entities; a database of one client has no partition
    // to keep to, and shows all of them.
    const QString particao = m_cadCli ? m_cadCli->FiltraDB(QStringLiteral("TABEMPRESA"), QStringLiteral("WHERE")) : QString();
    // An older database of one client has no partition column: the queries
    // name it only where the database has the partition structure.
    const bool particionada = !m_cadCli || m_cadCli->DB() >= 0;
    // Gives the fragment only on a partitioned database, so one SQL text serves both layouts. With
    // no client record the partition columns are still named; only a client record whose DB() is
    // negative drops them, and "TABEMPRESA.DB, " then becomes empty.
    auto seParticionada = [particionada](const char* texto) {
        return particionada ? QString::fromLatin1(texto) : QString();
    };
    qryEntidade.SetCachedUpdates(true);
    qryEntidade.SetSQL(QStringLiteral("SELECT ") + seParticionada("TABEMPRESA.DB, ") +
                       QStringLiteral("TABEMPRESA.EMPRESA, TABEMPRESA.NOME, TABEMPRESA.CODLO_TCE, TABUNIDADE.NOME AS "
                                      "UNIDADE FROM TABEMPRESA LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = "
                                      "TABEMPRESA.CODLO_TCE") +
                       seParticionada(" AND TABUNIDADE.DB = TABEMPRESA.DB") + particao +
                       QStringLiteral(" ORDER BY TABEMPRESA.EMPRESA"));
    // The units of the budget lines and allocations of one entity, named by
    // the unit of the same partition.
    auto candidatas = [&](const char* tabela, const char* empresa, const char* condicao) {
        // %1 is the source table and %2 the alias whose EMPRESA is returned (B for DESORC, A for
        // DESDIS). %3 is an extra condition and %4 the client's filter on A. %5 to %7 add the DB
        // column and match the joined rows on DB with IS NOT DISTINCT FROM, so two null DB values
        // still match.
        return QStringLiteral("SELECT DISTINCT %5A.PODER AS CODORGAO, (A.ORGAO||A.UNIDADE) AS CODUNDORCAMENTARIA, "
                              "C.NOME, %2.EMPRESA FROM %1 A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA%6 "
                              "INNER JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND "
                              "C.UNIDADE = A.UNIDADE%7 WHERE A.EMPRESA = :EMPRESA%3%4")
            .arg(QLatin1String(tabela), QLatin1String(empresa), QLatin1String(condicao),
                 m_cadCli ? m_cadCli->FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) : QString(),
                 seParticionada("A.DB, "), seParticionada(" AND B.DB IS NOT DISTINCT FROM A.DB"),
                 seParticionada(" AND C.DB IS NOT DISTINCT FROM A.DB"));
    };
    qryLoc.SetCachedUpdates(true);
    // UNION drops a unit found in both tables, so it is offered once, and allocations with EXTRA
    // other than 'N' are left out. ORDER BY 1, 2, 3 sorts by the first three select columns: DB,
    // CODORGAO and CODUNDORCAMENTARIA on a partitioned database; CODORGAO, CODUNDORCAMENTARIA and
    // NOME otherwise.
    qryLoc.SetSQL(candidatas("DESORC", "B", "") + QStringLiteral(" UNION ") +
                  candidatas("DESDIS", "A", " AND A.EXTRA = 'N'") + QStringLiteral(" ORDER BY 1, 2, 3"));
}

TdmEntidadeCODLO::~TdmEntidadeCODLO() = default;

void TdmEntidadeCODLO::iniciaFormEntidade()
{
    // Closed first so each call rereads the entities, including codes saved since the last call.
    qryEntidade.Close();
    qryEntidade.Open();
    // Never written back: the unit's name and the entity's own columns but the code.
    for (const char* c : {"NOME", "UNIDADE"})
        qryEntidade.FieldByName(QLatin1String(c)).SetProviderFlags(0);
    // Positions on the first entity, so iniciaFormOrgao has a row to read.
    qryEntidade.First();
}

void TdmEntidadeCODLO::iniciaFormOrgao()
{
    qryLoc.Close();
    // With the entity list closed or empty, the parameter is set from an empty TValue instead of
    // reading a field of a missing row.
    qryLoc.ParamByName(QStringLiteral("EMPRESA"))
        .SetValue(qryEntidade.Active() && !qryEntidade.IsEmpty() ? qryEntidade.FieldByName(QStringLiteral("EMPRESA")).Value()
                                                                 : TValue());
    qryLoc.Open();
}

void TdmEntidadeCODLO::qryEntidadeBeforeApplyUpdates()
{
    // DB and EMPRESA locate the row on save, and CODLO_TCE is the only other column written. Every
    // other column, including NOME and UNIDADE from the join, stays out of the update.
    qryEntidade.UpdateTableName = QStringLiteral("TABEMPRESA");
    for (int i = 0; i < qryEntidade.FieldCount(); ++i) {
        TField& f = qryEntidade.Fields(i);
        const QString nome = f.FieldName().toUpper();
        if (nome == QLatin1String("DB") || nome == QLatin1String("EMPRESA"))
            f.SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
        else if (nome == QLatin1String("CODLO_TCE"))
            f.SetProviderFlags(pfInWhere | pfInUpdate);
        else
            f.SetProviderFlags(0);
    }
}

// The stored code is CODORGAO followed by CODUNDORCAMENTARIA, itself ORGAO followed by UNIDADE.
// For example, PODER '1', ORGAO '02' and UNIDADE '03' give '10203'.
void TdmEntidadeCODLO::gravaDados()
{
    auto loc = [&](const char* c) { return qryLoc.FieldByName(QLatin1String(c)).AsString(); };
    qryEntidade.Edit();
    qryEntidade.FieldByName(QStringLiteral("CODLO_TCE")).SetAsString(loc("CODORGAO") + loc("CODUNDORCAMENTARIA"));
    // UNIDADE only refreshes the row on screen; its flags keep it out of the write.
    qryEntidade.FieldByName(QStringLiteral("UNIDADE")).SetAsString(loc("NOME"));
    qryEntidade.Post();
    // Sets UpdateTableName and the flags right before the save. Without it the write would go by
    // the flags left at opening, where only NOME and UNIDADE were cleared.
    qryEntidadeBeforeApplyUpdates();
    // Saves the changed TABEMPRESA row with its audit entry, under the user name read at
    // construction.
    TGravacaoParametros(m_conexao, {{&qryEntidade, QStringLiteral("TABEMPRESA")}}, vDMSLogFD, vVELD_Usuario).GravaOuDescarta();
}

// The revenue files of the 2025 layout: the revenue account plan and the
// month's realised revenue. Their records map as the 2026 ones do; the
// queries are this layout's.
#include "uDm_Gerador2025.h"

#include "Construtores.h"

using Construtores::kMascara;
using Construtores::kPrefixo;

namespace {
// The code of a level: the characters of `codigo` that identify the level,
// then the zeros of the levels below.
QString codigoNivel(const QString& codigo, int nivel)
{
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) || '%3'")
        .arg(codigo)
        .arg(kPrefixo[nivel - 1])
        .arg(QLatin1String(kMascara[nivel - 1]));
}

QString prefixo(const QString& codigo, int nivel)
{
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(codigo).arg(kPrefixo[nivel - 1]);
}

// The budget revenue lines; the deduction lines ("95") and the codes that
// begin with `fora` (the extra-budget code "9999") are not revenue of their own.
QString semDeducoes(const QString& codigo, const QString& fora = QStringLiteral("9999"))
{
    return QStringLiteral(" AND %1 NOT LIKE '%2%' AND %1 NOT LIKE '95%'").arg(codigo, fora);
}
} // namespace

QString TdmGerador2025::DeducaoPrevista(const QString& rd) const
{
    // A forecast deduction is the entity's whose forecast line its FICHA
    // names; tested once per deduction, so several lines of one code neither
    // bring in another entity's deductions nor repeat one.
    const bool todas = FMes == Regras().UltimaRemessaFinal();
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM RECORC PO WHERE PO.FICHA = %1.FICHA").arg(rd) +
           MesmoDB(QStringLiteral("PO"), rd) + (todas ? QString() : QStringLiteral(" AND PO.EMPRESA = :EMPRESA")) +
           QStringLiteral(")");
}

QString TdmGerador2025::ColunasEntidadeReceita() const
{
    return QStringLiteral("(SELECT TE.EMPRESA FROM TABEMPRESA TE WHERE TE.EMPRESA = :EMPRESA") +
           FiltraDB(QStringLiteral("TE"), QStringLiteral("AND")) +
           QStringLiteral(") AS EMPRESA, (SELECT TE.CGC FROM TABEMPRESA TE WHERE TE.EMPRESA = :EMPRESA") +
           FiltraDB(QStringLiteral("TE"), QStringLiteral("AND")) + QStringLiteral(") AS CODUNDGESTORA, ") +
           ExercicioSQL() + QStringLiteral(" AS EXERCICIO, ");
}

// ------------------------------------------------------- revenue account plan

QString TdmGerador2025::ColunasContaReceita(const QString& codigo) const
{
    // The name and kind of the code a row stands for; a row whose code cannot
    // be resolved keeps its own name, so the problem logged for it says which.
    const QString resolvido = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    return QStringLiteral("SELECT DISTINCT ") + ColunasEntidadeReceita() + codigo +
           QStringLiteral(" AS CODRE, COALESCE((SELECT FIRST 1 R.NOMRE FROM RECTAB R WHERE R.VALIDO = 'S'") +
           FiltraDB(QStringLiteral("R"), QStringLiteral("AND")) + QStringLiteral(" AND R.CODRE = ") + resolvido +
           QStringLiteral("), A.NOMRE) AS NOMRE, (SELECT FIRST 1 R.TIPO FROM RECTAB R WHERE R.VALIDO = 'S'") +
           FiltraDB(QStringLiteral("R"), QStringLiteral("AND")) + QStringLiteral(" AND R.CODRE = ") + resolvido +
           QStringLiteral(") AS TIPO ");
}

QString TdmGerador2025::OrigemContaReceita() const
{
    return QStringLiteral(" LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
           MesmoDB(QStringLiteral("Z"), QStringLiteral("A"));
}

QString TdmGerador2025::MontaSQLContaReceita(int nivel) const
{
    const QString resolvido = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    auto colunas = [this](const QString& codigo) { return ColunasContaReceita(codigo); };
    const QString origem = OrigemContaReceita();
    const QString naoEnviado = QStringLiteral(" AND COALESCE(A.ENVIADO_TCE, 'N') <> 'S'");

    // The accounts of the level above the budget lines of every entity.
    const QString contas =
        colunas(codigoNivel(resolvido, nivel)) + QStringLiteral("FROM RECDIS FI JOIN TABEMPRESA B ON B.EMPRESA = FI.EMPRESA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("FI")) + QStringLiteral(" JOIN RECTAB A ON ") +
        prefixo(QStringLiteral("A.CODRE"), nivel) + QStringLiteral(" = ") + prefixo(QStringLiteral("FI.CODRE"), nivel) +
        MesmoDB(QStringLiteral("A"), QStringLiteral("FI")) + origem +
        QStringLiteral(" WHERE FI.EXTRA = 'N'") + semDeducoes(QStringLiteral("A.CODRE")) +
        QStringLiteral(" AND A.NIVEL = :NIVEL AND A.VALIDO = 'S' AND ") +
        ReceitaImportada(QStringLiteral("A"), QStringLiteral("FI.CODRE")) + naoEnviado +
        FiltraDB(QStringLiteral("FI"), QStringLiteral("AND"));
    // The accounts the entity's forecast deducts from, under their full code,
    // with the accounts of level 8.
    const QString deducoes =
        colunas(QStringLiteral("SUBSTRING(") + resolvido + QStringLiteral(" FROM 1 FOR 25)")) +
        QStringLiteral("FROM RECTAB A") + origem + QStringLiteral(" JOIN RECORC_DEDUCOES RD ON RD.CODRE = A.CODRE") +
        MesmoDB(QStringLiteral("RD"), QStringLiteral("A")) + QStringLiteral(" WHERE A.VALIDO = 'S' AND ") +
        ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) + naoEnviado +
        QStringLiteral(" AND :NIVEL = 8 AND SUBSTRING(RD.CODRE_REF FROM 1 FOR 1) = '9'") + DeducaoPrevista(QStringLiteral("RD")) +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // By the account (the court's identifier is the code's digits), then its name.
    return contas + QStringLiteral(" UNION ") + deducoes + QStringLiteral(" ORDER BY 4, 5");
}

// -------------------------------------------------------------------- revenue

QString TdmGerador2025::MontaSQLReceita(int nivel) const
{
    auto filtro = [this](const char* alias) { return FiltraDB(QLatin1String(alias), QStringLiteral("AND")); };
    auto mesmo = [this](const char* a, const char* b) { return MesmoDB(QLatin1String(a), QLatin1String(b)); };
    const QString escolhido = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    const QString origemOuProprio = QStringLiteral("(CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM ELSE A.CODRE END)");

    const QString comuns = QStringLiteral("A.TIPO AS TIPO_NIVEL, ") + ColunasEntidadeReceita() +
                           QStringLiteral("CAST(:ORGAO AS VARCHAR(10)) AS CODORGAO, "
                                          "CAST(:UNIDADE AS VARCHAR(10)) AS CODUNDORCAMENTARIA, ");
    // The resource of the entity's own line of the account, the newest
    // (highest line number) first: another entity's line is not this record's.
    auto recurso = [&](const QString& condicao) {
        return QStringLiteral("COALESCE((SELECT FIRST 1 ") + CodigoRecurso(QStringLiteral("RL")) +
               QStringLiteral(" FROM RECDIS RL JOIN RECTAB RT ON RT.CODRE = RL.CODRE") + mesmo("RT", "RL") +
               QStringLiteral(" WHERE RL.EMPRESA = :EMPRESA AND ") + condicao + filtro("RL") +
               QStringLiteral(" ORDER BY RL.FICHA DESC), '") + RecursoReceitaPadrao() + QStringLiteral("') AS CODRECVINCULADO, ");
    };
    const QString caracteristica = QStringLiteral("CASE WHEN SUBSTRING(") + origemOuProprio +
                                   QStringLiteral(" FROM 1 FOR 3) = '917' THEN '105' ELSE '000' END AS CARACTERISTICA, ");
    // The entity's entries of the month on lines (`linha`: the entry's own
    // line, or the line a deduction is withheld from) whose account meets
    // `condicao`; each line's account is its code in the partition's plan.
    auto lancamentos = [&](const char* linha, const QString& soma, const QString& condicao) {
        return QStringLiteral("CAST(COALESCE((SELECT ") + soma +
               QStringLiteral(" FROM RECEIT RE JOIN RECDIS LR ON LR.FICHA = RE.%1").arg(QLatin1String(linha)) +
               mesmo("LR", "RE") + QStringLiteral(" JOIN RECTAB RT ON RT.CODRE = LR.CODRE") + mesmo("RT", "LR") +
               QStringLiteral(" WHERE ") + condicao + QStringLiteral(" AND LR.EMPRESA = :EMPRESA") + filtro("RE") +
               QStringLiteral(" AND EXTRACT(MONTH FROM RE.DTLAN) = :MES") +
               DatasDosRecebimentos(TRecebidos::NoMes, QStringLiteral("RE.DTLAN")) + QStringLiteral("), 0) AS NUMERIC(14,2))");
    };
    const QString recebido = QStringLiteral("SUM(RE.VAREC)");
    const QString retido = QStringLiteral("SUM(RE.VAREC) * -1");
    const QString fora = CodigoForaDaReceita();
    // Under a synthetic origin, the receipts of the code's branch and what was
    // withheld from it; otherwise the receipts under the chosen code's origin.
    const QString valor =
        QStringLiteral("CASE WHEN Z.TIPO = 'S' THEN ") +
        lancamentos("FICHA", recebido,
                    prefixo(QStringLiteral("RT.CODRE"), nivel) + QStringLiteral(" = ") +
                        prefixo(QStringLiteral("A.CODRE"), nivel) + semDeducoes(QStringLiteral("RT.CODRE"), fora)) +
        QStringLiteral(" - ") +
        lancamentos("FICHADEDUZ", retido,
                    prefixo(QStringLiteral("RT.CODRE_ORIGEM"), nivel) + QStringLiteral(" = ") +
                        prefixo(QStringLiteral("A.CODRE"), nivel) + QStringLiteral(" AND LR.EXTRA = 'N'")) +
        QStringLiteral(" ELSE ") +
        lancamentos("FICHA", recebido,
                    prefixo(QStringLiteral("RT.CODRE_ORIGEM"), nivel) + QStringLiteral(" = ") +
                        prefixo(escolhido, nivel) + semDeducoes(QStringLiteral("RT.CODRE"), fora)) +
        QStringLiteral(" END AS VALOR") + ColunaContaContabilReceita();

    const QString origem = QStringLiteral(" FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
                           mesmo("Z", "A");
    const QString validas = QStringLiteral(" WHERE A.VALIDO = 'S' AND ") +
                            ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) +
                            QStringLiteral(" AND COALESCE(A.ENVIADO_TCE, 'N') <> 'S'");

    const QString receita =
        QStringLiteral("SELECT DISTINCT 'R' AS TIPO_CRITERIO, '' AS CODRE_REF, '101' AS TIPO, ") + comuns +
        recurso(QStringLiteral("RT.CODRE_ORIGEM = ") + codigoNivel(origemOuProprio, nivel) +
                semDeducoes(QStringLiteral("RT.CODRE"))) +
        codigoNivel(escolhido, nivel) + QStringLiteral(" AS CODCONTARECEITA, ") + caracteristica + valor + origem +
        validas + QStringLiteral(" AND A.NIVEL = :NIVEL") + semDeducoes(QStringLiteral("A.CODRE"), fora) + filtro("A");

    // The accounts a forecast of the client deducts from, whichever entity's,
    // with the accounts of level 8: the forecast only says that the account's
    // deductions are reported. One row per operation kind of the lines the
    // chosen entity's withheld entries of the month were received on (a line
    // of no deduction kind is "099" here), with those entries' sum, so each
    // withheld amount is in one record, as it is once in the levels above.
    const QString deducao =
        QStringLiteral("SELECT DISTINCT 'D' AS TIPO_CRITERIO, RW.CODRE_REF, RW.TIPO_DEDUCAO AS TIPO, ") + comuns +
        recurso(QStringLiteral("RT.CODRE = A.CODRE")) + QStringLiteral("A.CODRE AS CODCONTARECEITA, ") +
        caracteristica + QStringLiteral("CAST(RW.VALOR AS NUMERIC(14,2)) AS VALOR") + ColunaContaContabilReceita() +
        origem + QStringLiteral(" JOIN ") +
        RetidosPorTipo(QStringLiteral("RW"), QStringLiteral("099"),
                       QStringLiteral(" AND LR.EMPRESA = :EMPRESA AND EXTRACT(MONTH FROM RE.DTLAN) = :MES")) +
        QStringLiteral(" ON RW.CODRE = A.CODRE") + validas + QStringLiteral(" AND :NIVEL = 8") +
        DeducaoNomeada(QStringLiteral("A")) + filtro("A");

    // By account and kind; within a key the later row is the one kept.
    return receita + QStringLiteral(" UNION ALL ") + deducao + QStringLiteral(" ORDER BY 11, 3, 2, 4, 10, 13");
}

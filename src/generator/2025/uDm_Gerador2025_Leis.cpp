// The files of the initial budget in the 2025 layout: the budget laws, the
// budgeted revenue, the initial appropriations and the multi-year plan's
// actions. Their records map as in 2026; the queries are this layout's own.
#include "uDm_Gerador2025.h"

#include "Construtores.h"

#include <QDate>

#include <algorithm>
#include <cstring>

using namespace Construtores;

namespace {
const QString kSemRecurso = QStringLiteral("15000000000000");

// The code of row `alias` is none of the deduction or earlier-years codes.
QString foraDeducoes(const QString& alias)
{
    return QStringLiteral(" AND (SUBSTRING(%1.CODRE FROM 1 FOR 4) NOT IN ('9999') AND SUBSTRING(%1.CODRE FROM 1 FOR 2) "
                          "NOT IN ('95'))")
        .arg(alias);
}
} // namespace

// ---------------------------------------------------------------- budget laws

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLLeisOrcamentarias() const
{
    // The record also names the entity's unit and the exercise.
    const QString antes = QStringLiteral("(SELECT Z.CGC FROM TABEMPRESA Z WHERE Z.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("Z"), QStringLiteral("A")) + QStringLiteral(") AS CODUNDGESTORA, ") + ExercicioSQL() +
        QStringLiteral(" AS EXERCICIO, ");
    return {{TextoSQLLeis(antes, QStringLiteral(", A.EMPRESA")), false}};
}

std::vector<TdmGerador2025::TChecagemLei> TdmGerador2025::ChecagensLeisOrcamentarias() const
{
    // This layout does not ask for the budget law's publication date.
    std::vector<TChecagemLei> checagens = TdmGerador2026::ChecagensLeisOrcamentarias();
    std::erase_if(checagens, [](const TChecagemLei& c) { return std::strcmp(c.coluna, "DATAPUBLOA") == 0; });
    return checagens;
}

// ----------------------------------------------------------- budgeted revenue

QString TdmGerador2025::MontaSQLLoaReceita(int nivel) const
{
    const int p = kPrefixo[nivel - 1];
    const QString relatado = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    const QString entidade = FiltraDB(QStringLiteral("TABEMPRESA"), QStringLiteral("AND"));
    const QString cabeca =
        QStringLiteral("(SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = :EMPRESA") + entidade +
        QStringLiteral(") AS EMPRESA, (SELECT TABEMPRESA.CGC FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = :EMPRESA") +
        entidade + QStringLiteral(") AS CODUNDGESTORA, ") + ExercicioSQL() +
        QStringLiteral(" AS EXERCICIO, A.NIVEL, A.TIPO, CAST(:ORGAO AS VARCHAR(10)) AS CODORGAO, "
                       "CAST(:UNIDADE AS VARCHAR(10)) AS CODUNDORCAMENTARIA, ");
    // The entity's newest revenue line among those `condicao` picks.
    auto recurso = [&](const QString& juncao, const QString& condicao) {
        return QStringLiteral("COALESCE((SELECT FIRST 1 ") + CodigoRecurso(QStringLiteral("RECDIS")) +
            QStringLiteral(" FROM RECDIS") + juncao + QStringLiteral(" WHERE ") + condicao +
            (RecursoReceitaDaEntidade() ? QStringLiteral(" AND (RECDIS.EMPRESA = :EMPRESA)") : QString()) +
            FiltraDB(QStringLiteral("RECDIS"), QStringLiteral("AND")) +
            QStringLiteral(" ORDER BY RECDIS.FICHA DESC), '") + RecursoPadraoOrcamento() +
            QStringLiteral("') AS CODRECVINCULADO, ");
    };
    // The entity's forecast of the codes `condicao` picks (over RECTAB).
    auto previsao = [&](const QString& condicao) {
        return QStringLiteral("(SELECT COALESCE(SUM(RECORC.TOTOR), 0) FROM RECORC INNER JOIN RECTAB ON "
                              "RECTAB.CODRE = RECORC.CODRE") +
            MesmoDB(QStringLiteral("RECTAB"), QStringLiteral("RECORC")) + QStringLiteral(" WHERE (") + condicao +
            QStringLiteral(")") + foraDeducoes(QStringLiteral("RECTAB")) +
            FiltraDB(QStringLiteral("RECORC"), QStringLiteral("AND")) +
            QStringLiteral(" AND (RECORC.EMPRESA = :EMPRESA))");
    };
    const QString deducao = DeducaoLoaReceita(nivel);
    const QString de =
        QStringLiteral(" FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
        MesmoDB(QStringLiteral("Z"), QStringLiteral("A"));
    const QString elegivel = QStringLiteral(" WHERE (A.VALIDO = 'S')") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" AND ") +
        ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) +
        QStringLiteral(" AND (COALESCE(A.ENVIADO_TCE,'N') <> 'S')");
    const QString prefixo = QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)");

    // The accounts of the level: the forecast under the level's prefix of the
    // code (of the account itself under a synthetic origin, else of the
    // accounts whose origin falls under the code it reports).
    QString sql = QStringLiteral("SELECT DISTINCT 'R' AS TIPO_CRITERIO, '' AS CODRE_REF, ") + cabeca +
        recurso(QStringLiteral(" INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE") +
                MesmoDB(QStringLiteral("RECTAB"), QStringLiteral("RECDIS")),
            QStringLiteral("(RECTAB.CODRE_ORIGEM = ") +
                CodigoNivelSQL(
                    QStringLiteral("(CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM ELSE A.CODRE END)"),
                    nivel) +
                QStringLiteral(")") + foraDeducoes(QStringLiteral("RECTAB"))) +
        CodigoNivelSQL(QStringLiteral("(") + relatado + QStringLiteral(")"), nivel) +
        QStringLiteral(" AS CODCONTARECEITA, CASE WHEN Z.TIPO = 'S' THEN ") +
        previsao(prefixo.arg(QStringLiteral("RECTAB.CODRE")).arg(p) + QStringLiteral(" = ") +
            prefixo.arg(QStringLiteral("A.CODRE")).arg(p)) +
        deducao + QStringLiteral(" ELSE ") +
        previsao(prefixo.arg(QStringLiteral("RECTAB.CODRE_ORIGEM")).arg(p) + QStringLiteral(" = ") +
            prefixo.arg(QStringLiteral("(") + relatado + QStringLiteral(")")).arg(p)) +
        deducao + QStringLiteral(" END AS VALORRECEITAORCADA") + de + elegivel +
        QStringLiteral(" AND (A.NIVEL = %1)").arg(nivel) + foraDeducoes(QStringLiteral("A"));
    if (nivel == 8) {
        // The entity's budgeted deductions, under their own code: a row for
        // each operation kind, with the sum of its references.
        sql += QStringLiteral(" UNION ALL SELECT DISTINCT 'D' AS TIPO_CRITERIO, RD.CODRE_REF, ") + cabeca +
            recurso(QString(), QStringLiteral("(RECDIS.CODRE = A.CODRE)")) +
            QStringLiteral("A.CODRE AS CODCONTARECEITA, RD.VALOR AS VALORRECEITAORCADA") + de +
            QStringLiteral(" INNER JOIN ") +
            DeducoesPorTipo(QStringLiteral("RD"), QStringLiteral("101"), DeducaoDaEntidade(QStringLiteral("RD"))) +
            QStringLiteral(" ON RD.CODRE = A.CODRE") + elegivel;
    }
    // By account, then its revenue row before its deductions, so the file
    // does not depend on the engine's order.
    return sql + QStringLiteral(" ORDER BY 11, 1 DESC, 2");
}

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLLoaReceita() const
{
    std::vector<TConsultaArquivo> consultas;
    for (int nivel = 1; nivel <= int(std::size(kPrefixo)); ++nivel)
        consultas.push_back({MontaSQLLoaReceita(nivel), true, ParametrosLoaReceita()});
    return consultas;
}

// ---------------------------------------------------- initial appropriations

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLLOADespesa() const
{
    const QString sql = QStringLiteral("SELECT A.EMPRESA, B.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
        QStringLiteral(" AS EXERCICIO, A.EMPRESA AS CODORGAO, (A.ORGAO||A.UNIDADE) AS CODUNDORCAMENTARIA, "
                       "A.FUNCAO AS CODFUNCAO, A.SUBFUNCAO AS CODSUBFUNCAO, A.PROGRAMA AS CODPROGRAMA, "
                       "A.PROJATIV AS CODPROJATIVIDADE, COALESCE(") +
        RecursoLoaDespesa() + QStringLiteral(", '") + RecursoPadraoOrcamento() +
        QStringLiteral("') AS CODRECVINCULADO, (REPLACE(A.CATEC,'.','')||'00000000') AS CODRUBRICA, ") +
        ColunasAposRubricaLoaDespesa() +
        QStringLiteral("CAST(SUM(A.DOTAC) AS NUMERIC(14,2)) AS DOTACAOINICIAL, ") +
        DuodecimosSQL(QStringLiteral("SUM(A.DOTAC)")) +
        QStringLiteral(" FROM DESORC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + JuncaoRecursoLoaDespesa() +
        FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) +
        QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 ORDER BY 1, 5, 6, 7, 8, 9, 10, 11");
    return {{sql, true}};
}

QString TdmGerador2025::RecursoPadraoOrcamento() const { return kSemRecurso; }

QString TdmGerador2025::RecursoLoaDespesa() const { return CodigoRecurso(QStringLiteral("A")); }

// ----------------------------------------------------------- multi-year plan

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLPPA() const
{
    // A goal of the group's actions, plus every change of the same action
    // made by a plan-change law in force before the limit day.
    auto meta = [&](const QString& coluna, const QString& nome) {
        return QStringLiteral("SUM(COALESCE(A.%1, 0)) + COALESCE((SELECT SUM(Z.%1) FROM PPA_ACAOALT Z "
                              "INNER JOIN PPA_ACOES Y ON Y.CODACAO = Z.CODACAO")
                   .arg(coluna) +
            MesmoDB(QStringLiteral("Y"), QStringLiteral("Z")) +
            QStringLiteral(" INNER JOIN PPA_PROGRAMA W ON W.CODPROG = Y.CODPROG") +
            MesmoDB(QStringLiteral("W"), QStringLiteral("Y")) +
            QStringLiteral(" INNER JOIN PPA_CADASTRO X ON X.CODLEI = Z.CODLEI") +
            MesmoDB(QStringLiteral("X"), QStringLiteral("Z")) +
            QStringLiteral(" WHERE Y.EMPRESA = A.EMPRESA AND Y.PODER = A.PODER AND Y.ORGAO = A.ORGAO "
                           "AND Y.UNIDADE = A.UNIDADE AND W.PROGRAMA = B.PROGRAMA AND Y.PROJATIV = A.PROJATIV") +
            MesmoDB(QStringLiteral("Y"), QStringLiteral("A")) +
            QStringLiteral(" AND X.DTINIALT < :LIMITEALTERACAO), 0) AS ") + nome;
    };
    // The physical goals (META) of the four plan years, then the financial ones (ANO).
    QStringList metas;
    for (int k = 1; k <= 4; ++k)
        metas << meta(QStringLiteral("META%1").arg(k), QStringLiteral("METAFISICA%1ANO").arg(k));
    for (int k = 1; k <= 4; ++k)
        metas << meta(QStringLiteral("ANO%1").arg(k), QStringLiteral("METAFINANCEIRA%1ANO").arg(k));
    // No day at all (no action included, no change counted) when the
    // client's exercise is not a year.
    const QDate limite = LimiteAlteracoesPPA();
    const QString sql =
        QStringLiteral("SELECT A.EMPRESA, C.CGC AS CODUNDGESTORA, A.EMPRESA AS CODORGAO, "
                       "A.ORGAO||A.UNIDADE AS CODUNDORCAMENTARIA, B.PROGRAMA AS CODPROGRAMA, "
                       "A.PROJATIV AS CODPROJATIVIDADE, SUBSTRING(P.UNIDADE FROM 1 FOR 2) AS UNIDADEMEDIDA, ") +
        metas.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM PPA_ACOES A INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN TABPROJATIV P ON P.PROJATIV = A.PROJATIV") +
        MesmoDB(QStringLiteral("P"), QStringLiteral("A")) +
        // The actions of the plan as enacted, and those a change included
        // before the limit day.
        QStringLiteral(" WHERE (A.TIPO_LANC = 'NV' OR (A.TIPO_LANC = 'IN' AND D.DTINIALT < :LIMITEALTERACAO))") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
        // The goal changes are read per partition, so it is part of the group.
        QStringLiteral(" GROUP BY ") + (Particionada() ? QStringLiteral("A.DB, ") : QString()) +
        QStringLiteral("A.EMPRESA, C.CGC, A.PODER, A.ORGAO, A.UNIDADE, B.PROGRAMA, A.PROJATIV, "
                       "SUBSTRING(P.UNIDADE FROM 1 FOR 2) ORDER BY 3, 4, 5, 6");
    return {{sql, true, {{QStringLiteral("LIMITEALTERACAO"), limite.isValid() ? TValue(limite) : TValue()}}}};
}

QDate TdmGerador2025::LimiteAlteracoesPPA() const
{
    // The changes in force before the exercise began.
    return QDate(ExercicioCliente(), 1, 1);
}

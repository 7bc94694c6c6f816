// The catalogue files of the 2025 layout: the organs, budget units,
// functions, sub-functions, programmes and projects of the budget, the
// expense items and the linked resources.
#include "uDm_Gerador2025.h"

namespace {
// `UNION` rather than `UNION ALL`: rows that are identical across the parts come out once. For
// example, a unit found both in `DESORC` and in `PPA_ACOES` makes a single record.
const QString kUnion = QStringLiteral(" UNION ");
} // namespace

// At "00" this is always true; in any month it follows `FiltraEntidade`. For example, month "05"
// with `FiltraEntidade` false gives false.
bool TdmGerador2025::FiltroCatalogo() const { return FMes == QLatin1String("00") || FiltraEntidade; }

// New actions (NV) always count. Included ones (IN) count only when the alteration of `lei` starts
// on or before the first of January of the exercise. The result ends with the partition condition
// on A introduced by AND, so the caller must put it after its own WHERE.
QString TdmGerador2025::AcoesDoOrcamento(const QString& lei) const
{
    // The alteration's start is a date; a time of day on it must not leave
    // out an action that starts on the first day.
    return QStringLiteral("(A.TIPO_LANC = 'NV' OR (A.TIPO_LANC = 'IN' AND CAST(") + lei +
        QStringLiteral(".DTINIALT AS DATE) <= CAST('01.01.' || ") + ExercicioSQL() + QStringLiteral(" AS DATE)))") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
}

// ------------------------------------------------------------------- organs

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLOrgao() const
{
    // One record per entity of `TABEMPRESA`, in which the entity code also serves as the organ and
    // its CGC as the managing unit's code.
    return {{QStringLiteral("SELECT B.EMPRESA, B.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
            QStringLiteral(" AS EXERCICIO, B.EMPRESA AS ORGAO, B.NOME FROM TABEMPRESA B") +
            FiltraDB(QStringLiteral("B"), QStringLiteral("WHERE")) + QStringLiteral(" ORDER BY B.EMPRESA"),
        FiltroCatalogo()}};
}

// ------------------------------------------------------------- budget units

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLUnidade() const
{
    // The entity of A, looked up in A's own partition.
    const QString comEntidade = QStringLiteral(" INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A"));
    // The units of a table of budget rows (alias A) by their power, organ and unit.
    auto unidades = [&](const char* distinto, const char* tabela) {
        // `distinto` is either empty or "DISTINCT " with its trailing space. The budget unit's
        // code is ORGAO followed by UNIDADE. The text stops after the joins, so each caller adds
        // its own WHERE.
        return QStringLiteral("SELECT ") + QLatin1String(distinto) +
            QStringLiteral("A.EMPRESA, B.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
            QStringLiteral(" AS EXERCICIO, A.EMPRESA AS CODORGAO, A.ORGAO || A.UNIDADE AS CODUNDORCAMENTARIA, C.NOME, "
                           "B.CGC AS CNPJ, C.CODAUDESP AS IDENTIFICADOR FROM ") +
            QLatin1String(tabela) + QStringLiteral(" A") + comEntidade +
            QStringLiteral(
                " INNER JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A"));
    };
    QString texto;
    // The budget remittance takes the units of the budget lines and of the plan actions that make
    // up the budget. `kUnion` already merges duplicates, so neither part needs DISTINCT.
    if (FMes == QLatin1String("00")) {
        texto = unidades("", "DESORC") + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) + kUnion +
            unidades("", "PPA_ACOES") + QStringLiteral(" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI") +
            MesmoDB(QStringLiteral("D"), QStringLiteral("A")) + QStringLiteral(" WHERE ") +
            AcoesDoOrcamento(QStringLiteral("D"));
    } else {
        // Several budget lines of one unit make one record.
        texto = unidades("DISTINCT ", "DESDIS") + QStringLiteral(" WHERE A.EXTRA = 'N'") +
            FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
        // The columns of this part match the first part by position, because a UNION takes its
        // column names from the first SELECT. Characters 3 to 6 of `CODLO_ANT` are compared with
        // ORGAO||UNIDADE. A commitment is kept only if it is carried over, is extra, is not of
        // type RD, has a non-zero `VADEM`, has no RD commitment pointing back to it, and was
        // issued in a year before the exercise. A unit with no `CODAUDESP` gets identifier 1.
        if (FMes == QLatin1String("01")) {
            // January adds the units of the commitments carried from earlier
            // years, by the location they had then, under another power.
            texto += kUnion + QStringLiteral("SELECT A.EMPRESA, B.CGC, ") + ExercicioSQL() +
                QStringLiteral(
                    ", A.EMPRESA, SUBSTRING(D.CODLO_ANT FROM 3 FOR 4), C.NOME, B.CGC, COALESCE(C.CODAUDESP, 1) "
                    "FROM DESDIS A INNER JOIN DESPES D ON A.FICHA = D.FICHA") +
                MesmoDB(QStringLiteral("D"), QStringLiteral("A")) + comEntidade +
                QStringLiteral(" INNER JOIN TABUNIDADE C ON SUBSTRING(D.CODLO_ANT FROM 3 FOR 4) = C.ORGAO || C.UNIDADE "
                               "AND A.PODER <> C.PODER") +
                MesmoDB(QStringLiteral("C"), QStringLiteral("D")) +
                QStringLiteral(
                    " WHERE D.ANO_RESTO IS NOT NULL AND A.EXTRA = 'S' AND D.TPEM NOT IN ('RD') "
                    "AND (D.VADEM < 0 OR D.VADEM > 0) "
                    "AND NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE Z.PKEMP = D.PKEMPA AND Z.TPEM = 'RD'") +
                MesmoDB(QStringLiteral("Z"), QStringLiteral("D")) +
                QStringLiteral(") AND EXTRACT(YEAR FROM D.DATAE) < ") + ExercicioSQL() +
                FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
        }
    }
    // The ORDER BY numbers refer to column positions: entity (1), budget unit code (5), name (6)
    // and identifier (8).
    return {{texto + QStringLiteral(" ORDER BY 1, 5, 6, 8"), FiltroCatalogo()}};
}

// ------------------------------------- functions, sub-functions, programmes

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLClassificacao(const TClassificacao& c) const
{
    // The three text fields of `c` are converted once, here. `demais` defaults to empty, so it
    // adds nothing unless it is set.
    const QString tabela = QLatin1String(c.tabela);
    const QString chave = QLatin1String(c.chave);
    const QString demais = QLatin1String(c.demais);
    // The code and the further columns, the code read from `origem`.
    auto colunas = [&](const QString& origem) {
        // For the functions, `colunas("A")` gives "A.FUNCAO AS CODFUNCAO, C.NOME".
        return origem + QLatin1Char('.') + chave + QStringLiteral(" AS ") + QLatin1String(c.coluna) +
            QStringLiteral(", C.NOME") + demais;
    };
    // The classification row of the code in `origem`, in its partition.
    auto classificacao = [&](const QString& origem) {
        // For the functions this gives " INNER JOIN TABFUNCAO C ON C.FUNCAO = A.FUNCAO", followed
        // by C's partition condition.
        return QStringLiteral(" INNER JOIN ") + tabela + QStringLiteral(" C ON C.") + chave + QStringLiteral(" = ") +
            origem + QLatin1Char('.') + chave + MesmoDB(QStringLiteral("C"), origem);
    };
    std::map<QString, TValue> params;
    QString texto;
    // At "00", the codes come from the budget lines and from the plan actions in the budget, each
    // listed under its own entity.
    if (FMes == QLatin1String("00")) {
        const QString inicio = QStringLiteral("SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
            QStringLiteral(" AS EXERCICIO, ");
        const QString comEntidade = QStringLiteral(" INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A"));
        const QString doOrcamento = inicio + colunas(QStringLiteral("A")) + QStringLiteral(" FROM DESORC A") +
            comEntidade + classificacao(QStringLiteral("A")) + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));
        QString doPlano;
        // Plan actions reach their programme through `PPA_PROGRAMA`, so in this branch the code
        // and the classification join are read from D. That leaves alias E for the plan law, which
        // takes the place of D used by the other branch.
        if (c.programaDoPlano) {
            doPlano = inicio + colunas(QStringLiteral("D")) + QStringLiteral(" FROM PPA_ACOES A") + comEntidade +
                QStringLiteral(" INNER JOIN PPA_PROGRAMA D ON D.CODPROG = A.CODPROG") +
                MesmoDB(QStringLiteral("D"), QStringLiteral("A")) + classificacao(QStringLiteral("D")) +
                QStringLiteral(" INNER JOIN PPA_CADASTRO E ON E.CODLEI = A.CODLEI") +
                MesmoDB(QStringLiteral("E"), QStringLiteral("A")) + QStringLiteral(" WHERE ") +
                AcoesDoOrcamento(QStringLiteral("E"));
        } else {
            doPlano = inicio + colunas(QStringLiteral("A")) + QStringLiteral(" FROM PPA_ACOES A") + comEntidade +
                classificacao(QStringLiteral("A")) +
                QStringLiteral(" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI") +
                MesmoDB(QStringLiteral("D"), QStringLiteral("A")) + QStringLiteral(" WHERE ") +
                AcoesDoOrcamento(QStringLiteral("D"));
        }
        // Sorted by entity, then code, then name.
        texto = doOrcamento + kUnion + doPlano + QStringLiteral(" ORDER BY 1, 4, 5");
    } else {
        // Every code of the exercise's budget lines, of every entity, under the
        // chosen entity.
        const QString daEntidade = QStringLiteral(" FROM TABEMPRESA T WHERE T.EMPRESA = :EMPRESA") +
            FiltraDB(QStringLiteral("T"), QStringLiteral("AND")) + QStringLiteral(")");
        texto = QStringLiteral("SELECT DISTINCT (SELECT T.EMPRESA") + daEntidade +
            QStringLiteral(" AS EMPRESA, (SELECT T.CGC") + daEntidade + QStringLiteral(" AS CODUNDGESTORA, ") +
            ExercicioSQL() + QStringLiteral(" AS EXERCICIO, ") + colunas(QStringLiteral("A")) +
            QStringLiteral(" FROM DESDIS A") + classificacao(QStringLiteral("A")) +
            FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) + QStringLiteral(" ORDER BY 4, 5");
        params[QStringLiteral("EMPRESA")] = EntidadeParam();
    }
    // Unlike the organs and units, these queries always pass true, whatever `FiltroCatalogo`
    // returns. At "00", `params` stays empty because that text has no `:EMPRESA`.
    return {{texto, true, params}};
}

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLFuncao() const
{
    return MontaSQLClassificacao({.tabela = "TABFUNCAO", .chave = "FUNCAO", .coluna = "CODFUNCAO"});
}

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLSubFuncao() const
{
    return MontaSQLClassificacao({.tabela = "TABSUBFUNCAO", .chave = "SUBFUNCAO", .coluna = "CODSUBFUNCAO"});
}

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLPrograma() const
{
    // The extra columns come after the name, in the same order as `kColunasPrograma`, and
    // `PUBLICO` is aliased to its file column.
    return MontaSQLClassificacao({.tabela = "TABPROGRAMA",
        .chave = "PROGRAMA",
        .coluna = "CODPROGRAMA",
        .demais = ", C.OBJETIVO, C.PUBLICO AS PUBLICOALVO",
        .programaDoPlano = true});
}

// ---------------------------------------------------- projects and activities

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLProjAtiv() const
{
    // `ultima` holds in any month run without an entity filter.
    const bool orcamento = FMes == QLatin1String("00");
    // The last year-end remittance lists every entity's projects, so it names none.
    const bool ultima = !orcamento && !FiltraEntidade;
    // When `ultima` holds, the entity and CGC columns are dropped, so every column position after
    // them moves down by two.
    const QString inicio = QStringLiteral("SELECT DISTINCT ") +
        (ultima ? QString() : QStringLiteral("A.EMPRESA, B.CGC AS CODUNDGESTORA, ")) + ExercicioSQL() +
        QStringLiteral(" AS EXERCICIO, ");
    // The identifier depends only on the entity's `TIPO`: 8 gives '01', and any other value gives
    // '02'.
    const QString identificador = QStringLiteral(", CASE WHEN B.TIPO = 8 THEN '01' ELSE '02' END AS IDENTIFICADOR");
    const QString comEntidade = QStringLiteral(" INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A"));
    // The project rows of a table of budget rows (alias A).
    auto projetos = [&](const char* tabela) {
        return inicio + QStringLiteral("A.PROJATIV AS CODPROJATIVIDADE, C.NOME") + identificador +
            QStringLiteral(" FROM ") + QLatin1String(tabela) + QStringLiteral(" A") + comEntidade +
            QStringLiteral(" INNER JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A"));
    };
    QString texto;
    if (orcamento) {
        texto = projetos("DESORC") + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) + kUnion +
            projetos("PPA_ACOES") + QStringLiteral(" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI") +
            MesmoDB(QStringLiteral("D"), QStringLiteral("A")) + QStringLiteral(" WHERE ") +
            AcoesDoOrcamento(QStringLiteral("D"));
    } else {
        // Commitments carried from earlier years keep the project of the
        // classification they had then.
        const QString anterior = QStringLiteral("SUBSTRING(D.CFPRO_ANT FROM 13 FOR 4)");
        // The second part starts from the commitments (D), joins their budget line and filters on
        // D. It keeps only carried-over commitments, while the first part takes every budget line
        // of `DESDIS`.
        texto = projetos("DESDIS") + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) + kUnion + inicio +
            anterior + QStringLiteral(" AS CODPROJATIVIDADE, C.NOME") + identificador +
            QStringLiteral(" FROM DESPES D INNER JOIN DESDIS A ON D.FICHA = A.FICHA") +
            MesmoDB(QStringLiteral("A"), QStringLiteral("D")) + comEntidade +
            QStringLiteral(" INNER JOIN TABPROJATIV C ON C.PROJATIV = ") + anterior +
            MesmoDB(QStringLiteral("C"), QStringLiteral("D")) + QStringLiteral(" WHERE D.ANO_RESTO IS NOT NULL") +
            FiltraDB(QStringLiteral("D"), QStringLiteral("AND"));
    }
    // Both orderings sort by code, then identifier, then name, after the entity when it is
    // present. With `ultima`, those are columns 2, 4 and 3; otherwise they are 4, 6 and 5, after
    // the entity in column 1.
    texto += ultima ? QStringLiteral(" ORDER BY 2, 4, 3") : QStringLiteral(" ORDER BY 1, 4, 6, 5");
    // The flag is the inverse of `ultima`, so it is false exactly when no entity is named.
    return {{texto, !ultima}};
}

// Only the first query is used, so any override of `MontaSQLProjAtiv` must return at least one.
void TdmGerador2025::ProjAtiv(const TArquivoPlano& etapa) { geraArquivo(etapa, MontaSQLProjAtiv().front()); }

// ------------------------------------------------------------- expense items

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLRubricaDespesa() const
{
    // The items are the court's catalogue, the same for every client and
    // entity: the table has no partition column.
    return {{QStringLiteral("SELECT (SELECT E.CGC FROM TABEMPRESA E WHERE E.EMPRESA = :EMPRESA") +
            FiltraDB(QStringLiteral("E"), QStringLiteral("AND")) +
            QStringLiteral(") AS UNIDADEGESTORA, REPLACE(C.CATECSUB, '.', '') AS RUBRICA, C.CATECSUB, C.NOME, "
                           "C.TIPO_CAT FROM TABCATEC_SUB C WHERE C.VALIDO = 'S' ORDER BY C.CATECSUB"),
        false, {{QStringLiteral("EMPRESA"), EntidadeParam()}}}};
}

// ---------------------------------------------------------- linked resources

QString TdmGerador2025::MontaSQLRecursoVinculado(const QString& Referencia, bool FiltraEmpresa) const
{
    // This fixed row always opens the union, and its literal text is written as it stands. CADCLI
    // is used only as the partition-filtered source, so that the row is produced.
    const QString sintetica =
        QStringLiteral("SELECT '00000000000000' AS CODRECVINCULADO, 'Fonte Sintética do TCE/TO' AS NOME, "
                       "'RECURÇOS AO MUNICPIO' AS FINALIDADE, '1' AS TIPO FROM CADCLI") +
        FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE"));
    // One part: its resource code, its rows (`de`, alias `x` holding the
    // application, `grupo` the source group) and their conditions. Without an
    // application the source group names the resource.
    auto parte = [&](const QString& codigo, const QString& de, const QString& x, const QString& grupo,
                     const QString& onde) {
        // An application whose group and code together read '000000' takes both its name and its
        // purpose from the source group's description. Every other application takes them from
        // `VINCODIGO`. Both tables are LEFT JOINed, so a row with no match there is kept anyway.
        const QString aplicacao = x + QStringLiteral(".VINGRUPO || ") + x + QStringLiteral(".VINCODIGO = '000000'");
        // The type copies `TIPO_TCE` '03' as '3' and '02' as '2'; any other value, including no
        // match, becomes '1'.
        return QStringLiteral("SELECT DISTINCT ") + codigo + QStringLiteral(" AS CODRECVINCULADO, CASE WHEN ") +
            aplicacao + QStringLiteral(" THEN FG.FONGRUPODESC ELSE VC.VINCODIGONOME END AS NOME, CASE WHEN ") +
            aplicacao +
            QStringLiteral(
                " THEN FG.FONGRUPODESC ELSE VC.DETALHAMENTO END AS FINALIDADE, "
                "CASE WHEN VC.TIPO_TCE = '03' THEN '3' WHEN VC.TIPO_TCE = '02' THEN '2' ELSE '1' END AS TIPO "
                "FROM ") +
            de + QStringLiteral(" LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = ") + grupo + MesmoDB(QStringLiteral("FG"), x) +
            QStringLiteral(" LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = ") + x +
            QStringLiteral(".VINGRUPO AND VC.VINCODIGO = ") + x + QStringLiteral(".VINCODIGO") +
            MesmoDB(QStringLiteral("VC"), x) + QStringLiteral(" WHERE ") + onde + FiltraDB(x, QStringLiteral("AND"));
    };
    // Gives either an empty string or an AND on the given alias's entity. The `:EMPRESA` parameter
    // itself is not bound by this text.
    auto daEntidade = [](const char* alias, bool filtra) {
        return filtra ? QStringLiteral(" AND %1.EMPRESA = :EMPRESA").arg(QLatin1String(alias)) : QString();
    };
    // Revenue (RF) and expense (DF) budget lines of the exercise.
    auto linhas = [&](const char* tabela, const char* alias, bool filtra) {
        // The budget lines of the table, excluding the extra ones.
        const QString x = QLatin1String(alias);
        return parte(CodigoRecurso(x),
            QLatin1String(tabela) + QLatin1Char(' ') + x, x, x + QStringLiteral(".FONGRUPO"),
            x + QStringLiteral(".EXTRA = 'N'") + daEntidade(alias, filtra));
    };
    // The open resource details of the bank accounts; a detail without
    // source indicator or group is of the unlinked resources.
    auto contas = [&](bool filtra) {
        // Only details that are still open (no closing date) are listed. The entity filter is
        // applied to the account (CC), not to the detail.
        return parte(CodigoRecurso(TPartesRecurso::DoDetalheDaConta(QStringLiteral("DD")), QStringLiteral("DD")),
            QStringLiteral("DESCON_DETALHE DD INNER JOIN DESCON CC ON CC.CONTA = DD.CONTA") +
                MesmoDB(QStringLiteral("CC"), QStringLiteral("DD")),
            QStringLiteral("DD"), QStringLiteral("DD.FONGRUPO"),
            QStringLiteral("DD.DATA_ENCERRA IS NULL") + daEntidade("CC", filtra));
    };
    // The commitments, by their own source where they have one, else by
    // their budget line's.
    auto empenhos = [&](bool filtra) {
        // "1 = 1" gives the condition a start, so that the AND terms from `daEntidade` and
        // `FiltraDB` can follow it.
        return parte(CodigoRecurso(TPartesRecurso::DoEmpenho(QStringLiteral("EP"), QStringLiteral("F")), QStringLiteral("EP")),
            QStringLiteral("DESPES EP INNER JOIN DESDIS F ON F.FICHA = EP.FICHA") +
                MesmoDB(QStringLiteral("F"), QStringLiteral("EP")),
            QStringLiteral("EP"), QStringLiteral("COALESCE(EP.FRG, F.FONGRUPO)"),
            QStringLiteral("1 = 1") + daEntidade("F", filtra));
    };
    QString texto;
    // At "00", the run takes revenue and expense lines of the chosen entity. In a month that is
    // not the final remittance, it takes bank accounts and commitments, also filtered. At the
    // final remittance, it takes all four, filtered by `FiltraEmpresa`, except that the expense
    // lines also stay filtered while `RecursosDespesaSoDaEntidade` holds. For example, a final run
    // with `FiltraEmpresa` false gives every entity's revenue lines but only the chosen entity's
    // expense lines.
    if (Referencia == QLatin1String("00"))
        texto = sintetica + kUnion + linhas("RECDIS", "RF", true) + kUnion + linhas("DESDIS", "DF", true);
    else if (!Regras().RemessaFinal(Referencia))
        texto = sintetica + kUnion + contas(true) + kUnion + empenhos(true);
    else
        texto = sintetica + kUnion + linhas("RECDIS", "RF", FiltraEmpresa) + kUnion +
            linhas("DESDIS", "DF", FiltraEmpresa || RecursosDespesaSoDaEntidade()) + kUnion + contas(FiltraEmpresa) +
            kUnion + empenhos(FiltraEmpresa);
    // Sorted by resource code, then name. Because of UNION, a resource reached through several
    // parts with the same texts appears once.
    return texto + QStringLiteral(" ORDER BY 1, 2");
}

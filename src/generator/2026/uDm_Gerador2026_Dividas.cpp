// The agreements signed in the period, the consolidated debt and the
// court-ordered debts.
#include "uDm_Gerador2026.h"

namespace {
// A typed zero for the columns a UNION ALL branch does not compute, so each branch yields
// NUMERIC(18,2) in the same position as the CAST(SUM(...)) of the other branch.
const QString kZero = QStringLiteral("CAST(0 AS NUMERIC(18,2))");
} // namespace

// Supplies the two parameters behind the :INICIO and :FIM placeholders that SelectDivida and the
// saldo lambda of MontaSQLPrecatorio write into DIVIDA_PARCELA_RESUMO, so both debt queries share
// one pair of dates.
std::map<QString, TValue> TdmGerador2026::DatasDoResumo() const
{
    // The suite's instalment summary takes the day as the text "dd.mm.yyyy":
    // bound as text, the engine still reads it into a date argument.
    return {{QStringLiteral("INICIO"), dtIniPontos}, {QStringLiteral("FIM"), dtFimPontos}};
}

// Returns the resource-code expression over the detail alias CD and a FROM clause joining each
// detail row to its agreement header A. MontaSQLConvenio destructures the pair and appends its own
// joins after the second part.
std::pair<QString, QString> TdmGerador2026::RecursosDoConvenio() const
{
    return {CodigoRecurso(QStringLiteral("CD")),
            QStringLiteral("CADCONV_DETALHE CD INNER JOIN CADCONV A ON A.CONVENIO = CD.CONVENIO") +
                MesmoDB(QStringLiteral("A"), QStringLiteral("CD"))};
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLConvenio() const
{
    // One record per resource row of an agreement, each with the agreement's
    // own amounts; an agreement without value gives none.
    const auto [recurso, convenios] = RecursosDoConvenio();
    // The CNPJ loses '.', '-' and '/', so "12.345.678/0001-90" becomes "12345678000190".
    // Agreements of TIPO 1, 2, 3 or 8 participate as '1' and any other TIPO as '2'. Rows are kept
    // only if they belong to the entity, fall in the period's months and the EXERCICIO year, and
    // have VALOR above zero. Rows are ordered by NUMCONV and then by the resource code in column
    // 1.
    const QString sql =
        QStringLiteral("SELECT ") + recurso +
        QStringLiteral(
            " AS IDRECURSOVINCULADO, A.CONVENIO AS NUMERO, A.DATA, A.DTPUB AS INICIOVIGENCIA, "
            "A.DTVENC AS FIMVIGENCIA, A.VALOR, A.VALORCONTRAPARTIDA, "
            "REPLACE(REPLACE(REPLACE(B.INSMF, '.', ''), '-', ''), '/', '') AS CNPJ, "
            "CASE WHEN A.TIPO IN (1, 2, 3, 8) THEN '1' ELSE '2' END AS FORMAPARTICIPACAO "
            "FROM ") + convenios +
        QStringLiteral(" INNER JOIN DESFOR B ON B.CODIF = A.CODIF") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" WHERE A.EMPRESA = :EMPRESA AND ") + NosMesesDoPeriodo(QStringLiteral("A.DATA")) +
        QStringLiteral(" AND EXTRACT(YEAR FROM A.DATA) = :EXERCICIO AND A.VALOR > 0") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY A.NUMCONV, 1");
    // MES comes from QString::toInt on MesAtual, which yields 0 when the text is not a number.
    return {{sql, false,
                                            {{QStringLiteral("EMPRESA"), EntidadeParam()},
                                             {QStringLiteral("MES"), qint64(MesAtual.toInt())},
                                             {QStringLiteral("EXERCICIO"), qint64(ExercicioCliente())}}}};
}

void TdmGerador2026::Convenio(const TArquivoPlano& etapa)
{
    // front() takes the only query that MontaSQLConvenio returns, and LinhaConvenio supplies the
    // layout of each row.
    geraArquivo(etapa, MontaSQLConvenio().front(), LinhaConvenio());
}

// The contract number is NATO_OUTROS unless it is blank after TRIM: NULLIF turns '' into NULL and
// COALESCE falls back to B.CONTRATO. The date works the same way, falling back to the contract's
// signing date. The trailing ", " lets the caller append the next column directly.
QString TdmGerador2026::DocumentoDivida()
{
    return QStringLiteral("B.EMPRESA, COALESCE(NULLIF(TRIM(B.NATO_OUTROS), ''), B.CONTRATO) AS CONTRATO, "
                          "COALESCE(CAST(B.DTATO_OUTROS AS DATE), CAST(C.DTASSI AS DATE)) AS DTCONTRATO, ");
}

// Gives the four end-of-period sums in the same order that the start branch of
// MontaSQLDividaConsolidada writes its zeros. UNION ALL matches columns by position, so this order
// must stay aligned with that branch.
QString TdmGerador2026::SomasDividaNoFim()
{
    return QStringLiteral("CAST(SUM(A.VLR_PRINC_PAGO) AS NUMERIC(18,2)) AS AMORTIZADO, "
                          "CAST(SUM(A.VLR_PRINC_CANC) AS NUMERIC(18,2)) AS CANCELADO, "
                          "CAST(SUM(A.VLR_PRINC) AS NUMERIC(18,2)) AS RECONHECIDO, "
                          "CAST(SUM(A.SALDO_ATUAL) AS NUMERIC(18,2)) AS SALDO_ATUAL");
}

// data names the bound date parameter, either "INICIO" or "FIM". GROUP BY 1 to 6 groups on TIPO
// plus five further columns. colunas must therefore supply exactly five plain columns, and valores
// must supply only aggregates.
QString TdmGerador2026::SelectDivida(const char* data, const QString& colunas, const QString& valores) const
{
    // The court's kind of debt.
    const QString tipo = QStringLiteral(
        "CASE WHEN B.ORIGEM = 1 AND B.TIPO IN ('5', '20', '25', '27') THEN '01' "
        "WHEN B.ORIGEM = 1 AND B.TIPO = '6' THEN '04' WHEN B.ORIGEM = 1 AND B.TIPO = '7' THEN '06' "
        "WHEN B.ORIGEM = 1 AND B.TIPO = '8' THEN '05' WHEN B.ORIGEM = 1 AND B.TIPO = '19' THEN '07' "
        "WHEN B.ORIGEM = 1 AND B.TIPO = '23' THEN '09' WHEN B.ORIGEM = 1 THEN '10' ELSE '02' END");
    // The contract and supplier are LEFT JOINs, so a debt without either still appears, with NULL
    // in those columns. FiltraDB is appended with "AND" because the WHERE clause already exists at
    // that point.
    return QStringLiteral("SELECT ") + tipo + QStringLiteral(" AS TIPO, ") + colunas + valores +
        QStringLiteral(" FROM DIVIDA_PARCELA_RESUMO(:") + QLatin1String(data) +
        QStringLiteral(") A INNER JOIN DIVIDA B ON B.PKDIV = A.PKDIV") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" LEFT JOIN CONTRATOS C ON C.CODIGO = B.CONTRATO") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
        QStringLiteral(" LEFT JOIN DESFOR D ON D.CODIF = B.CODIF") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("B")) + QStringLiteral(" WHERE B.ORIGEM IN (1, 2) ") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLDividaConsolidada() const
{
    // The balance at the period's start, then the movements up to its end.
    const QString colunas = QStringLiteral("B.BALCO_PER AS CONTACONTABIL, ") + DocumentoDivida() +
                            QStringLiteral("D.INSMF AS CNPJ, ");
    // The start branch puts the balance at INICIO in SALDOINICIAL and zeros everywhere else. The
    // end branch does the reverse, and the outer SUM then merges both rows of a group. For
    // example, a start row (1000.00, 0, …) and an end row (0, 200.00, …, 800.00) merge into
    // (1000.00, 200.00, …, 800.00). A group found at only one of the two dates still appears, with
    // zeros for the other date, and INCORPORACAODIVIDA is zero in every branch.
    const QString sql =
        QStringLiteral("WITH RECURSIVE TABELA AS (") +
        SelectDivida("INICIO", colunas,
                     QStringLiteral("CAST(SUM(A.SALDO_ATUAL) AS NUMERIC(18,2)) AS SALDOINICIAL, %1 AS AMORTIZADO, "
                                    "%1 AS CANCELADO, %1 AS RECONHECIDO, %1 AS SALDO_ATUAL, %1 AS INCORPORACAODIVIDA")
                         .arg(kZero)) +
        QStringLiteral(" UNION ALL ") +
        SelectDivida("FIM", colunas,
                     kZero + QStringLiteral(" AS SALDOINICIAL, ") + SomasDividaNoFim() +
                         QStringLiteral(", %1 AS INCORPORACAODIVIDA").arg(kZero)) +
        QStringLiteral(")SELECT TIPO, CONTACONTABIL, EMPRESA, CONTRATO, DTCONTRATO, CNPJ, SUM(SALDOINICIAL) AS SALDOINICIAL, "
                       "SUM(AMORTIZADO) AS AMORTIZADO, SUM(CANCELADO) AS CANCELADO, SUM(RECONHECIDO) AS RECONHECIDO, "
                       "SUM(SALDO_ATUAL) AS SALDO_ATUAL, SUM(INCORPORACAODIVIDA) AS INCORPORACAODIVIDA FROM TABELA "
                       "GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 2, 4, 6");
    // Only the two dates are bound, because nothing in this text names another parameter.
    return {{sql, true, DatasDoResumo()}};
}

void TdmGerador2026::DividaConsolidada(const TArquivoPlano& etapa)
{
    // No row builder is passed, so geraArquivo writes the query's columns as they come.
    geraArquivo(etapa, MontaSQLDividaConsolidada().front());
}

// Three UNION ALL branches for ORIGEM 3 and 4 feed TABELA: the balance at INICIO, the movements up
// to FIM, and the appropriations in DIVIDA_DOTACAO. The outer query then sums them per nature,
// entity and process origin.
std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLPrecatorio() const
{
    auto natureza = [](const char* b) {
        // A CASE without ELSE, so a NATUREZA other than '3', '4' or '5' gives NULL and forms its
        // own group.
        return QStringLiteral("CASE %1.NATUREZA WHEN '3' THEN '01' WHEN '4' THEN '02' WHEN '5' THEN '03' END")
            .arg(QLatin1String(b));
    };
    // Starts with " AS NATUREZA", which closes the natureza expression. Its three columns are the
    // ones that GROUP BY 1, 2, 3 groups on.
    const QString colunas = QStringLiteral(" AS NATUREZA, B.EMPRESA, B.ORIGEM_PROCESSO, ");
    auto saldo = [&](const char* data, const QString& valores) {
        return QStringLiteral("SELECT ") + natureza("B") + colunas + valores +
            QStringLiteral(" FROM DIVIDA_PARCELA_RESUMO(:") + QLatin1String(data) +
            QStringLiteral(") A INNER JOIN DIVIDA B ON B.PKDIV = A.PKDIV") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE B.ORIGEM IN (3, 4) ") +
            FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" GROUP BY 1, 2, 3");
    };
    auto soma = [](const char* coluna) {
        return QStringLiteral("CAST(SUM(A.%1) AS NUMERIC(18,2))").arg(QLatin1String(coluna));
    };
    // RECONHECIMENTO adds principal still to pay and principal paid by FIM, so 300.00 to pay plus
    // 700.00 paid gives 1000.00. In the appropriation branch, .arg(kZero) fills the five zero
    // columns before FiltraDB is appended. FiltraDB uses "WHERE" there because the ORIGEM test
    // sits in the join condition.
    const QString sql = QStringLiteral("WITH RECURSIVE TABELA AS (") +
        saldo("INICIO",
            soma("SALDO_ATUAL") +
                QStringLiteral(" AS SALDO_INICIAL, %1 AS SALDO_ATUAL, %1 AS RECONHECIMENTO, "
                               "%1 AS PAGO, %1 AS DESINCORPORADO, %1 AS DOTACAO")
                    .arg(kZero)) +
        QStringLiteral(" UNION ALL ") +
        saldo("FIM",
            kZero + QStringLiteral(" AS SALDO_INICIAL, ") + soma("SALDO_ATUAL") + QStringLiteral(" AS SALDO_ATUAL, ") +
                QStringLiteral("CAST(SUM(A.VLR_PRINC_APAGAR) + SUM(A.VLR_PRINC_PAGO) AS NUMERIC(18,2)) AS "
                               "RECONHECIMENTO, ") +
                soma("VLR_PRINC_PAGO") + QStringLiteral(" AS PAGO, ") + soma("VLR_PRINC_CANC") +
                QStringLiteral(" AS DESINCORPORADO, ") + kZero + QStringLiteral(" AS DOTACAO")) +
        QStringLiteral(" UNION ALL SELECT ") + natureza("X") +
        (QStringLiteral(
             " AS NATUREZA, X.EMPRESA, X.ORIGEM_PROCESSO, %1, %1, %1, %1, %1, CAST(SUM(Z.VALOR) AS NUMERIC(18,2)) "
             "FROM DIVIDA_DOTACAO Z INNER JOIN DIVIDA X ON X.PKDIV = Z.PKDIV") +
            MesmoDB(QStringLiteral("X"), QStringLiteral("Z")) + QStringLiteral(" AND X.ORIGEM IN (3, 4)"))
            .arg(kZero) +
        FiltraDB(QStringLiteral("Z"), QStringLiteral("WHERE")) +
        QStringLiteral(
            " GROUP BY 1, 2, 3)SELECT NATUREZA, EMPRESA, ORIGEM_PROCESSO, SUM(SALDO_INICIAL) AS SALDO_INICIAL, "
            "SUM(SALDO_ATUAL) AS SALDO_ATUAL, SUM(RECONHECIMENTO) AS RECONHECIMENTO, SUM(PAGO) AS PAGO, "
            "SUM(DESINCORPORADO) AS DESINCORPORADO, SUM(DOTACAO) AS DOTACAO FROM TABELA "
            "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
    // Both saldo branches take their dates from DatasDoResumo.
    return {{sql, true, DatasDoResumo()}};
}

void TdmGerador2026::Precatorio(const TArquivoPlano& etapa)
{
    // Runs the one query as it stands, with no row builder.
    geraArquivo(etapa, MontaSQLPrecatorio().front());
}

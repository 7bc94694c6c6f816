// The creditors of the period, the month's transfers between accounts and
// its extra-budget payments and receipts, in the 2025 layout. The builders
// are the 2026 ones; this layout logs a creditor of an unknown document kind,
// sums the extra-budget rows that make one record and leaves the transfer's
// description empty.
#include "uDm_Gerador2025.h"

#include "Movimentos2026.h"

#include <cstring>
#include <vector>

namespace {
// The value the court reads when a transfer's account detail has no resource.
const QString kSemRecurso = QStringLiteral("15000000000000");
} // namespace

// ------------------------------------------------------------------ creditors

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLCredor() const
{
    // The municipal registration is never written, so it is not read either.
    const QString colunas =
        QStringLiteral("SELECT DISTINCT A.CODIF, C.EMPRESA, D.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
        QStringLiteral(" AS EXERCICIO, A.CODTIP, A.INSMF AS CODCREDOR, A.NOME, A.INEST AS INSCRICAOESTADUAL, "
                       "A.DTCAD AS DATA, A.ENDER AS ENDERECO, A.CEPCI AS CIDADE, A.UF, A.CEP, A.TELEF AS FONE, A.FAX, "
                       "'2' AS TIPO FROM DESFOR A INNER JOIN DESPES B ON B.CODIF = A.CODIF") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
        QStringLiteral(" INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("C")) + QStringLiteral(" WHERE ");
    const QString particao = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // Budget lines by the commitment's date, lines outside the budget by its year.
    const bool final = Regras().RemessaFinal(FMes);
    const QString orcamentarias = final
        ? QStringLiteral("C.EXTRA = 'N' AND CAST(B.DATAE AS DATE) >= :INICIO AND CAST(B.DATAE AS DATE) <= :FIM")
        : QStringLiteral("C.EXTRA = 'N' AND ") + NosMesesDoPeriodo(QStringLiteral("B.DATAE"));
    const QString extraorcamentarias = final ? QStringLiteral("C.EXTRA = 'S' AND EXTRACT(YEAR FROM B.DATAE) = :ANTERIOR")
                                             : QStringLiteral("C.EXTRA = 'S' AND EXTRACT(YEAR FROM B.DATAE) <= :ANTERIOR");
    std::map<QString, TValue> params{{QStringLiteral("ANTERIOR"), qint64(Ano.toInt() - 1)}};
    if (final) {
        params[QStringLiteral("INICIO")] = TValue(dtini).toDate();
        params[QStringLiteral("FIM")] = TValue(dtfim).toDate();
    } else {
        params[QStringLiteral("MES")] = qint64(MesAtual.toInt());
    }
    // By the creditor's number, so that of two creditors with one document
    // the lower number is the one written.
    return {{colunas + orcamentarias + particao + QStringLiteral(" UNION ") + colunas + extraorcamentarias + particao +
                 QStringLiteral(" ORDER BY 1, 2"),
             !final || FiltraEntidade, params}};
}

bool TdmGerador2025::RecusaTipoCredorDesconhecido() const
{
    return true;
}

// ------------------------------------------------------ extra-budget movements

std::vector<TConsultaArquivo> TdmGerador2025::MontaSQLRecDespExtraOrcamentarias() const
{
    // The marks of a group with sum `soma` on its item's account: the
    // direction goes the account's own way (F.D_C) for a positive sum and the
    // other way for a negative one; the value is the sum's size; a positive
    // sum is a movement of kind `tipo`, anything else a reversal.
    auto marcas = [](const char* soma, const char* tipo) {
        return QStringLiteral("CASE WHEN %1 > 0 AND F.D_C IN ('D', 'C') THEN F.D_C WHEN %1 < 0 AND F.D_C = 'D' "
                              "THEN 'C' WHEN %1 < 0 AND F.D_C = 'C' THEN 'D' END AS IDENTIFICADORDC, ABS(%1) AS VALOR, "
                              "CASE WHEN %1 > 0 THEN '%2' ELSE '03' END AS TIPOMOVIMENTACAO, ")
            .arg(QLatin1String(soma), QLatin1String(tipo));
    };
    const QString exercicio = ExercicioSQL();
    // The item of the line (C), its court account and the movement's bank account.
    const QString item = QStringLiteral(" INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("C")) +
        QStringLiteral(" INNER JOIN EXTRA E ON E.EXTRA = C.FICHA_EXTRA") +
        MesmoDB(QStringLiteral("E"), QStringLiteral("C")) +
        QStringLiteral(" INNER JOIN CONPLA_TCE F ON F.BALCO = E.BALCO_TCE") +
        MesmoDB(QStringLiteral("F"), QStringLiteral("E")) + QStringLiteral(" INNER JOIN DESCON G ON G.CONTA = A.CONTA") +
        MesmoDB(QStringLiteral("G"), QStringLiteral("A"));
    // The period of the exercise, by the day of each movement.
    const QString mes = QStringLiteral(" WHERE ") + NosMesesDoPeriodo(QStringLiteral("A.DTLAN")) +
        QStringLiteral(" AND EXTRACT(YEAR FROM A.DTLAN) = ") +
        exercicio + QStringLiteral(" AND C.EXTRA = 'S'") + FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // A payment's resource is its commitment's, completed by its line's.
    const QString pagamentos =
        QStringLiteral("SELECT DISTINCT A.EMPRESA, D.CGC AS CODUNDGESTORA, ") + RecursoExtraPagamento() +
        QStringLiteral(" AS CODRECVINCULADO, CAST(A.DTLAN AS DATE) AS DATA, ") +
        exercicio + QStringLiteral(" AS EXERCICIO, A.ORDPGSEQ AS NUMERODAEXTRAORCAMENTARIA, E.BALCO_TCE AS CODCONTABALANCETE, ") +
        marcas("SUM(A.VALOR)", "01") +
        QStringLiteral("'D' AS IDENTIFICADORDR, '0' || E.TIPO_TCE AS CLASSIFICACAO") +
        ColunasDoLeiaute("RecDespExtraOrcamentarias") +
        QStringLiteral(" FROM RATEIO_PAGAMENTO A "
                       "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("B")) + item +
        QStringLiteral(" INNER JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO") +
        MesmoDB(QStringLiteral("V"), QStringLiteral("C")) + mes +
        QStringLiteral(" GROUP BY A.EMPRESA, D.CGC, CODRECVINCULADO, A.DTLAN, A.ORDPGSEQ, E.BALCO_TCE, E.TIPO_TCE, F.D_C");
    // A receipt's resource is its item's own.
    const QString recebimentos =
        QStringLiteral("SELECT DISTINCT C.EMPRESA, D.CGC AS CODUNDGESTORA, ") + RecursoExtraRecebimento() +
        QStringLiteral(" AS CODRECVINCULADO, CAST(A.DTLAN AS DATE) AS DATA, ") + exercicio +
        QStringLiteral(" AS EXERCICIO, A.NLANC AS NUMERODAEXTRAORCAMENTARIA, E.BALCO_TCE AS CODCONTABALANCETE, ") +
        marcas("SUM(A.VAREC)", "02") +
        QStringLiteral("'R' AS IDENTIFICADORDR, '0' || E.TIPO_TCE AS CLASSIFICACAO") +
        ColunasDoLeiaute("RecDespExtraOrcamentarias") +
        QStringLiteral(" FROM RECEIT A "
                       "INNER JOIN RECDIS C ON C.FICHA = A.FICHA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A")) + item +
        JuncaoVinculo(QStringLiteral("V"), QStringLiteral("C"), true) + mes +
        QStringLiteral(" GROUP BY C.EMPRESA, D.CGC, CODRECVINCULADO, A.DTLAN, A.NLANC, E.BALCO_TCE, E.TIPO_TCE, F.D_C");
    // By the document's number; the rest makes the order stable, the
    // earliest day first, so a summed record keeps the date of its first row.
    return {{pagamentos + QStringLiteral(" UNION ALL ") + recebimentos +
                 QStringLiteral(" ORDER BY 6, 11, 4, 7, 3, 8, 10, 1, 9"),
             true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

QString TdmGerador2025::RecursoExtraPagamento() const
{
    return CodigoRecurso(TPartesRecurso::DoEmpenho(QStringLiteral("B"), QStringLiteral("C")), QStringLiteral("B"));
}

QString TdmGerador2025::RecursoExtraRecebimento() const
{
    return QStringLiteral("COALESCE(") + CodigoRecurso(QStringLiteral("E")) + QStringLiteral(", '") + kSemRecurso +
           QStringLiteral("')");
}

bool TdmGerador2025::SomaExtraOrcamentariasIguais() const
{
    return true;
}

// ------------------------------------------------------------------ transfers

std::span<const TColunaArquivo> TdmGerador2025::ColunasTransferencias()
{
    // The 2026 columns but the description, which this layout leaves empty.
    static const std::vector<TColunaArquivo> colunas = [] {
        std::vector<TColunaArquivo> v;
        for (const TColunaArquivo& c : Movimentos2026::ColunasTransferencias())
            if (std::strcmp(c.elemento, "descricao") != 0)
                v.push_back(c);
        return v;
    }();
    return colunas;
}

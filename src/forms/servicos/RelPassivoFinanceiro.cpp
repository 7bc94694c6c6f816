/*
 * Builds the financial liabilities report: payables of earlier years, payables of the current year
 * and the liability accounts of the court's chart, each from SQL assembled here. ParteRestos
 * writes one part of a payables union, SomaRestosSql sums the parts per commitment, and Restos
 * runs the result. ContasSql and Contas do the same for journal accounts. Calcula runs them in
 * that order with one entity condition, over a period from 1 January to the end of the chosen
 * bimester, and then sorts the account lines.
 */
#include "RelPassivoFinanceiro.h"

#include "ConsultaRelatorio.h"
#include "DataSet.h"
#include "Funcoes.h"
#include "Intercept.FireDAC.h"
#include "classe.cadcli.h"

#include <algorithm>

namespace {

// The seven amount columns, in the order every union part lists them. UNION ALL matches columns by
// position, so all parts must keep this order.
const char* const kValoresRestos[] = {"SALDOANT", "INSCRICAO",   "INCORPORACAO", "PROCESSADO",
                                      "NPROCESSADO", "PAGO",      "ANULA"};

// Every amount gets the same NUMERIC(14,2) type, so the union parts and their sums agree.
QString N(const QString& expressao) { return QStringLiteral("CAST(%1 AS NUMERIC(14,2))").arg(expressao); }

// One part of a payables union: the seven amounts given by name, the others 0.
QString ParteRestos(const QString& fonte, const std::map<QString, QString>& valores, const QString& restricao,
                    const QString& cfpro, const QString& catec, const QString& filtros)
{
    QString colunas;
    // Names missing from valores become 0. With only PAGO given, the part emits zeros for SALDOANT
    // through NPROCESSADO, then the PAGO expression, then 0 AS ANULA.
    for (const char* nome : kValoresRestos) {
        const QString n = QString::fromLatin1(nome);
        const auto it = valores.find(n);
        colunas += QStringLiteral(", ") + N(it == valores.end() ? QStringLiteral("0") : it->second) +
                   QStringLiteral(" AS ") + n;
    }
    // fonte must carry the alias A, since the joins read A.PKEMP. restricao opens the WHERE and
    // filtros, which starts with " AND", follows it. cfpro and catec are grouped on as well.
    return QStringLiteral("SELECT B.NEMPG, B.DATAE, F.INSMF, F.NOME AS CODIFNOME, %1 AS CFPRO, %2 AS CATEC%3 "
                          "FROM %4 "
                          "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                          "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                          "INNER JOIN DESFOR F ON F.CODIF = B.CODIF "
                          "WHERE %5%6 "
                          "GROUP BY B.NEMPG, B.DATAE, F.INSMF, F.NOME, %1, %2")
        .arg(cfpro, catec, colunas, fonte, restricao, filtros);
}

QString SomaRestosSql(const QString& uniao)
{
    // SALDO is SALDOANT + INSCRICAO + INCORPORACAO - PAGO - ANULA. PROCESSADO and NPROCESSADO are
    // shown but take no part in it. Rows come ordered by date, then by commitment number.
    return QStringLiteral("SELECT NEMPG, DATAE, INSMF, CODIFNOME, CFPRO, CATEC, "
                          "%1 AS SALDOANT, %2 AS INSCRICAO, %3 AS INCORPORACAO, %4 AS PROCESSADO, "
                          "%5 AS NPROCESSADO, %6 AS PAGO, %7 AS ANULA, %8 AS SALDO "
                          "FROM (%9) R "
                          "GROUP BY NEMPG, DATAE, INSMF, CODIFNOME, CFPRO, CATEC ORDER BY 2, 1")
        .arg(N(QStringLiteral("SUM(SALDOANT)")), N(QStringLiteral("SUM(INSCRICAO)")),
             N(QStringLiteral("SUM(INCORPORACAO)")), N(QStringLiteral("SUM(PROCESSADO)")),
             N(QStringLiteral("SUM(NPROCESSADO)")), N(QStringLiteral("SUM(PAGO)")), N(QStringLiteral("SUM(ANULA)")),
             N(QStringLiteral("SUM((((SALDOANT + INSCRICAO + INCORPORACAO) - PAGO) - ANULA))")), uniao);
}

// One part of an account statement: account, description and one amount.
struct TParteConta {
    // Names which of ContasSql's five columns receives valor; the other four are 0.
    const char* coluna; // SALDOANT, INSCRICAO, PAGO or DESINCORPORACAO
    QString valor;
    // Goes into the WHERE after the account condition.
    QString condicao;
};

QString ContasSql(const QString& contas, const std::vector<TParteConta>& partes, const QString& uniao,
                  const QString& conta, const QString& titulo, const QString& diario, const QString& filtros,
                  const QString& ordem)
{
    QStringList selects;
    for (const TParteConta& parte : partes) {
        QString colunas;
        // Only the column named by the part gets its value, so each part's rows carry one amount.
        for (const char* nome : {"SALDOANT", "INSCRICAO", "INCORPORACAO", "PAGO", "DESINCORPORACAO"})
            colunas += QStringLiteral(", ") +
                       N(QLatin1String(nome) == QLatin1String(parte.coluna) ? parte.valor : QStringLiteral("0")) +
                       QStringLiteral(" AS ") + QLatin1String(nome);
        // With diario "A" the journal gets the alias A. Otherwise it has no alias, and %5
        // qualifies the join with CONDIA_TCE itself. GROUP BY 1, 2 leaves one row per account and
        // title within a part.
        selects << QStringLiteral("SELECT %1 AS BALCO, %2 AS TITCO%3 FROM CONDIA_TCE %4 "
                                  "INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = %5.BALCO "
                                  "WHERE (%6) AND %7%8 GROUP BY 1, 2")
                       .arg(conta, titulo, colunas, diario == QLatin1String("A") ? QStringLiteral("A") : QString(),
                            diario, contas, parte.condicao, filtros);
    }
    // Per account, SALDO is SALDOANT + INSCRICAO + INCORPORACAO - PAGO - DESINCORPORACAO, and
    // ordem is appended as given, even when empty. With UNION, each part fills a different column,
    // so only all-zero rows can coincide. The sums therefore equal those of UNION ALL.
    return QStringLiteral("SELECT BALCO, TITCO, %1 AS SALDOANT, %2 AS INSCRICAO, %3 AS INCORPORACAO, "
                          "%4 AS PAGO, %5 AS DESINCORPORACAO, %6 AS SALDO FROM (%7) R GROUP BY BALCO, TITCO%8")
        .arg(N(QStringLiteral("SUM(SALDOANT)")), N(QStringLiteral("SUM(INSCRICAO)")),
             N(QStringLiteral("SUM(INCORPORACAO)")), N(QStringLiteral("SUM(PAGO)")),
             N(QStringLiteral("SUM(DESINCORPORACAO)")),
             N(QStringLiteral("SUM((((SALDOANT + INSCRICAO + INCORPORACAO) - PAGO) - DESINCORPORACAO))")),
             selects.join(uniao), ordem);
}

} // namespace

std::vector<Currency> SomaRestos(const std::vector<TLinhaRestos>& linhas)
{
    // One total per column in TLinhaRestos order, with SALDO last; no lines give eight zeros.
    std::vector<Currency> s(8);
    for (const auto& l : linhas) {
        const Currency v[] = {l.SALDOANT, l.INSCRICAO, l.INCORPORACAO, l.PROCESSADO,
                              l.NPROCESSADO, l.PAGO,   l.ANULA,        l.SALDO};
        for (size_t i = 0; i < 8; ++i)
            s[i] += v[i];
    }
    return s;
}

std::vector<Currency> SomaPassivo(const std::vector<TLinhaPassivo>& linhas)
{
    // Six totals in TLinhaPassivo order, with SALDO last.
    std::vector<Currency> s(6);
    for (const auto& l : linhas) {
        const Currency v[] = {l.SALDOANT, l.INSCRICAO, l.INCORPORACAO, l.PAGO, l.DESINCORPORACAO, l.SALDO};
        for (size_t i = 0; i < 6; ++i)
            s[i] += v[i];
    }
    return s;
}

TdmPassivoFinanceiro::TdmPassivoFinanceiro(TFDConnection& conexao, TCadCli* cadCli, int ano)
    : m_conexao(conexao), m_cadCli(cadCli), m_ano(ano)
{
}

QDate TdmPassivoFinanceiro::FDataFinal() const
{
    // FcbBim is a bimester index clamped to 0..5, and the end month is that bimester's second
    // month. 0 gives February, 1 gives month 4 (April's last day), and 7 is clamped to 5,
    // December.
    const int mes = 2 * (std::clamp(FcbBim, 0, 5) + 1);
    return QDate(m_ano, mes, RetornaUltimoDiaMes(mes, m_ano));
}

QString TdmPassivoFinanceiro::Db(const QString& alias) const
{
    return m_cadCli ? m_cadCli->FiltraDB(alias, QStringLiteral("AND")) : QString();
}

std::vector<TLinhaRestos> TdmPassivoFinanceiro::Restos(const QString& sql, const TCondicaoEntidade& ent)
{
    // The period runs from 1 January of the year to the bimester's end. EMPRESA is bound only when
    // the entity condition uses it.
    std::map<QString, TValue> p{{QStringLiteral("DATAINI"), TValue(QDate(m_ano, 1, 1))},
                                {QStringLiteral("DATAFIM"), TValue(FDataFinal())}};
    if (ent.usaParametro)
        p[QStringLiteral("EMPRESA")] = TValue(qint64(ent.empresa));
    std::vector<TLinhaRestos> linhas;
    PercorreConsulta(m_conexao, sql, p, [&](const TRecordView& r) {
        // A null number reads as 0 and a null date as an invalid QDate.
        linhas.push_back({.NEMPG = r[QStringLiteral("NEMPG")].isNull() ? 0 : r[QStringLiteral("NEMPG")].toInt64(),
                          .DATAE = r[QStringLiteral("DATAE")].isNull() ? QDate() : r[QStringLiteral("DATAE")].toDate(),
                          .INSMF = Texto(r, "INSMF"),
                          .CODIFNOME = Texto(r, "CODIFNOME"),
                          .CFPRO = Texto(r, "CFPRO"),
                          .CATEC = Texto(r, "CATEC"),
                          .SALDOANT = Valor(r, "SALDOANT"),
                          .INSCRICAO = Valor(r, "INSCRICAO"),
                          .INCORPORACAO = Valor(r, "INCORPORACAO"),
                          .PROCESSADO = Valor(r, "PROCESSADO"),
                          .NPROCESSADO = Valor(r, "NPROCESSADO"),
                          .PAGO = Valor(r, "PAGO"),
                          .ANULA = Valor(r, "ANULA"),
                          .SALDO = Valor(r, "SALDO")});
    });
    return linhas;
}

std::vector<TLinhaPassivo> TdmPassivoFinanceiro::Contas(const QString& sql, const TCondicaoEntidade& ent,
                                                        const QString& grupo, const QString& nomeGrupo)
{
    // DATA02, 2 January, makes the payment parts start the day after :DATAINI.
    std::map<QString, TValue> p{{QStringLiteral("DATAINI"), TValue(QDate(m_ano, 1, 1))},
                                {QStringLiteral("DATA02"), TValue(QDate(m_ano, 1, 2))},
                                {QStringLiteral("DATAFIM"), TValue(FDataFinal())}};
    if (ent.usaParametro)
        p[QStringLiteral("EMPRESA")] = TValue(qint64(ent.empresa));
    std::vector<TLinhaPassivo> linhas;
    PercorreConsulta(m_conexao, sql, p, [&](const TRecordView& r) {
        // Every line of one call carries the same group and group name.
        linhas.push_back({.GRUPO = grupo,
                          .GRUPONOME = nomeGrupo,
                          .BALCO = Texto(r, "BALCO"),
                          .TITCO = Texto(r, "TITCO"),
                          .SALDOANT = Valor(r, "SALDOANT"),
                          .INSCRICAO = Valor(r, "INSCRICAO"),
                          .INCORPORACAO = Valor(r, "INCORPORACAO"),
                          .PAGO = Valor(r, "PAGO"),
                          .DESINCORPORACAO = Valor(r, "DESINCORPORACAO"),
                          .SALDO = Valor(r, "SALDO")});
    });
    return linhas;
}

std::optional<TPassivoFinanceiro> TdmPassivoFinanceiro::Calcula()
{
    const TCondicaoEntidade ent = MontaCondicaoEntidade(m_conexao, FREntidade, FEntidade, FGrupoEnt);
    if (ent.parar)
        return std::nullopt;

    TPassivoFinanceiro r;
    r.ano = m_ano;
    r.dataFinal = FDataFinal();
    // ent.sql is written for C.EMPRESA, and C is DESDIS in these parts, so it applies unchanged.
    // The partitions of B, C and F follow it.
    const QString filtros = ent.sql + Db(QStringLiteral("B")) + Db(QStringLiteral("C")) + Db(QStringLiteral("F"));

    // Payables of earlier exercises: what was payable on the year's first day,
    // and what was paid or annulled up to the end date.
    const QString anteriores = QStringLiteral("(C.EXTRA = 'S' AND C.BALCO LIKE '3211%') ");
    // Earlier-year commitments are classified by their former CFPRO_ANT and CATEC_ANT.
    const QString cfAnt = QStringLiteral("B.CFPRO_ANT"), caAnt = QStringLiteral("B.CATEC_ANT");
    // The first part takes what was payable on 1 January: SALDOANT with its processed and
    // unprocessed split. The second takes what happened up to :DATAFIM: payments net of payment
    // annulments, and annulled amounts, negated.
    r.CdsRestos = Restos(
        SomaRestosSql(ParteRestos(QStringLiteral("CALCULA_APAGAR(:DATAINI) A"),
                               {{QStringLiteral("SALDOANT"), QStringLiteral("SUM(A.APAGAR)")},
                                {QStringLiteral("PROCESSADO"), QStringLiteral("SUM(A.PROCESSADO)")},
                                {QStringLiteral("NPROCESSADO"), QStringLiteral("SUM(A.NPROCESSADO)")}},
                               anteriores, cfAnt, caAnt, filtros) +
                   QStringLiteral(" UNION ALL ") +
                   ParteRestos(QStringLiteral("CALCULA_SITUACAO_COM_ANULACAO(:DATAFIM) A"),
                               {{QStringLiteral("PAGO"), QStringLiteral("SUM(A.VAPAG - A.VAPAGANULA)")},
                                {QStringLiteral("ANULA"), QStringLiteral("CAST(SUM(A.VADEMANULA) AS NUMERIC(14,2)) * -1")}},
                               anteriores, cfAnt, caAnt, filtros)),
        ent);

    // Payables arising in the exercise, all at the end date.
    const QString doExercicio = QStringLiteral("((C.EXTRA = 'N') OR (C.EXTRA IS NULL)) ");
    // Current-year commitments use the budget line's CFPRO and the commitment's CATEC.
    const QString cf = QStringLiteral("C.CFPRO"), ca = QStringLiteral("B.CATEC");
    // INSCRICAO is processed plus unprocessed payable at :DATAFIM. The payment part counts only
    // commitments found in CALCULA_APAGAR(:DATAFIM), and only rows with NUMSUB 0.
    r.CdsRestosExerc = Restos(
        SomaRestosSql(ParteRestos(QStringLiteral("CALCULA_APAGAR(:DATAFIM) A"),
                               {{QStringLiteral("INSCRICAO"), QStringLiteral("SUM(A.PROCESSADO + A.NPROCESSADO)")},
                                {QStringLiteral("PROCESSADO"), QStringLiteral("SUM(A.PROCESSADO)")},
                                {QStringLiteral("NPROCESSADO"), QStringLiteral("SUM(A.NPROCESSADO)")}},
                               doExercicio, cf, ca, filtros) +
                   QStringLiteral(" UNION ALL ") +
                   ParteRestos(QStringLiteral("CALCULA_SITUACAO_COM_ANULACAO(:DATAFIM) A "
                                              "INNER JOIN CALCULA_APAGAR(:DATAFIM) CAP ON CAP.PKEMP = A.PKEMP AND A.NUMSUB = 0"),
                               {{QStringLiteral("PAGO"), QStringLiteral("SUM(A.VAPAG - A.VAPAGANULA)")},
                                {QStringLiteral("ANULA"), QStringLiteral("CAST(SUM(A.VADEMANULA) AS NUMERIC(14,2)) * -1")}},
                               doExercicio, cf, ca, filtros)),
        ent);

    // The liability accounts of the court's chart.
    const QString inicioPago = QStringLiteral(" AND A.DATAE >= :DATA02 AND A.DATAE <= :DATAFIM");
    // The entity condition moved onto the journal's UG, plus the partitions of the journal and the
    // chart.
    const QString filtrosA = ent.Para(QStringLiteral("A.UG")) + Db(QStringLiteral("A")) + Db(QStringLiteral("CONPLA_TCE"));
    // SALDOANT is debit minus credit on 531/532 accounts with ie 0 or 1. INSCRICAO is ie 33 or 34
    // on accounts like 53_7, where "_" is any character. PAGO and DESINCORPORACAO are credit minus
    // debit with ie 4, between 2 January and the end date.
    const std::vector<TParteConta> restos = {
        {"SALDOANT", QStringLiteral("SUM(A.DEBIT - A.CREDI)"),
         QStringLiteral("SUBSTRING(A.BALCO FROM 1 FOR 3) IN ('531', '532') AND A.ie IN (0,1)")},
        {"INSCRICAO", QStringLiteral("SUM(A.DEBIT - A.CREDI)"), QStringLiteral("A.ie IN (33,34) AND A.BALCO LIKE '53_7%'")},
        {"PAGO", QStringLiteral("SUM(A.CREDI - A.DEBIT)"),
         QStringLiteral(" A.ie = 4  AND SUBSTRING(A.BALCO FROM 1 FOR 4) IN ('6314', '6322')") + inicioPago},
        {"DESINCORPORACAO", QStringLiteral("SUM(A.CREDI - A.DEBIT)"),
         QStringLiteral(" A.ie = 4  AND SUBSTRING(A.BALCO FROM 1 FOR 4) IN ('6319', '6329')") + inicioPago},
    };
    // Account and title are constants, so GROUP BY 1, 2 folds all of a part's journal rows into
    // one row. The outer query then gives a single group-"1" line labelled "531xx, 532xx".
    std::vector<TLinhaPassivo> passivo =
        Contas(ContasSql(QStringLiteral("1 = 1"), restos, QStringLiteral(" UNION ALL "),
                         QStringLiteral("CAST('531xx, 532xx' AS VARCHAR(21))"),
                         QStringLiteral("CAST('RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS' AS VARCHAR(90))"),
                         QStringLiteral("A"), filtrosA, QStringLiteral(" ORDER BY 1,2")),
               ent, QStringLiteral("1"), QString());

    // The entry's ISF is used when present; otherwise the account's identifier.
    const QString identificador = QStringLiteral("COALESCE(CONDIA_TCE.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
    const QString credito = QStringLiteral("SUM(COALESCE(CONDIA_TCE.CREDI, 0))");
    const QString debito = QStringLiteral("SUM(COALESCE(CONDIA_TCE.DEBIT, 0))");
    // Starts strictly after 1 January, so the parts that use it never count an entry of the day
    // the SALDOANT part reads.
    const QString noAno = QStringLiteral(" AND CONDIA_TCE.DATAE > :DATAINI AND CONDIA_TCE.DATAE <= :DATAFIM");
    const QString filtrosJ = ent.Para(QStringLiteral("CONDIA_TCE.UG")) + Db(QStringLiteral("CONDIA_TCE")) +
                             Db(QStringLiteral("CONPLA_TCE"));
    // SALDOANT is credit minus debit on 1 January, INSCRICAO the credits in the year and PAGO the
    // debits with IE 4. Each account set supplies its own DESINCORPORACAO condition.
    const auto circulante = [&](const QString& desincorporacao) {
        return std::vector<TParteConta>{
            {"SALDOANT", QStringLiteral("SUM(COALESCE(CONDIA_TCE.CREDI, 0) - COALESCE(CONDIA_TCE.DEBIT, 0))"),
             QStringLiteral("CONDIA_TCE.IE <= 33 AND CONDIA_TCE.DATAE = :DATAINI")},
            {"INSCRICAO", credito, QStringLiteral("CONDIA_TCE.IE <= 33") + noAno},
            {"PAGO", debito, QStringLiteral("CONDIA_TCE.IE <= 33 AND CONDIA_TCE.IE = 4 ") + noAno},
            {"DESINCORPORACAO", debito, desincorporacao},
        };
    };
    const QString contaConta = QStringLiteral("CONPLA_TCE.BALCO"), tituloConta = QStringLiteral("CONPLA_TCE.TITCO");
    // The first set is 21251 or 21261 accounts with identifier P, or 21893 accounts with F; its
    // releases are non-payment debits in the year. The second is 2188 accounts with F; its
    // releases are debits with IE above 2, other than 4, at any date up to the end. arg fills both
    // %1 markers with the identifier.
    for (const auto& [contas, desinc] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("((CONDIA_TCE.BALCO LIKE '21251%' OR CONDIA_TCE.BALCO LIKE '21261%') AND %1 = 'P') OR "
                             "(CONDIA_TCE.BALCO LIKE '21893%' AND %1 = 'F')")
                  .arg(identificador),
              QStringLiteral("CONDIA_TCE.IE <= 33 AND CONDIA_TCE.IE <> 4") + noAno},
             {QStringLiteral("CONDIA_TCE.BALCO LIKE '2188%' AND %1 = 'F'").arg(identificador),
              QStringLiteral("CONDIA_TCE.IE <= 33 AND (CONDIA_TCE.IE > 2 AND CONDIA_TCE.IE <> 4) "
                             "AND CONDIA_TCE.DATAE <= :DATAFIM")}}) {
        // Both sets become group "2", CIRCULANTE, with no ORDER BY; the sort below orders them.
        auto linhas = Contas(ContasSql(contas, circulante(desinc), QStringLiteral(" UNION "), contaConta, tituloConta,
                                       QStringLiteral("CONDIA_TCE"), filtrosJ, QString()),
                             ent, QStringLiteral("2"), QStringLiteral("CIRCULANTE"));
        passivo.insert(passivo.end(), linhas.begin(), linhas.end());
    }
    // As printed: by group, then account.
    std::stable_sort(passivo.begin(), passivo.end(), [](const TLinhaPassivo& a, const TLinhaPassivo& b) {
        // Group, then account, compared as strings, so group "1" comes first. stable_sort keeps
        // equal keys in query order.
        return std::tie(a.GRUPO, a.BALCO) < std::tie(b.GRUPO, b.BALCO);
    });
    r.CdsPassivo = std::move(passivo);
    return r;
}

/*
 * Builds the data of the expenditure-by-function report. Calcula checks the entity choice and the
 * typed dates, runs one grouped SELECT of allocations, commitments and liquidations per budget
 * function, and stores lines whose percentages are computed here rather than in SQL. The totals
 * and the total percentage are derived from the lines on request, taking the committed or the
 * liquidated column according to tipo.
 */
#include "RelFuncao.h"

#include "ConsultaRelatorio.h"
#include "DataSet.h"
#include "Funcoes.h"
#include "Intercept.FireDAC.h"
#include "classe.cadcli.h"

namespace {

// "dd/mm/yyyy" (day and month may have one digit); invalid otherwise.
QDate LeData(const QString& texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    // The text needs exactly three parts and a four-character year: "1/2/2026" passes, "01/02/26"
    // does not.
    if (partes.size() != 3 || partes[2].size() != 4)
        return {};
    bool d = false, m = false, a = false;
    // QDate is invalid for an impossible day, so "31/02/2026" also gives an invalid date.
    const QDate data(partes[2].toInt(&a), partes[1].toInt(&m), partes[0].toInt(&d));
    return d && m && a ? data : QDate();
}

QString DataBR(QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// executed / base * 100 of the two-decimal amounts, in ten-thousandths rounded
// half away from zero; the base is not zero.
Currency PercentualArredondado(Currency executado, Currency base)
{
    const qint64 e = executado.rounded(2).raw();
    const qint64 b = base.rounded(2).raw();
    // Both raw values share one scale, so e/b is the plain ratio. Multiplying by 100 and by Scale
    // gives the percentage in raw units, and the extra 2 keeps one more bit for rounding. __int128
    // keeps the product from overflowing.
    const __int128 q = __int128(e) * 100 * Currency::Scale * 2 / b;
    // Adding ±1 to the doubled, truncated quotient and then halving rounds half away from zero. A
    // quotient of 2.5 units gives (5+1)/2 = 3, and -2.5 gives (-5-1)/2 = -3. A quotient of 2.3
    // gives 4, then (4+1)/2 = 2.
    return Currency::fromRaw(qint64((q + (q >= 0 ? 1 : -1)) / 2));
}

} // namespace

Currency PercentualDaLinha(Currency executado, Currency dotacaoAtualizada)
{
    // The database's division truncates (10,52 for 60 000 of 570 000); the
    // lines are rounded as the total is, so the page reads 10,53.
    if (dotacaoAtualizada.rounded(2).raw() <= 0)
        return {};
    return PercentualArredondado(executado, dotacaoAtualizada);
}

QString TRelFuncaoDados::Periodo() const
{
    return (Empenhado() ? QStringLiteral("Empenhado De ") : QStringLiteral("Liquidado De ")) + DataBR(inicio) +
           QStringLiteral(" Até ") + DataBR(fim);
}

Currency TRelFuncaoDados::TotalInicial() const
{
    Currency s;
    for (const auto& l : CdsRel)
        s += l.DOT_INICIAL;
    return s;
}

Currency TRelFuncaoDados::TotalAtualizado() const
{
    Currency s;
    for (const auto& l : CdsRel)
        s += l.DOT_ATUAL;
    return s;
}

Currency TRelFuncaoDados::TotalExecutado() const
{
    Currency s;
    for (const auto& l : CdsRel)
        s += Executado(l);
    return s;
}

Currency TRelFuncaoDados::PercentualTotal() const
{
    // The percentage of the printed totals, so the page adds up for its reader.
    const Currency executado = TotalExecutado(), atualizado = TotalAtualizado();
    // The result is zero when either total rounds to zero. Unlike a line, a negative updated total
    // is still divided.
    if (executado.rounded(2).raw() == 0 || atualizado.rounded(2).raw() == 0)
        return {};
    return PercentualArredondado(executado, atualizado);
}

TdmRelFuncao::TdmRelFuncao(TFDConnection& conexao, TCadCli* cadCli) : m_conexao(conexao), m_cadCli(cadCli) {}

QString TdmRelFuncao::Db(const QString& alias) const
{
    return m_cadCli ? m_cadCli->FiltraDB(alias, QStringLiteral("AND")) : QString();
}

std::optional<TRelFuncaoDados> TdmRelFuncao::Calcula()
{
    // The entity check runs first and may already have warned the user.
    const TCondicaoEntidade ent = MontaCondicaoEntidade(m_conexao, FREntidade, FEntidade, FGrupoEnt);
    if (ent.parar)
        return std::nullopt;
    const QDate inicio = LeData(FDataInicial), fim = LeData(FDataFinal);
    // The dates are checked in order, so only the first bad date is reported.
    for (const auto& [data, texto] : {std::pair{inicio, FDataInicial}, std::pair{fim, FDataFinal}})
        if (!data.isValid()) {
            MostraMensagemOK(QStringLiteral("Data inválida: \"%1\".").arg(texto), TMsgDlgType::mtWarning);
            return std::nullopt;
        }

    // Para moves the entity condition onto these aliases. In the SQL, the updated allocation adds
    // every DESALD movement up to :DATAFIM with no start date; commitments and liquidations count
    // only between :DATAINI and :DATAFIM.
    const QString entB = ent.Para(QStringLiteral("B.EMPRESA"));
    const QString entD = ent.Para(QStringLiteral("D.EMPRESA"));
    // Ties each subquery to the outer row's function, on non-extra lines of the same entities and
    // partition.
    const QString mesmaFuncao = QStringLiteral("D.FUNCAO = B.FUNCAO AND D.EXTRA = 'N'") + entD + Db(QStringLiteral("D"));
    // Commitment and liquidation dates may carry a time; the whole end day counts.
    const QString sql =
        QStringLiteral(
            "WITH PREVISAO_DESPESA AS ("
            "SELECT B.FUNCAO, F.NOME AS FUNCAONOME, "
            "COALESCE(SUM(B.DOTAC),0) AS DOTACAO_INICIAL, "
            "COALESCE(SUM(B.DOTAC),0) + COALESCE((SELECT SUM(Z.VALOR) FROM DESALD Z "
            "INNER JOIN DESDIS D ON D.FICHA = Z.FICHA WHERE %1 AND Z.DTLAN <= :DATAFIM%2),0) AS VLATUALIZADO, "
            "COALESCE((SELECT SUM(Y.VADEM) FROM DESPES Y INNER JOIN DESDIS D ON D.FICHA = Y.FICHA "
            "WHERE %1 AND (CAST(Y.DATAE AS DATE) >= :DATAINI AND CAST(Y.DATAE AS DATE) <= :DATAFIM) %3),0) "
            "AS DESPESA_EMP_ACUMULADA, "
            "COALESCE((SELECT SUM(V.VADEM) FROM VIEWLIQ V INNER JOIN DESPES Y ON Y.PKEMP = V.PKEMP "
            "INNER JOIN DESDIS D ON D.FICHA = Y.FICHA "
            "WHERE %1 AND CAST(V.DATAE AS DATE) >= :DATAINI AND CAST(V.DATAE AS DATE) <= :DATAFIM%3%4),0) "
            "AS DESPESA_LIQ_ACUMULADA "
            "FROM DESDIS B INNER JOIN TABFUNCAO F ON F.FUNCAO = B.FUNCAO "
            "WHERE B.EXTRA = 'N' %5%6%7 "
            "GROUP BY B.FUNCAO, F.NOME) "
            "SELECT FUNCAO, FUNCAONOME, sum(dotacao_inicial) as DOT_INICIAL, sum (vlAtualizado) AS DOT_ATUAL, "
            "sum(DESPESA_EMP_ACUMULADA) AS EMP_ACUMULADA, SUM(DESPESA_LIQ_ACUMULADA) AS LIQ_ACUMULADA "
            "FROM PREVISAO_DESPESA GROUP BY FUNCAO, FUNCAONOME")
            .arg(mesmaFuncao, Db(QStringLiteral("Z")), Db(QStringLiteral("Y")), Db(QStringLiteral("V")), entB,
                 Db(QStringLiteral("B")), Db(QStringLiteral("F")));

    std::map<QString, TValue> p{{QStringLiteral("DATAINI"), TValue(inicio)}, {QStringLiteral("DATAFIM"), TValue(fim)}};
    // The entity number is bound only when the condition uses :EMPRESA.
    if (ent.usaParametro)
        p[QStringLiteral("EMPRESA")] = TValue(qint64(ent.empresa));
    TRelFuncaoDados dados;
    // Any type other than "L" is treated as committed.
    dados.tipo = FTipoRel == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("E");
    dados.inicio = inicio;
    dados.fim = fim;
    PercorreConsulta(m_conexao, sql, p, [&](const TRecordView& r) {
        TLinhaFuncao l{.FUNCAO = Texto(r, "FUNCAO"),
                       .FUNCAONOME = Texto(r, "FUNCAONOME"),
                       .DOT_INICIAL = Valor(r, "DOT_INICIAL"),
                       .DOT_ATUAL = Valor(r, "DOT_ATUAL"),
                       .EMP_ACUMULADA = Valor(r, "EMP_ACUMULADA"),
                       .LIQ_ACUMULADA = Valor(r, "LIQ_ACUMULADA"),
                       .PERC_EMPENHADO = {},
                       .PERC_LIQUIDADO = {}};
        // Both percentages are kept on every line; Percentual picks one by tipo.
        l.PERC_EMPENHADO = PercentualDaLinha(l.EMP_ACUMULADA, l.DOT_ATUAL);
        l.PERC_LIQUIDADO = PercentualDaLinha(l.LIQ_ACUMULADA, l.DOT_ATUAL);
        dados.CdsRel.push_back(l);
    });
    return dados;
}

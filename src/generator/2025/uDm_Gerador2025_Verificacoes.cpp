// The pre-checks the 2025 run adds to the shared ones: the accounts modules
// against the journal, the period's trial balance and the year-end closing
// entries.
#include "uDm_Gerador2025.h"

#include "BaseDados.h"
#include "FormatoBR.h"
#include "Funcoes.h"

namespace {
const QString CR = QStringLiteral("\r");

// The lines of one comparison's warning around its two totals.
struct TAvisoDiario {
    QString problema;
    QString solucao;
    QString titulo;
    QString rodape;
};

const TAvisoDiario kAvisoReceita{
    QStringLiteral("Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão."),
    QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo! "),
    QStringLiteral("----------------TOTAL ORÇAMENTÁRIO DE RECEITAS---------------"),
    QStringLiteral("-------------------------------------------------------------"),
};
const TAvisoDiario kAvisoDespesa{
    QStringLiteral("Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão. "),
    QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo!"),
    QStringLiteral("-------------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-----------"),
    QStringLiteral("-----------------------------------------------------------------"),
};

// A period's total of one query, to the cent; a period without rows totals zero.
Currency TotalDoPeriodo(TFDQuery& q, const QString& texto, const std::map<QString, TValue>& params)
{
    q.Close();
    q.SetSQL(texto);
    for (const auto& [nome, valor] : params)
        q.ParamByName(nome).SetValue(valor);
    q.Open();
    const Currency total = q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
    q.Close();
    return ArredondaValor(total, 2);
}

// The module's total against the journal's: true when they agree, else a
// warning with both (the run goes on either way).
bool ConfereTotais(TFDQuery& q, const QString& modulo, const QString& diario, const std::map<QString, TValue>& params,
    const TAvisoDiario& aviso)
{
    const Currency totalModulo = TotalDoPeriodo(q, modulo, params);
    const Currency totalDiario = TotalDoPeriodo(q, diario, params);
    if (totalModulo == totalDiario)
        return true;
    MostraMensagem(aviso.problema + CR + aviso.solucao + CR + CR + aviso.titulo + CR +
            QStringLiteral("MÓDULO CONTAS           = ") + FormataValorBR(totalModulo) + CR +
            QStringLiteral("MÓDULO DIÁRIO-SICAP = ") + FormataValorBR(totalDiario) + CR + aviso.rodape,
        TMsgDlgType::mtWarning, mbOK);
    return false;
}
} // namespace

void TdmGerador2025::ConfereDiario()
{
    const QDate inicio = TValue(dtini).toDate();
    const QDate fim = TValue(dtfim).toDate();
    // The expense is looked at only when the revenue already showed that the
    // journal's routine entries of the period were not made again.
    if (!ConfereReceitaDiario(inicio, fim))
        ConfereDespesaDiario(inicio, fim);
}

std::map<QString, TValue> TdmGerador2025::parametrosDiario(QDate dtIni, QDate dtFim) const
{
    // The day after the period: a row belongs to the period by its day,
    // whatever its time of day.
    return {{QStringLiteral("INICIO"), dtIni}, {QStringLiteral("DEPOIS"), dtFim.addDays(1)},
        {QStringLiteral("EMPRESA"), EntidadeParam()}};
}

QString TdmGerador2025::lancamentosDiario(const QString& contas) const
{
    return QStringLiteral(" FROM CONDIA_TCE C WHERE ") + periodoDiario(QStringLiteral("C.DATAE")) +
        QStringLiteral(" AND (") +
        contas + QStringLiteral(") AND C.IE NOT IN (32, 33, 34) AND C.UG = :EMPRESA") +
        FiltraDB(QStringLiteral("C"), QStringLiteral("AND"));
}

bool TdmGerador2025::ConfereReceitaDiario(QDate dtIni, QDate dtFim)
{
    // A receipt is timed: its day is what places it in the period.
    const QString modulo = QStringLiteral("SELECT CAST(SUM(R.VAREC) AS NUMERIC(14,2)) AS TOTAL FROM RECEIT R "
                                          "JOIN RECDIS D ON D.FICHA = R.FICHA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("R")) +
        QStringLiteral(" WHERE ") + periodoDiario(QStringLiteral("R.DTLAN")) +
        QStringLiteral(" AND D.EXTRA = 'N' AND D.EMPRESA = :EMPRESA") +
        FiltraDB(QStringLiteral("R"), QStringLiteral("AND"));
    const QString diario = QStringLiteral("SELECT CAST(SUM(C.CREDI) - SUM(C.DEBIT) AS NUMERIC(14,2)) AS TOTAL") +
        lancamentosDiario(QStringLiteral("C.BALCO LIKE '6212%' OR C.BALCO LIKE '6213%'"));
    return ConfereTotais(dm.QrAtualiza, modulo, diario, parametrosDiario(dtIni, dtFim), kAvisoReceita);
}

bool TdmGerador2025::ConfereDespesaDiario(QDate dtIni, QDate dtFim)
{
    const QString modulo =
        QStringLiteral("SELECT SUM(E.VADEM) AS TOTAL FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("E")) +
        QStringLiteral(" WHERE ") + periodoDiario(QStringLiteral("E.DATAE")) +
        QStringLiteral(" AND D.EXTRA = 'N' AND E.TPEM IN ('OR', 'GL', 'ES', 'AD') AND E.VADEM > 0 "
                       "AND D.EMPRESA = :EMPRESA") +
        FiltraDB(QStringLiteral("E"), QStringLiteral("AND"));
    const QString diario = QStringLiteral("SELECT SUM(C.DEBIT) - SUM(C.CREDI) AS TOTAL") +
        lancamentosDiario(QStringLiteral("C.BALCO LIKE '52292%'"));
    return ConfereTotais(dm.QrAtualiza, modulo, diario, parametrosDiario(dtIni, dtFim), kAvisoDespesa);
}

bool TdmGerador2025::VerificaPeriodo()
{
    if (!verificaBalancete())
        return false;
    if (FMes == Regras().PrimeiraRemessaFinal())
        return verificaEncerramentoCliente();
    if (FMes == Regras().UltimaRemessaFinal())
        return verificaEncerramentoEntidades();
    return true;
}

bool TdmGerador2025::verificaBalancete()
{
    TFDQuery& aux = dm.CdsAux;
    aux.Close();
    aux.SetSQL(QStringLiteral("SELECT COUNT(*) AS MES FROM CONPLA_TCE_MES A WHERE A.UG = :UG AND A.MES = :MES") +
        FiltraDBSeHouver(QStringLiteral("CONPLA_TCE_MES"), QStringLiteral("A"), QStringLiteral("AND")));
    aux.ParamByName(QStringLiteral("UG")).SetValue(EntidadeParam());
    aux.ParamByName(QStringLiteral("MES")).SetAsInteger(MesAtual.toInt());
    aux.Open();
    const qint64 meses = aux.Fields(0).AsLargeInt();
    aux.Close();
    if (meses > 0)
        return true;
    Para(QStringLiteral("Não foram encontrados Lançamentos do Balancete de Verificação!") + CR +
            QStringLiteral("Calcule ou Recalcule os Balancetes dos Meses de Referência ao Bimestre no Módulo "
                           "Diário/Razão!"),
        TMsgDlgType::mtWarning);
    return false;
}

qint64 TdmGerador2025::lancamentosEncerramento(const TValue& entidade)
{
    TFDQuery& aux = dm.CdsAux;
    aux.Close();
    aux.SetSQL(QStringLiteral("SELECT COUNT(*) AS TOT FROM CONDIA_TCE C WHERE C.IE IN (33, 34)") +
        (entidade.isNull() ? QString() : QStringLiteral(" AND C.UG = :UG")) +
        FiltraDB(QStringLiteral("C"), QStringLiteral("AND")));
    if (!entidade.isNull())
        aux.ParamByName(QStringLiteral("UG")).SetValue(entidade);
    aux.Open();
    const qint64 total = aux.Fields(0).AsLargeInt();
    aux.Close();
    return total;
}

bool TdmGerador2025::verificaEncerramentoCliente()
{
    // The first year-end remittance is sent for the whole client at once.
    if (lancamentosEncerramento(TValue()) > 0)
        return true;
    Para(QStringLiteral("Não foram encontrados Lançamentos de Finalização!") + CR +
            QStringLiteral("Finalize o Diário antes de Gerar as Remessas 7ª e 8ª"),
        TMsgDlgType::mtWarning);
    return false;
}

bool TdmGerador2025::verificaEncerramentoEntidades()
{
    // The last one covers every entity with budget lines, each of which must
    // have closed its own journal; the first without is named.
    TFDQuery entidades(&dm.Conexao, QStringLiteral("qryEntidadesEncerramento"));
    entidades.Open(QStringLiteral("SELECT DISTINCT D.EMPRESA FROM DESDIS D") +
        FiltraDB(QStringLiteral("D"), QStringLiteral("WHERE")) + QStringLiteral(" ORDER BY D.EMPRESA"));
    for (; !entidades.Eof(); entidades.Next()) {
        const TValue entidade = entidades.Fields(0).Value();
        if (entidade.isNull() || lancamentosEncerramento(entidade) > 0)
            continue;
        Para(QStringLiteral("Não foram encontrados Lançamentos de Finalização para Entidade: ") +
                entidades.Fields(0).AsString() + QStringLiteral(" !") + CR +
                QStringLiteral("Finalize o Diário antes de Gerar as Remessas 7ª e 8ª"),
            TMsgDlgType::mtWarning);
        return false;
    }
    return true;
}

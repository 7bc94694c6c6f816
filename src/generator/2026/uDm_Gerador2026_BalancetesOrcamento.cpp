// The budget-execution balances of the expense and of the revenue.
#include "uDm_Gerador2026.h"

#include "Construtores.h"

#include "BaseDados.h"
#include "Exceptions.h"
#include "Ret.h"

using namespace Construtores;

namespace {

const TField& coluna(const TDataSet& q, const char* nome)
{
    return q.FieldByName(QString::fromLatin1(nome));
}


// The key of a budget line: the columns of `a` as the main query returns them.
const char* const kChave[] = {"CODORGAO",  "PODER",     "ORGAO",      "UNIDADE",  "CODFUNCAO", "CODSUBFUNCAO",
                              "CODPROGRAMA", "CODPROJATIVIDADE", "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO",
                              "DESDOBRO",  "FONINDUSO", "FONGRUPO",   "FONCODIGO", "VINGRUPO", "VINCODIGO"};
// Where the five parts of the line's resource code begin in the key.
constexpr size_t kPrimeiraParteRecurso = 13;
// The same key as columns of the budget lines table.
const char* const kChaveTabela[] = {"EMPRESA",  "PODER",    "ORGAO",    "UNIDADE",    "FUNCAO",   "SUBFUNCAO",
                                    "PROGRAMA", "PROJATIV", "CATEGORIA", "GRUPO",    "MODALIDADE", "ELEMENTO",
                                    "DESDOBRO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "VINGRUPO", "VINCODIGO"};

// Line `y` is line `a`: the eighteen key parts, the source code read as
// "0000" when empty. A part the line leaves empty matches an empty part, so
// such a line keeps its own changes and execution.
QString mesmaLinha(const QString& y)
{
    QString texto;
    for (const char* parte : kChaveTabela) {
        const QString p = QLatin1String(parte);
        if (!texto.isEmpty())
            texto += QStringLiteral(" and ");
        texto += p == QLatin1String("FONCODIGO")
                     ? QStringLiteral("COALESCE(%1.FONCODIGO,'0000') = COALESCE(A.FONCODIGO,'0000')").arg(y)
                     : QStringLiteral("%1.%2 IS NOT DISTINCT FROM a.%2").arg(y, p);
    }
    return texto;
}

// {ORD} stands for the era's test of a change of a budget line that is
// neither special nor extraordinary.
using TAlteracao = TdmGerador2026::TAlteracaoDespesa;

// The change columns up to the reduction, then the linked-resource and
// detailed-budget ones.
const TAlteracao kAlteracoes[] = {
    {"cSuplRedDotacao", QStringLiteral("z.IE = 1 AND z.VALOR > 0 AND {ORD}"), false},
    {"cSuplSupeFinanceiro", QStringLiteral("z.IE IN (3,5) AND {ORD} AND z.valor <> 0"), false},
    {"cSuplExcArrecadacao", QStringLiteral("z.IE = 2 AND {ORD} AND z.valor <> 0"), false},
    {"cSuplOpeCredito", QStringLiteral("z.IE = 4 AND {ORD} AND z.valor <> 0"), false},
    {"cEspRedDotacao", QStringLiteral("z.IE = 1 AND z.VALOR > 0 AND y.DOTAC = 0 AND y.CREDITO = 'ES'"), false},
    {"cEspSupeFinanceiro", QStringLiteral("z.valor <> 0 and (z.ie in (3,5) and y.dotac = 0 and y.credito = 'ES')"), false},
    {"cEspExcArrecadacao", QStringLiteral("z.valor <> 0 and (z.ie = 2 and y.dotac = 0 and y.credito = 'ES')"), false},
    {"cEspOpeCredito", QStringLiteral("z.valor <> 0 and (z.ie = 4 and y.dotac = 0 and y.credito = 'ES')"), false},
    {"cExtraRedDotacao", QStringLiteral("z.IE = 1 AND z.VALOR > 0 AND y.DOTAC = 0 AND y.CREDITO = 'EX'"), false},
    {"cExtraSupeFinanceiro", QStringLiteral("z.valor <> 0 and (z.ie in (3,5) and y.dotac = 0 and y.credito = 'EX')"), false},
    {"cExtraExcessoArrecadacao", QStringLiteral("z.valor <> 0 and (z.ie = 2 and y.dotac = 0 and y.credito = 'EX')"), false},
    {"cExtraOpeCredito", QStringLiteral("z.valor <> 0 and (z.ie = 4 and y.dotac = 0 and y.credito = 'EX')"), false},
    {"cExtraordinario", QStringLiteral("z.valor <> 0  and (y.CREDITO = 'EX')"), false},
    {"redDotOrcamentaria", QStringLiteral("z.valor < 0 and z.ie = 1"), true},
    {"suplRecVinculado", QStringLiteral("z.valor > 0 and substring(coalesce(v.vinculo_tce, '001000000') from 1 for 4) "
                                        "<> '0010' and (z.ie = 1)"),
     false},
    {"redRecVinculado", QStringLiteral("z.valor < 0 and substring(coalesce(v.vinculo_tce, '001000000') from 1 for 4) "
                                       "<> '0010' and (z.ie = 1)"),
     true},
    {"aumMovOrcamentoQdd", QStringLiteral("(z.ie = 8 and z.valor > 0)"), false},
    {"redMovOrcamentoQdd", QStringLiteral("(z.ie = 8 and z.valor < 0)"), true},
};
constexpr int kAteReducao = 14; // cSuplRedDotacao .. redDotOrcamentaria
} // namespace

// ---------------------------------------------------------- expense balance

namespace {
struct TPeriodosDespesa {
    QString alteracao;  // changes and payments of the period (%1: the date column)
    QString empenho;    // commitments and liquidations of the period (%1: the date column)
    QString acumulado;  // changes up to the end of the period
};

// The change columns `alteracoes` over the changes that `periodo` keeps,
// each sum for the same budget line as `a` by the era's pieces; `juncaoY`
// and `juncaoV` keep the change's budget line and resource link in its
// partition.
QString colunasAlteracao(const TdmGerador2026::TPecasBalanceteDespesa& pecas, std::span<const TAlteracao> alteracoes,
                         const QString& periodo, const QString& particaoZ, const QString& juncaoY,
                         const QString& juncaoV)
{
    QString texto;
    for (const TAlteracao& c : alteracoes) {
        QString condicao = c.condicao;
        condicao.replace(QLatin1String("{ORD}"), pecas.ordinaria);
        texto += QStringLiteral(", coalesce((select coalesce(sum(z.valor),0)") +
                 (c.negativa ? QStringLiteral(" *-1") : QString()) +
                 QStringLiteral(" from desald z inner join desdis y on y.ficha = z.ficha") + juncaoY +
                 QStringLiteral(" inner join vincodigo v on v.vingrupo = y.vingrupo and v.vincodigo = y.vincodigo") +
                 juncaoV + QStringLiteral(" where ") + pecas.mesmaLinha + periodo + particaoZ + QStringLiteral(" and ") +
                 condicao + QStringLiteral("),0) as ") + QLatin1String(c.nome);
    }
    return texto;
}

const QString kAgrupamento = QStringLiteral(
    " group by a.empresa, b.cgc, a.poder, a.orgao, a.unidade, a.funcao, a.subfuncao, a.programa, a.projativ, "
    "a.categoria, a.grupo, a.modalidade, a.elemento, a.desdobro, ");
} // namespace

TdmGerador2026::TPecasBalanceteDespesa TdmGerador2026::PecasBalanceteDespesa() const
{
    return {.mesmaLinha = mesmaLinha(QStringLiteral("y")),
            .ordinaria = QStringLiteral(
                "((y.DOTAC <> 0) OR (y.DOTAC = 0 AND COALESCE(NULLIF(Y.CREDITO, ''), 'OR') = 'OR'))"),
            .recurso = QStringLiteral("A.FONINDUSO, A.FONGRUPO, COALESCE(A.FONCODIGO,'0000') as FONCODIGO, A.VINGRUPO, "
                                      "A.VINCODIGO, "
                                      // The lines are named only in a problem's text: a group of
                                      // many lines names its first ones rather than failing the run.
                                      "CAST(SUBSTRING(LIST(DISTINCT a.ficha, ', ') FROM 1 FOR 1024) AS VARCHAR(1024)) as FICHAS, ") +
                       CodigoRecurso(QStringLiteral("A")),
            .agrupaRecurso = QStringLiteral("A.FONINDUSO, A.FONGRUPO, COALESCE(A.FONCODIGO,'0000'), A.VINGRUPO, A.VINCODIGO"),
            .ordem = QStringLiteral(" order by 1, 4, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22"),
            .alteracoes = kAlteracoes,
            .ateReducao = kAteReducao};
}

// The budget lines `a` of the balance with their entity `b` and resource link
// `c`, up to the opening of the condition on their appropriation.
QString TdmGerador2026::linhasDoOrcamento() const
{
    return QStringLiteral(" from desdis a inner join tabempresa b on b.empresa = a.empresa") +
           MesmoDB(QStringLiteral("b"), QStringLiteral("a")) +
           QStringLiteral(" inner join vincodigo c on c.vingrupo = a.vingrupo and c.vincodigo = a.vincodigo") +
           MesmoDB(QStringLiteral("c"), QStringLiteral("a")) +
           // The extra-budget lines stay out whatever their appropriation.
           QStringLiteral(" where (a.extra = 'N') and (a.dotac > 0 or (a.dotac = 0 and exists (select z.ficha "
                          "from desald z where z.ficha = a.ficha ");
}

namespace {
// The periods of the balance's sums; `nosMeses` is the era's condition on the
// period's months of a date column %1.
TPeriodosDespesa periodosDespesa(bool anual, const QString& nosMeses)
{
    // The year's dates are compared with the day of each movement: one timed
    // late on the period's last day is still of the period.
    return anual ? TPeriodosDespesa{QStringLiteral(" and (cast(%1 as date) >= :INICIO and cast(%1 as date) <= :FIM) "),
                                    QStringLiteral(" and (cast(%1 as date) >= :INICIO and cast(%1 as date) <= :FIM) "),
                                    QStringLiteral(" and cast(z.dtlan as date) <= :FIM ")}
                 : TPeriodosDespesa{QStringLiteral(" and ") + nosMeses + QStringLiteral(" "),
                                    QStringLiteral(" and ") + nosMeses + QStringLiteral(" "),
                                    QStringLiteral(" and extract(month from z.dtlan) <= :MES ")};
}
} // namespace

QString TdmGerador2026::exercicioDoBalancete() const
{
    return QStringLiteral("(select cadcli.mexer from cadcli") + FiltraDB(QStringLiteral("cadcli"), QStringLiteral("WHERE")) +
           QStringLiteral(")");
}

QString TdmGerador2026::executadoNoPeriodo(const char* coluna) const
{
    // The execution of the period (commitments, liquidations and payments of
    // the exercise's months, or of the year's days at its end) is also bounded
    // by its dates: the same rows, which the engine can take from an index on
    // the date instead of reading the whole year's for every line.
    return LimitesDaExecucao()
               ? QStringLiteral(" and %1 >= CAST(:EXECUTADO_DE AS DATE) and %1 < CAST(:EXECUTADO_ATE AS DATE) ")
                     .arg(QLatin1String(coluna))
               : QString();
}

QString TdmGerador2026::EmpenhoDoBalancete() const
{
    const bool anual = Regras().RemessaFinal(FMes);
    const TPeriodosDespesa p = periodosDespesa(anual, NosMesesDoPeriodo(QStringLiteral("%1")));
    // A month or bimester names month numbers only: the commitments are held
    // to the exercise's year as the liquidations and payments are, or one
    // carried over from an earlier year in the same month would count as
    // committed now (and the months would not add up to the year's total).
    const QString anoEmpenho =
        anual ? QString() : QStringLiteral("and extract(year from z.datae) = ") + exercicioDoBalancete() + QStringLiteral(" ");
    // Neither a movement of kind RD nor any movement of a commitment of that kind.
    return p.empenho.arg(QStringLiteral("z.datae")) + anoEmpenho + executadoNoPeriodo("z.datae") +
           FiltraDB(QStringLiteral("z"), QStringLiteral("AND")) +
           QStringLiteral(" AND Z.TPEM NOT IN ('RD') AND NOT EXISTS (SELECT R.PKEMP FROM DESPES R WHERE R.PKEMP = Z.PKEMPA") +
           MesmoDB(QStringLiteral("R"), QStringLiteral("Z")) + QStringLiteral(" AND R.TPEM = 'RD')");
}

QString TdmGerador2026::LinhasDoBalancete() const
{
    const TPeriodosDespesa p = periodosDespesa(Regras().RemessaFinal(FMes), NosMesesDoPeriodo(QStringLiteral("%1")));
    return linhasDoOrcamento() + p.acumulado + FiltraDB(QStringLiteral("z"), QStringLiteral("AND")) +
           QStringLiteral(")))") + FiltraDB(QStringLiteral("a"), QStringLiteral("AND"));
}

QString TdmGerador2026::TextoSQLBalanceteDespesa() const
{
    const TPecasBalanceteDespesa pecas = PecasBalanceteDespesa();
    const bool anual = Regras().RemessaFinal(FMes);
    const QString particaoZ = FiltraDB(QStringLiteral("z"), QStringLiteral("AND"));
    const QString juncaoY = MesmoDB(QStringLiteral("y"), QStringLiteral("z"));
    const QString juncaoV = MesmoDB(QStringLiteral("v"), QStringLiteral("y"));
    const TPeriodosDespesa p = periodosDespesa(anual, NosMesesDoPeriodo(QStringLiteral("%1")));
    const QString exercicio = exercicioDoBalancete();
    const QString linhaDoEmpenho =
        QStringLiteral(" inner join desdis y on y.ficha = z.ficha") + MesmoDB(QStringLiteral("y"), QStringLiteral("z")) +
        QStringLiteral(" inner join vincodigo v on v.vingrupo = z.vingrupo and v.vincodigo = z.vincodigo") +
        MesmoDB(QStringLiteral("v"), QStringLiteral("z")) + QStringLiteral(" where ") + pecas.mesmaLinha;
    const QString zero = QStringLiteral("cast(0 as numeric(14,2))");
    return QStringLiteral(
               "select a.empresa as EMPRESA, b.cgc as CODUNDGESTORA, a.empresa as CODORGAO, "
               "a.orgao||a.unidade as CODUNDORCAMENTARIA, a.poder as PODER, a.orgao as ORGAO, a.unidade as UNIDADE, "
               "a.categoria as CATEGORIA, a.grupo as GRUPO, a.modalidade as MODALIDADE, a.elemento as ELEMENTO, "
               "a.desdobro as DESDOBRO, a.funcao as CODFUNCAO, a.subfuncao as CODSUBFUNCAO, a.programa as CODPROGRAMA, "
               "a.projativ as CODPROJATIVIDADE, "
               "a.categoria||a.grupo||a.modalidade||a.elemento||a.desdobro||'000000000' as CODRUBRICA, ") +
        pecas.recurso + QStringLiteral(" as CODRECVINCULADO, sum(a.dotac) as dotacaoInicial, ") +
        zero + QStringLiteral(" as atualizacaoMonetaria, ") + zero + QStringLiteral(" as ValorLimitadoLRF, ") + zero +
        QStringLiteral(" as ValorRecLRF, ") + zero + QStringLiteral(" as ValorPrevLRF, ") +
        QStringLiteral("cast(sum(a.dotac) as numeric(14,2)) / 12 as cronoDesenMensal1, "
                       "cast(sum(a.dotac) as numeric(14,2)) / 12 as cronoDesenMensal2") +
        colunasAlteracao(pecas, pecas.alteracoes, p.alteracao.arg(QStringLiteral("z.dtlan")), particaoZ, juncaoY,
                         juncaoV) +
        QStringLiteral(", coalesce((select sum(z.vadem) from despes z") + linhaDoEmpenho + EmpenhoDoBalancete() +
        QStringLiteral("),0) as valorEmpenhado") +
        QStringLiteral(", coalesce((select sum(h.vadem) from viewliq h inner join despes z on z.pkemp = h.pkemp") +
        MesmoDB(QStringLiteral("z"), QStringLiteral("h")) +
        linhaDoEmpenho + p.empenho.arg(QStringLiteral("h.datae")) + executadoNoPeriodo("h.datae") +
        FiltraDB(QStringLiteral("h"), QStringLiteral("AND")) + QStringLiteral(" and extract(year from h.datae) = ") +
        exercicio + QStringLiteral("),0) as valorLiquidado") +
        QStringLiteral(", coalesce((select sum(h.valor) from rateio_pagamento h inner join despes z on z.pkemp = h.pkemp") +
        MesmoDB(QStringLiteral("z"), QStringLiteral("h")) +
        linhaDoEmpenho + p.alteracao.arg(QStringLiteral("h.dtlan")) + executadoNoPeriodo("h.dtlan") +
        FiltraDB(QStringLiteral("h"), QStringLiteral("AND")) + QStringLiteral(" and extract(year from h.dtlan) = ") +
        exercicio + QStringLiteral("),0) as valorPago") +
        LinhasDoBalancete() + kAgrupamento + pecas.agrupaRecurso + pecas.ordem;
}

TValue TdmGerador2026::CalculaDotacaoAtualizadaFonte(const std::vector<TValue>& chave)
{
    // The line's key goes in as values; an empty key part matches an empty one.
    std::map<QString, TValue> valores;
    for (size_t i = 0; i < std::size(kChaveTabela); ++i)
        valores[QStringLiteral("P_") + QLatin1String(kChaveTabela[i])] = chave.at(i);
    return DotacaoAtualizada(
        [](const QString& linha, const QString&) {
            QString texto;
            for (const char* parte : kChaveTabela) {
                const QString p = QLatin1String(parte);
                texto += p == QLatin1String("FONCODIGO")
                             ? QStringLiteral(" and COALESCE(%1.FONCODIGO,'0000') = "
                                              "COALESCE(CAST(:P_FONCODIGO AS VARCHAR(4)),'0000')")
                                   .arg(linha)
                             : QStringLiteral(" and %1.%2 IS NOT DISTINCT FROM :P_%2").arg(linha, p);
            }
            return texto;
        },
        std::move(valores));
}

TValue TdmGerador2026::DotacaoAtualizada(const std::function<QString(const QString&, const QString&)>& linha,
                                         std::map<QString, TValue> valores)
{
    const TPecasBalanceteDespesa pecas = PecasBalanceteDespesa();
    const QString particaoZ = FiltraDB(QStringLiteral("z"), QStringLiteral("AND"));
    const QString acumulado = QStringLiteral(" and cast(z.dtlan as date) <= :FIM ");
    const std::span<const TAlteracao> ateReducao = pecas.alteracoes.first(size_t(pecas.ateReducao));
    // The line's appropriation, as the balance groups its lines.
    const QString dotacao =
        QStringLiteral("select sum(a.dotac) as dotacaoInicial, cast(0 as numeric(14,2)) as atualizacaoMonetaria") +
        linhasDoOrcamento() + acumulado + particaoZ + QStringLiteral(")))") + linha(QStringLiteral("a"), QStringLiteral("c")) +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + kAgrupamento + pecas.agrupaRecurso;
    // Its changes up to the end of the period, every column in one reading
    // of the changes: the same sums as one sub-select a column (the balance's
    // own form), which read the changes once for each of its columns.
    QString somas;
    for (const TAlteracao& c : ateReducao) {
        QString condicao = c.condicao;
        condicao.replace(QLatin1String("{ORD}"), pecas.ordinaria);
        somas += QStringLiteral(", coalesce(sum(case when (") + condicao + QStringLiteral(") then z.valor end), 0)") +
                 (c.negativa ? QStringLiteral(" * -1") : QString()) + QStringLiteral(" as ") + QLatin1String(c.nome);
    }
    const QString alteracoes =
        QStringLiteral("select 0 as nenhuma") + somas +
        QStringLiteral(" from desald z inner join desdis y on y.ficha = z.ficha") +
        MesmoDB(QStringLiteral("y"), QStringLiteral("z")) +
        QStringLiteral(" inner join vincodigo v on v.vingrupo = y.vingrupo and v.vincodigo = y.vincodigo") +
        MesmoDB(QStringLiteral("v"), QStringLiteral("y")) + QStringLiteral(" where 1 = 1") +
        linha(QStringLiteral("y"), QStringLiteral("v")) + acumulado + particaoZ;
    const QString sql = QStringLiteral("select d.*, m.* from (") + dotacao + QStringLiteral(") d cross join (") +
                        alteracoes + QStringLiteral(") m");

    TFDQuery& aux = dm.CdsAuxiliar;
    aux.Close();
    aux.SetSQL(sql);
    valores[QStringLiteral("FIM")] = TValue(dtfim).toDate();
    for (const auto& [nome, valor] : valores)
        aux.ParamByName(nome).SetValue(valor);
    aux.Open();
    if (aux.IsEmpty()) {
        aux.Close();
        return {};
    }
    Currency total = coluna(aux, "DOTACAOINICIAL").AsCurrency() + coluna(aux, "ATUALIZACAOMONETARIA").AsCurrency();
    // The extraordinary credit is already in its three columns and in the
    // extraordinary reduction: it is not added again.
    for (const TAlteracao& c : ateReducao) {
        const Currency valor = coluna(aux, c.nome).AsCurrency();
        if (QLatin1String(c.nome) == QLatin1String("cExtraordinario"))
            continue;
        total = c.negativa ? total - valor : total + valor;
    }
    aux.Close();
    return total;
}

std::pair<QDate, QDate> TdmGerador2026::DatasDaExecucao() const
{
    if (!m_limitesPorData)
        return {};
    // The year's days at its end, as the text compares them.
    if (Regras().RemessaFinal(FMes)) {
        const QDate inicio = TValue(dtini).toDate(), fim = TValue(dtfim).toDate();
        if (!inicio.isValid() || !fim.isValid())
            return {};
        return {inicio, fim.addDays(1)};
    }
    // The period's months of the exercise, as the database holds it.
    const auto [primeiro, ultimo] = MesesDosRecebimentos(TRecebidos::NoPeriodo);
    if (m_exercicioDaBase <= 0 || primeiro < 1 || ultimo > 12 || primeiro > ultimo)
        return {};
    return {QDate(m_exercicioDaBase, primeiro, 1), QDate(m_exercicioDaBase, ultimo, 1).addMonths(1)};
}

void TdmGerador2026::LeExercicioDaBase()
{
    m_exercicioDaBase = 0;
    if (!m_limitesPorData)
        return;
    // The exercise the balance's own text compares the years with; where the
    // client has no single one, the text says what it finds and no bound is
    // added.
    TFDQuery& aux = dm.CdsAuxiliar;
    aux.Close();
    aux.SetSQL(QStringLiteral("SELECT FIRST 2 CAST(CADCLI.MEXER AS INTEGER) AS EXERCICIO FROM CADCLI") +
               FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")));
    try {
        aux.Open();
        if (aux.RecordCount() == 1 && !aux.Fields(0).IsNull() && aux.Fields(0).AsInteger() >= 1 &&
            aux.Fields(0).AsInteger() <= 9999)
            m_exercicioDaBase = aux.Fields(0).AsInteger();
    } catch (const EDatabaseError&) {
        // An exercise that is no number: the text's own comparison reports it.
    }
    aux.Close();
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLBalanceteDespesa() const
{
    const QString sql = TextoSQLBalanceteDespesa();
    return {{sql, FiltroBalanceteDespesa(), ParametrosUsados(sql, ParametrosBalanceteDespesa())}};
}

bool TdmGerador2026::FiltroBalanceteDespesa() const
{
    return Regras().RemessaFinal(FMes) ? FiltraEntidade : true;
}

std::map<QString, TValue> TdmGerador2026::ParametrosBalanceteDespesa() const
{
    const auto [de, ate] = DatasDaExecucao();
    return {{QStringLiteral("MES"), qint64(MesAtual.toInt())},
            {QStringLiteral("INICIO"), TValue(dtini).toDate()},
            {QStringLiteral("FIM"), TValue(dtfim).toDate()},
            {QStringLiteral("EXECUTADO_DE"), de},
            {QStringLiteral("EXECUTADO_ATE"), ate}};
}

TConsultaArquivo TdmGerador2026::ConsultaBalanceteDespesa()
{
    LeExercicioDaBase();
    return MontaSQLBalanceteDespesa().front();
}

void TdmGerador2026::BalanceteDespesa(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, ConsultaBalanceteDespesa(), [this](TRegistroArquivo& registro) {
                    std::vector<const TField*> chave;
                    for (const char* parte : kChave)
                        chave.push_back(&registro.Coluna(parte));
                    const TField& fichas = registro.Coluna("FICHAS");
                    TField& atualizada = registro.Campo("dotacaoAtualizada");
                    return [this, chave, &fichas, &atualizada, &registro] {
                        std::vector<TValue> valores;
                        QStringList faltam;
                        for (size_t i = 0; i < chave.size(); ++i) {
                            valores.push_back(chave[i]->Value());
                            if (i >= kPrimeiraParteRecurso && valores.back().isNull())
                                faltam << QLatin1String(kChave[i]);
                        }
                        registro.Poe(atualizada, u"V", CalculaDotacaoAtualizadaFonte(valores), 2);
                        // The line's figures stand, but its resource goes out empty.
                        if (!faltam.isEmpty())
                            LOG(QStringLiteral("E"),
                                QStringLiteral("Recurso Vinculado da Ficha %1 incompleto (%2 não informado)!!!")
                                    .arg(fichas.AsString(), faltam.join(QStringLiteral(", "))),
                                QStringLiteral("Entre no Módulo Orçamento, altere a Ficha de Despesa e informe a Fonte "
                                               "de Recurso completa!"));
                    };
                });
}

// ---------------------------------------------------------- revenue balance

namespace {
// The court's account identifier: the code's first seven groups, then "00".
QString idConta(const QString& codigo)
{
    return Ret(u"I", codigo.left(21) + QStringLiteral("00") + codigo.mid(21, 2), 16);
}
} // namespace

QString TdmGerador2026::MontaSQLBalanceteReceita(int nivel) const
{
    const int p = kPrefixo[nivel - 1];
    const QString mascara = QLatin1String(kMascara[nivel - 1]);
    const bool anual = Regras().RemessaFinal(FMes);
    const bool todas = FMes == Regras().UltimaRemessaFinal();
    const QString escolhido = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    auto prefixo = [&](const QString& codigo) { return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(codigo).arg(p); };
    auto entidade = [&](const char* tabela) {
        return todas ? QString() : QStringLiteral(" AND (%1.EMPRESA = :EMPRESA) ").arg(QLatin1String(tabela));
    };
    // Codes of the deductions and of the earlier years' revenue stay out.
    const QString semDeducoes = QStringLiteral(" AND (SUBSTRING(RECTAB.CODRE FROM 1 FOR 4) NOT IN ('9000') AND "
                                               "SUBSTRING(RECTAB.CODRE FROM 1 FOR 2) NOT IN ('95'))");
    const QString mesmoPrefixo = prefixo(QStringLiteral("RECTAB.CODRE")) + QStringLiteral(" = ") + prefixo(QStringLiteral("A.CODRE"));
    const QString mesmaOrigem = prefixo(QStringLiteral("RECTAB.CODRE_ORIGEM")) + QStringLiteral(" = ") + prefixo(escolhido);

    // The forecast, its updates up to the end of the period and the revenue
    // collected in a period, of the budget lines that `condicao` keeps.
    auto previsao = [&](const QString& condicao) {
        return QStringLiteral("(SELECT COALESCE(SUM(RECORC.TOTOR), 0) FROM RECORC INNER JOIN RECTAB ON "
                              "RECTAB.CODRE = RECORC.CODRE") +
            MesmoDB(QStringLiteral("RECTAB"), QStringLiteral("RECORC")) + QStringLiteral(" WHERE ") + condicao +
            semDeducoes + entidade("RECORC") + FiltraDB(QStringLiteral("RECORC"), QStringLiteral("AND")) +
            QStringLiteral(")");
    };
    auto deducoesPrevistas = [&] {
        return QStringLiteral("(SELECT COALESCE(SUM(REC.VALOR), 0) FROM RECORC_DEDUCOES REC WHERE ") +
               prefixo(QStringLiteral("REC.CODRE")) + QStringLiteral(" = ") + prefixo(QStringLiteral("A.CODRE")) +
               DeducaoDaEntidade(QStringLiteral("REC"), todas) +
               FiltraDB(QStringLiteral("REC"), QStringLiteral("AND")) +
               QStringLiteral(")");
    };
    auto atualizacoes = [&](const QString& condicao) {
        return QStringLiteral("(SELECT COALESCE(SUM(RECALP.VALOR), 0) FROM RECALP INNER JOIN RECDIS ON "
                              "RECDIS.FICHA = RECALP.FICHA") +
            MesmoDB(QStringLiteral("RECDIS"), QStringLiteral("RECALP")) +
            QStringLiteral(" INNER JOIN RECTAB ON "
                           "RECTAB.CODRE = RECDIS.CODRE") +
            MesmoDB(QStringLiteral("RECTAB"), QStringLiteral("RECDIS")) + QStringLiteral(" WHERE ") + condicao +
            semDeducoes + QStringLiteral(" AND EXTRACT(MONTH FROM RECALP.DTLAN) <= :MES") + entidade("RECDIS") +
            FiltraDB(QStringLiteral("RECALP"), QStringLiteral("AND")) + QStringLiteral(")");
    };
    auto arrecadado = [&](const QString& condicao, const QString& periodo) {
        return QStringLiteral("(SELECT COALESCE(SUM(RECEIT.VAREC), 0) FROM RECEIT INNER JOIN RECDIS ON "
                              "RECDIS.FICHA = RECEIT.FICHA") +
            MesmoDB(QStringLiteral("RECDIS"), QStringLiteral("RECEIT")) +
            QStringLiteral(" INNER JOIN RECTAB ON "
                           "RECTAB.CODRE = RECDIS.CODRE") +
            MesmoDB(QStringLiteral("RECTAB"), QStringLiteral("RECDIS")) + QStringLiteral(" WHERE ") + condicao +
            semDeducoes + QStringLiteral(" AND RECDIS.EXTRA = 'N'") + periodo + entidade("RECDIS") +
            FiltraDB(QStringLiteral("RECEIT"), QStringLiteral("AND")) + QStringLiteral(")");
    };
    // What the deductions took off the lines under the code.
    auto deduzido = [&](const QString& periodo) {
        return QStringLiteral("(SELECT COALESCE(SUM(RECEIT.VAREC * -1), 0) FROM RECEIT INNER JOIN RECDIS ON "
                              "RECDIS.FICHA = RECEIT.FICHADEDUZ") +
            MesmoDB(QStringLiteral("RECDIS"), QStringLiteral("RECEIT")) +
            QStringLiteral(" INNER JOIN RECTAB ON "
                           "RECTAB.CODRE = RECDIS.CODRE") +
            MesmoDB(QStringLiteral("RECTAB"), QStringLiteral("RECDIS")) + QStringLiteral(" WHERE ") +
            prefixo(QStringLiteral("RECTAB.CODRE_ORIGEM")) + QStringLiteral(" = ") +
            prefixo(QStringLiteral("A.CODRE")) + periodo + entidade("RECDIS") +
            FiltraDB(QStringLiteral("RECEIT"), QStringLiteral("AND")) + QStringLiteral(")");
    };
    auto numerico = [](const QString& expressao) { return QStringLiteral("CAST(") + expressao + QStringLiteral(" AS NUMERIC(14,2))"); };

    QString bimestre;
    if (anual) {
        // By the day of the receipt: one timed late on the year's last day is of the year.
        bimestre = QStringLiteral(" AND CAST(RECEIT.DTLAN AS DATE) >= :INICIO AND CAST(RECEIT.DTLAN AS DATE) <= :FIM");
    } else if (RealizadoDoMes()) {
        bimestre = QStringLiteral(" AND ") + NosMesesDoPeriodo(QStringLiteral("RECEIT.DTLAN"));
    } else {
        const int m = MesAtual.toInt();
        if (m >= 1 && m <= 12) {
            const int primeiro = m % 2 == 1 ? m : m - 1;
            bimestre = QStringLiteral(" AND EXTRACT(MONTH FROM RECEIT.DTLAN) IN (%1, %2)").arg(primeiro).arg(primeiro + 1);
        }
    }
    const QString mes = anual ? bimestre : QStringLiteral(" AND ") + NosMesesDoPeriodo(QStringLiteral("RECEIT.DTLAN"));
    const QString acumulado = QStringLiteral(" AND EXTRACT(MONTH FROM RECEIT.DTLAN) <= :MES");
    // The same receipts, bounded by the dates of their months in the years
    // the receipts have, for the sums by code. (The deductions' own records
    // keep the months alone: their look-up of each receipt's line runs
    // before the bounds could spare it, and the engine then reads more.)
    struct TPeriodos {
        QString bimestre, mes, acumulado;
    };
    const TPeriodos datados =
        anual ? TPeriodos{bimestre, mes, acumulado}
              : TPeriodos{bimestre + DatasDosRecebimentos(RealizadoDoMes() ? TRecebidos::NoPeriodo : TRecebidos::NoBimestre),
                          mes + DatasDosRecebimentos(TRecebidos::NoPeriodo),
                          acumulado + DatasDosRecebimentos(TRecebidos::NoAno)};

    // The year end asks whether the origin is synthetic and sums the other
    // codes by their origin; the months ask it of the code itself.
    const bool previsaoAnual = anual || PrevisaoReceitaComoNoFimDoAno();
    const QString sintetica = previsaoAnual ? QStringLiteral("Z.TIPO = 'S'") : QStringLiteral("A.TIPO = 'S'");
    const QString outra = previsaoAnual ? mesmaOrigem : mesmoPrefixo;
    const QString inicialSintetica = previsao(mesmoPrefixo) + QStringLiteral(" + ") + deducoesPrevistas();
    auto caso = [&](const QString& seSintetica, const QString& senao) {
        return numerico(QStringLiteral("CASE WHEN ") + sintetica + QStringLiteral(" THEN ") + seSintetica +
                        QStringLiteral(" ELSE ") + senao + QStringLiteral(" END"));
    };
    auto realizado = [&](const QString& periodo) {
        return numerico(QStringLiteral("CASE WHEN Z.TIPO = 'S' THEN ") + arrecadado(mesmoPrefixo, periodo) +
                        QStringLiteral(" - ") + deduzido(periodo) + QStringLiteral(" ELSE ") +
                        arrecadado(mesmaOrigem, periodo) + QStringLiteral(" END"));
    };

    const QString empresa = QStringLiteral("(SELECT FIRST 1 TE.EMPRESA FROM TABEMPRESA TE WHERE TE.EMPRESA = :EMPRESA") +
                            FiltraDB(QStringLiteral("TE"), QStringLiteral("AND")) +
                            QStringLiteral(") AS EMPRESA, CAST(:ORGAO AS VARCHAR(10)) AS CODORGAO, "
                                           "CAST(:UNIDADE AS VARCHAR(10)) AS CODUNDORCAMENTARIA, ");
    // The resource of the entity's newest revenue line of `codigo` (the
    // highest line number). With every entity's amounts ("14") another
    // entity's line serves only when the chosen one has none.
    auto recursoDe = [&](const QString& codigo) {
        return QStringLiteral("COALESCE((SELECT FIRST 1 ") + CodigoRecurso(QStringLiteral("RECDIS")) +
               QStringLiteral(" FROM RECDIS WHERE RECDIS.CODRE = ") +
               codigo + entidade("RECDIS") + FiltraDB(QStringLiteral("RECDIS"), QStringLiteral("AND")) +
               (todas ? QStringLiteral(" ORDER BY CASE WHEN RECDIS.EMPRESA = :EMPRESA THEN 0 ELSE 1 END, "
                                       "RECDIS.FICHA DESC")
                      : QStringLiteral(" ORDER BY RECDIS.FICHA DESC")) +
               QStringLiteral("), '") + RecursoReceitaPadrao() + QStringLiteral("')");
    };
    const QString validas =
        QStringLiteral(" WHERE (A.VALIDO = 'S') AND ") + ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) +
        QStringLiteral(" AND (COALESCE(A.ENVIADO_TCE,'N') <> 'S')") + FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    const QString origem =
        QStringLiteral(" FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
        MesmoDB(QStringLiteral("Z"), QStringLiteral("A"));

    const QString receita =
        QStringLiteral("SELECT DISTINCT 'R' AS TIPO_CRITERIO, CAST('' AS VARCHAR(2)) AS CODRE_REF, ") + empresa +
        recursoDe(prefixo(QStringLiteral("A.CODRE")) + QStringLiteral(" || '") + mascara + QStringLiteral("'")) +
        QStringLiteral(" AS VINCULO, ") + prefixo(escolhido) + QStringLiteral(" || '") + mascara +
        QStringLiteral("' AS CODCONTARECEITA, ") +
        caso(inicialSintetica, previsao(outra)) + QStringLiteral(" AS ORC_INCIAL, ") +
        caso(inicialSintetica + QStringLiteral(" + ") + atualizacoes(mesmoPrefixo),
             previsao(outra) + QStringLiteral(" + ") + atualizacoes(outra)) +
        QStringLiteral(" AS ORC_ATUAL, ") + realizado(datados.bimestre) + QStringLiteral(" AS BIMESTRE, ") +
        realizado(datados.mes) + QStringLiteral(" AS REALIZ_MENSAL, ") + realizado(datados.acumulado) +
        QStringLiteral(" AS BIM_ACUMULADO") +
        ColunaContaContabilReceita() + origem + validas + QStringLiteral(" AND (A.NIVEL = %1) AND (SUBSTRING(A.CODRE FROM 1 FOR 4) NOT IN ('9000') AND "
                                 "SUBSTRING(A.CODRE FROM 1 FOR 2) NOT IN ('95'))")
                      .arg(nivel);

    // Deductions, under their own code at level 8 only: one row per operation
    // kind that the deductions budgeted on the code (of the chosen entity's
    // forecast lines, or at "14" of every entity's) or the entity's withheld
    // entries have, and in every column the amounts of that kind alone (zero
    // where it has none). What was withheld is of the kind of the line it was
    // received on, so each withheld amount is in one record, as it is once in
    // the levels above.
    auto deducaoArrecadada = [&](const QString& periodo) {
        return numerico(QStringLiteral("(SELECT COALESCE(SUM(RECEIT.VAREC), 0) * -1 FROM RECEIT INNER JOIN RECDIS ON "
                                       "RECDIS.FICHA = RECEIT.FICHADEDUZ") +
            MesmoDB(QStringLiteral("RECDIS"), QStringLiteral("RECEIT")) +
            QStringLiteral(" WHERE "
                           "RECDIS.CODRE = A.CODRE AND RECDIS.EXTRA = 'N'") +
            periodo + entidade("RECDIS") + FiltraDB(QStringLiteral("RECEIT"), QStringLiteral("AND")) +
            RetidoNoTipo(QStringLiteral("RECEIT"), QStringLiteral("K.TIPO_DEDUCAO"), QStringLiteral("101")) +
            QStringLiteral(")"));
    };
    // The forecast changes of the accounts the kind's deductions refer to,
    // each account once.
    const QString deducaoAtualizada =
        QStringLiteral("(SELECT COALESCE(SUM(RECALP.VALOR), 0) * -1 FROM RECALP INNER JOIN RECDIS ON "
                       "RECDIS.FICHA = RECALP.FICHA") +
        MesmoDB(QStringLiteral("RECDIS"), QStringLiteral("RECALP")) +
        QStringLiteral(" INNER JOIN RECTAB ON "
                       "RECTAB.CODRE = RECDIS.CODRE") +
        MesmoDB(QStringLiteral("RECTAB"), QStringLiteral("RECDIS")) +
        QStringLiteral(" WHERE RECTAB.CODRE IN (SELECT RR.CODRE_REF FROM RECORC_DEDUCOES RR WHERE RR.CODRE = A.CODRE "
                       "AND SUBSTRING(RR.CODRE_REF FROM 1 FOR 1) = '9' AND ") +
        TipoOperacaoReceitaSQL(QStringLiteral("RR.CODRE_REF"), QStringLiteral("101")) +
        QStringLiteral(" = K.TIPO_DEDUCAO") + FiltraDB(QStringLiteral("RR"), QStringLiteral("AND")) +
        DeducaoDaEntidade(QStringLiteral("RR"), todas) +
        QStringLiteral(") AND EXTRACT(MONTH FROM RECALP.DTLAN) <= :MES") + entidade("RECDIS") +
        FiltraDB(QStringLiteral("RECALP"), QStringLiteral("AND")) + QStringLiteral(")");
    const QString deducaoInicial = QStringLiteral("COALESCE(RD.VALOR, 0) * -1");
    // The kinds of the code's records: its forecast references' and its
    // withheld entries' (of any period: a kind with nothing in the columns
    // is left out when the record is written), each kind once.
    const QString tipos =
        QStringLiteral("(SELECT U.CODRE, U.TIPO_DEDUCAO, MIN(U.CODRE_REF) AS CODRE_REF FROM (SELECT RP.CODRE, "
                       "RP.TIPO_DEDUCAO, RP.CODRE_REF FROM ") +
        DeducoesPorTipo(QStringLiteral("RP"), QStringLiteral("101"), DeducaoDaEntidade(QStringLiteral("RP"), todas)) +
        QStringLiteral(" UNION SELECT RW.CODRE, RW.TIPO_DEDUCAO, RW.CODRE_REF FROM ") +
        RetidosPorTipo(QStringLiteral("RW"), QStringLiteral("101"), QStringLiteral(" AND LR.EXTRA = 'N'") + entidade("LR")) +
        QStringLiteral(") U GROUP BY 1, 2) K");
    const QString deducoes =
        QStringLiteral("SELECT DISTINCT 'D' AS TIPO_CRITERIO, K.CODRE_REF, ") + empresa +
        QStringLiteral("CASE WHEN K.TIPO_DEDUCAO = '105' THEN '") + RecursoReceitaPadrao() + QStringLiteral("' ELSE ") +
        recursoDe(QStringLiteral("A.CODRE")) + QStringLiteral(" END AS VINCULO, A.CODRE AS CODCONTARECEITA, ") +
        numerico(deducaoInicial) + QStringLiteral(" AS ORC_INCIAL, ") +
        numerico(deducaoInicial + QStringLiteral(" + ") + deducaoAtualizada) + QStringLiteral(" AS ORC_ATUAL, ") +
        deducaoArrecadada(bimestre) + QStringLiteral(" AS BIMESTRE, ") + deducaoArrecadada(mes) +
        QStringLiteral(" AS REALIZ_MENSAL, ") + deducaoArrecadada(acumulado) + QStringLiteral(" AS BIM_ACUMULADO") +
        ColunaContaContabilReceita() + origem + QStringLiteral(" INNER JOIN ") + tipos + QStringLiteral(" ON K.CODRE = A.CODRE LEFT JOIN ") +
        DeducoesPorTipo(QStringLiteral("RD"), QStringLiteral("101"), DeducaoDaEntidade(QStringLiteral("RD"), todas)) +
        QStringLiteral(" ON RD.CODRE = K.CODRE AND RD.TIPO_DEDUCAO = K.TIPO_DEDUCAO") + validas +
        QStringLiteral(" AND '%1' = '8'").arg(nivel);
    return receita + QStringLiteral(" UNION ALL ") + deducoes + QStringLiteral(" ORDER BY 7, 1, 2");
}

QString TdmGerador2026::NomeDosRecebimentos(TRecebidos faixa)
{
    switch (faixa) {
    case TRecebidos::NoBimestre: return QStringLiteral("RECEBIDOS_BIMESTRE");
    case TRecebidos::NoAno: return QStringLiteral("RECEBIDOS_ANO");
    case TRecebidos::NoMes: return QStringLiteral("RECEBIDOS_MES");
    case TRecebidos::NoPeriodo: break;
    }
    return QStringLiteral("RECEBIDOS_PERIODO");
}

std::pair<int, int> TdmGerador2026::MesesDosRecebimentos(TRecebidos faixa) const
{
    const int m = MesAtual.toInt();
    switch (faixa) {
    case TRecebidos::NoBimestre: {
        const int impar = m % 2 == 1 ? m : m - 1;
        return {impar, impar + 1};
    }
    case TRecebidos::NoAno: return {1, m};
    case TRecebidos::NoMes: return {m, m};
    case TRecebidos::NoPeriodo: break;
    }
    return {m - Periodicidade().mesesPorPeriodo + 1, m};
}

QString TdmGerador2026::DatasDosRecebimentos(TRecebidos faixa, const QString& coluna) const
{
    // The revenue file's month is each query's own (one to twelve).
    if (faixa != TRecebidos::NoMes) {
        const auto [primeiro, ultimo] = MesesDosRecebimentos(faixa);
        if (primeiro < 1 || ultimo > 12 || primeiro > ultimo)
            return {};
    }
    if (m_primeiroAnoRecebimentos <= 0)
        return {};
    QStringList anos;
    for (int i = 0; i <= m_ultimoAnoRecebimentos - m_primeiroAnoRecebimentos; ++i)
        anos << QStringLiteral("%3 >= CAST(:%1_DE%2 AS DATE) AND %3 < CAST(:%1_ATE%2 AS DATE)")
                    .arg(NomeDosRecebimentos(faixa))
                    .arg(i)
                    .arg(coluna);
    return QStringLiteral(" AND (") + anos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void TdmGerador2026::PoeDatasDosRecebimentos(TRecebidos faixa, int primeiro, int ultimo,
                                             std::map<QString, TValue>& valores) const
{
    if (m_primeiroAnoRecebimentos <= 0)
        return;
    // Each year's months from their first day to the day after the last. A
    // month that is none (past December) leaves the bound empty: the month
    // condition beside it keeps no receipt either.
    const bool meses = primeiro >= 1 && ultimo <= 12 && primeiro <= ultimo;
    const QString nome = NomeDosRecebimentos(faixa);
    for (int ano = m_primeiroAnoRecebimentos; ano <= m_ultimoAnoRecebimentos; ++ano) {
        const QString i = QString::number(ano - m_primeiroAnoRecebimentos);
        valores[nome + QStringLiteral("_DE") + i] = meses ? TValue(QDate(ano, primeiro, 1)) : TValue();
        valores[nome + QStringLiteral("_ATE") + i] = meses ? TValue(QDate(ano, ultimo, 1).addMonths(1)) : TValue();
    }
}

void TdmGerador2026::LeAnosDosRecebimentos()
{
    // The exercise and a few years beside it (receipts entered late or
    // early): each year takes a date range of its own, and over many years
    // the engine's union of ranges would cost more than reading every
    // receipt.
    constexpr int kMaisAnos = 3;
    m_primeiroAnoRecebimentos = m_ultimoAnoRecebimentos = 0;
    if (!m_limitesPorData)
        return;
    TFDQuery& aux = dm.CdsAuxiliar;
    aux.Close();
    aux.SetSQL(QStringLiteral("SELECT MIN(RECEIT.DTLAN) AS PRIMEIRO, MAX(RECEIT.DTLAN) AS ULTIMO FROM RECEIT") +
               FiltraDB(QStringLiteral("RECEIT"), QStringLiteral("WHERE")));
    aux.Open();
    if (!aux.IsEmpty() && !aux.Fields(0).IsNull() && !aux.Fields(1).IsNull()) {
        const int primeiro = aux.Fields(0).AsDate().year();
        const int ultimo = aux.Fields(1).AsDate().year();
        if (primeiro > 0 && ultimo >= primeiro && ultimo - primeiro <= kMaisAnos) {
            m_primeiroAnoRecebimentos = primeiro;
            m_ultimoAnoRecebimentos = ultimo;
        }
    }
    aux.Close();
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLBalanceteReceita() const
{
    const bool anual = Regras().RemessaFinal(FMes);
    std::map<QString, TValue> todos{{QStringLiteral("EMPRESA"), EntidadeParam()},
                                    {QStringLiteral("ORGAO"), EmpresaReceita},
                                    {QStringLiteral("UNIDADE"), UnidadeReceita},
                                    {QStringLiteral("MES"), qint64(MesAtual.toInt())},
                                    {QStringLiteral("INICIO"), TValue(dtini).toDate()},
                                    {QStringLiteral("FIM"), TValue(dtfim).toDate()}};
    for (const TRecebidos faixa : {TRecebidos::NoPeriodo, TRecebidos::NoBimestre, TRecebidos::NoAno}) {
        const auto [primeiro, ultimo] = MesesDosRecebimentos(faixa);
        PoeDatasDosRecebimentos(faixa, primeiro, ultimo, todos);
    }
    std::vector<TConsultaArquivo> consultas;
    for (int nivel = 1; nivel <= int(std::size(kPrefixo)); ++nivel) {
        const QString sql = MontaSQLBalanceteReceita(nivel);
        consultas.push_back({sql, anual ? FiltraEntidade : true, ParametrosUsados(sql, todos)});
    }
    return consultas;
}

void TdmGerador2026::BalanceteReceita(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    LeAnosDosRecebimentos();
    const std::vector<TConsultaArquivo> consultas = MontaSQLBalanceteReceita();
    for (int nivel = 1; nivel <= int(consultas.size()); ++nivel) {
        SQL(consultas[size_t(nivel - 1)]);
        for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
            const Currency inicial = coluna(qryGeral, "ORC_INCIAL").AsCurrency();
            const Currency atual = coluna(qryGeral, "ORC_ATUAL").AsCurrency();
            const Currency bimestral = coluna(qryGeral, "BIMESTRE").AsCurrency();
            const Currency mensal = coluna(qryGeral, "REALIZ_MENSAL").AsCurrency();
            const Currency acumulado = coluna(qryGeral, "BIM_ACUMULADO").AsCurrency();
            const Currency zero;
            if (inicial != zero || atual != zero || bimestral != zero || mensal != zero || acumulado != zero) {
                const QString conta = coluna(qryGeral, "CODCONTARECEITA").AsString();
                const QString tipo = RETORNA_TIPO_RECEITA(conta);
                const QString nivelConta = NIVEL_RECEITA(conta);
                const bool deducao = coluna(qryGeral, "TIPO_CRITERIO").AsString() == QLatin1String("D");
                t.Append();
                poe(t, "idOrgao", Ret(u"I", coluna(qryGeral, "CODORGAO").Value(), 2));
                poe(t, "idUnidadeOrcamentaria", Ret(u"S", coluna(qryGeral, "CODUNDORCAMENTARIA").Value(), 4));
                PoeContaContabilReceita(t);
                poe(t, "idContaReceitaOrcamentaria", idConta(conta));
                const int largura = LarguraRecursoReceita();
                poe(t, "idRecursoVinculado", tipo == QLatin1String("A") ? Ret(u"S", coluna(qryGeral, "VINCULO").Value(), largura)
                                                                          : QString(largura, QLatin1Char('0')));
                AtribuiValorRegistro(t.FieldByName(QStringLiteral("valorReceitaOrcadaInicial")), inicial);
                AtribuiValorRegistro(t.FieldByName(QStringLiteral("valorReceitaOrcadaAtualizada")), atual);
                AtribuiValorRegistro(t.FieldByName(QStringLiteral("metaArrecadacaoBimestral")), bimestral);
                // Where the period's revenue is the month's, the layout names it bimonthly.
                AtribuiValorRegistro(t.FieldByName(RealizadoDoMes() ? QStringLiteral("valorReceitaRealizadaBimestral")
                                                                    : QStringLiteral("valorReceitaRealizadaMensal")),
                                     mensal);
                AtribuiValorRegistro(t.FieldByName(QStringLiteral("valorReceitaRealizadaAcumulada")), acumulado);
                poe(t, "descricao", RETORNA_NOME_RECEITA(conta));
                poe(t, "tipoNivelConta", tipo);
                if (!nivelConta.isEmpty())
                    t.FieldByName(QStringLiteral("numeroNivelConta")).SetAsInteger(nivelConta.toInt());
                poe(t, "tipoOperacaoReceita",
                    deducao ? RETORNA_TIPO_OPERACAO_RECEITA(coluna(qryGeral, "CODRE_REF").AsString())
                            : QStringLiteral("101"));
                t.Post();
            }
            if (Cancelado())
                return;
        }
    }
    // The court reads the accounts in code order, whatever level found them.
    t.SetIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

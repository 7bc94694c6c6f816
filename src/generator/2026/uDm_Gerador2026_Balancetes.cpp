// The trial balance and the financial assets by bank account and resource.
#include "uDm_Gerador2026.h"

#include "Construtores.h"

#include "GeracaoPorta.h"
#include "Funcoes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

using namespace Construtores;

namespace {
const TField& coluna(const TDataSet& q, const char* nome)
{
    return q.FieldByName(QString::fromLatin1(nome));
}

// One row of a trial-balance statement, its balances netted: a side's sum
// over the other's gives the difference on that side and zero on the other.
struct TSaldos {
    Currency anteriorDevedor, anteriorCredor, movDevedor, movCredor, atualDevedor, atualCredor;
    bool Zerado() const
    {
        return anteriorDevedor == Currency() && anteriorCredor == Currency() && movDevedor == Currency() &&
               movCredor == Currency() && atualDevedor == Currency() && atualCredor == Currency();
    }
};

void compensa(Currency& devedor, Currency& credor)
{
    if (devedor > credor) {
        devedor = devedor - credor;
        credor = Currency();
    } else if (credor > devedor) {
        credor = credor - devedor;
        devedor = Currency();
    } else {
        devedor = credor = Currency();
    }
}

const char* const kSomas[] = {"SALDOANTCONTADEVEDORA", "SALDOANTCONTACREDORA", "MOVCONTADEVEDORA",
                              "MOVCONTACREDORA",       "SALDOATUALCONTADEVEDORA", "SALDOATUALCONTACREDORA"};
} // namespace

// ------------------------------------------------------------ trial balance

namespace {
// The account's columns of a trial-balance statement, from chart row A;
// `sistema` is the accounting system's expression.
QString colunasDaConta(const QString& sistema)
{
    QString nivel = QStringLiteral("CAST(CASE");
    for (int k = 1; k <= 10; ++k)
        nivel += QStringLiteral(" WHEN A.BALCO = A.N%1 THEN %1").arg(k);
    // An account of level 11 reports level 10: the court's layout reads it so.
    nivel += QStringLiteral(" ELSE 10 END AS INTEGER) AS NUMNIVELCONTA");
    return QStringLiteral("A.BALCO AS CODCONTABALANCETE, A.TITCO AS DESCRICAO, A.TIPO AS TIPONIVELCONTA, A.D_C, "
                          "A.IDENTIFICADOR_SUP_FINAN, ") +
           nivel +
           QStringLiteral(", ") + sistema + QStringLiteral(" AS SISTEMACONTABIL, '1' AS TIPOBALANCETE");
}

// The columns of a statement's account, in the order TLinhaBalancete keeps them.
const char* const kColunasConta[] = {"CODCONTABALANCETE", "DESCRICAO", "NUMNIVELCONTA", "TIPONIVELCONTA",
                                     "D_C", "IDENTIFICADOR_SUP_FINAN", "SISTEMACONTABIL"};
enum { kCodigo, kDescricao, kNumeroNivel, kTipoNivel, kDC, kIndicador, kSistema };

constexpr int kNiveis = 11;

// The condition of level `k` on chart row `alias`: the code is the account's
// own at that level and, below the first, differs from its parent's.
QString condicaoDoNivel(const QString& alias, int k)
{
    QString texto = alias + QStringLiteral(".BALCO = ") + alias + QStringLiteral(".N%1").arg(k);
    if (k > 1)
        texto += QStringLiteral(" AND %1.N%2 <> %1.N%3").arg(alias).arg(k).arg(k - 1);
    return texto;
}

// The distinct triples among `grupos`; `posicao` gets each group's place
// among them.
std::vector<std::array<QString, 3>> distintos(const std::vector<std::array<QString, 3>>& grupos,
                                              std::vector<int>& posicao)
{
    std::vector<std::array<QString, 3>> lista;
    posicao.clear();
    for (const auto& g : grupos) {
        const auto it = std::find(lista.begin(), lista.end(), g);
        posicao.push_back(int(it - lista.begin()));
        if (it == lista.end())
            lista.push_back(g);
    }
    return lista;
}

// A code as Firebird compares it: trailing blanks do not count.
QString chave(const TValue& v)
{
    QString texto = v.toString();
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    texto.truncate(n);
    return texto;
}

// A value as text that tells a null and each kind apart.
QString assinaturaDe(const TValue& v)
{
    return v.isNull() ? QStringLiteral("-") : QString::number(v.storage().index()) + QLatin1Char(':') + v.toString();
}
} // namespace

QString TdmGerador2026::SistemaContabilDaConta() const
{
    return QStringLiteral("CASE WHEN A.TIPO = 'S' THEN CASE WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('1','2','3','4') "
                          "THEN 'P' WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('5','6') THEN 'O' "
                          "WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('7','8') THEN 'C' ELSE NULL END "
                          "ELSE A.GRUPO END");
}

std::map<QString, TValue> TdmGerador2026::ParametrosBalancete() const
{
    return {{QStringLiteral("UG"), EntidadeParam()},
            {QStringLiteral("MES"), qint64(MesAtual.toInt())},
            {QStringLiteral("INICIO"), TValue(dtini).toDate()},
            {QStringLiteral("FIM"), TValue(dtfim).toDate()}};
}

std::array<QString, 3> TdmGerador2026::CondicoesBalancete(int passe, bool rasos) const
{
    const bool anual = Regras().RemessaFinal(FMes);
    const bool primeiroMes = MesInicial.toInt() == 1;
    const QString eventos = QStringLiteral("('8.13-22', '8.13-23', '8.13-24')");
    // The closing entries of the year count whatever their kind in December
    // and in the first year-end remittance.
    const QString encerramento = (FMes == Regras().CodigoEncerramento() || FMes == Regras().PrimeiraRemessaFinal())
                                     ? QStringLiteral("OR (Z.EVENTO IN ") + eventos + QStringLiteral(") ")
                                     : QString();
    // Those entries close the year, even when posted with an opening kind:
    // the opening of the first period (which closes before them) and of the
    // year end that takes them into its movement leaves them out, so that
    // the opening and the movement make up the closing. An entry without an
    // event is no closing event.
    const QString semEncerramento =
        QStringLiteral(" AND (Z.EVENTO IS NULL OR Z.EVENTO NOT IN ") + eventos + QStringLiteral(")");
    const QString entidade = QStringLiteral(" AND Z.UG = :UG ");
    // The second year-end remittance takes every entity.
    const QString u = (!anual || FMes == Regras().PrimeiraRemessaFinal()) ? entidade : QString();
    const QString h = passe == 1 ? QStringLiteral("33") : QStringLiteral("34");
    const QString exclusao =
        passe == 1 && ExcluiTipo32NoEncerramento() ? QStringLiteral(" AND (Z.IE NOT IN ('32')) ") : QString();
    // `e` and `x` are the closing-event and kind-32 clauses, which the
    // deepest levels lack. The period's dates meet the day of each entry,
    // whatever its time of day.
    const QString e = rasos ? encerramento : QString();
    const QString x = rasos ? exclusao : QString();
    if (anual)
        return {QStringLiteral("Z.IE <=1") + (e.isEmpty() ? QString() : semEncerramento) + u,
                QStringLiteral("CAST(Z.DATAE AS DATE) >= :INICIO AND CAST(Z.DATAE AS DATE) <= :FIM AND "
                               "((Z.IE > 1 and Z.IE <= ") + h +
                    QStringLiteral(") ") + x + e + QStringLiteral(")") + u,
                QStringLiteral("CAST(Z.DATAE AS DATE) <= :FIM AND ((Z.IE <= ") + h + QStringLiteral(") ") + x + e +
                    QStringLiteral(")") + u};
    return {primeiroMes ? QStringLiteral("Z.IE <=1") + semEncerramento + entidade
                        : QStringLiteral("Z.IE <=30 AND ") + AntesDoPeriodo(QStringLiteral("Z.DATAE")) + entidade,
            NosMesesDoPeriodo(QStringLiteral("Z.DATAE")) + QStringLiteral(" AND ((Z.IE > 1 and Z.IE <= 30) ") + e +
                QStringLiteral(")") + entidade,
            QStringLiteral("EXTRACT(MONTH FROM Z.DATAE) <= :MES AND ((Z.IE <= 30) ") + e + QStringLiteral(")") +
                entidade};
}

std::vector<std::array<QString, 3>> TdmGerador2026::GruposBalancete() const
{
    std::vector<std::array<QString, 3>> grupos;
    for (int passe = 1; passe <= (Regras().RemessaFinal(FMes) ? 2 : 1); ++passe) {
        grupos.push_back(CondicoesBalancete(passe, true));
        grupos.push_back(CondicoesBalancete(passe, false));
    }
    return grupos;
}

QStringList TdmGerador2026::SQLBalanceteVerificacaoPorNivel(int passe) const
{
    auto daConta = [&](const QString& alias, int k) {
        return condicaoDoNivel(alias, k) + FiltraDB(alias, QStringLiteral("AND"));
    };

    // The six sums of every account of level `k`, over the entries under its
    // code, worked out in one pass over the journal: a sum per account read
    // as its own subquery makes Firebird fetch the whole journal once for
    // each account and each sum (the account's code does not narrow the
    // chart before the join). Only the accounts under an account of the
    // level are read, so a level the chart does not use costs nothing. An
    // account without entries comes out of the join; its sums would all be
    // zero, and such a row is never written.
    auto somas = [&](int k, const std::array<QString, 3>& c) {
        const QString n = QStringLiteral("N%1").arg(k);
        QString texto = QStringLiteral("(SELECT Y.") + n + QStringLiteral(" AS CONTA");
        for (int i = 0; i < 6; ++i) {
            const QString lado = i % 2 == 0 ? QStringLiteral("DEBIT") : QStringLiteral("CREDI");
            texto += QStringLiteral(", COALESCE(SUM(IIF((") + c[size_t(i / 2)] + QStringLiteral("), Z.") + lado +
                     QStringLiteral(", 0)), 0) AS ") + QLatin1String(kSomas[i]);
        }
        // An entry that counts in none of the sums is left out before the grouping.
        return texto + QStringLiteral(" FROM CONDIA_TCE Z INNER JOIN CONPLA_TCE Y ON Y.BALCO = Z.BALCO") +
            MesmoDB(QStringLiteral("Y"), QStringLiteral("Z")) + QStringLiteral(" WHERE ((") + c[0] +
            QStringLiteral(") OR (") + c[1] + QStringLiteral(") OR (") + c[2] + QStringLiteral("))") +
            FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) +
            QStringLiteral(" AND EXISTS (SELECT 1 FROM CONPLA_TCE X WHERE X.BALCO = Y.") + n + QStringLiteral(" AND ") +
            daConta(QStringLiteral("X"), k) + QStringLiteral(") GROUP BY Y.") + n +
            QStringLiteral(") S INNER JOIN CONPLA_TCE A ON A.BALCO = S.CONTA WHERE ") + daConta(QStringLiteral("A"), k);
    };
    QString valores;
    for (const char* soma : kSomas)
        valores += QStringLiteral(", CAST(S.%1 AS NUMERIC(18,2)) AS %1").arg(QLatin1String(soma));
    const QString colunas = colunasDaConta(SistemaContabilDaConta());

    const std::array<QString, 3> rasos = CondicoesBalancete(passe, true);
    QStringList ate9;
    for (int k = 1; k <= 9; ++k)
        ate9 << QStringLiteral("SELECT ") + colunas + valores + QStringLiteral(" FROM ") + somas(k, rasos);

    // Levels 10 and 11 read the same partition as the others.
    const std::array<QString, 3> fundos = CondicoesBalancete(passe, false);
    QStringList ate11;
    for (int k = 10; k <= 11; ++k)
        ate11 << QStringLiteral("SELECT ") + colunas + valores + QStringLiteral(" FROM ") + somas(k, fundos);
    return {ate9.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY 1"),
            ate11.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY 1")};
}

std::vector<TConsultaArquivo> TdmGerador2026::ConsultasBalancetePorNivel(int passe) const
{
    const std::map<QString, TValue> params = ParametrosBalancete();
    std::vector<TConsultaArquivo> consultas;
    for (const QString& sql : SQLBalanceteVerificacaoPorNivel(passe))
        consultas.push_back({sql, false, ParametrosUsados(sql, params)});
    return consultas;
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLBalanceteVerificacaoPorNivel() const
{
    std::vector<TConsultaArquivo> consultas = ConsultasBalancetePorNivel(1);
    if (Regras().RemessaFinal(FMes))
        for (TConsultaArquivo& c : ConsultasBalancetePorNivel(2))
            consultas.push_back(std::move(c));
    return consultas;
}

// Two reads: the chart, each account with the levels it is an account of,
// and the journal summed once by the account of its lines, six sums for each
// set of conditions the passes and levels use. The builder rolls the lines'
// sums up to their accounts of every level.
std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLBalanceteVerificacao() const
{
    QString plano = QStringLiteral("SELECT ") + colunasDaConta(SistemaContabilDaConta());
    for (int k = 1; k <= kNiveis; ++k)
        plano += QStringLiteral(", A.N%1").arg(k);
    for (int k = 1; k <= kNiveis; ++k)
        plano += QStringLiteral(", IIF(") + condicaoDoNivel(QStringLiteral("A"), k) +
                 QStringLiteral(", 1, 0) AS NIVEL%1").arg(k);
    plano += QStringLiteral(" FROM CONPLA_TCE A") + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));

    std::vector<int> posicao;
    const std::vector<std::array<QString, 3>> conjuntos = distintos(GruposBalancete(), posicao);
    QString diario = QStringLiteral("SELECT Z.BALCO");
    QStringList algum;
    for (size_t j = 0; j < conjuntos.size(); ++j) {
        for (int i = 0; i < 6; ++i) {
            const QString lado = i % 2 == 0 ? QStringLiteral("DEBIT") : QStringLiteral("CREDI");
            diario += QStringLiteral(", COALESCE(SUM(IIF((") + conjuntos[j][size_t(i / 2)] + QStringLiteral("), Z.") +
                      lado + QStringLiteral(", 0)), 0) AS S%1_%2").arg(j).arg(i);
        }
        for (const QString& c : conjuntos[j])
            algum << QStringLiteral("(") + c + QStringLiteral(")");
    }
    // An entry that counts in none of the sums is left out before the grouping.
    // The lines are read in the table's own order and sorted once: walked in
    // the order of an account index, every line is a jump to another page,
    // several times slower than the sort on a journal of a year.
    diario += QStringLiteral(" FROM CONDIA_TCE Z WHERE (") + algum.join(QStringLiteral(" OR ")) + QStringLiteral(")") +
              FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) + QStringLiteral(" GROUP BY Z.BALCO PLAN (Z NATURAL)");

    const std::map<QString, TValue> params = ParametrosBalancete();
    return {{plano, false, ParametrosUsados(plano, params)}, {diario, false, ParametrosUsados(diario, params)}};
}

std::vector<TdmGerador2026::TLinhaBalancete> TdmGerador2026::LinhasBalanceteVerificacao()
{
    const std::vector<TConsultaArquivo> consultas = MontaSQLBalanceteVerificacao();
    std::vector<int> posicao;
    const std::vector<std::array<QString, 3>> conjuntos = distintos(GruposBalancete(), posicao);

    // The chart: each row both an account a line can post to and, at the
    // levels it is an account of, an account the statements list.
    struct TContaPlano {
        std::vector<TValue> conta;
        QString codigo;
        std::array<std::optional<QString>, kNiveis> niveis;
        unsigned niveisDaConta = 0;
    };
    std::vector<TContaPlano> plano;
    SQL(consultas[0]);
    {
        std::vector<const TField*> colunasConta;
        for (const char* nome : kColunasConta)
            colunasConta.push_back(&coluna(qryGeral, nome));
        std::array<const TField*, kNiveis> n{}, nivel{};
        for (int k = 1; k <= kNiveis; ++k) {
            n[size_t(k - 1)] = &qryGeral.FieldByName(QStringLiteral("N%1").arg(k));
            nivel[size_t(k - 1)] = &qryGeral.FieldByName(QStringLiteral("NIVEL%1").arg(k));
        }
        for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
            if (Cancelado())
                return {};
            TContaPlano c;
            for (const TField* f : colunasConta)
                c.conta.push_back(f->Value());
            c.codigo = chave(c.conta[kCodigo]);
            for (size_t k = 0; k < size_t(kNiveis); ++k) {
                const TValue v = n[k]->Value();
                if (!v.isNull())
                    c.niveis[k] = chave(v);
                if (nivel[k]->AsInteger() == 1)
                    c.niveisDaConta |= 1u << k;
            }
            plano.push_back(std::move(c));
        }
    }

    // The journal's sums by the account of its lines, one block of six per
    // set of conditions.
    QHash<QString, std::vector<Currency>> diario;
    SQL(consultas[1]);
    {
        const int somas = int(conjuntos.size()) * 6;
        for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
            if (Cancelado())
                return {};
            const TValue conta = qryGeral.Fields(0).Value();
            if (conta.isNull())
                continue;
            std::vector<Currency>& s = diario[chave(conta)];
            s.resize(size_t(somas));
            for (int i = 0; i < somas; ++i)
                s[size_t(i)] += qryGeral.Fields(i + 1).AsCurrency();
        }
    }

    std::vector<TLinhaBalancete> linhas;
    const int passes = int(posicao.size()) / 2;
    for (int passe = 1; passe <= passes; ++passe) {
        // Levels 1 to 9, then 10 and 11, each a statement of its own: a row
        // repeated in a statement is listed once.
        for (int grupo = 0; grupo < 2; ++grupo) {
            const size_t base = size_t(posicao[size_t((passe - 1) * 2 + grupo)]) * 6;
            struct TCandidata {
                const TContaPlano* conta;
                TLinhaBalancete linha;
            };
            std::vector<TCandidata> candidatas;
            for (int k = grupo == 0 ? 1 : 10; k <= (grupo == 0 ? 9 : kNiveis); ++k) {
                const unsigned bit = 1u << (k - 1);
                QHash<QString, std::array<Currency, 6>> soma;
                for (const TContaPlano& a : plano)
                    if (a.niveisDaConta & bit)
                        soma.insert(a.codigo, {});
                if (soma.isEmpty())
                    continue;
                // Every line's account adds its sums to its code at level k.
                for (const TContaPlano& y : plano) {
                    const std::optional<QString>& codigo = y.niveis[size_t(k - 1)];
                    if (!codigo || y.conta[kCodigo].isNull())
                        continue;
                    const auto alvo = soma.find(*codigo);
                    const auto d = diario.constFind(y.codigo);
                    if (alvo == soma.end() || d == diario.cend())
                        continue;
                    for (size_t i = 0; i < 6; ++i)
                        (*alvo)[i] += d->at(base + i);
                }
                for (const TContaPlano& a : plano) {
                    if (!(a.niveisDaConta & bit))
                        continue;
                    TLinhaBalancete l{passe, a.conta, soma.value(a.codigo)};
                    for (Currency& v : l.somas)
                        v = v.rounded(2);
                    candidatas.push_back({&a, std::move(l)});
                }
            }
            // The statement's order: by the account's code (the chart is one client's).
            std::stable_sort(candidatas.begin(), candidatas.end(), [](const TCandidata& a, const TCandidata& b) {
                return TValue::compare(a.linha.conta[kCodigo], b.linha.conta[kCodigo]) < 0;
            });
            QSet<QString> vistas;
            for (TCandidata& c : candidatas) {
                if (std::all_of(c.linha.somas.begin(), c.linha.somas.end(), [](Currency v) { return v == Currency(); }))
                    continue;
                QString assinatura;
                for (const TValue& v : c.linha.conta)
                    assinatura += QLatin1Char('\x1f') + assinaturaDe(v);
                for (Currency v : c.linha.somas)
                    assinatura += QLatin1Char('\x1f') + QString::number(v.raw());
                if (vistas.contains(assinatura))
                    continue;
                vistas.insert(assinatura);
                linhas.push_back(std::move(c.linha));
            }
        }
    }
    return linhas;
}

void TdmGerador2026::BalanceteVerificacao(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    if (ListaContasDoBalancete())
        CriaListaContaContabil();

    TAguarde aguarde(QStringLiteral("Aguarde\rPode Demorar!"));
    PortaGeracao().RepintaAguarde();
    const std::vector<TLinhaBalancete> linhas = LinhasBalanceteVerificacao();
    if (Cancelado())
        return;
    for (const TLinhaBalancete& l : linhas) {
        TSaldos s{l.somas[0], l.somas[1], l.somas[2], l.somas[3], l.somas[4], l.somas[5]};
        compensa(s.anteriorDevedor, s.anteriorCredor);
        compensa(s.atualDevedor, s.atualCredor);
        if (!EscreveLinhaBalancete(l, linhas))
            continue;
        const bool sintetica = l.conta[kTipoNivel].toString() == QLatin1String("S");
        const QString conta = Ret(u"S", l.conta[kCodigo], 17);
        t.Append();
        poe(t, "idOrgao", Ret(u"I", EmpresaReceita, 2));
        poe(t, "idUnidadeOrcamentaria", Ret(u"S", UnidadeReceita, 4));
        poe(t, "contaContabil", conta);
        AtribuiValorRegistro(t.FieldByName(QStringLiteral("saldoAnteriorContaDevedora")), s.anteriorDevedor);
        AtribuiValorRegistro(t.FieldByName(QStringLiteral("saldoAnteriorContaCredora")), s.anteriorCredor);
        AtribuiValorRegistro(t.FieldByName(QStringLiteral("movimentoContaDevedora")), s.movDevedor);
        AtribuiValorRegistro(t.FieldByName(QStringLiteral("movimentoContaCredora")), s.movCredor);
        AtribuiValorRegistro(t.FieldByName(QStringLiteral("saldoAtualContaDevedora")), s.atualDevedor);
        AtribuiValorRegistro(t.FieldByName(QStringLiteral("saldoAtualContaCredora")), s.atualCredor);
        poe(t, "descricao", Ret(u"S", l.conta[kDescricao], 255));
        poe(t, "escrituracao", sintetica ? QStringLiteral("N") : QStringLiteral("S"));
        if (!sintetica) {
            QString indicador = l.conta[kIndicador].toString();
            if (indicador == QLatin1String("X"))
                indicador = QStringLiteral("P");
            poe(t, "indicadorSuperavitFinanceiro", Ret(u"S", indicador, 1));
        }
        poe(t, "numeroNivelConta", Ret(u"S", l.conta[kNumeroNivel], 2));
        poe(t, "sistemaContabil", Ret(u"S", l.conta[kSistema], 1));
        poe(t, "tipoBalancete", QString::number(l.passe));
        if (ListaContasDoBalancete())
            AdicionaContaContabil(conta);
        t.Post();
        if (Cancelado())
            return;
    }
    // The court reads the accounts in code order, the balance before the
    // closing entries ahead of the one after them.
    t.SetIndexFieldNames(QStringLiteral("contaContabil;tipoBalancete"));
    aguarde.Fecha();
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

void TdmGerador2026::MontaListaContaContabil()
{
    CriaListaContaContabil();
    for (const TLinhaBalancete& l : LinhasBalanceteVerificacao()) {
        if (Cancelado())
            return;
        AdicionaContaContabil(Ret(u"S", l.conta[kCodigo], 17));
    }
}

// --------------------------------------------------------- financial assets

namespace {
// A bank or agency code as the court reads it: the number, zero-filled to
// `digitos` and cut to them; nothing when the code holds no number.
std::optional<QString> codigoBancario(const QString& texto, int digitos)
{
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    if (!ok || numero < 0)
        return std::nullopt;
    return QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')).left(digitos);
}
} // namespace

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLAtivoFinanceiro() const
{
    const bool anual = Regras().RemessaFinal(FMes);
    const bool semEntidade = FMes == Regras().UltimaRemessaFinal();
    const QString exercicio = QStringLiteral("(SELECT FIRST 1 CADCLI.MEXER FROM CADCLI") +
                              FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) + QStringLiteral(")");
    auto recurso = [this](const QString& x) {
        return QStringLiteral("COALESCE(") + CodigoRecurso(x) + QStringLiteral(", '15000000000000')");
    };
    const QString constantes = QStringLiteral("CAST(:ORGAO AS VARCHAR(10)) AS CODORGAO, "
                                              "CAST(:UNIDADE AS VARCHAR(10)) AS CODUNDORCAMENTARIA, ");
    const QString banco =
        QStringLiteral("A.BALCO_TCE AS CODCONTABALANCETE, ") + recurso(QStringLiteral("DD")) +
        QStringLiteral(" AS CODRECVINCULADO, CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.BANCO END AS CODBANCO, "
                       "CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.AGENCIA END AS CODAGENCIABANCO, "
                       "COALESCE(A.CONTA_XML, A.CONTA) AS NUMCONTACORRENTE, ");
    const QString origem =
        QStringLiteral(" FROM ORDCAI W "
                       "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = W.CONTA AND DD.CONTAD = W.CONTAD") +
        MesmoDB(QStringLiteral("DD"), QStringLiteral("W")) +
        QStringLiteral(" INNER JOIN DESCON A ON A.CONTA = DD.CONTA") +
        MesmoDB(QStringLiteral("A"), QStringLiteral("DD")) +
        QStringLiteral(" INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" ");
    const QString somaFinal = QStringLiteral(" SELECT %1, SUM(SALDOFONTEINICIAL) AS SALDOFONTEINICIAL, "
                                             "SUM(SALDOFONTEFINAL) AS SALDOFONTEFINAL, SUM(ExisteMovimento) AS ExisteMovimento, "
                                             "SUM(VALIDADOR) AS VALIDADOR FROM TABELA GROUP BY %2 ORDER BY %2");
    const QString descritivas12 = QStringLiteral("EMPRESA, CODUNDGESTORA, EXERCICIO, CODORGAO, CODUNDORCAMENTARIA, "
                                                 "CODCONTABALANCETE, CODRECVINCULADO, CODBANCO, CODAGENCIABANCO, "
                                                 "NUMCONTACORRENTE, TIPO, CLASSIFICACAO");
    const QString grupos12 = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12");
    QString sql;
    if (anual) {
        // The balances stored with each resource of the bank accounts that
        // moved in the year.
        const QString validador =
            QStringLiteral("(SELECT COALESCE(SUM(Z.DEBIT) - SUM(Z.CREDI),0) FROM CONDIA_TCE Z WHERE Z.BALCO = A.BALCO_TCE "
                           "AND CAST(Z.DATAE AS DATE) <= :FIM") +
            FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) +
            (semEntidade ? QStringLiteral(" AND Z.CONTA = W.CONTA)") : QStringLiteral(" AND Z.CONTA = W.CONTA AND Z.CONTAD = W.CONTAD)"));
        sql = QStringLiteral("WITH RECURSIVE TABELA AS (SELECT DISTINCT ") +
              (semEntidade ? QString() : QStringLiteral("A.EMPRESA, B.CGC AS CODUNDGESTORA, ")) + exercicio +
              QStringLiteral(" AS EXERCICIO, ") + constantes + banco +
              QStringLiteral("A.TIPO_AL AS TIPO, A.CLASS_AL AS CLASSIFICACAO, DD.SALDOINICIAL AS SALDOFONTEINICIAL, "
                             "DD.SALDO AS SALDOFONTEFINAL, CASE WHEN COALESCE(DD.SALDOINICIAL, 0) <> 0 OR "
                             "COALESCE(DD.SALDO, 0) <> 0 OR COALESCE(DD.DEBIT, 0) <> 0 OR COALESCE(DD.CREDI, 0) <> 0 "
                             "THEN 1 ELSE 0 END AS ExisteMovimento, ") +
              validador + QStringLiteral(" AS VALIDADOR") + origem +
              QStringLiteral("WHERE (CAST(W.DTLAN AS DATE) >= :INICIO AND CAST(W.DTLAN AS DATE) <= :FIM) ") +
              FiltraDB(QStringLiteral("W"), QStringLiteral("AND")) + QStringLiteral(")") +
              (semEntidade ? somaFinal.arg(QStringLiteral("EXERCICIO, CODORGAO, CODUNDORCAMENTARIA, CODCONTABALANCETE, "
                                                          "CODRECVINCULADO, CODBANCO, CODAGENCIABANCO, NUMCONTACORRENTE, "
                                                          "TIPO, CLASSIFICACAO"),
                                           QStringLiteral("1,2,3,4,5,6,7,8,9,10"))
                           : somaFinal.arg(descritivas12, grupos12));
    } else {
        const bool janeiro = MesInicial.toInt() == 1;
        // The opening balance: what the year opened with in the year's first
        // period, the months before the period otherwise.
        auto abertura = [&](const QString& alias, const QString& data) {
            return janeiro ? QStringLiteral("CAST(") + alias + QStringLiteral(".") + data +
                                 QStringLiteral(" AS DATE) = :JANEIRO")
                           : QStringLiteral("EXTRACT(MONTH FROM ") + alias + QStringLiteral(".") + data +
                                 QStringLiteral(") <= :MESANTERIOR");
        };
        auto diario = [&](const QString& liga) {
            const QString base = QStringLiteral(" FROM CONDIA_TCE Z WHERE ") + liga +
                                 QStringLiteral(" AND CAST(Z.DATAE AS DATE) >= :INICIO "
                                                "AND CAST(Z.DATAE AS DATE) <= :FIM") +
                                 FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) + QStringLiteral(")");
            return QStringLiteral("(SELECT CASE WHEN COALESCE(SUM(Z.DEBIT),0) > 0 THEN COALESCE(SUM(Z.DEBIT),0) "
                                  "ELSE COALESCE(SUM(Z.CREDI),0) END") +
                   base + QStringLiteral(" AS ExisteMovimento, (SELECT COALESCE(SUM(Z.DEBIT) - SUM(Z.CREDI), 0)") +
                   base + QStringLiteral(" AS VALIDADOR");
        };
        const QString grupos14 = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 ");
        const QString contas =
            QStringLiteral("SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, ") + exercicio +
            QStringLiteral(" AS EXERCICIO, ") + constantes + banco +
            QStringLiteral("W.CONTA, W.CONTAD, A.TIPO_AL AS TIPO, A.CLASS_AL AS CLASSIFICACAO, "
                           "(SELECT COALESCE(SUM(Z.CREDI) - SUM(Z.DEBIT), 0) FROM ORDCAI Z WHERE ") +
            abertura(QStringLiteral("Z"), QStringLiteral("DTLAN")) + FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) +
            QStringLiteral(" AND Z.CONTA = W.CONTA AND Z.CONTAD = W.CONTAD) AS SALDOFONTEINICIAL, "
                           "CAST(COALESCE(SUM(W.CREDI) - SUM(W.DEBIT), 0) AS NUMERIC(18,2)) AS SALDOFONTEFINAL, ") +
            diario(QStringLiteral("Z.BALCO = A.BALCO_TCE AND Z.CONTA = W.CONTA")) + origem +
            QStringLiteral("WHERE EXTRACT(MONTH FROM W.DTLAN) <= :MES") + FiltraDB(QStringLiteral("W"), QStringLiteral("AND")) +
            grupos14;
        // Financial assets of the journal that belong to no bank account's resource.
        const QString lancamentos = QStringLiteral("SELECT DISTINCT LA.UG AS EMPRESA, B.CGC AS CODUNDGESTORA, ") +
            exercicio + QStringLiteral(" AS EXERCICIO, ") + constantes +
            QStringLiteral("LA.BALCO AS CODCONTABALANCETE, ") + recurso(QStringLiteral("LA")) +
            QStringLiteral(" AS CODRECVINCULADO, COALESCE(NULLIF(LA.BANCO, ''), '00000') AS CODBANCO, "
                           "COALESCE(NULLIF(LA.AGENCIA, ''), '00000') AS CODAGENCIABANCO, "
                           "COALESCE(LA.CONTA_XML, LA.CONTA) AS NUMCONTACORRENTE, LA.CONTA, LA.CONTAD, "
                           "'9' AS TIPO, '9' AS CLASSIFICACAO, "
                           "(SELECT COALESCE(SUM(Z.CREDI) - SUM(Z.DEBIT), 0) FROM CONDIA_TCE Z WHERE Z.UG = LA.UG "
                           "AND Z.BALCO = LA.BALCO AND ") +
            abertura(QStringLiteral("Z"), QStringLiteral("DATAE")) +
            FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) +
            QStringLiteral(") AS SALDOFONTEINICIAL, CAST(COALESCE(SUM(LA.CREDI) - SUM(LA.DEBIT), 0) AS NUMERIC(18,2)) "
                           "AS SALDOFONTEFINAL, ") +
            diario(QStringLiteral("Z.BALCO = LA.BALCO AND Z.UG = LA.UG")) +
            QStringLiteral(" FROM CONDIA_TCE LA INNER JOIN TABEMPRESA B ON B.EMPRESA = LA.UG") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("LA")) +
            QStringLiteral(" INNER JOIN CONPLA_TCE PL ON PL.BALCO = LA.BALCO") +
            MesmoDB(QStringLiteral("PL"), QStringLiteral("LA")) +
            QStringLiteral(" WHERE (LA.BALCO LIKE '1%') AND (COALESCE(LA.ISF, PL.IDENTIFICADOR_SUP_FINAN) = 'F') "
                           "AND (LA.IE <=34) AND NOT EXISTS (SELECT 1 FROM DESCON_DETALHE X WHERE X.CONTA = LA.CONTA "
                           "AND X.CONTAD = LA.CONTAD") +
            FiltraDB(QStringLiteral("X"), QStringLiteral("AND")) +
            QStringLiteral(") AND EXTRACT(MONTH FROM LA.DATAE) <= :MES") +
            FiltraDB(QStringLiteral("LA"), QStringLiteral("AND")) + grupos14;
        sql = QStringLiteral("WITH RECURSIVE TABELA AS (") + contas +
              (AtivosSemContaBancaria() ? QStringLiteral("UNION ALL ") + lancamentos : QString()) +
              QStringLiteral(")") + somaFinal.arg(descritivas12, grupos12);
    }
    return {{sql, !semEntidade, ParametrosUsados(sql, ParametrosAtivoFinanceiro())}};
}

std::map<QString, TValue> TdmGerador2026::ParametrosAtivoFinanceiro() const
{
    return {
        {QStringLiteral("ORGAO"), EmpresaReceita},
        {QStringLiteral("UNIDADE"), UnidadeReceita},
        {QStringLiteral("INICIO"), TValue(dtini).toDate()},
        {QStringLiteral("FIM"), TValue(dtfim).toDate()},
        {QStringLiteral("MES"), qint64(MesAtual.toInt())},
        {QStringLiteral("MESANTERIOR"), qint64(MesInicial.toInt() - 1)},
        {QStringLiteral("JANEIRO"), QDate(ExercicioCliente(), 1, 1)},
    };
}

void TdmGerador2026::AtivoFinanceiro(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TAguarde aguarde(QStringLiteral("Aguarde..."), 99);
    PortaGeracao().RepintaAguarde();
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    // Without the trial balance in this run, its accounts are worked out here.
    if (ListaContasDoBalancete() && !CdsBalanceteVerificacaoContaContabil.Active()) {
        MontaListaContaContabil();
        if (Cancelado())
            return;
    }

    SQL(MontaSQLAtivoFinanceiro().front());
    aguarde.Fecha();

    const QString correcao = QStringLiteral("Clique no botão \"Tipo Conta Banc.\" no Módulo Gerador e informe!!!");
    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        const bool comValor = coluna(qryGeral, "SALDOFONTEFINAL").AsCurrency() != Currency() ||
                              coluna(qryGeral, "SALDOFONTEINICIAL").AsCurrency() != Currency() ||
                              coluna(qryGeral, "VALIDADOR").AsCurrency() != Currency() ||
                              coluna(qryGeral, "ExisteMovimento").AsCurrency() != Currency();
        if ((comValor && ContaComValorSemBalancete()) || (ListaContasDoBalancete() && ExisteContaContabil(qryGeral))) {
            const QString conta = coluna(qryGeral, "NUMCONTACORRENTE").AsString();
            const QString contaContabil = coluna(qryGeral, "CODCONTABALANCETE").AsString();
            t.Append();
            poe(t, "idOrgao", Ret(u"I", coluna(qryGeral, "CODORGAO").Value(), 2));
            poe(t, "idUnidadeOrcamentaria", Ret(u"S", coluna(qryGeral, "CODUNDORCAMENTARIA").Value(), 4));
            poe(t, "contaContabil", Ret(u"S", contaContabil, 17));
            poe(t, "idRecursoVinculado", Ret(u"S", coluna(qryGeral, "CODRECVINCULADO").Value(), DigitosRecursoContaDisponibilidade()));
            // A code without a number cannot go to the court as it is; the
            // record still goes, with zeros, and the log says which account.
            const QString codBanco = coluna(qryGeral, "CODBANCO").AsString().trimmed();
            const std::optional<QString> banco = codigoBancario(codBanco, 3);
            if (!banco)
                LOG(QStringLiteral("E"),
                    QStringLiteral("Código do Banco da Conta Bancária inválido (Conta: ") + conta +
                        QStringLiteral(", Conta Contábil: ") + contaContabil + QStringLiteral(", Banco: \"") + codBanco +
                        QStringLiteral("\")"),
                    QStringLiteral("Entre no Módulo Contas, no cadastro da Conta Bancária, e informe o número do banco."));
            poe(t, "banco", Ret(u"S", banco.value_or(QStringLiteral("000")), 3));
            const QString codAgencia = coluna(qryGeral, "CODAGENCIABANCO").AsString();
            const std::optional<QString> agencia = codigoBancario(RetornaSomenteNumeros(codAgencia), 5);
            if (!agencia)
                LOG(QStringLiteral("E"),
                    QStringLiteral("Código da Agência da Conta Bancária inválido (Conta: ") + conta +
                        QStringLiteral(", Conta Contábil: ") + contaContabil + QStringLiteral(", Agência: \"") +
                        codAgencia.trimmed() + QStringLiteral("\")"),
                    QStringLiteral("Entre no Módulo Contas, no cadastro da Conta Bancária, e informe o número da agência."));
            poe(t, "agenciaBanco", Ret(u"S", agencia.value_or(QStringLiteral("00000")), 5));
            poe(t, "numeroContaCorrente", Ret(u"S", conta, 20));
            const QString tipo = coluna(qryGeral, "TIPO").AsString();
            if (!tipo.trimmed().isEmpty())
                poe(t, "tipo", Ret(u"I", tipo, 1));
            else
                LOG(QStringLiteral("E"),
                    QStringLiteral("Tipo (TCE) da Conta Bancária não Informado (Conta: ") + conta + QStringLiteral(")"),
                    correcao);
            const QString classificacao = coluna(qryGeral, "CLASSIFICACAO").AsString();
            if (!classificacao.trimmed().isEmpty())
                poe(t, "classificacao", Ret(u"I", classificacao, 1));
            else
                LOG(QStringLiteral("E"),
                    QStringLiteral("Classificação (TCE) da Conta Bancária não Informado (Conta: ") + conta +
                        QStringLiteral(")"),
                    correcao);
            AtribuiValorRegistro(t.FieldByName(QStringLiteral("saldoFonteInicial")),
                                 coluna(qryGeral, "SALDOFONTEINICIAL").Value(), 15);
            AtribuiValorRegistro(t.FieldByName(QStringLiteral("saldoFonteFinal")),
                                 coluna(qryGeral, "SALDOFONTEFINAL").Value(), 15);
            t.Post();
        }
        if (Cancelado())
            return;
    }
    FechaListaContaContabil();
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

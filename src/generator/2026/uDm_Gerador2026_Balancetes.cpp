// The trial balance and the financial assets by bank account and resource.
#include "uDm_Gerador2026.h"

#include "Construtores.h"

#include "GeracaoPorta.h"
#include "Funcoes.h"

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

TSaldos leSaldos(const TDataSet& q)
{
    auto valor = [&](const char* nome) { return coluna(q, nome).AsCurrency(); };
    TSaldos s{valor("SALDOANTCONTADEVEDORA"), valor("SALDOANTCONTACREDORA"), valor("MOVCONTADEVEDORA"),
              valor("MOVCONTACREDORA"),       valor("SALDOATUALCONTADEVEDORA"), valor("SALDOATUALCONTACREDORA")};
    return s;
}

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

std::map<QString, TValue> TdmGerador2026::ParametrosBalancete() const
{
    return {{QStringLiteral("UG"), EntidadeParam()},
            {QStringLiteral("MES"), qint64(MesAtual.toInt())},
            {QStringLiteral("INICIO"), TValue(dtini).toDate()},
            {QStringLiteral("FIM"), TValue(dtfim).toDate()}};
}

QStringList TdmGerador2026::SQLBalanceteVerificacao(int passe) const
{
    const bool anual = Regras().RemessaFinal(FMes);
    const bool primeiroMes = MesAtual.toInt() == 1;
    // The closing entries of the year count whatever their kind in December
    // and in the first year-end remittance.
    const QString encerramento = (FMes == Regras().CodigoEncerramento() || FMes == Regras().PrimeiraRemessaFinal())
                                     ? QStringLiteral("OR (Z.EVENTO IN ('8.13-22', '8.13-23', '8.13-24')) ")
                                     : QString();
    const QString entidade = QStringLiteral(" AND Z.UG = :UG ");
    // The second year-end remittance takes every entity.
    const QString u = (!anual || FMes == Regras().PrimeiraRemessaFinal()) ? entidade : QString();
    const QString h = passe == 1 ? QStringLiteral("33") : QStringLiteral("34");
    const QString exclusao = passe == 1 ? QStringLiteral(" AND (Z.IE NOT IN ('32')) ") : QString();

    // The conditions of the opening, movement and closing sums; `e` and `x`
    // are the closing-event and kind-32 clauses, which the deepest levels lack.
    // The period's dates meet the day of each entry, whatever its time of day.
    auto condicoes = [&](const QString& e, const QString& x) -> std::array<QString, 3> {
        if (anual)
            return {QStringLiteral("Z.IE <=1") + u,
                    QStringLiteral("CAST(Z.DATAE AS DATE) >= :INICIO AND CAST(Z.DATAE AS DATE) <= :FIM AND "
                                   "((Z.IE > 1 and Z.IE <= ") + h +
                        QStringLiteral(") ") + x + e + QStringLiteral(")") + u,
                    QStringLiteral("CAST(Z.DATAE AS DATE) <= :FIM AND ((Z.IE <= ") + h + QStringLiteral(") ") + x + e +
                        QStringLiteral(")") + u};
        return {primeiroMes ? QStringLiteral("Z.IE <=1") + entidade
                            : QStringLiteral("Z.IE <=30 AND EXTRACT(MONTH FROM Z.DATAE) < :MES") + entidade,
                QStringLiteral("EXTRACT(MONTH FROM Z.DATAE) = :MES AND ((Z.IE > 1 and Z.IE <= 30) ") + e +
                    QStringLiteral(")") + entidade,
                QStringLiteral("EXTRACT(MONTH FROM Z.DATAE) <= :MES AND ((Z.IE <= 30) ") + e + QStringLiteral(")") +
                    entidade};
    };

    // The accounts of level `k` under `alias`: the code is the account's own
    // at that level and, below the first, differs from its parent's.
    auto daConta = [&](const QString& alias, int k) {
        QString texto = alias + QStringLiteral(".BALCO = ") + alias + QStringLiteral(".N%1").arg(k);
        if (k > 1)
            texto += QStringLiteral(" AND %1.N%2 <> %1.N%3").arg(alias).arg(k).arg(k - 1);
        return texto + FiltraDB(alias, QStringLiteral("AND"));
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

    QString nivel = QStringLiteral("CAST(CASE");
    for (int k = 1; k <= 10; ++k)
        nivel += QStringLiteral(" WHEN A.BALCO = A.N%1 THEN %1").arg(k);
    // An account of level 11 reports level 10: the court's layout reads it so.
    nivel += QStringLiteral(" ELSE 10 END AS INTEGER) AS NUMNIVELCONTA");
    const QString colunas =
        QStringLiteral("A.BALCO AS CODCONTABALANCETE, A.TITCO AS DESCRICAO, A.TIPO AS TIPONIVELCONTA, A.D_C, "
                       "A.IDENTIFICADOR_SUP_FINAN, ") +
        nivel +
        QStringLiteral(", CASE WHEN A.TIPO = 'S' THEN CASE WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('1','2','3','4') "
                       "THEN 'P' WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('5','6') THEN 'O' "
                       "WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('7','8') THEN 'C' ELSE NULL END "
                       "ELSE A.GRUPO END AS SISTEMACONTABIL, '1' AS TIPOBALANCETE");

    const std::array<QString, 3> rasos = condicoes(encerramento, exclusao);
    QStringList ate9;
    for (int k = 1; k <= 9; ++k)
        ate9 << QStringLiteral("SELECT ") + colunas + valores + QStringLiteral(" FROM ") + somas(k, rasos);

    // Levels 10 and 11 read the same partition as the others.
    const std::array<QString, 3> fundos = condicoes(QString(), QString());
    QStringList ate11;
    for (int k = 10; k <= 11; ++k)
        ate11 << QStringLiteral("SELECT ") + colunas + valores + QStringLiteral(" FROM ") + somas(k, fundos);
    return {ate9.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY 1"),
            ate11.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY 1")};
}

std::vector<TConsultaArquivo> TdmGerador2026::ConsultasBalancete(int passe) const
{
    const std::map<QString, TValue> params = ParametrosBalancete();
    std::vector<TConsultaArquivo> consultas;
    for (const QString& sql : SQLBalanceteVerificacao(passe))
        consultas.push_back({sql, false, ParametrosUsados(sql, params)});
    return consultas;
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLBalanceteVerificacao() const
{
    std::vector<TConsultaArquivo> consultas = ConsultasBalancete(1);
    if (Regras().RemessaFinal(FMes))
        for (TConsultaArquivo& c : ConsultasBalancete(2))
            consultas.push_back(std::move(c));
    return consultas;
}

void TdmGerador2026::BalanceteVerificacao(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    CriaListaContaContabil();

    const bool anual = Regras().RemessaFinal(FMes);
    TAguarde aguarde(QStringLiteral("Aguarde\rPode Demorar!"));
    PortaGeracao().RepintaAguarde();
    for (int passe = 1; passe <= (anual ? 2 : 1); ++passe) {
        const QString tipoBalancete = QString::number(passe);
        for (const TConsultaArquivo& consulta : ConsultasBalancete(passe)) {
            SQL(consulta);
            for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
                TSaldos s = leSaldos(qryGeral);
                if (!s.Zerado()) {
                    compensa(s.anteriorDevedor, s.anteriorCredor);
                    compensa(s.atualDevedor, s.atualCredor);
                    const bool sintetica = coluna(qryGeral, "TIPONIVELCONTA").AsString() == QLatin1String("S");
                    const QString conta = Ret(u"S", coluna(qryGeral, "CODCONTABALANCETE").Value(), 17);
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
                    poe(t, "descricao", Ret(u"S", coluna(qryGeral, "DESCRICAO").Value(), 255));
                    poe(t, "escrituracao", sintetica ? QStringLiteral("N") : QStringLiteral("S"));
                    if (!sintetica) {
                        QString indicador = coluna(qryGeral, "IDENTIFICADOR_SUP_FINAN").AsString();
                        if (indicador == QLatin1String("X"))
                            indicador = QStringLiteral("P");
                        poe(t, "indicadorSuperavitFinanceiro", Ret(u"S", indicador, 1));
                    }
                    poe(t, "numeroNivelConta", Ret(u"S", coluna(qryGeral, "NUMNIVELCONTA").Value(), 2));
                    poe(t, "sistemaContabil", Ret(u"S", coluna(qryGeral, "SISTEMACONTABIL").Value(), 1));
                    poe(t, "tipoBalancete", tipoBalancete);
                    AdicionaContaContabil(conta);
                    t.Post();
                }
                if (Cancelado())
                    return;
            }
        }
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
    const bool anual = Regras().RemessaFinal(FMes);
    for (int passe = 1; passe <= (anual ? 2 : 1); ++passe) {
        for (const TConsultaArquivo& consulta : ConsultasBalancete(passe)) {
            SQL(consulta);
            for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
                if (Cancelado())
                    return;
                if (!leSaldos(qryGeral).Zerado())
                    AdicionaContaContabil(Ret(u"S", coluna(qryGeral, "CODCONTABALANCETE").Value(), 17));
            }
        }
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
        const bool janeiro = MesAtual.toInt() == 1;
        // The opening balance: what the year opened with in January, the
        // months before the period otherwise.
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
    const std::map<QString, TValue> todos{
        {QStringLiteral("ORGAO"), EmpresaReceita},
        {QStringLiteral("UNIDADE"), UnidadeReceita},
        {QStringLiteral("INICIO"), TValue(dtini).toDate()},
        {QStringLiteral("FIM"), TValue(dtfim).toDate()},
        {QStringLiteral("MES"), qint64(MesAtual.toInt())},
        {QStringLiteral("MESANTERIOR"), qint64(MesAtual.toInt() - 1)},
        {QStringLiteral("JANEIRO"), QDate(ExercicioCliente(), 1, 1)},
    };
    return {{sql, !semEntidade, ParametrosUsados(sql, todos)}};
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
    if (!CdsBalanceteVerificacaoContaContabil.Active()) {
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
        if (comValor || ExisteContaContabil(qryGeral)) {
            const QString conta = coluna(qryGeral, "NUMCONTACORRENTE").AsString();
            const QString contaContabil = coluna(qryGeral, "CODCONTABALANCETE").AsString();
            t.Append();
            poe(t, "idOrgao", Ret(u"I", coluna(qryGeral, "CODORGAO").Value(), 2));
            poe(t, "idUnidadeOrcamentaria", Ret(u"S", coluna(qryGeral, "CODUNDORCAMENTARIA").Value(), 4));
            poe(t, "contaContabil", Ret(u"S", contaContabil, 17));
            poe(t, "idRecursoVinculado", Ret(u"S", coluna(qryGeral, "CODRECVINCULADO").Value(), 14));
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

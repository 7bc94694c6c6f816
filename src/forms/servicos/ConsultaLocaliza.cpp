/*
 * Opens the picker queries for entities and entity groups, and runs the chart-of-accounts search
 * of TConsultaPCASP. Procura builds the SQL and its named parameters from a TBusca, opens Query1
 * and then calls aplicaFiltro, which applies the caller's prefix and the user-only choice to the
 * open rows on the client side. The two setters store their value and call aplicaFiltro again, so
 * a change shows at once on an open result, or at the next Procura otherwise.
 */
#include "ConsultaLocaliza.h"

#include "Funcoes.h"
#include "PesquisaTexto.h"

#include <QRegularExpression>

using PesquisaTexto::Particao;

namespace ConsultaLocaliza {

void AbreEmpresas(TFDQuery& q, TCadCli* cadCli)
{
    q.Close();
    // Particao fills every %1 with the Z condition inside both subqueries, and %2 restricts the
    // outer TABEMPRESA rows. An entity is listed when it has a line in DESDIS or in RECDIS.
    q.SetSQL(QStringLiteral("SELECT A.EMPRESA, A.NOME FROM TABEMPRESA A WHERE A.EMPRESA >= 0 "
                            "AND (A.EMPRESA IN (SELECT EMPRESA FROM DESDIS Z WHERE 1 = 1%1) "
                            "OR A.EMPRESA IN (SELECT EMPRESA FROM RECDIS Z WHERE 1 = 1%1))%2 ORDER BY A.NOME")
                 .arg(Particao(cadCli, QStringLiteral("Z")), Particao(cadCli, QStringLiteral("A"))));
    q.Open();
}

void AbreGrupos(TFDQuery& q)
{
    q.Close();
    q.SetSQL(QStringLiteral("SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO ORDER BY GRUPO"));
    q.Open();
}

} // namespace ConsultaLocaliza

namespace {
// Query1's columns before SALDO; aplicaFiltro reads BALCO and USUARIO from this list.
const char* kColunas = "C.BALCO, C.TIPO, C.TITCO, C.D_C, C.GRUPO, C.ESPECIFIC, C.USUARIO, C.FUNCAO, "
                       "C.IDENTIFICADOR_SUP_FINAN";

bool Numero(const QString& texto)
{
    // An optional minus and one to nine digits, after trimming, so the value always fits a 32-bit
    // int: " 42 " passes; "1234567890", "4.2" and "" do not.
    static const QRegularExpression inteiro(QStringLiteral("^-?\\d{1,9}$"));
    return inteiro.match(texto.trimmed()).hasMatch();
}
} // namespace

TConsultaPCASP::TConsultaPCASP(TFDConnection& conexao, TCadCli* cadCli)
    : Query1(&conexao, QStringLiteral("Query1")), sqlcorrente(&conexao, QStringLiteral("sqlcorrente")),
      m_conexao(conexao), m_cadCli(cadCli)
{
}

void TConsultaPCASP::Procura(const TBusca& busca, const QString& entidade)
{
    QStringList condicoes;
    std::map<QString, TValue> parametros;
    if (!busca.sistema.isEmpty()) {
        // Accounts with an empty GRUPO belong to every system, so they match any choice.
        condicoes << QStringLiteral("(C.GRUPO = '' OR C.GRUPO = :SISTEMA)");
        parametros[QStringLiteral("SISTEMA")] = busca.sistema;
    }
    if (!busca.descricao.trimmed().isEmpty()) {
        const TFiltroLike f = MontaFiltroLike(QStringLiteral("C.TITCO"), busca.descricao);
        condicoes << f.Condicao;
        for (const auto& [nome, valor] : f.Parametros)
            parametros[nome] = valor;
    }
    if (!busca.codigo.trimmed().isEmpty()) {
        // A prefix match: the code "1.1_" becomes "1.1\_%", so its "_" matches only itself.
        condicoes << QStringLiteral("C.BALCO LIKE :CODIGO ESCAPE '\\'");
        parametros[QStringLiteral("CODIGO")] = PesquisaTexto::EscapaLike(busca.codigo.trimmed()) + QLatin1Char('%');
    }
    if (!busca.detalhe.isEmpty()) {
        condicoes << QStringLiteral("C.ESPECIFIC = :DETALHE");
        parametros[QStringLiteral("DETALHE")] = busca.detalhe;
    }
    const QString particao = Particao(m_cadCli, QStringLiteral("C"));
    // With the default connector the text begins with "AND ". mid(4) of the trimmed text drops it
    // ("AND C.X = 1" becomes "C.X = 1"), so it can join the other conditions.
    if (!particao.isEmpty())
        condicoes << particao.trimmed().mid(4); // without its leading "AND"

    // Debits less credits of the journal per account, of one entity when asked.
    QString saldo = QStringLiteral("SELECT J.BALCO, CAST(COALESCE(SUM(J.DEBIT),0)-COALESCE(SUM(J.CREDI),0) AS NUMERIC(14,2)) "
                                   "SALDO FROM CONDIA_TCE J WHERE 1 = 1") +
                    Particao(m_cadCli, QStringLiteral("J"));
    if (!entidade.trimmed().isEmpty()) {
        saldo += QStringLiteral(" AND J.UG = :UG");
        // A text that is not a number binds an empty TValue instead of a converted number.
        parametros[QStringLiteral("UG")] = Numero(entidade) ? TValue(qint64(entidade.trimmed().toLongLong())) : TValue();
    }
    saldo += QStringLiteral(" GROUP BY 1");

    Query1.Close();
    // The LEFT JOIN keeps accounts without journal entries, whose SALDO is null. WHERE is written
    // only when some condition exists, and its parts are joined by AND.
    Query1.SetSQL(QStringLiteral("SELECT ") + QLatin1String(kColunas) + QStringLiteral(", S.SALDO FROM CONPLA_TCE C LEFT JOIN (") +
                  saldo + QStringLiteral(") S ON S.BALCO = C.BALCO") +
                  (condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "))) +
                  QStringLiteral(" ORDER BY C.BALCO"));
    for (const auto& [nome, valor] : parametros)
        Query1.ParamByName(nome).SetValue(valor);
    Query1.Open();
    aplicaFiltro();
}

void TConsultaPCASP::SetPrefixoChamador(const QString& prefixo)
{
    m_prefixo = prefixo;
    aplicaFiltro();
}

void TConsultaPCASP::SetSoContasUsuario(bool so)
{
    m_soUsuario = so;
    aplicaFiltro();
}

void TConsultaPCASP::aplicaFiltro()
{
    // On a closed query nothing is filtered; the stored values still reach the next Procura.
    if (!Query1.Active())
        return;
    const QString prefixo = m_prefixo;
    const bool soUsuario = m_soUsuario;
    // The lambda captures copies, so later changes to the members reach the filter only through
    // another call here. An empty prefix matches every account.
    Query1.SetFilter([prefixo, soUsuario](const TRecordView& r) {
        if (!r[QStringLiteral("BALCO")].toString().startsWith(prefixo))
            return false;
        return !soUsuario || !r[QStringLiteral("USUARIO")].isNull();
    });
    // Filtering is switched on only when there is a limit; First moves to the first row that
    // passes.
    Query1.SetFiltered(!prefixo.isEmpty() || soUsuario);
    Query1.First();
}

QStringList TConsultaPCASP::Sistemas()
{
    TFDQuery q(&m_conexao);
    q.Open(QStringLiteral("SELECT DISTINCT GRUPO FROM CONPLA_TCE WHERE GRUPO IS NOT NULL") +
           Particao(m_cadCli, QString()) + QStringLiteral(" ORDER BY GRUPO"));
    QStringList grupos;
    for (; !q.Eof(); q.Next())
        grupos << q.Fields(0).AsString();
    return grupos;
}

void TConsultaPCASP::AbreDetalhes()
{
    sqlcorrente.Close();
    sqlcorrente.SetSQL(QStringLiteral("SELECT DISTINCT PLANO_TCE.ESPECIFIC FROM GRUPO INNER JOIN PLANO_TCE ON "
                                      "PLANO_TCE.CONTA = GRUPO.CONTA ORDER BY 1"));
    sqlcorrente.Open();
}

QString TConsultaPCASP::NomeEntidade(const QString& entidade)
{
    if (!Numero(entidade))
        return {};
    // A null result, meaning no entity with that number, reads as an empty name.
    const TValue nome = m_conexao.ExecSQLScalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA") +
                                                    Particao(m_cadCli, QString()),
                                                {{QStringLiteral("EMPRESA"), qint64(entidade.trimmed().toLongLong())}});
    return nome.isNull() ? QString() : nome.toString();
}

/*
 * Turns the user's entity choice into an extra SQL condition on C.EMPRESA, which Para rewrites for
 * another column.
 */
#include "CondicaoEntidade.h"

#include "Funcoes.h"
#include "Intercept.FireDAC.h"

QString TCondicaoEntidade::Para(const QString& coluna) const
{
    // Works on a copy and replaces every occurrence. With coluna "L.EMPRESA", " AND C.EMPRESA =
    // :EMPRESA" becomes " AND L.EMPRESA = :EMPRESA".
    return QString(sql).replace(QStringLiteral("C.EMPRESA"), coluna);
}

TCondicaoEntidade MontaCondicaoEntidade(TFDConnection& conexao, TEscolhaEntidade escolha, const QString& entidade,
                                        const QString& grupo)
{
    TCondicaoEntidade c;
    if (escolha == TEscolhaEntidade::Entidade) {
        const QString texto = entidade.trimmed();
        // An empty entity warns and sets parar so the caller stops.
        if (texto.isEmpty()) {
            MostraMensagemOK(QStringLiteral("Empresa deve ser informada!"), TMsgDlgType::mtWarning);
            c.parar = true;
            return c;
        }
        // An entity number is a plain number of the size the database keeps;
        // anything else names no entity.
        bool ok = true;
        // Only ASCII digits pass, so signs and inner spaces are rejected; toInt then fails on a
        // number beyond int, such as "99999999999".
        for (QChar ch : texto)
            ok = ok && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        const int numero = ok ? texto.toInt(&ok) : 0;
        if (!ok) {
            MostraMensagemOK(QStringLiteral("O número de Empresa \"%1\" não é válido!").arg(texto),
                             TMsgDlgType::mtWarning);
            c.parar = true;
            return c;
        }
        // The number goes in as the EMPRESA parameter, not in the SQL text.
        c.sql = QStringLiteral(" AND C.EMPRESA = :EMPRESA");
        c.usaParametro = true;
        c.empresa = numero;
    } else if (escolha == TEscolhaEntidade::Grupo && !grupo.trimmed().isEmpty()) {
        const QString lista = ACHA_GRUPO(QStringLiteral("C."), grupo.trimmed(), conexao);
        // A group with no entities warns but does not set parar, so the query still runs with no
        // extra condition.
        if (lista.isEmpty())
            MostraMensagemOK(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                             TMsgDlgType::mtWarning);
        else
            c.sql = QStringLiteral(" AND ") + lista;
    }
    return c;
}

#include "CondicaoEntidade.h"

#include "Funcoes.h"
#include "Intercept.FireDAC.h"

QString TCondicaoEntidade::Para(const QString& coluna) const
{
    return QString(sql).replace(QStringLiteral("C.EMPRESA"), coluna);
}

TCondicaoEntidade MontaCondicaoEntidade(TFDConnection& conexao, TEscolhaEntidade escolha, const QString& entidade,
                                        const QString& grupo)
{
    TCondicaoEntidade c;
    if (escolha == TEscolhaEntidade::Entidade) {
        bool ok = false;
        const int numero = entidade.trimmed().toInt(&ok);
        if (!ok) {
            MostraMensagemOK(QStringLiteral("Empresa deve ser informada!"), TMsgDlgType::mtWarning);
            c.parar = true;
            return c;
        }
        c.sql = QStringLiteral(" AND C.EMPRESA = :EMPRESA");
        c.usaParametro = true;
        c.empresa = numero;
    } else if (escolha == TEscolhaEntidade::Grupo && !grupo.trimmed().isEmpty()) {
        const QString lista = ACHA_GRUPO(QStringLiteral("C."), grupo.trimmed(),
                                         [&conexao](const QString& sql, const std::vector<TValue>& parametros) {
                                             std::vector<TValue> empresas;
                                             for (auto& linha : conexao.Run(sql, parametros, true).rows)
                                                 empresas.push_back(linha.at(0));
                                             return empresas;
                                         });
        if (lista.isEmpty())
            MostraMensagemOK(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                             TMsgDlgType::mtWarning);
        else
            c.sql = QStringLiteral(" AND ") + lista;
    }
    return c;
}

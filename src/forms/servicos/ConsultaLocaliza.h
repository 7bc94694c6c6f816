#pragma once
#include "Intercept.FireDAC.h"

#include <QString>
#include <QStringList>

class TCadCli;

// What the pickers of entities, entity groups and court accounts read.
namespace ConsultaLocaliza {
// Entities with budget or revenue lines, by name.
void AbreEmpresas(TFDQuery& q, TCadCli* cadCli);
void AbreGrupos(TFDQuery& q);
} // namespace ConsultaLocaliza

// The court's chart of accounts with each account's balance in the court's
// journal, searched by the user and limited by what the caller asks.
class TConsultaPCASP {
public:
    TConsultaPCASP(TFDConnection& conexao, TCadCli* cadCli);

    TFDQuery Query1;
    TFDQuery sqlcorrente;

    // A search; empty texts ask nothing of their column.
    struct TBusca {
        QString sistema;   // group ("" accounts count in every group)
        QString descricao; // pieces of the description (see MontaFiltroLike)
        QString codigo;    // beginning of the account
        QString detalhe;   // detail of the current account
    };
    // Runs a search; the balances are of `entidade` (empty: every journal entry).
    void Procura(const TBusca& busca, const QString& entidade);
    // The caller's limit (accounts beginning with it); kept whatever the user filters.
    void SetPrefixoChamador(const QString& prefixo);
    const QString& PrefixoChamador() const { return m_prefixo; }
    // Only accounts the user inserted.
    void SetSoContasUsuario(bool so);
    bool SoContasUsuario() const { return m_soUsuario; }

    // The groups of the list "Sistema".
    QStringList Sistemas();
    void AbreDetalhes();
    // The entity's name; empty when there is none with that number (or the text is no number).
    QString NomeEntidade(const QString& entidade);

private:
    void aplicaFiltro();

    TFDConnection& m_conexao;
    TCadCli* m_cadCli;
    QString m_prefixo;
    bool m_soUsuario = false;
};

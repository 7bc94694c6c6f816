#pragma once
#include "CondicaoEntidade.h"
#include "Value.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TCadCli;
class TFDConnection;

// One commitment of the payables blocks (earlier exercises, current exercise).
struct TLinhaRestos {
    qint64 NEMPG = 0;
    QDate DATAE;
    QString INSMF, CODIFNOME, CFPRO, CATEC;
    Currency SALDOANT, INSCRICAO, INCORPORACAO, PROCESSADO, NPROCESSADO, PAGO, ANULA, SALDO;
    bool operator==(const TLinhaRestos&) const = default;
};

// One account line of the liability accounts block.
struct TLinhaPassivo {
    QString GRUPO, GRUPONOME, BALCO, TITCO;
    Currency SALDOANT, INSCRICAO, INCORPORACAO, PAGO, DESINCORPORACAO, SALDO;
    bool operator==(const TLinhaPassivo&) const = default;
};

// The sums of a block's amounts, in the block's column order.
std::vector<Currency> SomaRestos(const std::vector<TLinhaRestos>& linhas);
std::vector<Currency> SomaPassivo(const std::vector<TLinhaPassivo>& linhas);

struct TPassivoFinanceiro {
    int ano = 0;
    QDate dataFinal;
    std::vector<TLinhaRestos> CdsRestos;      // earlier exercises, by date then number
    std::vector<TLinhaRestos> CdsRestosExerc; // the current exercise
    std::vector<TLinhaPassivo> CdsPassivo;    // by group, then account
};

// The statement of financial liabilities at the end of a bimester.
class TdmPassivoFinanceiro {
public:
    // `cadCli` gives the data partition's filter (nothing: no filter).
    TdmPassivoFinanceiro(TFDConnection& conexao, TCadCli* cadCli, int ano);

    QString FEntidade;
    QString FGrupoEnt;
    int FcbBim = 0; // 0 to 5
    TEscolhaEntidade FREntidade = TEscolhaEntidade::Consolidado;

    // The last day of the bimester's second month.
    QDate FDataFinal() const;
    // Nothing when the entity choice stops the report (the user was warned).
    std::optional<TPassivoFinanceiro> Calcula();

private:
    QString Db(const QString& alias) const;
    std::vector<TLinhaRestos> Restos(const QString& sql, const TCondicaoEntidade& ent);
    std::vector<TLinhaPassivo> Contas(const QString& sql, const TCondicaoEntidade& ent, const QString& grupo,
                                      const QString& nomeGrupo);

    TFDConnection& m_conexao;
    TCadCli* m_cadCli;
    int m_ano;
};

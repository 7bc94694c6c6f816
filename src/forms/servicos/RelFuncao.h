#pragma once
#include "CondicaoEntidade.h"
#include "Value.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TCadCli;
class TFDConnection;

// One budget function: allocations, committed and liquidated amounts in the period.
struct TLinhaFuncao {
    QString FUNCAO, FUNCAONOME;
    Currency DOT_INICIAL, DOT_ATUAL, EMP_ACUMULADA, LIQ_ACUMULADA;
    Currency PERC_EMPENHADO, PERC_LIQUIDADO; // percent, rounded to four places (PercentualDaLinha)
    bool operator==(const TLinhaFuncao&) const = default;
};

// A line's percentage executed: executed / updated allocation * 100 of the
// two-decimal amounts, rounded to four places as the total is; 0 without a
// positive updated allocation.
Currency PercentualDaLinha(Currency executado, Currency dotacaoAtualizada);

struct TRelFuncaoDados {
    QString tipo; // "E" committed, "L" liquidated
    QDate inicio, fim;
    std::vector<TLinhaFuncao> CdsRel;

    bool Empenhado() const { return tipo != QLatin1String("L"); }
    Currency Executado(const TLinhaFuncao& l) const { return Empenhado() ? l.EMP_ACUMULADA : l.LIQ_ACUMULADA; }
    Currency Percentual(const TLinhaFuncao& l) const { return Empenhado() ? l.PERC_EMPENHADO : l.PERC_LIQUIDADO; }
    // "Empenhado De 01/01/2026 Até 30/04/2026".
    QString Periodo() const;
    // Sums of the initial and updated allocations and of the executed column.
    Currency TotalInicial() const;
    Currency TotalAtualizado() const;
    Currency TotalExecutado() const;
    // From the printed two-decimal totals; 0 when the updated total is 0.
    Currency PercentualTotal() const;
};

// "QUADRO I - DESPESA POR FUNÇÃO".
class TdmRelFuncao {
public:
    TdmRelFuncao(TFDConnection& conexao, TCadCli* cadCli);

    QString FEntidade;
    QString FGrupoEnt;
    TEscolhaEntidade FREntidade = TEscolhaEntidade::Consolidado;
    void SetTipoRel(const QString& tipo) { FTipoRel = tipo; }
    // Dates as typed: day, month and year separated by "/".
    void SetDataInicial(const QString& data) { FDataInicial = data; }
    void SetDataFinal(const QString& data) { FDataFinal = data; }

    // Nothing when the entity choice or a date stops the report (the user was warned).
    std::optional<TRelFuncaoDados> Calcula();

private:
    QString Db(const QString& alias) const;

    TFDConnection& m_conexao;
    TCadCli* m_cadCli;
    QString FTipoRel = QStringLiteral("E");
    QString FDataInicial, FDataFinal;
};

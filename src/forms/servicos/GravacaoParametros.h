#pragma once
#include <QString>
#include <vector>

class TFDConnection;
class TFDQuery;
class TdmSLogFD;

// One dataset of a parameter window: its cached changes are saved with the
// window's other datasets, and, when `tabelaAuditada` is set, each saved record
// gets its audit row under that table's name.
struct TDadosGravacao {
    TFDQuery* dados = nullptr;
    QString tabelaAuditada{};
};

// Save and revert of a parameter window, below the widgets. Every dataset keeps
// its edits in cached updates; saving writes them all in one transaction on the
// window's connection, so either every change reaches the database or none
// does, and only then writes the audit rows of what was saved.
class TGravacaoParametros {
public:
    // Every dataset must run on `conexao`; the audit module may be null (no audit).
    TGravacaoParametros(TFDConnection& conexao, std::vector<TDadosGravacao> dados, TdmSLogFD* auditoria = nullptr,
                        QString usuario = {});

    // Whether some dataset holds a change not yet saved (a pending edit or the change log).
    bool Pendente() const;

    // Posts pending edits and applies every dataset's change log in one
    // transaction. On any failure nothing is written, every edit stays in its
    // dataset as not saved and the error is raised. On success the change logs
    // are merged and one audit row per saved record is written; errors of the
    // audit are the audit's own and never undo the save.
    void Grava();

    // As Grava, but a refused save also throws away every change it held, so
    // the rows show what the database keeps and the next save starts clean
    // instead of sending the refused change again. For windows that save each
    // choice at once: the user makes the choice again.
    void GravaOuDescarta();

    // Throws every unsaved change away and reads the rows again from the database.
    void Reverte();

    const std::vector<TDadosGravacao>& Dados() const { return m_dados; }

private:
    TFDConnection& m_conexao;
    std::vector<TDadosGravacao> m_dados;
    TdmSLogFD* m_auditoria;
    QString m_usuario;
};

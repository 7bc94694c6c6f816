#pragma once
class TFDConnection;

// Scope of a unit of work on a connection. When the connection has no
// transaction, the guard starts one and rolls it back on leaving the scope
// unless Commit was called. When a transaction is already active, the guard
// joins it: Commit and the destructor leave it to its owner, so a service
// that guards its own work can also run inside a caller's larger one.
class TTransacao {
public:
    explicit TTransacao(TFDConnection& conexao);
    ~TTransacao();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    // Ends the work: commits an owned transaction (a joined one is left open).
    void Commit();
    // True when this guard started the transaction.
    bool Propria() const { return m_propria; }

private:
    TFDConnection& m_conexao;
    bool m_propria = false;
    bool m_encerrada = false;
};

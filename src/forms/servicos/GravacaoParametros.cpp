#include "GravacaoParametros.h"

#include "Dados_SLogFD.h"
#include "Exceptions.h"
#include "Intercept.FireDAC.h"
#include "Transacao.h"

namespace {

// One saved record on its own, with its state and former values, so that its
// audit row describes that record alone and carries its own kind of change.
class TRegistroGravado : public TDataSet {
public:
    TRegistroGravado(const TDataSet& origem, const TDataSet::ChangedRow& linha)
        : TDataSet(origem.Name()), m_estado(linha.status)
    {
        FieldDefs() = origem.FieldDefs();
        CreateDataSet();
        AppendLoadedRow(std::vector<TValue>(*linha.values), linha.status,
                        linha.original ? std::vector<TValue>(*linha.original) : std::vector<TValue>{});
        First();
    }
    TUpdateStatus Estado() const { return m_estado; }

private:
    TUpdateStatus m_estado;
};

// Turns off the merge of a dataset's change log for the length of one save.
class TSemMesclar {
public:
    explicit TSemMesclar(TFDQuery& q) : m_q(q), m_antes(q.AutoCommitUpdates) { q.AutoCommitUpdates = false; }
    ~TSemMesclar() { m_q.AutoCommitUpdates = m_antes; }
    TSemMesclar(const TSemMesclar&) = delete;
    TSemMesclar& operator=(const TSemMesclar&) = delete;

private:
    TFDQuery& m_q;
    bool m_antes;
};

} // namespace

TGravacaoParametros::TGravacaoParametros(TFDConnection& conexao, std::vector<TDadosGravacao> dados,
                                         TdmSLogFD* auditoria, QString usuario)
    : m_conexao(conexao), m_dados(std::move(dados)), m_auditoria(auditoria), m_usuario(std::move(usuario))
{
    for (const auto& d : m_dados) {
        if (!d.dados)
            throw EProgrammingError(QStringLiteral("TGravacaoParametros: dataset missing"));
        // One transaction covers the save only when every dataset writes through it.
        if (d.dados->Connection() != &m_conexao)
            throw EProgrammingError(
                QStringLiteral("TGravacaoParametros: %1 runs on another connection").arg(d.dados->Name()));
    }
}

bool TGravacaoParametros::Pendente() const
{
    for (const auto& d : m_dados) {
        const TDataSetState estado = d.dados->State();
        if (estado == TDataSetState::dsEdit || estado == TDataSetState::dsInsert || d.dados->ChangeCount() > 0)
            return true;
    }
    return false;
}

void TGravacaoParametros::Grava()
{
    // A refused post raises here, before anything reaches the database.
    for (const auto& d : m_dados)
        d.dados->CheckBrowseMode();

    // The change logs are merged after the commit; the audit reads copies taken now.
    std::vector<std::pair<QString, std::unique_ptr<TRegistroGravado>>> auditar;
    for (const auto& d : m_dados) {
        if (d.tabelaAuditada.isEmpty() || !m_auditoria)
            continue;
        for (const auto& linha : d.dados->ChangedRows()) {
            // A row edited back to what it was is not a change.
            if (linha.status == TUpdateStatus::usModified && linha.original && *linha.original == *linha.values)
                continue;
            auditar.emplace_back(d.tabelaAuditada, std::make_unique<TRegistroGravado>(*d.dados, linha));
        }
    }

    {
        TTransacao transacao(m_conexao);
        for (const auto& d : m_dados) {
            TSemMesclar semMesclar(*d.dados);
            d.dados->ApplyUpdates();
        }
        transacao.Commit();
    }
    for (const auto& d : m_dados)
        d.dados->CommitUpdates();

    for (auto& [tabela, registro] : auditar)
        m_auditoria->Log(m_usuario, tabela, *registro, registro->Estado());
}

void TGravacaoParametros::GravaOuDescarta()
{
    try {
        Grava();
    } catch (...) {
        for (const auto& d : m_dados) {
            d.dados->Cancel();
            d.dados->CancelUpdates();
        }
        throw;
    }
}

void TGravacaoParametros::Reverte()
{
    for (const auto& d : m_dados) {
        d.dados->Cancel();
        d.dados->CancelUpdates();
    }
    for (const auto& d : m_dados) {
        if (!d.dados->Active())
            continue;
        d.dados->Close();
        d.dados->Open();
    }
}

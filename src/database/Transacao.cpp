#include "Transacao.h"

#include "Intercept.FireDAC.h"

TTransacao::TTransacao(TFDConnection& conexao)
    : m_conexao(conexao)
{
    if (!m_conexao.InTransaction()) {
        m_conexao.StartTransaction();
        m_propria = true;
    }
}

TTransacao::~TTransacao()
{
    if (!m_propria || m_encerrada)
        return;
    try {
        m_conexao.Rollback();
    } catch (...) {
        // A destructor never throws; a failed rollback ends with the
        // attachment, which the server rolls back itself.
    }
}

void TTransacao::Commit()
{
    if (!m_propria || m_encerrada)
        return;
    m_conexao.Commit();
    m_encerrada = true;
}

#include "RegistroArquivo.h"

#include "Exceptions.h"
#include "GeradorBase.h"

TRegistroArquivo::TRegistroArquivo(TGeradorBase& gerador, TDataSet& tabela, const TDataSet& consulta,
                                   std::span<const TColunaArquivo> colunas)
    : m_gerador(gerador), m_tabela(tabela), m_consulta(consulta)
{
    m_ligacoes.reserve(colunas.size());
    for (const TColunaArquivo& c : colunas)
        m_ligacoes.push_back({&Campo(c.elemento), &Coluna(c.coluna), QString::fromLatin1(c.tipo), c.tamanho});
}

const TField& TRegistroArquivo::Coluna(const char* nome) const
{
    return m_consulta.FieldByName(QString::fromLatin1(nome));
}

TField& TRegistroArquivo::Campo(const char* elemento) const
{
    const QString nome = QString::fromUtf8(elemento);
    for (int i = 0; i < m_tabela.FieldCount(); ++i)
        if (m_tabela.Fields(i).DisplayLabel() == nome)
            return m_tabela.Fields(i);
    return m_tabela.FieldByName(nome);
}

void TRegistroArquivo::PreencheColunas()
{
    // The query's row decoded once, not cell by cell from the start of the
    // stored row for every column.
    if (m_consulta.State() == TDataSetState::dsBrowse && m_consulta.RecNo() > 0) {
        const std::vector<TValue> linha = m_consulta.RowValues(m_consulta.RecNo() - 1);
        for (const Ligacao& l : m_ligacoes)
            Poe(*l.campo, l.tipo, linha[size_t(l.coluna->Index())], l.tamanho);
        return;
    }
    for (const Ligacao& l : m_ligacoes)
        Poe(*l.campo, l.tipo, l.coluna->Value(), l.tamanho);
}

void TRegistroArquivo::Poe(TField& campo, QStringView tipo, const TValue& valor, int tamanho)
{
    if (tipo.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0)
        m_gerador.AtribuiValorRegistro(campo, valor, tamanho);
    else
        campo.SetAsString(m_gerador.Ret(tipo, valor, tamanho));
}

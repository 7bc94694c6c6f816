#pragma once
#include "Exceptions.h"

// A column's value that the program's types cannot hold (an amount beyond the
// currency range): the column, the value as the database keeps it and, where
// the reader knows them, the row's place in the result (1 for the first) and a
// few of the row's other values, so that the row can be found.
class EValorColuna : public EConvertError {
public:
    EValorColuna(const QString& coluna, const QString& valor, const QString& message)
        : EConvertError(message), m_coluna(coluna), m_valor(valor) {}
    const QString& Coluna() const { return m_coluna; }
    const QString& Valor() const { return m_valor; }
    // 0 when the reader does not know it.
    qint64 Linha() const { return m_linha; }
    void SetLinha(qint64 linha) { m_linha = linha; }
    // "FICHA=12, ORGAO=01"; empty when unknown.
    const QString& Identificacao() const { return m_identificacao; }
    void SetIdentificacao(const QString& identificacao) { m_identificacao = identificacao; }

private:
    QString m_coluna;
    QString m_valor;
    qint64 m_linha = 0;
    QString m_identificacao;
};

#pragma once
#include "UClassificacao.h"

// The court identifier of each budget unit (TABUNIDADE.CODAUDESP): F2 on a unit
// picks it from the court's list.
class TFrmUnidOrc : public TFrmClassificacao {
    Q_OBJECT
public:
    explicit TFrmUnidOrc(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);

protected:
    TFDQuery& Dados() override;
    void Abre() override;
    std::vector<TModeloDataSet::TColuna> Colunas() const override;
    int TagDaTecla(int tecla) const override;
    QString RotuloLinha() const override;
};

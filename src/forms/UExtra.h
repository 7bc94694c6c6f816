#pragma once
#include "UClassificacao.h"

// The court type of each extra-budget account (EXTRA.TIPO_TCE), picked with F2.
class TFrmExtra : public TFrmClassificacao {
    Q_OBJECT
public:
    explicit TFrmExtra(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);

protected:
    TFDQuery& Dados() override;
    void Abre() override;
    std::vector<TModeloDataSet::TColuna> Colunas() const override;
    int TagDaTecla(int tecla) const override;
    QString RotuloLinha() const override;
    bool TituloComVersao() const override { return false; }
};

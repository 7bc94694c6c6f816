#pragma once
#include "UClassificacao.h"

// The court type (F2, DESCON.TIPO_AL) and classification (F3, DESCON.CLASS_AL)
// of each bank account.
class TFrmContaBancaria : public TFrmClassificacao {
    Q_OBJECT
public:
    explicit TFrmContaBancaria(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);

protected:
    TFDQuery& Dados() override;
    void Abre() override;
    std::vector<TModeloDataSet::TColuna> Colunas() const override;
    int TagDaTecla(int tecla) const override;
    QString RotuloLinha() const override;
    bool TituloComVersao() const override { return false; }
};

#pragma once
#include "Intercept.FireDAC.h"
#include "JanelaLocaliza.h"

// Picks an accounting entity that has budget or revenue lines.
class TFrmPesquisaEmpresa : public TJanelaLocaliza {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(QWidget* parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    TFDQuery cdsLocEmpresa;
    TModeloDataSet* modelo;
    void FormShow() override;
    // Orders the rows by a column and goes to the first.
    void OrdenaPor(int coluna);
    // Goes to the first entity whose name begins with `letra` (ordering by name).
    void LocalizaInicial(const QString& letra);

protected:
    bool eventFilter(QObject* alvo, QEvent* event) override;

private:
    void mostraAtual();
};

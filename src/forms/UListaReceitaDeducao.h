#pragma once
#include "JanelaLocaliza.h"

class TdmReceitaDed;

// Picks a court revenue code for a deduction; synthetic codes cannot be chosen.
class TFrmListaReceitaDeducao : public TJanelaLocaliza {
    Q_OBJECT
public:
    TFrmListaReceitaDeducao(TdmReceitaDed& dm, QWidget* parent = nullptr);
    ~TFrmListaReceitaDeducao() override;

    TdmReceitaDed& dmReceitaDed;
    TModeloDataSet* modelo;
    QLabel* lblReceita;
    void FormShow() override;

protected:
    bool PodeConfirmar() override;

private:
};

#pragma once
#include "Intercept.FireDAC.h"
#include "JanelaLocaliza.h"

class QPushButton;

// Picks a subgroup of the court's resource links; "&Novo" opens the subgroup register.
class TFrmLocSubGrupo : public TJanelaLocaliza {
    Q_OBJECT
public:
    explicit TFrmLocSubGrupo(QWidget* parent = nullptr);
    ~TFrmLocSubGrupo() override;

    TFDQuery qryLoc;
    TModeloDataSet* modelo;
    QPushButton* BtnNovo;
    void FormShow() override;
    void BtnNovoClick();

protected:

private:
    void reabre();
};

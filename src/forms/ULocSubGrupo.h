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
    void FormShow();
    void BtnNovoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reabre();
    bool m_mostrada = false;
};

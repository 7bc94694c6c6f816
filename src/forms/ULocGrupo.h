#pragma once
#include "Intercept.FireDAC.h"
#include "JanelaLocaliza.h"

// Picks a group of the court's resource links.
class TFrmLocGrupo : public TJanelaLocaliza {
    Q_OBJECT
public:
    explicit TFrmLocGrupo(QWidget* parent = nullptr);
    ~TFrmLocGrupo() override;

    TFDQuery qryGrupo;
    TModeloDataSet* modelo;
    void FormShow() override;

protected:

private:
};

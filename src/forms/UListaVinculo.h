#pragma once
#include "JanelaLocaliza.h"

class TdmVinculo;

// Picks a court resource link of the exercise year for a suite resource code.
class TFrmListaVinculo : public TJanelaLocaliza {
    Q_OBJECT
public:
    TFrmListaVinculo(TdmVinculo& dm, QWidget* parent = nullptr);
    ~TFrmListaVinculo() override;

    TdmVinculo& dmVinculo;
    TModeloDataSet* modelo;
    QLabel* lblVinculo;
    void FormShow() override;

protected:

private:
};

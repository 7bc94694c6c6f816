#pragma once
#include "UGeradorComum.h"

// The generator window of the layouts before 2025 (bimonthly remittances):
// the oldest layout, the 2021 layout from remittance "04" on, and the layout
// of 2022 to 2024. Choosing another reference may change the era.
class TFrmGerador : public TFrmGeradorBase {
    Q_OBJECT
public:
    explicit TFrmGerador(QWidget* parent = nullptr);
    ~TFrmGerador() override;

    static QStringList ArquivosDaEra2020();
    static QStringList ArquivosDaEra2021();

protected:
    TEraJanela Era(int exercicio, int referencia) const override;
    QString ArquivoAcoplado(int exercicio) const override;
    // A new reference replaces the generator and resets the list and the grid.
    void CbRefChange() override;
};

extern TFrmGerador* FrmGerador;

#pragma once
#include "UGeradorComum.h"

// The generator window of the 2025 and 2026 layouts (monthly remittances).
class TFrmGerador2025 : public TFrmGeradorBase {
    Q_OBJECT
public:
    explicit TFrmGerador2025(QWidget* parent = nullptr);
    ~TFrmGerador2025() override;

    // The file list of an era: 37 files before 2026, 41 from 2026 on.
    static QStringList ArquivosDaEra(int exercicio);

protected:
    TEraJanela Era(int exercicio, int referencia) const override;
    QString ArquivoAcoplado(int exercicio) const override;
};

extern TFrmGerador2025* FrmGerador2025;

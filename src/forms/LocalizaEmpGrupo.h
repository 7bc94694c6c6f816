/*
 * Declares the group picker; its query, model and hidden Novo button are public so callers can
 * reach them directly.
 */
#pragma once
#include "Intercept.FireDAC.h"
#include "JanelaLocaliza.h"

class QPushButton;

// Picks a group of accounting entities.
class TFLocalizaEmpGrupo : public TJanelaLocaliza {
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(QWidget* parent = nullptr);
    ~TFLocalizaEmpGrupo() override;

    TFDQuery cdsLocGrupo;
    TModeloDataSet* modelo;
    QPushButton* BtnNovo;
    void FormShow() override;

protected:

private:
};

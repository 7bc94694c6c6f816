#pragma once
#include <QDialog>

class QPushButton;
class QRadioButton;
class TEvDateEdit;
class TPainelEntidade;

// The parameters of the expenditure-by-function statement: the period, committed
// or liquidated, and the entity choice.
class TFrmRelFuncao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelFuncao(QWidget* parent = nullptr);

    TEvDateEdit* EdDataIni;
    TEvDateEdit* EdDataFim;
    QRadioButton* RbEmpenhado;
    QRadioButton* RbLiquidado;
    TPainelEntidade* Painel;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;
    QPushButton* BtnLayout;

    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent* event) override;
};

#pragma once
#include "RelatorioRender.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class TPainelEntidade;

// Shows a computed report; the preview unless a test puts something else here.
using TMostraRelatorio = std::function<void(const TRelatorio&, QWidget* parent)>;
TMostraRelatorio& MostraRelatorioImpresso();

// The parameters of the financial liabilities statement: the bimester and
// the entity choice.
class TFrmPassivo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPassivo(QWidget* parent = nullptr);

    QComboBox* CbBim;
    TPainelEntidade* Painel;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;
    QPushButton* BtnLayout;

    // Computes the statement on the main connection and shows it.
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent* event) override;
};

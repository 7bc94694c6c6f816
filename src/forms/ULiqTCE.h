#pragma once
#include "Intercept.FireDAC.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TModeloDataSet;

// The numbers the court knows for liquidation installments already sent under
// another number (DESSUB.NUMLIQ_TCE): typed in the grid, saved as soon as the
// row is left. The filter panel narrows the list by functional code, economic
// category, location, commitment and month of the commitment.
class TFrmLiqTCE : public QDialog {
    Q_OBJECT
public:
    // `conexao` null: the session connection of DmFD.
    explicit TFrmLiqTCE(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);
    ~TFrmLiqTCE() override;

    // Recomputes the filter from the five filter controls.
    void AplicaFiltro();
    // Saves what the grid holds unsaved; false (the error shown) when refused,
    // the refused number then dropped.
    bool Grava();

    TFDQuery qryCad{nullptr, QStringLiteral("qryCad")};
    TModeloDataSet* Modelo;
    QLineEdit* edtFuncional;
    QLineEdit* edtCategoria;
    QLineEdit* edtLocal;
    QLineEdit* edtEmpenho;
    QComboBox* cbReferencia;
    QTableView* DBGrid1;
    QPlainTextEdit* mmProdu;
    QPushButton* BtnFechar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mostraProduto();
    TFDConnection* m_conexao;
    bool m_aberta = false;
    bool m_gravando = false;
};

// Whether `valor` begins with `padrao`, where "_" in the pattern stands for any
// one character and every other character for itself (the filter's LIKE 'x%').
bool ComecaComPadrao(const QString& valor, const QString& padrao);

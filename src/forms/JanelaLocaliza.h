#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TModeloDataSet;
class TPainelTitulo;

// The common frame of the pickers: title panel, a read-only grid, a label at
// the bottom left and "&Confirmar" (OK) and "Cancela&r" (Cancel). A double
// click on the grid or Enter in it confirms; Esc cancels.
class TJanelaLocaliza : public QDialog {
    Q_OBJECT
public:
    TJanelaLocaliza(const QString& nomeJanela, const QString& titulo, const QString& nomeRotulo, QWidget* parent);

    TPainelTitulo* PnTitulo;
    QTableView* DBGrid1;
    QLabel* Rotulo; // named per picker (lblCampo, lblVinculo, ...)
    QWidget* PnBotoes;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    // Binds the grid to a model (null unbinds it).
    void SetModelo(TModeloDataSet* modelo);
    // "RER-UR (Vrs. x.y.z.w)".
    void AplicaTituloVersao();
    // Ends with OK when the picker accepts the current row.
    void Confirma();
    // Fills the picker; runs once, at its first showing, under the application handler.
    virtual void FormShow() {}

protected:
    // Whether the current row may be chosen; a refusal keeps the picker open.
    virtual bool PodeConfirmar() { return true; }
    void showEvent(QShowEvent* event) override;
    QVBoxLayout* m_corpo;

private:
    bool m_mostrada = false;
};

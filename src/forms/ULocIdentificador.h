#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TdmUnidOrc;
class TModeloDataSet;
class TPainelTitulo;

// The picker of a court code list (the list the data module's _tag names).
// A double click or "&Confirmar" ends it with OK, "Cancela&r" or Esc with Cancel;
// the chosen row is the current row of the module's CdsIdent.
class TFrmLocIdentificador : public QDialog {
    Q_OBJECT
public:
    TFrmLocIdentificador(TdmUnidOrc& dm, QWidget* owner = nullptr);
    ~TFrmLocIdentificador() override;

    TPainelTitulo* PnTitulo;
    QTableView* DBGrid1;
    QLabel* lblCampo;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TdmUnidOrc& m_dm;
    TModeloDataSet* m_modelo = nullptr;
};

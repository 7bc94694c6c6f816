#pragma once
#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TdmEntidadeCODLO;
class TFrmLocOrgaoUnidade;
class TModeloDataSet;
class TPainelTitulo;

// The default budget unit of each entity, chosen through its picker ("[F2]");
// the grid itself takes no typing.
class TFEntidadeCODLO : public QDialog {
    Q_OBJECT
public:
    explicit TFEntidadeCODLO(QWidget* parent = nullptr);
    ~TFEntidadeCODLO() override;

    std::unique_ptr<TdmEntidadeCODLO> dmEntidade;
    TPainelTitulo* PnTitulo;
    QLabel* Label1;
    QTableView* DBGrid1;
    QPushButton* BtnVoltar;
    TModeloDataSet* modelo;
    TFrmLocOrgaoUnidade* FrmLocOrgaoUnidade = nullptr;

    void FormShow();
    void DBGrid1F2();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_mostrada = false;
};

#pragma once
#include "UFormBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TCadVinculoDados;
class TProtocoloCadastro;

// The register of the court's resource links with the five accounts of the
// court's chart each link uses. The court's own links change only their
// sphere, purpose and accounts.
class TFrmCadVinculo : public TFormBase {
    Q_OBJECT
public:
    explicit TFrmCadVinculo(QWidget* parent = nullptr);
    ~TFrmCadVinculo() override;

    std::unique_ptr<TCadVinculoDados> Dados;
    TModeloDataSet* modelo;
    QTableView* DBGrid1;
    QWidget* PnDados;
    QLineEdit* GRUPO;
    QLineEdit* SUBGRUPO;
    QLineEdit* DESDOBRO;
    QLineEdit* DESCRICAO;
    QComboBox* TIPO;
    QLineEdit* FINALIDADE;
    QLineEdit* BALCO_TCE;
    QLineEdit* BALCO82111;
    QLineEdit* BALCO82112;
    QLineEdit* BALCO82113;
    QLineEdit* BALCO82114;
    QToolButton* BtnLocSubGrupo;
    QToolButton* BtnConta[5];
    QPushButton* BtnClassificar;
    QCheckBox* cksobrescrever;
    TProtocoloCadastro* Cadastro;

    void FormShow();
    void BtnLocSubGrupoClick();
    // The account look-up of one of the five account columns (0 to 4).
    void BtnContaClick(int conta);
    void BtnClassificarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool doTce() const;
    bool m_mostrada = false;
};

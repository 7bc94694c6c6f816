#pragma once
#include "Intercept.FireDAC.h"
#include "UFormBase.h"

class QLineEdit;
class QTableView;
class QToolButton;
class TProtocoloCadastro;

// The register of the subgroups of the court's resource links. The court's
// own subgroups can be neither changed nor deleted.
class TFrmCadSubGrupo : public TFormBase {
    Q_OBJECT
public:
    explicit TFrmCadSubGrupo(QWidget* parent = nullptr);
    ~TFrmCadSubGrupo() override;

    TFDQuery qrySubGrupo;
    TModeloDataSet* modelo;
    QTableView* DBGrid1;
    QWidget* PnDados;
    QLineEdit* GRUPO;
    QLineEdit* SUBGRUPO;
    QLineEdit* DESCRICAO;
    QToolButton* BtnLocGrupo;
    TProtocoloCadastro* Cadastro;

    void FormShow();
    // Picks the group through TFrmLocGrupo.
    void BtnLocGrupoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A group whose subgroups may not be broken down takes no new subgroup.
    bool grupoAceitaSubgrupo(const QString& desdobra);
    bool m_mostrada = false;
};

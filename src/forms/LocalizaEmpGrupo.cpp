/*
 * Builds the group picker on the common look-up frame. The constructor sets up a query on the main
 * connection and a read-only model over it. FormShow, at first showing, fills the query inside the
 * model's Recarrega, picks the GRUPO and DESCRICAO columns and only then binds the grid.
 */
#include "LocalizaEmpGrupo.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "ConsultaLocaliza.h"
#include "ModeloDataSet.h"
#include "uAppException.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FLocalizaEmpGrupo"), QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"),
                      QStringLiteral("lblCampo"), parent),
      cdsLocGrupo(&DM->Conexao, QStringLiteral("cdsLocGrupo"))
{
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    Rotulo->setVisible(false);
    BtnNovo = new QPushButton(QStringLiteral("&Novo"), PnBotoes);
    BtnNovo->setObjectName(QStringLiteral("BtnNovo"));
    BtnNovo->setVisible(false);
    // static_cast takes the buttons panel's layout to be a QHBoxLayout; inserting at 0 puts the
    // hidden Novo button left of whatever the panel already holds.
    static_cast<QHBoxLayout*>(PnBotoes->layout())->insertWidget(0, BtnNovo);
    modelo = new TModeloDataSet(cdsLocGrupo, this);
    modelo->SetSomenteLeitura(true);
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo()
{
    // The grid is unbound before the query closes, so no view is left on the model when its
    // dataset closes.
    SetModelo(nullptr);
    cdsLocGrupo.Close();
}

void TFLocalizaEmpGrupo::FormShow()
{
    modelo->Recarrega([this] { ConsultaLocaliza::AbreGrupos(cdsLocGrupo); });
    modelo->SetColunas({{QStringLiteral("GRUPO")}, {QStringLiteral("DESCRICAO")}});
    SetModelo(modelo);
}

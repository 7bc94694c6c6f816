/*
 * Lists the organ and budget unit pairs of the module's qryLoc in a read-only grid, with the
 * prompt label hidden. FormShow reloads them through iniciaFormOrgao, sets the three columns and
 * attaches the model. Unlike the other pickers it skips AplicaTituloVersao, and its window title
 * is fixed.
 */
#include "ULocOrgaoUnidade.h"

#include "Aparencia.h"
#include "ModeloDataSet.h"
#include "uAppException.h"
#include "uDm_EntidadeCODLO.h"

#include <QLabel>
#include <QShowEvent>

TFrmLocOrgaoUnidade::TFrmLocOrgaoUnidade(TdmEntidadeCODLO& dm, QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FrmLocOrgaoUnidade"), QStringLiteral("   Selecione o Orgão/Unidade Orçamentária"),
                      QStringLiteral("lblCampo"), parent),
      dmEntidade(dm)
{
    setWindowTitle(QStringLiteral("Unidade"));
    Rotulo->setVisible(false);
    modelo = new TModeloDataSet(dm.qryLoc, this);
    modelo->SetSomenteLeitura(true);
}

TFrmLocOrgaoUnidade::~TFrmLocOrgaoUnidade() { SetModelo(nullptr); }

void TFrmLocOrgaoUnidade::FormShow()
{
    modelo->Recarrega([this] { dmEntidade.iniciaFormOrgao(); });
    modelo->SetColunas({{QStringLiteral("CODORGAO"), QStringLiteral("Orgão/TCE")},
                        {QStringLiteral("CODUNDORCAMENTARIA"), QStringLiteral("Unidade/TCE")},
                        {QStringLiteral("NOME"), QStringLiteral("Descrição")}});
    SetModelo(modelo);
}

/*
 * Lists the rows of TCEAL_GRUPO, ordered by GRUPO, in a read-only grid through its own query on
 * DmFD's connection. Each FormShow closes and reopens the query, so the list is read afresh every
 * time the form is shown. It then sets the two columns and attaches the model.
 */
#include "ULocGrupo.h"

#include "Aparencia.h"
#include "BaseDadosFD.h"
#include "ModeloDataSet.h"
#include "uAppException.h"

#include <QLabel>
#include <QShowEvent>

TFrmLocGrupo::TFrmLocGrupo(QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FrmLocGrupo"), QStringLiteral("   Localiza Grupo"), QStringLiteral("lblCampo"), parent),
      qryGrupo(&DmFD->FDCnx, QStringLiteral("qryGrupo"))
{
    Rotulo->setVisible(false);
    qryGrupo.SetCachedUpdates(true);
    qryGrupo.SetSQL(QStringLiteral("SELECT A.* FROM TCEAL_GRUPO A ORDER BY A.GRUPO"));
    modelo = new TModeloDataSet(qryGrupo, this);
    modelo->SetSomenteLeitura(true);
}

TFrmLocGrupo::~TFrmLocGrupo() { SetModelo(nullptr); }

void TFrmLocGrupo::FormShow()
{
    AplicaTituloVersao();
    modelo->Recarrega([this] {
        qryGrupo.Close();
        qryGrupo.Open();
    });
    modelo->SetColunas({{QStringLiteral("GRUPO"), QStringLiteral("Grupo")}, {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    SetModelo(modelo);
}

/*
 * Lists the resource links of the module's qryVinculo in a read-only grid. The model is built in
 * the constructor but attached only in FormShow, after iniciaFormVinculoLista has reloaded the
 * query and the four labelled columns are set. The destructor detaches it before the form goes.
 */
#include "UListaVinculo.h"

#include "Aparencia.h"
#include "ModeloDataSet.h"
#include "uAppException.h"
#include "uDm_Vinculo.h"

#include <QLabel>
#include <QShowEvent>

TFrmListaVinculo::TFrmListaVinculo(TdmVinculo& dm, QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FrmListaVinculo"), QStringLiteral("   Listagem de Vinculos do RER-UR"),
                      QStringLiteral("lblVinculo"), parent),
      dmVinculo(dm)
{
    lblVinculo = Rotulo;
    modelo = new TModeloDataSet(dm.qryVinculo, this);
    modelo->SetSomenteLeitura(true);
}

TFrmListaVinculo::~TFrmListaVinculo() { SetModelo(nullptr); }

void TFrmListaVinculo::FormShow()
{
    AplicaTituloVersao();
    modelo->Recarrega([this] { dmVinculo.iniciaFormVinculoLista(); });
    modelo->SetColunas({{QStringLiteral("VINCULO_TCE"), QStringLiteral("Vínculo TCE")},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                        {QStringLiteral("FINALIDADE"), QStringLiteral("Finalidade")},
                        {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
    SetModelo(modelo);
}

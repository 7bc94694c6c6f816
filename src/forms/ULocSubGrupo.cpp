/*
 * Lists TCEAL_SUBGRUPO, ordered by group and subgroup, through its own query on DmFD's connection,
 * and adds a "&Novo" button that opens the subgroup register. reabre is the one reload path.
 * FormShow runs it after setting the title, and BtnNovoClick runs it after the register closes so
 * that a new subgroup shows up.
 */
#include "ULocSubGrupo.h"

#include "Aparencia.h"
#include "BaseDadosFD.h"
#include "ModeloDataSet.h"
#include "UCadSubGrupo.h"
#include "uAppException.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>

TFrmLocSubGrupo::TFrmLocSubGrupo(QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FrmLocSubGrupo"), QStringLiteral("   Localiza SubGrupo"), QStringLiteral("lblCampo"),
                      parent),
      qryLoc(&DmFD->FDCnx, QStringLiteral("qryLoc"))
{
    Rotulo->setVisible(false);
    BtnNovo = new QPushButton(QStringLiteral("&Novo"), PnBotoes);
    BtnNovo->setObjectName(QStringLiteral("BtnNovo"));
    // With autoDefault off, giving the button focus does not make it the one Enter presses.
    BtnNovo->setAutoDefault(false);
    // Assumes PnBotoes lays out its buttons with a QHBoxLayout; index 0 puts Novo before the
    // buttons already there.
    static_cast<QHBoxLayout*>(PnBotoes->layout())->insertWidget(0, BtnNovo);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmLocSubGrupo::BtnNovoClick);
    qryLoc.SetCachedUpdates(true);
    qryLoc.SetSQL(QStringLiteral("SELECT * FROM TCEAL_SUBGRUPO ORDER BY GRUPO, SUBGRUPO"));
    modelo = new TModeloDataSet(qryLoc, this);
    modelo->SetSomenteLeitura(true);
}

TFrmLocSubGrupo::~TFrmLocSubGrupo() { SetModelo(nullptr); }

void TFrmLocSubGrupo::reabre()
{
    modelo->Recarrega([this] {
        qryLoc.Close();
        qryLoc.Open();
    });
    modelo->SetColunas({{QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                        {QStringLiteral("SUBGRUPO"), QStringLiteral("SubGrupo")},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                        {QStringLiteral("DESDOBRA"), QStringLiteral("Desdobra")}});
    SetModelo(modelo);
}

void TFrmLocSubGrupo::FormShow()
{
    AplicaTituloVersao();
    reabre();
}

void TFrmLocSubGrupo::BtnNovoClick()
{
    {
        // The register lives in its own scope, so it is destroyed before the list is reloaded.
        TFrmCadSubGrupo cadastro(this);
        cadastro.exec();
    }
    try {
        // Reload errors are shown here rather than left to escape from the button's click handler.
        reabre();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

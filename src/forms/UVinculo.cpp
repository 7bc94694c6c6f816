/*
 * Lists the suite's resource codes in use with their court link, and F2 changes the link of the
 * current one. The data module is built on DmFD's connection and, when DM exists, its client
 * record. Its qryVinculoCod feeds a read-only grid whose current row moves the query's record. The
 * first show loads the codes and names the columns, starting on the link column. F2 opens
 * TFrmListaVinculo and, on acceptance with a selection in qryVinculo, saves and returns to the
 * same row.
 */
#include "UVinculo.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "ModeloDataSet.h"
#include "TeclasJanela.h"
#include "UListaVinculo.h"
#include "TrataErroGravacao.h"
#include "uAppException.h"
#include "uDm_Vinculo.h"

#include <QLabel>
#include <QShowEvent>
#include <QTableView>

TFrmVinculo::TFrmVinculo(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FrmVinculo"));
    PnTitulo->SetTexto(QStringLiteral("   Classificação do Vínculo do TCE com o Vínculo do VELD"));
    PnInc->setVisible(false);
    pnlBtnOk->setVisible(false);
    pnlBtnCancel->setVisible(false);
    pnlBtnSair->setVisible(true);
    dmVinculo = std::make_unique<TdmVinculo>(DmFD->FDCnx, DM ? DM->CadCli.get() : nullptr);
    modelo = new TModeloDataSet(dmVinculo->qryVinculoCod, this);
    modelo->SetSomenteLeitura(true);
    DBGrid1 = CriaGrade(QStringLiteral("DBGrid1"), modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid() && atual.row() < dmVinculo->qryVinculoCod.RecordCount())
            dmVinculo->qryVinculoCod.SetRecNo(atual.row() + 1);
    });
    TeclasJanela::AoTeclar(DBGrid1, Qt::Key_F2, [this] { DBGrid1F2(); });
    resize(760, 520);
}

TFrmVinculo::~TFrmVinculo() { DesligaGrades(); }

void TFrmVinculo::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    PrimeiraExibicao(m_mostrada, [this] { FormShow(); });
}

void TFrmVinculo::FormShow()
{
    AplicaTituloVersao();
    modelo->Recarrega([this] { dmVinculo->iniciaFormVinculo(); });
    modelo->SetColunas({{QStringLiteral("VINGRUPO"), QStringLiteral("Vingrupo"), true},
                        {QStringLiteral("VINCODIGO"), QStringLiteral("Vincodigo"), true},
                        {QStringLiteral("VINCODIGONOME"), QStringLiteral("Descrição"), true},
                        {QStringLiteral("VINCULO_TCE"), QStringLiteral("Vinculo TCE [F2]")}});
    if (modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo->index(0, 3));
}

void TFrmVinculo::DBGrid1F2()
{
    TFDQuery& cod = dmVinculo->qryVinculoCod;
    if (!cod.Active() || cod.IsEmpty())
        return;
    TFrmListaVinculo lista(*dmVinculo, this);
    auto texto = [&](const char* c) { return cod.FieldByName(QLatin1String(c)).AsString(); };
    // Group and code are joined with no separator, then a dash and the name.
    lista.lblVinculo->setText(texto("VINGRUPO") + texto("VINCODIGO") + QStringLiteral(" - ") + texto("VINCODIGONOME"));
    // A cancel, or a qryVinculo that is closed or empty, leaves the link as it was.
    if (lista.exec() != QDialog::Accepted || !dmVinculo->qryVinculo.Active() || dmVinculo->qryVinculo.IsEmpty())
        return;
    // The record number is taken before saving and reloading; record n is grid row n - 1.
    const int linha = cod.RecNo();
    try {
        modelo->Recarrega([this] { dmVinculo->gravaDados(); });
    } catch (...) {
        // A save error is reported through MostraErroGravacao, and the row is still selected again
        // below.
        MostraErroGravacao(std::current_exception());
    }
    DBGrid1->setCurrentIndex(modelo->index(linha - 1, 3));
}

/*
 * A plain dialog, not a TJanelaLocaliza, that shows the module's CdsIdent list with the title and
 * column caption the module supplies. Only the first show calls iniciaFormIdent, builds and
 * attaches the model, and ties the grid's current row to the list's record number. OK, Cancel and
 * a double click close it, and the caller reads the choice from CdsIdent's current record.
 */
#include "ULocIdentificador.h"

#include "Aparencia.h"
#include "ModeloDataSet.h"
#include "uAppException.h"
#include "uDm_UnidOrc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmLocIdentificador::TFrmLocIdentificador(TdmUnidOrc& dm, QWidget* owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(u"FrmLocIdentificador"_s);
    Aparencia::AplicaFundo(*this);
    resize(460, 380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PnTitulo = new TPainelTitulo(u"PnTitulo"_s, this);
    layout->addWidget(PnTitulo);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Highlight, Aparencia::LinhaSelecionada);
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    DBGrid1->setPalette(paleta);
    layout->addWidget(DBGrid1, 1);
    auto* rodape = new QHBoxLayout;
    rodape->setContentsMargins(6, 4, 6, 6);
    lblCampo = new QLabel(u"..."_s, this);
    lblCampo->setObjectName(u"lblCampo"_s);
    QFont negrito = lblCampo->font();
    negrito.setBold(true);
    lblCampo->setFont(negrito);
    rodape->addWidget(lblCampo, 1);
    BtnOk = new QPushButton(u"&Confirmar"_s, this);
    BtnOk->setObjectName(u"BtnOk"_s);
    BtnCancel = new QPushButton(u"Cancela&r"_s, this);
    BtnCancel->setObjectName(u"BtnCancel"_s);
    rodape->addWidget(BtnOk);
    rodape->addWidget(BtnCancel);
    layout->addLayout(rodape);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
}

TFrmLocIdentificador::~TFrmLocIdentificador()
{
    // The grid drops the model before the dialog's children, the model among them, are destroyed.
    DBGrid1->setModel(nullptr);
}

void TFrmLocIdentificador::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_modelo doubles as the loaded flag: once it is set, later shows reuse the list as it
    // stands.
    if (m_modelo)
        return;
    try {
        m_dm.iniciaFormIdent();
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    PnTitulo->SetTexto(m_dm.TituloIdent);
    m_modelo = new TModeloDataSet(m_dm.CdsIdent, this);
    m_modelo->SetSomenteLeitura(true);
    // The first column's caption comes from the module's ColunaIdent; the second is fixed.
    m_modelo->SetColunas({{u"Identificador"_s, m_dm.ColunaIdent}, {u"Descricao"_s, u"Descrição"_s}});
    DBGrid1->setModel(m_modelo);
    Aparencia::AjustaColunas(DBGrid1);
    // The grid's row is the list's current row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Grid rows count from 0 and SetRecNo from 1: row 0 is record 1, row 4 is record
                // 5.
                if (atual.isValid())
                    m_dm.CdsIdent.SetRecNo(atual.row() + 1);
            });
    // This fires the handler just connected, putting CdsIdent on record 1. On an empty list
    // index(0, 0) is invalid and nothing is selected.
    DBGrid1->setCurrentIndex(m_modelo->index(0, 0));
    DBGrid1->setFocus();
}

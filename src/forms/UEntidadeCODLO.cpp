/*
 * Shows each entity with its default budget unit in a read-only grid over dmEntidade's
 * qryEntidade, and lets the user change the unit only through the TFrmLocOrgaoUnidade picker on
 * F2. TModeloEntidades paints alternating rows and marks a blank CODLO_TCE cell, and
 * TPinturaEntidades turns that cell's selection red. The grid's current row drives the query's
 * current record, and DBGrid1F2 reads that record back. After a pick it saves through gravaDados
 * inside the model's Recarrega and returns the cursor to the same row's unit cell. FormShow loads
 * the rows and columns on the first show only.
 */
#include "UEntidadeCODLO.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "ModeloDataSet.h"
#include "TeclasJanela.h"
#include "ULocOrgaoUnidade.h"
#include "TrataErroGravacao.h"
#include "uAppException.h"
#include "uDm_EntidadeCODLO.h"

#include <QBrush>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Background of an entity's unit cell when its CODLO_TCE is blank.
const QColor kVermelhoClaro = Aparencia::CorDoSistema(8421631);

// Rows on their own pair of colours; an entity without a unit shows its unit
// cell in light red, and in red while selected.
class TModeloEntidades : public TModeloDataSet {
public:
    using TModeloDataSet::TModeloDataSet;
    // Set by the dialog's constructor to the grid that shows this model.
    QTableView* grade = nullptr;
    // The unit cell of an entity without a unit.
    bool UnidadeVazia(const QModelIndex& index) const
    {
        // An invalid index, a row past the dataset's records, or any column other than CODLO_TCE
        // is never an empty unit.
        if (!index.isValid() || index.row() >= Dados().RecordCount() ||
            Campo(index.column()).FieldName() != QLatin1String("CODLO_TCE"))
            return false;
        // Reads the row's CODLO_TCE by row number without moving the current record; only spaces
        // count as empty, so "  " is empty but "0" is not.
        return Dados()
            .RowValues(index.row())
            .at(size_t(Dados().FieldIndex(QStringLiteral("CODLO_TCE"))))
            .toString()
            .trimmed()
            .isEmpty();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the background role is changed; every other role, and rows past the end, keep the
        // base model's answer.
        if (role != Qt::BackgroundRole || !index.isValid() || index.row() >= Dados().RecordCount())
            return TModeloDataSet::data(index, role);
        if (UnidadeVazia(index))
            return QBrush(kVermelhoClaro);
        // Even rows (0, 2, ...) take the first colour and odd rows take the second, so row 3 takes
        // the second.
        return QBrush(Aparencia::CorDoSistema(index.row() % 2 == 0 ? 12966618 : 16251385));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The CODLO_TCE title is bold and underlined in Verdana, marking the column the [F2]
        // picker fills.
        if (orientation == Qt::Horizontal && role == Qt::FontRole && section < columnCount() &&
            Campo(section).FieldName() == QLatin1String("CODLO_TCE")) {
            QFont titulo(QStringLiteral("Verdana"));
            titulo.setBold(true);
            titulo.setUnderline(true);
            return titulo;
        }
        return TModeloDataSet::headerData(section, orientation, role);
    }
};
// The selected cell in the house's selection colour, red when it is an empty unit.
class TPinturaEntidades : public QStyledItemDelegate {
public:
    // Holds the model by reference to ask it whether a cell is an empty unit.
    TPinturaEntidades(const TModeloEntidades& modelo, QObject* parent) : QStyledItemDelegate(parent), m_modelo(modelo) {}

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, index);
        // Only a selected cell changes: the highlight turns red for an empty unit instead of the
        // palette's colour set in the dialog's constructor.
        if ((opcao->state & QStyle::State_Selected) && m_modelo.UnidadeVazia(index))
            opcao->palette.setColor(QPalette::Highlight, Qt::red);
    }

private:
    const TModeloEntidades& m_modelo;
};
} // namespace

TFEntidadeCODLO::TFEntidadeCODLO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FEntidadeCODLO"));
    setWindowTitle(QStringLiteral("Unidades Orçamentárias padrão por Entidade"));
    Aparencia::AplicaFundo(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PnTitulo = new TPainelTitulo(QStringLiteral("PnTitulo"), this);
    PnTitulo->SetTexto(QStringLiteral("  Unidades Orçamentárias padrão por Entidade"));
    layout->addWidget(PnTitulo);
    Label1 = new QLabel(QStringLiteral("Selecione a Unidade Orçamentária padrão \npara as Entidades listadas abaixo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    // The data module uses the FireDAC connection and, when DM exists, its client record; without
    // DM it gets a null client.
    dmEntidade = std::make_unique<TdmEntidadeCODLO>(DmFD->FDCnx, DM ? DM->CadCli.get() : nullptr);
    auto* entidades = new TModeloEntidades(dmEntidade->qryEntidade, this);
    modelo = entidades;
    // Only the picker writes the unit: no text typed into the grid is ever saved.
    modelo->SetSomenteLeitura(true);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo);
    // No edit trigger either, so typing never opens an editor in the grid.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette paleta = DBGrid1->palette();
    // Selected cells get the system highlight colour with black text; the delegate replaces the
    // highlight only for empty units.
    paleta.setColor(QPalette::Highlight, Aparencia::CorDoSistema(7124735));
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    DBGrid1->setPalette(paleta);
    // The delegate belongs to the grid and is given the concrete TModeloEntidades, because
    // UnidadeVazia is not on the base pointer modelo.
    DBGrid1->setItemDelegate(new TPinturaEntidades(*entidades, DBGrid1));
    Aparencia::AjustaColunas(DBGrid1);
    entidades->grade = DBGrid1;
    layout->addWidget(DBGrid1, 1);
    // Changes the model refuses go to the application's exception handler.
    connect(modelo, &TModeloDataSet::Recusado, this, [](std::exception_ptr erro) { HandleException(erro); });
    // Keeps the query's current record on the grid's current row; RecNo is 1-based, so row 0
    // becomes record 1, and a row past the end is skipped.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid() && atual.row() < dmEntidade->qryEntidade.RecordCount())
            dmEntidade->qryEntidade.SetRecNo(atual.row() + 1);
    });
    TeclasJanela::AoTeclar(DBGrid1, Qt::Key_F2, [this] { DBGrid1F2(); });

    auto* rodape = new QWidget(this);
    auto* botoes = new QHBoxLayout(rodape);
    botoes->addStretch();
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), rodape);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    BtnVoltar->setAutoDefault(false);
    botoes->addWidget(BtnVoltar);
    layout->addWidget(rodape);
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 480);
}

// dmEntidade, and with it qryEntidade, is destroyed right after this body and before QDialog
// deletes the grid and the model; taking the model off first stops the grid from reading a freed
// query.
TFEntidadeCODLO::~TFEntidadeCODLO() { DBGrid1->setModel(nullptr); }

void TFEntidadeCODLO::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_mostrada lets FormShow run on the first show only.
    PrimeiraExibicao(m_mostrada, [this] { FormShow(); });
}

void TFEntidadeCODLO::FormShow()
{
    // The query is opened inside Recarrega, so the grid takes its rows afresh afterwards.
    modelo->Recarrega([this] { dmEntidade->iniciaFormEntidade(); });
    // Column 2 is CODLO_TCE, the unit, which both FormShow and DBGrid1F2 put the cursor on.
    modelo->SetColunas({{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                        {QStringLiteral("NOME"), QStringLiteral("Descrição da Entidade")},
                        {QStringLiteral("CODLO_TCE"), QStringLiteral("Unidade [F2]")},
                        {QStringLiteral("UNIDADE"), QStringLiteral("Descrição da Unidade")}});
    // When there are rows, the cursor starts on the first entity's unit cell.
    if (modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo->index(0, 2));
}

void TFEntidadeCODLO::DBGrid1F2()
{
    // There is nothing to pick for a closed or empty query.
    if (!dmEntidade->qryEntidade.Active() || dmEntidade->qryEntidade.IsEmpty())
        return;
    // The 1-based record number is kept so the cursor can return to the same row after the reload.
    const int linha = dmEntidade->qryEntidade.RecNo();
    // The picker works on the same data module; FrmLocOrgaoUnidade points at it only during its
    // modal run.
    FrmLocOrgaoUnidade = new TFrmLocOrgaoUnidade(*dmEntidade, this);
    // A choice counts only when the picker was accepted and left qryLoc open with at least one
    // row.
    const bool escolheu = FrmLocOrgaoUnidade->exec() == QDialog::Accepted && dmEntidade->qryLoc.Active() &&
                          !dmEntidade->qryLoc.IsEmpty();
    delete FrmLocOrgaoUnidade;
    FrmLocOrgaoUnidade = nullptr;
    if (!escolheu)
        return;
    try {
        // gravaDados runs inside Recarrega so the grid shows the saved unit; a failure goes to
        // MostraErroGravacao, and the cursor still moves back.
        modelo->Recarrega([this] { dmEntidade->gravaDados(); });
    } catch (...) {
        MostraErroGravacao(std::current_exception());
    }
    // Returns to the row the pick was made on: record 5 gives grid row 4, column 2.
    DBGrid1->setCurrentIndex(modelo->index(linha - 1, 2));
}

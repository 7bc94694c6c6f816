/*
 * Shows the revenue deductions of TdmReceitaDed in a read-only grid, and F2 relates the current
 * one to a court code. TModeloDeducoes colours rows and the COD_TCE cell by asking the data module
 * whether each row's code is valid, and it reads the selected row from the grid pointer it is
 * given. Moving the grid's current row moves CdsRec's record number with it, so the F2 dialog and
 * the saving act on the row the user sees. The first show loads the deductions; F2 opens
 * TFrmListaReceitaDeducao and, on acceptance, saves and reselects the same record.
 */
#include "UReceitaDed.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "ModeloDataSet.h"
#include "TeclasJanela.h"
#include "UListaReceitaDeducao.h"
#include "uAppException.h"
#include "uDm_ReceitaDed.h"

#include <QBrush>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

namespace {
const QColor kVermelhoClaro = Aparencia::CorDoSistema(8421631);
const QColor kVerdeDinheiro = Aparencia::CorDoSistema(12639424);

// The court code cell of a deduction without a valid code stands out in light
// red; selected, its whole row is red.
class TModeloDeducoes : public TModeloDataSet {
public:
    TModeloDeducoes(TdmReceitaDed& dm, QObject* parent) : TModeloDataSet(dm.CdsRec, parent), m_dm(dm) {}
    QTableView* grade = nullptr;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the background of rows present in the data set is decided here; every other role
        // and row goes to the base model.
        if (role != Qt::BackgroundRole || !index.isValid() || index.row() >= Dados().RecordCount())
            return TModeloDataSet::data(index, role);
        const bool codigoCol = Campo(index.column()).FieldName() == QLatin1String("COD_TCE");
        const bool selecionada = grade && grade->currentIndex().row() == index.row();
        // The code is read from that row's own values, not from the current record, so each row is
        // judged by itself.
        const QString codigo =
            Dados().RowValues(index.row()).at(size_t(Dados().FieldIndex(QStringLiteral("COD_TCE")))).toString();
        // A blank code, or one that CodigoValido rejects, counts as invalid.
        const bool invalido = codigo.trimmed().isEmpty() || !m_dm.CodigoValido(codigo);
        // Selected and invalid: every cell of the row is red. Selected and valid: base colours.
        // Not selected: only the COD_TCE cell is coloured, kVermelhoClaro if invalid,
        // kVerdeDinheiro if valid.
        if (selecionada && invalido)
            return QBrush(Qt::red);
        if (codigoCol && !selecionada)
            return QBrush(invalido ? kVermelhoClaro : kVerdeDinheiro);
        return TModeloDataSet::data(index, role);
    }

private:
    TdmReceitaDed& m_dm;
};
} // namespace

TFrmReceitaDed::TFrmReceitaDed(QWidget* parent, const QString& arquivoCodigos) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FrmReceitaDed"));
    PnTitulo->SetTexto(QStringLiteral("   Relacionamento das Receitas de Dedução"));
    PnInc->setVisible(false);
    pnlBtnOk->setVisible(false);
    pnlBtnCancel->setVisible(false);
    pnlBtnSair->setVisible(true);
    // Uses DM's main connection and client record, so DM must exist before this window is built.
    dmReceitaDed = std::make_unique<TdmReceitaDed>(DM->Conexao, DM->CadCli.get(), arquivoCodigos);
    auto* deducoes = new TModeloDeducoes(*dmReceitaDed, this);
    modelo = deducoes;
    modelo->SetSomenteLeitura(true);
    DBGrid1 = CriaGrade(QStringLiteral("DBGrid1"), modelo);
    // The model reads the selection from the grid, so it gets the pointer once the grid exists.
    deducoes->grade = DBGrid1;
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid() && atual.row() < dmReceitaDed->CdsRec.RecordCount())
            dmReceitaDed->CdsRec.SetRecNo(atual.row() + 1);
        // The background depends on the selection, so the whole viewport is repainted to recolour
        // both the previous and the new current row.
        DBGrid1->viewport()->update();
    });
    TeclasJanela::AoTeclar(DBGrid1, Qt::Key_F2, [this] { DBGrid1F2(); });
    resize(820, 520);
}

TFrmReceitaDed::~TFrmReceitaDed() { DesligaGrades(); }

void TFrmReceitaDed::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    PrimeiraExibicao(m_mostrada, [this] { FormShow(); });
}

void TFrmReceitaDed::FormShow()
{
    AplicaTituloVersao();
    // The deductions show even when the code file is missing.
    std::exception_ptr erro;
    modelo->Recarrega([&] {
        try {
            dmReceitaDed->iniciaFormRec();
        } catch (...) {
            // The error is held until the columns and the selection are set.
            erro = std::current_exception();
        }
    });
    // Columns are named only if the query actually opened.
    if (dmReceitaDed->CdsRec.Active())
        modelo->SetColunas({{QStringLiteral("CODRE"), QStringLiteral("Receita")},
                            {QStringLiteral("NOMRE"), QStringLiteral("Descrição")},
                            {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                            {QStringLiteral("NIVEL"), QStringLiteral("Nível")},
                            {QStringLiteral("COD_TCE"), QStringLiteral("Código TCE")}});
    if (modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo->index(0, 4));
    if (erro)
        std::rethrow_exception(erro);
}

void TFrmReceitaDed::DBGrid1F2()
{
    TFDQuery& rec = dmReceitaDed->CdsRec;
    // With no open query or no rows there is no deduction to relate, so F2 does nothing.
    if (!rec.Active() || rec.IsEmpty())
        return;
    TFrmListaReceitaDeducao lista(*dmReceitaDed, this);
    // The dialog's caption shows the current record, which the constructor's handler keeps on the
    // grid's current row.
    lista.lblReceita->setText(rec.FieldByName(QStringLiteral("CODRE")).AsString() + QStringLiteral(" - ") +
                              rec.FieldByName(QStringLiteral("NOMRE")).AsString());
    if (lista.exec() != QDialog::Accepted)
        return;
    try {
        // Saving runs inside Recarrega; an error is shown and the window stays open.
        modelo->Recarrega([this] { dmReceitaDed->gravaDados(); });
    } catch (...) {
        HandleException(std::current_exception());
    }
    // After reloading, CdsRec's record number gives back the grid row, on the code column.
    if (rec.RecNo() > 0)
        DBGrid1->setCurrentIndex(modelo->index(rec.RecNo() - 1, 4));
}

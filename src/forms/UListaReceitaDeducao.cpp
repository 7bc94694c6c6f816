/*
 * Lists the deduction revenue codes held in the data module's CdsLista in a read-only grid. The
 * constructor builds a colouring model and ties it to the grid, but does not attach it. FormShow
 * reloads the list through the module, sets the four columns and only then hands the model to the
 * grid. PodeConfirmar lets the pick through only when the list is open and not empty, and the
 * module's confereLista returns false.
 */
#include "UListaReceitaDeducao.h"

#include "Aparencia.h"
#include "ModeloDataSet.h"
#include "uAppException.h"
#include "uDm_ReceitaDed.h"

#include <QBrush>
#include <QFont>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

namespace {
const QColor kVerdeDinheiro = Aparencia::CorDoSistema(12639424);

// Rows on their own pair of colours; synthetic codes in money green, bold when selected.
class TModeloCodigos : public TModeloDataSet {
public:
    TModeloCodigos(TDataSet& dados, QTableView& grade, QObject* parent) : TModeloDataSet(dados, parent), m_grade(grade) {}
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index, or a row at or past RecordCount, goes to the base model, so RowValues
        // is never asked for a row the data set does not hold.
        if (!index.isValid() || index.row() >= Dados().RecordCount())
            return TModeloDataSet::data(index, role);
        // Reads TIPO of the row being painted, not the data set's current record; "S" marks a
        // synthetic code. It is a lambda so the lookup runs only for the roles that need it.
        auto sintetica = [&] {
            return Dados().RowValues(index.row()).at(size_t(Dados().FieldIndex(QStringLiteral("TIPO")))).toString() ==
                   QLatin1String("S");
        };
        if (role == Qt::BackgroundRole) {
            if (sintetica())
                return QBrush(kVerdeDinheiro);
            // Non-synthetic rows alternate by parity: rows 0, 2, 4 get one system colour and rows
            // 1, 3, 5 the other.
            return QBrush(Aparencia::CorDoSistema(index.row() % 2 == 0 ? 12966618 : 16251385));
        }
        // Bold goes only to a synthetic row that is also the grid's current row, which is why the
        // model holds the grid.
        if (role == Qt::FontRole && sintetica() && m_grade.currentIndex().row() == index.row()) {
            QFont negrito;
            negrito.setBold(true);
            return negrito;
        }
        return TModeloDataSet::data(index, role);
    }

private:
    QTableView& m_grade;
};
} // namespace

TFrmListaReceitaDeducao::TFrmListaReceitaDeducao(TdmReceitaDed& dm, QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FrmListaReceitaDeducao"), QStringLiteral("   Listagem de Receitas de Dedução"),
                      QStringLiteral("lblReceita"), parent),
      dmReceitaDed(dm)
{
    lblReceita = Rotulo;
    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Highlight, Aparencia::CorDoSistema(7124735));
    DBGrid1->setPalette(paleta);
    // The model keeps a reference to the grid to read its current row. It is parented to the form,
    // and the destructor detaches it with SetModelo(nullptr).
    modelo = new TModeloCodigos(dm.CdsLista, *DBGrid1, this);
    modelo->SetSomenteLeitura(true);
}

TFrmListaReceitaDeducao::~TFrmListaReceitaDeducao() { SetModelo(nullptr); }

void TFrmListaReceitaDeducao::FormShow()
{
    AplicaTituloVersao();
    modelo->Recarrega([this] { dmReceitaDed.iniciaFormRecLista(); });
    modelo->SetColunas({{QStringLiteral("CODIGO")}, {QStringLiteral("DESCRICAO")}, {QStringLiteral("TIPO")},
                        {QStringLiteral("NIVEL")}});
    SetModelo(modelo);
}

bool TFrmListaReceitaDeducao::PodeConfirmar()
{
    return dmReceitaDed.CdsLista.Active() && !dmReceitaDed.CdsLista.IsEmpty() && !dmReceitaDed.confereLista();
}

/*
 * Sets the shared look of windows: background, font, a gradient title bar and self-sizing grid
 * columns. AjustaColunas attaches one TAjusteColunas per grid, finds it again by object name on
 * later calls, and Liga ties it to the grid's current model. Mede measures each column's needed
 * width, Cresce only widens columns whose cells changed, and Distribui applies the widths. The
 * last visible column takes whatever width the viewport has left, and viewport resizes rerun
 * Distribui through the event filter.
 */
#include "Aparencia.h"

#include "DataSet.h"
#include "ModeloDataSet.h"

#include <QEvent>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTableView>

#include <algorithm>
#include <vector>

QFont Aparencia::FonteJanela()
{
    return QFont(QStringLiteral("Tahoma"), 8);
}

void Aparencia::AplicaFundo(QWidget& janela)
{
    QPalette paleta = janela.palette();
    paleta.setColor(QPalette::Window, Fundo);
    janela.setPalette(paleta);
    // Without auto-fill, the palette's Window colour is not painted behind the widget.
    janela.setAutoFillBackground(true);
    janela.setFont(FonteJanela());
}

namespace {

// Text fields count with their width up to this many characters; longer ones
// (names, descriptions) take what their rows hold.
constexpr int kLarguraMaximaCampo = 40;

class TAjusteColunas : public QObject {
public:
    // A child of the viewport, which the grid frees before a model of its
    // own (a QTableWidget's): that model's last reset, while the grid is
    // being destroyed, then finds nobody listening.
    explicit TAjusteColunas(QTableView* grade) : QObject(grade->viewport()), m_grade(grade)
    {
        setObjectName(QStringLiteral("AjusteColunas"));
        m_grade->horizontalHeader()->setStretchLastSection(false);
        m_grade->viewport()->installEventFilter(this);
    }

    void Liga()
    {
        QAbstractItemModel* modelo = m_grade->model();
        // Reconnecting only for a new model keeps repeated Liga calls from connecting the same
        // signals twice; Mede still runs every time.
        if (modelo != m_modelo) {
            if (m_modelo)
                disconnect(m_modelo, nullptr, this, nullptr);
            m_modelo = modelo;
            if (modelo) {
                connect(modelo, &QAbstractItemModel::modelReset, this, &TAjusteColunas::Mede);
                connect(modelo, &QAbstractItemModel::layoutChanged, this, &TAjusteColunas::Mede);
                connect(modelo, &QAbstractItemModel::rowsInserted, this, &TAjusteColunas::Mede);
                connect(modelo, &QAbstractItemModel::columnsInserted, this, &TAjusteColunas::Mede);
                connect(modelo, &QAbstractItemModel::headerDataChanged, this, &TAjusteColunas::Mede);
                // Edited cells only ever widen their columns, never shrink them, so the grid does
                // not jump while values change.
                connect(modelo, &QAbstractItemModel::dataChanged, this,
                        [this](const QModelIndex& de, const QModelIndex& ate) { Cresce(de.column(), ate.column()); });
            }
        }
        Mede();
    }

    void Mede()
    {
        const int colunas = m_modelo ? m_modelo->columnCount() : 0;
        // assign discards earlier widths, so a reset model can shrink columns that Cresce had
        // widened.
        m_larguras.assign(size_t(colunas), 0);
        for (int c = 0; c < colunas; ++c)
            m_larguras[size_t(c)] = Necessaria(c);
        Distribui();
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == m_grade->viewport() && evento->type() == QEvent::Resize)
            Distribui();
        return QObject::eventFilter(alvo, evento);
    }

private:
    // What column c needs to show its title and every cell uncut.
    int Necessaria(int c) const
    {
        // Hidden columns need no width, and Distribui skips them.
        if (m_grade->isColumnHidden(c))
            return 0;
        const QAbstractItemView* vista = m_grade;
        int largura = std::max(m_grade->horizontalHeader()->sectionSizeHint(c), vista->sizeHintForColumn(c));
        if (const auto* dados = qobject_cast<const TModeloDataSet*>(m_modelo.data())) {
            const TField& campo = dados->Campo(c);
            if (campo.DataType() == TFieldType::ftString && campo.Size() > 0) {
                const QFontMetrics fm(m_grade->font());
                // Example: a 100-character field with a 6-pixel average character counts as 40
                // characters, giving 240 pixels plus twice the focus margin plus 6.
                largura = std::max(largura, fm.averageCharWidth() * std::min(campo.Size(), kLarguraMaximaCampo) +
                                                2 * m_grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 6);
            }
        }
        return largura;
    }

    void Cresce(int de, int ate)
    {
        // A column count that no longer matches means the model changed shape, so a full measure
        // replaces the partial one.
        if (m_larguras.size() != size_t(m_modelo ? m_modelo->columnCount() : 0)) {
            Mede();
            return;
        }
        bool mudou = false;
        for (int c = std::max(de, 0); c <= ate && c < int(m_larguras.size()); ++c) {
            const int l = Necessaria(c);
            if (l > m_larguras[size_t(c)]) {
                m_larguras[size_t(c)] = l;
                mudou = true;
            }
        }
        if (mudou)
            Distribui();
    }

    void Distribui()
    {
        // ocupada ends as the sum of visible widths before the last visible column. Example:
        // widths 50, 80 and 60 in a 300-pixel viewport give the last column max(60, 300 - 130) =
        // 170.
        int ultima = -1, ocupada = 0;
        for (int c = 0; c < int(m_larguras.size()); ++c) {
            if (m_grade->isColumnHidden(c))
                continue;
            if (ultima >= 0)
                ocupada += m_larguras[size_t(ultima)];
            ultima = c;
        }
        QHeaderView* titulos = m_grade->horizontalHeader();
        for (int c = 0; c < int(m_larguras.size()); ++c) {
            if (m_grade->isColumnHidden(c))
                continue;
            int largura = m_larguras[size_t(c)];
            if (c == ultima)
                largura = std::max(largura, m_grade->viewport()->width() - ocupada);
            // Only sections whose size changed are resized, which avoids needless header
            // relayouts.
            if (titulos->sectionSize(c) != largura)
                titulos->resizeSection(c, largura);
        }
    }

    QTableView* m_grade;
    QPointer<QAbstractItemModel> m_modelo;
    std::vector<int> m_larguras;
};

} // namespace

void Aparencia::AjustaColunas(QTableView* grade)
{
    // Searching the viewport's direct children by name makes repeated calls reuse one adjuster
    // instead of stacking filters.
    auto* ajuste = grade->viewport()->findChild<TAjusteColunas*>(QStringLiteral("AjusteColunas"), Qt::FindDirectChildrenOnly);
    if (!ajuste)
        ajuste = new TAjusteColunas(grade);
    ajuste->Liga();
}

TPainelTitulo::TPainelTitulo(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    setFixedHeight(29);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(15);
    fonte.setBold(true);
    setFont(fonte);
}

void TPainelTitulo::SetTexto(const QString& texto)
{
    m_texto = texto;
    update();
}

void TPainelTitulo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient runs left to right across the panel's full width, from TituloInicio to
    // TituloFim.
    QLinearGradient degrade(0, 0, width(), 0);
    degrade.setColorAt(0, Aparencia::TituloInicio);
    degrade.setColorAt(1, Aparencia::TituloFim);
    p.fillRect(rect(), degrade);
    p.setPen(Qt::white);
    p.setFont(font());
    // The text is inset 4 pixels from each side and centred vertically in the fixed 29-pixel
    // height.
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_texto);
}

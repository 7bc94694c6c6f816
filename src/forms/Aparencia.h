#pragma once
#include <QColor>
#include <QFont>
#include <QWidget>

class QTableView;

// The house look, written once: the suite's colours (given as the suite's
// colour numbers, blue in the high byte), its fonts, and the title panel that
// tops every parameter window.
namespace Aparencia {

// A colour number of the suite (0x00BBGGRR) as a Qt colour.
inline QColor CorDoSistema(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Background of the main window and of the parameter windows.
inline const QColor Fundo = CorDoSistema(14215660);
// The main window's banner and the side bar.
inline const QColor FundoBanner = Qt::black;
inline const QColor FundoBarraLateral = QColor(0, 127, 127);
// The title panel's gradient, left to right.
inline const QColor TituloInicio = CorDoSistema(8421440);
inline const QColor TituloFim = CorDoSistema(10987091);
// Grid rows: odd and even record numbers, and the selected or focused cell.
inline const QColor LinhaImpar = CorDoSistema(15134703);
inline const QColor LinhaPar = CorDoSistema(15726583);
inline const QColor LinhaSelecionada = CorDoSistema(10280695);

// The windows' text font.
QFont FonteJanela();

// Background colour and font of a window of the house.
void AplicaFundo(QWidget& janela);

// The grid's columns as wide as their titles, their contents and (for text
// fields of a dataset) the field's width, up to a reasonable length; the last
// column takes what width is left. Kept so whenever the rows or the grid's
// size change. Call it again after giving the grid another model.
void AjustaColunas(QTableView* grade);

} // namespace Aparencia

// The title panel at the top of a parameter window: white bold text, left
// aligned, on the house gradient.
class TPainelTitulo : public QWidget {
    Q_OBJECT
public:
    explicit TPainelTitulo(const QString& objectName, QWidget* parent = nullptr);
    const QString& Texto() const { return m_texto; }
    void SetTexto(const QString& texto);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_texto;
};

/*
 * Builds the waiting panel from fixed-geometry children, two of them drawn by local painter
 * classes, and manages the busy cursor while the panel is shown. FormShow sets the override cursor
 * once and decides whether the progress bar appears. Hiding or destroying the panel restores the
 * cursor, and m_cursorEspera keeps each set paired with one restore.
 */
#include "UAguardeVista.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

// The destructor clears this only when it still points at the panel being freed, so freeing an
// older panel leaves a newer one registered.
TfrmAguardeVista* frmAguardeVista = nullptr;

namespace {

// The panel's background: a soft gradient inside a thin frame.
class TFundo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient degrade(0, 0, 0, height());
        degrade.setColorAt(0, QColor(250, 250, 252));
        degrade.setColorAt(1, QColor(214, 224, 238));
        p.fillRect(rect(), degrade);
        p.setPen(QColor(96, 120, 152));
        // The rectangle is shrunk by one pixel so that the frame's right and bottom edges are
        // drawn inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// An hourglass.
class TAmpulheta : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The glass is inset by 20% of the width on each side and 10% of the height at top and
        // bottom. For the 76 by 77 widget the glass is 45.6 wide, and its waist, 8% of that width
        // on each side of the centre, is about 7.3 wide.
        const QRectF r = QRectF(rect()).adjusted(width() * 0.2, height() * 0.1, -width() * 0.2, -height() * 0.1);
        const QPointF meio = r.center();
        QPainterPath vidro;
        vidro.moveTo(r.topLeft());
        vidro.lineTo(r.topRight());
        vidro.lineTo(meio + QPointF(r.width() * 0.08, 0));
        vidro.lineTo(r.bottomRight());
        vidro.lineTo(r.bottomLeft());
        vidro.lineTo(meio - QPointF(r.width() * 0.08, 0));
        vidro.closeSubpath();
        p.setPen(QPen(QColor(60, 72, 96), 2));
        p.setBrush(QColor(232, 240, 250));
        p.drawPath(vidro);
        QPainterPath areia;
        // The sand is a triangle at the bottom: its base spans the middle 60% of the glass one
        // pixel above the floor, and its tip rises a quarter of the glass height.
        areia.moveTo(QPointF(r.left() + r.width() * 0.2, r.bottom() - 1));
        areia.lineTo(QPointF(r.right() - r.width() * 0.2, r.bottom() - 1));
        areia.lineTo(QPointF(meio.x(), r.bottom() - r.height() * 0.25));
        areia.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 170, 84));
        p.drawPath(areia);
        p.setPen(QPen(QColor(60, 72, 96), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.topLeft() - QPointF(3, 0), r.topRight() + QPointF(3, 0));
        p.drawLine(r.bottomLeft() - QPointF(3, 0), r.bottomRight() + QPointF(3, 0));
    }
};

} // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* owner) : TForm(owner, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmAguardeVista"));
    frmAguardeVista = this;
    setFixedSize(400, 100);

    Img = new TFundo(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(0, 0, 400, 100);

    Image1 = new TAmpulheta(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 11, 76, 77);

    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont tahoma(QStringLiteral("Tahoma"), 12);
    tahoma.setBold(true);
    lblCaption->setFont(tahoma);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lblCaption->setGeometry(90, 14, 300, 50);

    Lmens1 = new QLabel(QStringLiteral("..."), this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    QFont pequena = Lmens1->font();
    pequena.setPointSize(8);
    Lmens1->setFont(pequena);
    Lmens1->setAlignment(Qt::AlignCenter);
    Lmens1->setStyleSheet(QStringLiteral("background: transparent;"));
    Lmens1->setGeometry(90, 64, 300, 16);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->setGeometry(0, 86, 400, 14);
    Progress->hide();

    // With no primary screen the panel keeps whatever position the window system gives it.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    // Freed while shown: the cursor must not stay on "wait".
    FormHide();
    if (frmAguardeVista == this)
        frmAguardeVista = nullptr;
}

void TfrmAguardeVista::hideEvent(QHideEvent* event)
{
    FormHide();
    QWidget::hideEvent(event);
}

void TfrmAguardeVista::keyPressEvent(QKeyEvent* event)
{
    // Keys are ignored: the work behind the panel decides when it goes.
    event->accept();
}

void TfrmAguardeVista::FormShow()
{
    // The flag stops the override cursor from being stacked twice when FormShow runs again before
    // a hide, so a single restore undoes it.
    if (!m_cursorEspera) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorEspera = true;
    }
    if (m_tag == kTagProgresso) {
        // The bar needs the tag 99 and a maximum above 1. With a maximum of 0 or 1 it stays hidden
        // even under that tag.
        Progress->setVisible(Progress->maximum() > 1);
        lblCaption->setText(QStringLiteral("Aguarde..."));
    } else {
        Progress->hide();
    }
    // Paint now: the long work that follows keeps the event loop busy.
    QCoreApplication::processEvents();
}

void TfrmAguardeVista::FormHide()
{
    if (m_cursorEspera) {
        QApplication::restoreOverrideCursor();
        m_cursorEspera = false;
    }
}

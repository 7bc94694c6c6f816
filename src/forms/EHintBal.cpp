/*
 * Replaces the application's tool tips with a shaped balloon window. Each TEvHintBalloon installs
 * an application-wide event filter, and the one created last is recorded in gAtivo; only that one
 * consumes ToolTip events. After the remaining show delay it asks its TEvHintBalloonWindow, made
 * on first use, to lay out, paint and cut the balloon to shape, and it starts a single-shot timer
 * that hides the balloon. The window reads the active component's font, colour and line separator
 * on each activation, or the platform tool-tip font and colour when no component is active. Leave
 * events hide the balloon unless the pointer is over a lookup drop-down list.
 */
#include "EHintBal.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
// The component whose filter acts. Each constructor pushes itself here, and its destructor
// restores the one it displaced if it is still the active one.
TEvHintBalloon* gAtivo = nullptr;
// How long a shown balloon stays, in ms. Only SetHintPause changes it, and only when given a value
// different from the component's current FHintPause.
int gHidePause = 10000; // the platform's own until a balloon component says otherwise
// Wait before a balloon shows, in ms. Each constructor copies its FHintTime here, and SetHintTime
// updates it.
int gShowPause = 500;
// No part of the balloon or its text may be painted in this colour, or those pixels would be cut
// out of the shape too.
const QColor kChave(128, 0, 128); // purple: the key colour cut out of the shape

// Walks from the widget under the pointer up through its parents, stopping after the first window,
// and compares both the class name and the object name with the two popup list names, ignoring
// case. No widget under the pointer gives false.
bool SobreListaDeLookup()
{
    for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
        for (const QString& nome : {QString::fromLatin1(w->metaObject()->className()), w->objectName()})
            if (nome.compare(u"TPopupDataList"_s, Qt::CaseInsensitive) == 0 ||
                nome.compare(u"TRxPopupDataList"_s, Qt::CaseInsensitive) == 0)
                return true;
        // The window itself is checked before the loop stops, so a popup list that is its own
        // window still matches.
        if (w->isWindow())
            break;
    }
    return false;
}
} // namespace

// ------------------------------------------------------------------ window

TEvHintBalloonWindow::TEvHintBalloonWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(u"EvHintBalloonWindow"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

TEvHintBalloonWindow::~TEvHintBalloonWindow() = default;

// The separator becomes a carriage return first, then CRLF pairs and lone line feeds do too, so
// each kind breaks exactly once. With '&', "A&B\r\nC\nD" gives four lines. An empty hint still
// gives one empty line.
QStringList TEvHintBalloonWindow::Linhas(const QString& hint, QChar separador)
{
    QString texto = hint;
    texto.replace(separador, QLatin1Char('\r'));
    texto.replace(u"\r\n"_s, u"\r"_s);
    texto.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return texto.split(QLatin1Char('\r'));
}

// The box is the text plus 22 px across (11 on each side) and 42 px down (9 above the text, 8
// below, 25 for the tail). Its bottom sits 18 px above rect's top and its left at rect's left. For
// example, rect top 100, left 50 and text 60x30 give a box at (50,10) sized 82x72.
TEvHintBalloonWindow::Geometria TEvHintBalloonWindow::Calcula(const QRect& rect, QSize texto, int larguraDesktop)
{
    Geometria g;
    const int H = texto.height() + 42;
    const int W = texto.width() + 22;
    int bottom = rect.top() - 18;
    int top = bottom - H;
    int left = rect.left();
    int right = left + W;
    // Past the desktop's right edge, the box flips to the left of the point and the tail moves to
    // its right corner.
    if (right > larguraDesktop) {
        right = left;
        left -= W;
        g.FDH = -1;
    }
    // Above the screen top, the box drops by its own height to below the point: rect top 50 gives
    // top -40, moved to 32 with bottom 104. A box that was not flipped also moves 5 px right.
    if (top < 0) {
        top += H;
        bottom += H;
        g.FDV = -1;
        if (g.FDH == 1) {
            left += 5;
            right += 5;
        }
    }
    g.caixa = QRect(QPoint(left, top), QSize(right - left, bottom - top));
    return g;
}

void TEvHintBalloonWindow::ActivateHint(const QRect& rect, const QString& AHint)
{
    // A new activation while the balloon already shows over a lookup list is ignored, so the
    // current balloon stays in place.
    if (FShowing && isVisible() && SobreListaDeLookup())
        return;
    const TEvHintBalloon* comp = TEvHintBalloon::Ativo();
    const QFont fonte = comp ? comp->Font() : QToolTip::font();
    const QColor cor = comp ? comp->Color() : QToolTip::palette().color(QPalette::ToolTipBase);
    FShowing = true;
    FLines = Linhas(AHint, comp ? comp->LineSeparator() : QLatin1Char('&'));

    const QFontMetrics fm(fonte);
    const int alturaLinha = fm.height();
    // The width starts at that of "HHH", so an empty or very short tip still gets a usable box.
    int largura = fm.horizontalAdvance(u"HHH"_s);
    for (const QString& l : FLines)
        largura = std::max(largura, fm.horizontalAdvance(l));
    const QScreen* tela = QGuiApplication::primaryScreen();
    // This width covers the whole virtual desktop, or is 1024 when there is no screen. It only
    // decides the horizontal flip.
    const int larguraDesktop = tela ? tela->virtualGeometry().width() : 1024;
    const Geometria g = Calcula(rect, QSize(largura, int(FLines.size()) * alturaLinha), larguraDesktop);
    FDH = g.FDH;
    FDV = g.FDV;
    hide();
    setGeometry(g.caixa);
    const int W = g.caixa.width(), H = g.caixa.height();

    Imagem = QImage(W, H, QImage::Format_RGB32);
    Imagem.fill(Qt::white);
    {
        QPainter p(&Imagem);
        p.setPen(Qt::black);
        p.setBrush(kChave);
        // p0 is the tail's tip, at the image corner nearest the point. p1 and p2 lie 13 and 25 px
        // inward from it and 25 px up or down, so the tail fills the 25 px strip that Calcula
        // reserved.
        const QPoint p0(FDH == 1 ? 0 : W, FDV == 1 ? H : 0);
        const QPoint p1(p0.x() + 13 * FDH, p0.y() - 25 * FDV);
        const QPoint p2(p0.x() + 25 * FDH, p1.y());
        // The box and the tail, filled with the key colour, then joined and
        // filled with the balloon's colour; what stays purple is cut away.
        const QRect caixa = FDV == 1 ? QRect(QPoint(0, 0), QPoint(W - 1, H - 25)) : QRect(QPoint(0, 25), QPoint(W - 1, H - 1));
        QPainterPath forma;
        forma.addRoundedRect(caixa, 5, 5);
        QPainterPath cauda;
        cauda.moveTo(p0);
        cauda.lineTo(p1);
        cauda.lineTo(p2);
        cauda.closeSubpath();
        const QPainterPath balao = forma.united(cauda);
        // The whole picture becomes key colour, so everything outside the joined path is cut away
        // below. The black pen set above outlines the path.
        p.fillRect(Imagem.rect(), kChave);
        p.setBrush(cor);
        p.drawPath(balao);
        p.setFont(fonte);
        p.setPen(Qt::black);
        // Text starts 11 px in and 9 px below the box's top edge. That edge lies 25 px down when
        // the tail is on top.
        const int deslocamento = FDV == 1 ? 0 : 25;
        for (int i = 0; i < FLines.size(); ++i)
            p.drawText(QPoint(11, i * alturaLinha + deslocamento + 9 + fm.ascent()), FLines[i]);
    }
    // The shape: the picture less every run of the key colour, row by row.
    FRegion = QRegion(0, 0, W, H);
    // In each row, runs of exactly the key colour are subtracted as 1-pixel-high strips. Pixels
    // that differ even slightly stay in the shape.
    for (int y = 0; y < H; ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(Imagem.constScanLine(y));
        for (int x = 0; x < W;) {
            if (QColor(linha[x]) != kChave) {
                ++x;
                continue;
            }
            const int inicio = x;
            while (x < W && QColor(linha[x]) == kChave)
                ++x;
            FRegion -= QRegion(inicio, y, x - inicio, 1);
        }
    }
    setMask(FRegion);
    show();
    raise();
}

void TEvHintBalloonWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Imagem);
}

void TEvHintBalloonWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FShowing = true;
}

void TEvHintBalloonWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FShowing = false;
}

// ------------------------------------------------------------------ component

TEvHintBalloon::TEvHintBalloon(QObject* owner)
    : QObject(owner), FColor(QToolTip::palette().color(QPalette::ToolTipBase)), FFont(QApplication::font()),
      FEsconde(new QTimer(this))
{
    FEsconde->setSingleShot(true);
    // Fires once per balloon. FJanela is a QPointer, so a window that is already gone is skipped.
    connect(FEsconde, &QTimer::timeout, this, [this] {
        if (FJanela)
            FJanela->hide();
    });
    FOldHintWindow = gAtivo;
    gAtivo = this;
    gShowPause = FHintTime;
    // The filter sees events for every object in the application; that is how it receives ToolTip
    // and Leave events.
    qApp->installEventFilter(this);
}

TEvHintBalloon::~TEvHintBalloon()
{
    qApp->removeEventFilter(this);
    // The window is made without a parent, so the component deletes it.
    delete FJanela;
    if (gAtivo == this)
        gAtivo = FOldHintWindow;
}

TEvHintBalloon* TEvHintBalloon::Ativo() { return gAtivo; }
int TEvHintBalloon::AplicacaoHintHidePause() { return gHidePause; }
int TEvHintBalloon::AplicacaoHintPause() { return gShowPause; }

void TEvHintBalloon::SetHintPause(quint16 value)
{
    if (value == FHintPause)
        return;
    FHintPause = value;
    gHidePause = value;
}

void TEvHintBalloon::SetHintTime(quint16 value)
{
    if (value == FHintTime)
        return;
    FHintTime = value;
    gShowPause = value;
}

TEvHintBalloonWindow* TEvHintBalloon::Janela()
{
    if (!FJanela)
        FJanela = new TEvHintBalloonWindow;
    return FJanela;
}

bool TEvHintBalloon::eventFilter(QObject* alvo, QEvent* event)
{
    if (gAtivo != this)
        return false;
    if (event->type() == QEvent::ToolTip) {
        auto* w = qobject_cast<QWidget*>(alvo);
        if (!w || w->toolTip().isEmpty())
            return false;
        const auto* ajuda = static_cast<QHelpEvent*>(event);
        // The platform's tool tip stands below the pointer; the balloon stands above it.
        const QRect rect(ajuda->globalPos() + QPoint(0, 20), QSize(1, 1));
        const QString texto = w->toolTip();
        // The platform sends ToolTip only after the style's wake-up delay, so only the rest of
        // gShowPause is waited. With 500 ms and a 700 ms wake-up, the balloon shows at once.
        const int espera = std::max(0, gShowPause - w->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
        // Position and text are copied into the callback, so the widget may change or go
        // meanwhile. The callback is tied to this component and does not run once it is destroyed.
        QTimer::singleShot(espera, this, [this, rect, texto] {
            Janela()->ActivateHint(rect, texto);
            FEsconde->start(gHidePause);
        });
        // Consuming the event keeps the platform's own tool tip from showing.
        return true;
    }
    // Any Leave event in the application hides a visible balloon, unless the pointer is now over a
    // lookup list.
    if (event->type() == QEvent::Leave && FJanela && FJanela->isVisible()) {
        if (!SobreListaDeLookup())
            FJanela->hide();
    }
    return false;
}

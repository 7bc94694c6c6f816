#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>

class QTimer;

// The speech-balloon tool-tip window: a rounded box with a pointed tail towards
// the mouse pointer, drawn off-screen and cut to its shape.
class TEvHintBalloonWindow : public QWidget {
    Q_OBJECT
public:
    explicit TEvHintBalloonWindow(QWidget* parent = nullptr);
    ~TEvHintBalloonWindow() override;

    // Where and how a balloon of text size `texto` stands for the platform's
    // tool-tip rectangle `rect` on a desktop `larguraDesktop` wide.
    struct Geometria {
        QRect caixa;
        int FDH = 1; // 1: box to the right of the point (tail at its left)
        int FDV = 1; // 1: box above the point (tail at its bottom)
    };
    static Geometria Calcula(const QRect& rect, QSize texto, int larguraDesktop);
    // The tool tip's lines: the separator breaks lines like a line break does.
    static QStringList Linhas(const QString& hint, QChar separador);

    // Shows the balloon for a tool tip; nothing happens while it shows over an
    // open lookup drop-down list.
    void ActivateHint(const QRect& rect, const QString& AHint);

    bool FShowing = false;
    int FDH = 1;
    int FDV = 1;
    QStringList FLines;
    QRegion FRegion;
    QImage Imagem;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// While it exists, every tool tip of the application is shown as a balloon in
// its colour and font, broken into lines at LineSeparator, shown after HintTime
// and kept for HintPause milliseconds. The last one created is the active one;
// destroying it gives the tool tips back to the platform.
class TEvHintBalloon : public QObject {
    Q_OBJECT
public:
    explicit TEvHintBalloon(QObject* owner = nullptr);
    ~TEvHintBalloon() override;

    QColor Color() const { return FColor; }
    void SetColor(const QColor& c) { FColor = c; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont& f) { FFont = f; }
    quint16 HintPause() const { return FHintPause; }
    void SetHintPause(quint16 value);
    quint16 HintTime() const { return FHintTime; }
    void SetHintTime(quint16 value);
    QChar LineSeparator() const { return FLineSeparator; }
    void SetLineSeparator(QChar c) { FLineSeparator = c; }

    // The balloon component in force, or null.
    static TEvHintBalloon* Ativo();
    // The application's tool-tip delays while balloons are shown: how long a
    // tool tip stays, and the wait before it shows (ms).
    static int AplicacaoHintHidePause();
    static int AplicacaoHintPause();
    // The balloon window of the application (made on first use).
    TEvHintBalloonWindow* Janela();

protected:
    bool eventFilter(QObject* alvo, QEvent* event) override;

private:
    QColor FColor;
    QFont FFont;
    quint16 FHintPause = 5000;
    quint16 FHintTime = 500;
    QChar FLineSeparator = QLatin1Char('&');
    TEvHintBalloon* FOldHintWindow = nullptr; // the component in force before this one
    QPointer<TEvHintBalloonWindow> FJanela;
    QTimer* FEsconde;
};

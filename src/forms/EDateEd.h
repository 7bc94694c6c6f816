#pragma once
#include <QDate>
#include <QDialog>
#include <QLineEdit>

#include <functional>

class QLabel;
class QTableWidget;
class QToolButton;

// What the date edits do with typed text, apart from the widgets: the day,
// month and year pieces are completed from today's date when the user leaves.
namespace DataDigitada {
// Day, month and year of whatever was typed, as "dd/mm/yyyy" (pieces missing are zeros).
QString Normaliza(const QString& texto, int overCentury, QDate hoje);
// No digit from 1 to 9.
bool Vazia(const QString& normalizado);
bool Valida(const QString& normalizado);
// The date a valid text names; an invalid QDate (the empty date) otherwise.
QDate Converte(const QString& normalizado);
// The text completed: missing year, month and day from today, an impossible
// day cut to the month's last; written "dd/mm/yyyy" (or "dd/mm/yy").
QString Completa(const QString& normalizado, QDate hoje, bool century);
// Where the calendar (w x h) opens under a control: below it, or above when it
// would leave the desktop's bottom, and right-aligned when it would leave its right.
QPoint PosicaoCalendario(const QRect& controle, const QRect& desktop, QSize calendario = QSize(179, 131));
// The month moved by the calendar's arrows: by a year with Shift, by ten with
// Ctrl, else by a month; the day is kept within the new month.
QDate MudaPeriodo(QDate data, int direcao, Qt::KeyboardModifiers modificadores);
// The Sunday on or before the first day of the date's month: the calendar's first cell.
QDate PrimeiraCelula(QDate data);
} // namespace DataDigitada

class TEvDateEdit;

// The drop-down month calendar of the date edits.
class TFrmDateEdCal : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDateEdCal(QWidget* parent = nullptr);

    void SetOwnerEdit(TEvDateEdit* edit) { FOnwerEdt = edit; }
    QDate ActiveDate() const { return FActiveDate; }
    void SetActiveDate(QDate data);
    // Moves by the up-down control (direction +1 or -1).
    void Muda(int direcao, Qt::KeyboardModifiers modificadores);
    // The active date goes into the owner edit and the calendar closes.
    void Escolhe();

    QWidget* PanMonth;
    QLabel* lblMes;
    QToolButton* UpDownMonthAnterior;
    QToolButton* UpDownMonthProximo;
    QToolButton* BtnClose;
    QTableWidget* StrGrid;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* alvo, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void preenche();
    // The grid and the window sized from the font's real row height and the
    // widest day and month names, so all six weeks and the title show.
    void dimensiona();
    QDate FActiveDate;
    TEvDateEdit* FOnwerEdt = nullptr;
    bool FChangingCel = false;
    // This showing has had the activation.
    bool FAtivado = false;
    QPoint FArrasto;
};

// A date edit in the day/month/year order that takes partial input and
// completes it from today's date when the user leaves it, with a small
// calendar button (also "C") that opens the month calendar.
class TEvDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget* parent = nullptr);
    ~TEvDateEdit() override;

    bool AssumeDefault = true;
    bool AutoHideCalendar = true;
    int OverCentury = 0;
    // Replaces the calendar when the button is pressed.
    std::function<void()> OnBtnClick;
    // Replaces the beep when a date is rejected.
    std::function<void()> OnDateError;

    bool Century() const { return FCentury; }
    void SetCentury(bool century);
    QChar BaseChar() const { return FBaseChar; }
    void SetBaseChar(QChar c);
    bool ShowButton() const { return FShowButton; }
    void SetShowButton(bool show);
    bool EnabledBtn() const;
    void SetEnabledBtn(bool enabled);
    QString HintBtn() const;
    void SetHintBtn(const QString& hint);

    // The value; an invalid QDate is the empty date.
    QDate DateValue() const { return FDate; }
    void SetDateValue(QDate data);
    // The value as the control writes it ("" for the empty date).
    QString DateText() const;
    void SetDateText(const QString& texto);

    // The typed text as leaving the control would complete it ("" when empty),
    // for a caller that reads the control while it still holds the focus.
    QString TextoCompleto() const;

    virtual void ShowCalendar();
    // A date chosen in the calendar.
    virtual void EscolheData(QDate data);
    QToolButton* Botao() const { return FButton; }
    // The calendar, made on first use and kept.
    static TFrmDateEdCal* Calendario();

    // Today's date, replaceable by tests.
    static std::function<QDate()> Hoje;

signals:
    void DataRejeitada();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Leaving (also without a focus change): false when the date was rejected.
    virtual bool Sai();
    virtual void AoMudarTexto();
    QString FormatoExibicao() const;
    QString TextoDe(QDate data) const;
    // While the control holds the focus the edit mask places the digits
    // (day, month, year) and shows BaseChar in the empty positions.
    void PoeMascara();
    void TiraMascara();

    QDate FDate;
    bool FFocused = false;

private:
    void posicionaBotao();
    bool FCentury = true;
    QChar FBaseChar = QLatin1Char('_');
    bool FShowButton = false;
    QToolButton* FButton;
};

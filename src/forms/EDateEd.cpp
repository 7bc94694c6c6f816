/*
 * Parses and completes hand-typed day/month/year dates, and runs the date edit and its shared
 * drop-down calendar. Normaliza turns any text into a fixed "dd/mm/yyyy" form, which Vazia,
 * Valida, Converte and Completa then read by position. TEvDateEdit keeps FDate in step with its
 * text and puts an input mask on while it has the focus. On leaving, Sai completes or rejects the
 * text. ShowCalendar opens the one TFrmDateEdCal modally with the edit as owner; a chosen date
 * comes back through the edit's virtual EscolheData, and the owner is cleared when the calendar
 * closes.
 */
#include "EDateEd.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QChar kSep = QLatin1Char('/');

struct Partes {
    int dia = 0, mes = 0, ano = 0;
};

Partes Le(const QString& n)
{
    // Fixed positions of the normalized form: day at 0, month at 3, year at 6. An empty piece
    // reads as 0.
    auto parte = [&](int inicio, int tamanho) { return n.mid(inicio, tamanho).remove(QLatin1Char(' ')).toInt(); };
    return {parte(0, 2), parte(3, 2), parte(6, 4)};
}

int DiasNoMes(int mes, int ano)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month gets 31 so the table lookup stays in bounds; Valida rejects such a
    // month anyway.
    if (mes < 1 || mes > 12)
        return 31;
    const bool bissexto = ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
    return mes == 2 && bissexto ? 29 : dias[mes - 1];
}

QString Dois(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

namespace DataDigitada {

QString Normaliza(const QString& texto, int overCentury, QDate hoje)
{
    QString s;
    for (QChar c : texto)
        if (c.isDigit() || c == kSep)
            s += c;
    // Two extra separators give at least three pieces, so "5" splits into "5", "" and "", and the
    // missing month and year become zeros.
    s += kSep;
    s += kSep;
    const QStringList p = s.split(kSep);
    // Left-padded, then cut to the last two digits: "5" gives "05", "" gives "00" and "123" gives
    // "23".
    const QString dia = (u"00"_s + p.value(0)).right(2);
    const QString mes = (u"00"_s + p.value(1)).right(2);
    QString ano = p.value(2);
    if (ano.isEmpty())
        ano = u"0000"_s;
    int base = hoje.year();
    // Only a one- or two-digit year above OverCentury goes back a century, and 0 turns this off.
    // With OverCentury 50 and today in the 2000s, "70" becomes 1970 while "24" becomes 2024.
    if (overCentury != 0 && ano.size() < 3 && ano.toInt() > overCentury)
        base -= 100;
    const int falta = std::max<qsizetype>(0, 4 - ano.size());
    // The missing leading digits come from the base year, so "7" takes its first three digits. A
    // year of four or more digits is kept as typed.
    ano = QString::number(base).rightJustified(4, QLatin1Char('0')).left(falta) + ano;
    return dia + kSep + mes + kSep + ano;
}

bool Vazia(const QString& n)
{
    // Only nonzero digits count, so the all-zero form of an empty text is empty.
    for (QChar c : n)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    return true;
}

bool Valida(const QString& n)
{
    const Partes d = Le(n);
    // A year of zero fails. A date typed without its year is normalized to "0000" and is not valid
    // until Completa fills the year in.
    return d.dia != 0 && d.mes >= 1 && d.mes <= 12 && d.dia <= DiasNoMes(d.mes, d.ano) && d.ano != 0;
}

QDate Converte(const QString& n)
{
    if (Vazia(n) || !Valida(n))
        return {};
    const Partes d = Le(n);
    return QDate(d.ano, d.mes, d.dia);
}

QString Completa(const QString& n, QDate hoje, bool century)
{
    Partes d = Le(n);
    // Year and month are filled in before the day is cut, so the limit is the length of the
    // completed month: "31/02" in a leap year becomes 29/02.
    if (d.ano == 0)
        d.ano = hoje.year();
    if (d.mes == 0)
        d.mes = hoje.month();
    if (d.mes > 12)
        d.mes = 12;
    const int limite = DiasNoMes(d.mes, d.ano);
    if (d.dia > limite)
        d.dia = limite;
    // A missing day takes today's day, also cut to the month: today the 31st with month 04 gives
    // 30.
    if (d.dia == 0)
        d.dia = std::min(hoje.day(), limite);
    const QString ano = QString::number(d.ano).rightJustified(4, QLatin1Char('0'));
    return Dois(d.dia) + kSep + Dois(d.mes) + kSep + (century ? ano : ano.right(2));
}

QPoint PosicaoCalendario(const QRect& controle, const QRect& desktop, QSize calendario)
{
    int x = controle.left() - 2;
    // right() is the last pixel, so +1 is the edge just past it. On overflow the calendar's right
    // side is aligned with the control's. A control at 900, 100 wide, with a 179-wide calendar on
    // a desktop ending at 1023, gives x = 819.
    if (x + calendario.width() > desktop.right() + 1)
        x = controle.left() + controle.width() - calendario.width() - 2;
    // The calendar overlaps the control's bottom by three pixels; if it would pass the desktop's
    // bottom it opens above the control.
    int y = controle.top() + controle.height() - 3;
    if (y + calendario.height() > desktop.bottom() + 1)
        y = controle.top() - calendario.height() - 2;
    return {x, y};
}

QDate MudaPeriodo(QDate data, int direcao, Qt::KeyboardModifiers modificadores)
{
    if (modificadores & Qt::ShiftModifier)
        return data.addYears(direcao);
    if (modificadores & Qt::ControlModifier)
        return data.addYears(10 * direcao);
    // addMonths and addYears keep the day inside the new month, so the 31st moved into a 30-day
    // month becomes the 30th.
    return data.addMonths(direcao);
}

QDate PrimeiraCelula(QDate data)
{
    const QDate primeiro(data.year(), data.month(), 1);
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), and modulo 7 makes Sunday 0. A month starting
    // on Saturday goes back six days, and 6 + 31 stays within the 42 cells.
    return primeiro.addDays(-(primeiro.dayOfWeek() % 7));
}

} // namespace DataDigitada

// ------------------------------------------------------------------ calendar

TFrmDateEdCal::TFrmDateEdCal(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"FrmDateEdCal"_s);
    setStyleSheet(u"#FrmDateEdCal { border: 1px solid #00008B; }"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    PanMonth = new QWidget(this);
    PanMonth->setObjectName(u"PanMonth"_s);
    PanMonth->setAutoFillBackground(true);
    auto* titulo = new QHBoxLayout(PanMonth);
    titulo->setContentsMargins(2, 0, 2, 0);
    UpDownMonthAnterior = new QToolButton(PanMonth);
    UpDownMonthAnterior->setObjectName(u"UpDownMonthAnterior"_s);
    UpDownMonthAnterior->setArrowType(Qt::LeftArrow);
    UpDownMonthAnterior->setAutoRaise(true);
    lblMes = new QLabel(PanMonth);
    lblMes->setObjectName(u"lblMes"_s);
    lblMes->setAlignment(Qt::AlignCenter);
    UpDownMonthProximo = new QToolButton(PanMonth);
    UpDownMonthProximo->setObjectName(u"UpDownMonthProximo"_s);
    UpDownMonthProximo->setArrowType(Qt::RightArrow);
    UpDownMonthProximo->setAutoRaise(true);
    BtnClose = new QToolButton(PanMonth);
    BtnClose->setObjectName(u"BtnClose"_s);
    BtnClose->setText(u"x"_s);
    BtnClose->setAutoRaise(true);
    titulo->addWidget(UpDownMonthAnterior);
    titulo->addWidget(lblMes, 1);
    titulo->addWidget(UpDownMonthProximo);
    titulo->addWidget(BtnClose);
    layout->addWidget(PanMonth);

    // Row 0 holds the weekday names; rows 1 to 6 hold the six weeks that preenche fills.
    StrGrid = new QTableWidget(7, 7, this);
    StrGrid->setObjectName(u"StrGrid"_s);
    StrGrid->horizontalHeader()->hide();
    StrGrid->verticalHeader()->hide();
    StrGrid->setFrameShape(QFrame::NoFrame);
    for (QHeaderView* h : {StrGrid->horizontalHeader(), StrGrid->verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(1);
    }
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setShowGrid(false);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int c = 0; c < 7; ++c) {
        // Sunday first.
        auto* item = new QTableWidgetItem(br.dayName(c == 0 ? 7 : c, QLocale::ShortFormat));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().color(QPalette::Button));
        item->setForeground(palette().color(QPalette::Highlight));
        StrGrid->setItem(0, c, item);
    }
    layout->addWidget(StrGrid, 1);

    // The modifiers are read at click time, so Shift or Ctrl held on an arrow steps by one year or
    // by ten.
    connect(UpDownMonthAnterior, &QToolButton::clicked, this,
            [this] { Muda(-1, QApplication::keyboardModifiers()); });
    connect(UpDownMonthProximo, &QToolButton::clicked, this,
            [this] { Muda(1, QApplication::keyboardModifiers()); });
    connect(BtnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(StrGrid, &QTableWidget::currentCellChanged, this, [this](int linha, int coluna) {
        // FChangingCel stops preenche's own refill from feeding back here, and row 0 holds no
        // dates.
        if (FChangingCel || linha < 1)
            return;
        const QDate data = StrGrid->item(linha, coluna)->data(Qt::UserRole).toDate();
        const bool outroMes = data.month() != FActiveDate.month() || data.year() != FActiveDate.year();
        FActiveDate = data;
        // Moving onto a grey day of the previous or next month redraws the grid for that month.
        if (outroMes)
            preenche();
    });
    connect(StrGrid, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        if (linha >= 1)
            Escolhe();
    });
    // Both the panel and its label are filtered, so pressing on either one drags the window.
    PanMonth->installEventFilter(this);
    lblMes->installEventFilter(this);
    dimensiona();
}

namespace {
QString NomeDoMes(int mes)
{
    QString nome = QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(mes);
    if (!nome.isEmpty() && nome[0] >= QLatin1Char('a') && nome[0] <= QLatin1Char('z'))
        nome[0] = nome[0].toUpper();
    return nome;
}
} // namespace

void TFrmDateEdCal::dimensiona()
{
    // At least the classic 25 x 15 cells; wider and higher when the font asks for it.
    const QFontMetrics fm(StrGrid->font());
    // "30" stands for a wide two-digit day, and the 8 pixels leave room around the text.
    int largura = std::max(25, fm.horizontalAdvance(u"30"_s) + 8);
    for (int c = 0; c < 7; ++c)
        largura = std::max(largura, fm.horizontalAdvance(StrGrid->item(0, c)->text()) + 8);
    const int altura = std::max(15, fm.height() + 2);

    // The title holds the arrows, the longest month with its year, and the close button.
    const QFontMetrics ft(lblMes->font());
    int titulo = 0;
    for (int mes = 1; mes <= 12; ++mes)
        titulo = std::max(titulo, ft.horizontalAdvance(NomeDoMes(mes) + u"/0000"_s));
    lblMes->setMinimumWidth(titulo + 4);
    PanMonth->layout()->activate();
    // Rounded up, so the seven columns together are at least as wide as the title row.
    largura = std::max(largura, (PanMonth->sizeHint().width() + 6) / 7);

    for (int i = 0; i < 7; ++i) {
        StrGrid->setColumnWidth(i, largura);
        StrGrid->setRowHeight(i, altura);
    }
    // The sizes the view really took.
    int w = 0, h = 0;
    for (int i = 0; i < 7; ++i) {
        w += StrGrid->columnWidth(i);
        h += StrGrid->rowHeight(i);
    }
    // The grid, and then the dialog, are fixed at these sums so all seven rows show with nothing
    // to scroll.
    StrGrid->setFixedSize(w, h);
    layout()->activate();
    setFixedSize(layout()->sizeHint());
}

void TFrmDateEdCal::showEvent(QShowEvent* event)
{
    // Each showing starts without the activation, so a deactivation left over from an earlier
    // showing cannot close this one.
    FAtivado = false;
    dimensiona();
    QDialog::showEvent(event);
}

void TFrmDateEdCal::SetActiveDate(QDate data)
{
    // An invalid date opens on the system's current date, not on TEvDateEdit::Hoje.
    FActiveDate = data.isValid() ? data : QDate::currentDate();
    preenche();
}

void TFrmDateEdCal::Muda(int direcao, Qt::KeyboardModifiers modificadores)
{
    FActiveDate = DataDigitada::MudaPeriodo(FActiveDate, direcao, modificadores);
    preenche();
}

void TFrmDateEdCal::preenche()
{
    // Set for the whole refill, because setCurrentCell below emits currentCellChanged.
    FChangingCel = true;
    const QDate primeira = DataDigitada::PrimeiraCelula(FActiveDate);
    const QColor cinza(Qt::gray);
    for (int i = 0; i < 42; ++i) {
        const QDate d = primeira.addDays(i);
        auto* item = new QTableWidgetItem(QString::number(d.day()));
        // The cell keeps its date for the currentCellChanged handler.
        item->setData(Qt::UserRole, d);
        item->setTextAlignment(Qt::AlignCenter);
        if (d.month() != FActiveDate.month())
            item->setForeground(cinza);
        StrGrid->setItem(1 + i / 7, i % 7, item);
        if (d == FActiveDate)
            StrGrid->setCurrentCell(1 + i / 7, i % 7);
    }
    lblMes->setText(NomeDoMes(FActiveDate.month()) + kSep + QString::number(FActiveDate.year()));
    FChangingCel = false;
}

void TFrmDateEdCal::Escolhe()
{
    if (FOnwerEdt) {
        // EscolheData is virtual, so a field-bound edit also writes its field. The focus and the
        // selection come back so that typing replaces the chosen date.
        FOnwerEdt->EscolheData(FActiveDate);
        FOnwerEdt->setFocus();
        FOnwerEdt->selectAll();
    }
    // accept ends the exec started in ShowCalendar.
    accept();
}

void TFrmDateEdCal::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Escolhe();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes without a change
}

bool TFrmDateEdCal::eventFilter(QObject* alvo, QEvent* event)
{
    // The title drags the calendar.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        // Records the offset from the window's corner to the cursor, so a move keeps the same grab
        // point.
        if (m->button() == Qt::LeftButton)
            FArrasto = m->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (event->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->buttons() & Qt::LeftButton)
            move(m->globalPosition().toPoint() - FArrasto);
    }
    return QDialog::eventFilter(alvo, event);
}

void TFrmDateEdCal::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        QPalette p = PanMonth->palette();
        if (isActiveWindow()) {
            p.setColor(QPalette::Window, QColor(43, 68, 83));
            p.setColor(QPalette::WindowText, Qt::white);
            FAtivado = true;
        } else {
            p.setColor(QPalette::Window, palette().color(QPalette::Inactive, QPalette::Highlight));
            p.setColor(QPalette::WindowText, palette().color(QPalette::Inactive, QPalette::HighlightedText));
            // Only a showing that had the activation and lost it closes; the
            // check runs again when the close comes, so a late one cannot
            // close the calendar's next showing.
            if (FAtivado && isVisible() && FOnwerEdt && FOnwerEdt->AutoHideCalendar)
                QTimer::singleShot(0, this, [this] {
                    // Also leaves the calendar open if it became the active window again before
                    // this ran.
                    if (FAtivado && isVisible() && !isActiveWindow())
                        reject();
                });
        }
        PanMonth->setPalette(p);
        lblMes->setPalette(p);
    }
    QDialog::changeEvent(event);
}

// ------------------------------------------------------------------ edit

std::function<QDate()> TEvDateEdit::Hoje = [] { return QDate::currentDate(); };

TEvDateEdit::TEvDateEdit(QWidget* parent) : QLineEdit(parent), FButton(new QToolButton(this))
{
    FButton->setObjectName(u"BtnCalendario"_s);
    FButton->setArrowType(Qt::DownArrow);
    FButton->setCursor(Qt::ArrowCursor);
    // Without focus, a click on the button leaves the focus in the edit and does not run Sai.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setVisible(false);
    connect(FButton, &QToolButton::clicked, this, [this] {
        if (OnBtnClick)
            OnBtnClick();
        else
            ShowCalendar();
    });
    // FDate follows every text change, including the setText calls made inside this class.
    connect(this, &QLineEdit::textChanged, this, [this] { AoMudarTexto(); });
    setMaxLength(10);
    setPlaceholderText(QString());
}

TEvDateEdit::~TEvDateEdit() = default;

TFrmDateEdCal* TEvDateEdit::Calendario()
{
    // One calendar serves every edit. QPointer turns null if the calendar is deleted, and a new
    // one is then made.
    static QPointer<TFrmDateEdCal> calendario;
    if (!calendario)
        calendario = new TFrmDateEdCal;
    return calendario;
}

void TEvDateEdit::SetCentury(bool century)
{
    FCentury = century;
    // While the mask is on, the mask sets the length; otherwise only the maximum length does, 10
    // or 8.
    if (!inputMask().isEmpty())
        PoeMascara();
    else
        setMaxLength(century ? 10 : 8);
    SetDateValue(FDate);
}

void TEvDateEdit::SetBaseChar(QChar c)
{
    if (c.isNull())
        return;
    FBaseChar = c;
    if (!inputMask().isEmpty())
        PoeMascara();
}

void TEvDateEdit::PoeMascara()
{
    // "0" takes an optional digit, so a partial date stays as typed; the
    // separators belong to the text.
    const QString mascara = (FCentury ? u"00/00/0000;"_s : u"00/00/00;"_s) + FBaseChar;
    // Skips setInputMask when nothing changes, since setting a mask replaces the text.
    if (inputMask() == mascara)
        return;
    const QString texto = text();
    setInputMask(mascara);
    // The text saved above is set back under the new mask.
    setText(texto);
}

void TEvDateEdit::TiraMascara()
{
    if (inputMask().isEmpty())
        return;
    // Taking the mask off empties the text: the caller sets it again.
    setInputMask(QString());
    // Without the mask only the length limit is left: 10 for "dd/mm/yyyy", 8 for "dd/mm/yy".
    setMaxLength(FCentury ? 10 : 8);
}

void TEvDateEdit::SetShowButton(bool show)
{
    FShowButton = show;
    FButton->setVisible(show);
    posicionaBotao();
}

bool TEvDateEdit::EnabledBtn() const { return FButton->isEnabled(); }
void TEvDateEdit::SetEnabledBtn(bool enabled) { FButton->setEnabled(enabled); }
QString TEvDateEdit::HintBtn() const { return FButton->toolTip(); }
void TEvDateEdit::SetHintBtn(const QString& hint) { FButton->setToolTip(hint); }

QString TEvDateEdit::FormatoExibicao() const
{
    return FCentury ? u"dd/MM/yyyy"_s : u"dd/MM/yy"_s;
}

QString TEvDateEdit::TextoDe(QDate data) const
{
    // QLocale::c() keeps the digits and the format the same whatever the system locale.
    return data.isValid() ? QLocale::c().toString(data, FormatoExibicao()) : QString();
}

void TEvDateEdit::SetDateValue(QDate data)
{
    FDate = data;
    // setText runs AoMudarTexto, which sets FDate again from this text; a two-digit year is read
    // back through Normaliza and OverCentury.
    setText(TextoDe(data));
    if (hasFocus())
        selectAll();
}

QString TEvDateEdit::DateText() const
{
    return TextoDe(FDate);
}

void TEvDateEdit::SetDateText(const QString& texto)
{
    // Nothing is completed here, so a partial or impossible text gives the empty date.
    SetDateValue(DataDigitada::Converte(DataDigitada::Normaliza(texto, OverCentury, Hoje())));
}

void TEvDateEdit::AoMudarTexto()
{
    // A partial text such as "5/3" has year zero, so FDate stays invalid until Sai completes it.
    FDate = DataDigitada::Converte(DataDigitada::Normaliza(text(), OverCentury, Hoje()));
}

void TEvDateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // FFocused is still true after a rejected leave or a return from the calendar, and then the
    // typed text is kept. Otherwise the value is written again under the mask.
    if (!FFocused) {
        PoeMascara();
        setText(TextoDe(FDate));
        FFocused = true;
    }
    // Typing replaces the whole date; once more after a click has placed the cursor.
    selectAll();
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

QString TEvDateEdit::TextoCompleto() const
{
    const QString n = DataDigitada::Normaliza(text(), OverCentury, Hoje());
    // Completes whatever is typed, even text that Sai would reject when AssumeDefault is false.
    return DataDigitada::Vazia(n) ? QString() : DataDigitada::Completa(n, Hoje(), FCentury);
}

bool TEvDateEdit::Sai()
{
    const QString n = DataDigitada::Normaliza(text(), OverCentury, Hoje());
    if (DataDigitada::Valida(n) || DataDigitada::Vazia(n)) {
        // The mask comes off before setText, because removing it empties the text.
        TiraMascara();
        setText(DataDigitada::Vazia(n) ? QString() : DataDigitada::Completa(n, Hoje(), FCentury));
        FFocused = false;
    } else if (!AssumeDefault) {
        if (OnDateError)
            OnDateError();
        else
            QApplication::beep();
        emit DataRejeitada();
        selectAll();
        // The focus comes back on the next event-loop pass. FFocused stays true, so focusInEvent
        // keeps the wrong text for correcting.
        QTimer::singleShot(0, this, [this] { setFocus(); });
        return false;
    } else {
        TiraMascara();
        // With AssumeDefault, a partial date is filled in from today and an impossible day is cut
        // to the month's last day.
        setText(DataDigitada::Completa(n, Hoje(), FCentury));
        FFocused = false;
    }
    // Read back from the completed text, so DateValue matches what the control now shows.
    FDate = DataDigitada::Converte(DataDigitada::Normaliza(text(), OverCentury, Hoje()));
    return true;
}

void TEvDateEdit::focusOutEvent(QFocusEvent* event)
{
    // The calendar taking the focus is not leaving the control.
    if (event->reason() != Qt::PopupFocusReason)
        Sai();
    QLineEdit::focusOutEvent(event);
}

void TEvDateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // The window's default, cancel and Enter handling sees the key.
        event->ignore();
        return;
    }
    if ((t == u"C"_s || t == u"c"_s) && FButton->isEnabled()) {
        // The click runs OnBtnClick or the calendar, and it only happens while the button is
        // enabled.
        FButton->click();
        return;
    }
    if (t == u"."_s) {
        // '.' is typed as the separator, so "5.3" becomes "5/3".
        insert(QString(kSep));
        return;
    }
    if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit() && t[0] != kSep)
        return; // the mask takes digits and the separator only
    QLineEdit::keyPressEvent(event);
}

void TEvDateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    posicionaBotao();
}

void TEvDateEdit::posicionaBotao()
{
    // A square as high as the edit less a pixel at each side. When hidden it takes no room, and
    // the text keeps a one-pixel right margin clear of the button.
    const int lado = FShowButton ? height() - 2 : 0;
    FButton->setGeometry(width() - lado - 1, 1, lado, lado);
    setTextMargins(0, 0, lado + 1, 0);
}

void TEvDateEdit::EscolheData(QDate data)
{
    SetDateValue(data);
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal* cal = Calendario();
    // The control's rectangle in screen coordinates, the frame that PosicaoCalendario compares
    // with the desktop.
    const QRect controle(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* tela = screen();
    const QRect desktop = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    cal->move(DataDigitada::PosicaoCalendario(controle, desktop, cal->size()));
    cal->SetOwnerEdit(this);
    // An empty value opens the calendar on Hoje's date.
    cal->SetActiveDate(FDate.isValid() ? FDate : Hoje());
    cal->exec();
    // Cleared so the shared calendar does not keep pointing at this edit after exec returns.
    cal->SetOwnerEdit(nullptr);
}

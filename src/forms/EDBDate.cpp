/*
 * Binds a TEvDateEdit to a named date field of a TDataSet. AtualizaDoCampo copies the field into
 * the control and sets read-only and the button from the dataset's state. A key that changes the
 * text, or a calendar pick, first calls entraEmEdicao to put a browsing dataset with rows into
 * edit. Leaving, or picking a date, then calls GravaNoCampo, which writes the completed date or
 * clears the field.
 */
#include "EDBDate.h"

#include "DataSet.h"

#include <QKeyEvent>

TEvDBDateEdit::TEvDBDateEdit(QWidget* parent) : TEvDateEdit(parent)
{
    setReadOnly(true);
    SetEnabledBtn(false);
}

void TEvDBDateEdit::SetCampo(TDataSet* dados, const QString& campo)
{
    m_dados = dados;
    m_campo = campo;
    AtualizaDoCampo();
}

TField* TEvDBDateEdit::Campo() const
{
    return m_dados && m_dados->Active() ? m_dados->FindField(m_campo) : nullptr;
}

bool TEvDBDateEdit::editando() const
{
    return m_dados &&
           (m_dados->State() == TDataSetState::dsEdit || m_dados->State() == TDataSetState::dsInsert);
}

void TEvDBDateEdit::AtualizaDoCampo()
{
    TField* f = Campo();
    // The button works only with a field linked.
    SetEnabledBtn(f != nullptr);
    setReadOnly(!editando());
    if (!f || f->IsNull()) {
        SetDateValue(QDate());
        return;
    }
    SetDateValue(f->AsDate());
}

bool TEvDBDateEdit::GravaNoCampo()
{
    TField* f = Campo();
    if (!f || !editando())
        return true;
    const QString n = DataDigitada::Normaliza(text(), OverCentury, Hoje());
    if (DataDigitada::Vazia(n)) {
        f->Clear();
        return true;
    }
    // A partial date such as "5/3" fails Valida because its year is zero. With AssumeDefault it is
    // completed from today below; otherwise it is refused and the field is left untouched.
    if (!DataDigitada::Valida(n) && !AssumeDefault)
        return false;
    // Century true gives the field the full year even when the control shows two digits, and an
    // impossible day is cut, so 31/04 becomes 30/04.
    const QDate data = DataDigitada::Converte(DataDigitada::Completa(n, Hoje(), true));
    f->SetAsDate(data);
    return true;
}

bool TEvDBDateEdit::entraEmEdicao()
{
    if (editando())
        return true;
    if (!m_dados || !m_dados->Active() || m_dados->IsEmpty())
        return false;
    m_dados->Edit();
    // Cleared here so the key that started the edit is taken by the base handler in the same pass.
    setReadOnly(false);
    return true;
}

void TEvDBDateEdit::ShowCalendar()
{
    if (!Campo() || (!editando() && m_dados->IsEmpty()))
        return;
    TEvDateEdit::ShowCalendar();
}

void TEvDBDateEdit::EscolheData(QDate data)
{
    if (!entraEmEdicao())
        return;
    TEvDateEdit::EscolheData(data);
    GravaNoCampo();
}

bool TEvDBDateEdit::Sai()
{
    if (!TEvDateEdit::Sai())
        return false;
    GravaNoCampo();
    return true;
}

void TEvDBDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && editando()) {
        AtualizaDoCampo();
        selectAll();
        event->ignore();
        return;
    }
    // A key that changes the text puts the dataset into edit first.
    const QString t = event->text();
    const bool muda = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace ||
                      event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
                      (t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('/') || t[0] == QLatin1Char('.')));
    // Done before the base handler, because a read-only line edit would drop the key.
    if (muda)
        entraEmEdicao();
    TEvDateEdit::keyPressEvent(event);
}

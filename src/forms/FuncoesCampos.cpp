/*
 * Switches a parameter window's controls between browse and edit state. Percorre walks the
 * window's child widgets depth first, skipping any that are windows themselves, and hands each one
 * to Trata. Trata sets the widget's enabled state and base colour according to its kind. Only a
 * widget that Trata does not recognise is descended into, so a recognised control's own children
 * are never visited. The order of the checks in Trata decides which rule applies, with field-bound
 * controls first.
 */
#include "FuncoesCampos.h"

#include "Aparencia.h"
#include "EDBDate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

const QColor kDesabilitado = Aparencia::CorDoSistema(0xE8E8E8);
const QColor kGradeAtiva = Aparencia::CorDoSistema(0xE6EFEF);

// A widget without a "tag" property yields 0.
int Tag(const QWidget* w)
{
    return w->property("tag").toInt();
}

// A date edit counts as field-bound even without the "campo" property.
bool LigadoACampo(const QWidget* w)
{
    return w->property("campo").isValid() || qobject_cast<const TEvDBDateEdit*>(w);
}

// Only the Base role changes: the background of editable text and grid cells.
void Cor(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

QColor CorJanela(const QWidget* w)
{
    // Taken from the style's standard palette rather than the widget's own, so a grey set earlier
    // does not carry over.
    return w->style() ? w->style()->standardPalette().color(QPalette::Base) : QColor(Qt::white);
}

QColor CorBotao(const QWidget* w)
{
    return w->style() ? w->style()->standardPalette().color(QPalette::Button) : QColor(240, 240, 240);
}

// Controls of any other kind keep their contents.
void Esvazia(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
}

// Treats one control; false when it is no control of either state (a panel),
// so that the walk goes into it.
bool Trata(QWidget* w, bool edicao)
{
    const bool memo = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
    if (LigadoACampo(w)) {
        w->setEnabled(edicao);
        Cor(w, edicao ? CorJanela(w) : kDesabilitado);
        return true;
    }
    if (memo || qobject_cast<QLineEdit*>(w)) {
        // Tag 99 memos are left as they are in both states: not disabled, recoloured or emptied,
        // and not walked into.
        if (memo && Tag(w) == 99)
            return true;
        w->setEnabled(edicao);
        Cor(w, edicao ? CorJanela(w) : kDesabilitado);
        Esvazia(w);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setEnabled(edicao);
        Cor(combo, edicao ? CorJanela(combo) : kDesabilitado);
        // Entering browse clears the choice; entering edit leaves the index as it is.
        if (!edicao)
            combo->setCurrentIndex(-1);
        return true;
    }
    if (qobject_cast<QCheckBox*>(w) || w->property("speedButton").toBool()) {
        w->setEnabled(edicao);
        return true;
    }
    if (auto* grade = qobject_cast<QTableView*>(w)) {
        // Tag 2: a grid edited along with the fields; tag 55: a grid always
        // usable in browse; others: the list that browsing walks.
        const int tag = Tag(grade);
        // Tag 2 is enabled only while editing. Tag 55 and any other tag are enabled only while
        // browsing. Tags 2 and 55 take the active tint in edit and button grey in browse; other
        // tags take the reverse.
        const bool ativa = tag == 2 ? edicao : !edicao;
        grade->setEnabled(tag == 55 ? !edicao : ativa);
        if (tag == 2)
            Cor(grade, edicao ? kGradeAtiva : CorBotao(grade));
        else if (tag == 55)
            Cor(grade, edicao ? kGradeAtiva : CorBotao(grade));
        else
            Cor(grade, edicao ? CorBotao(grade) : kGradeAtiva);
        return true;
    }
    if (auto* botao = qobject_cast<QAbstractButton*>(w)) {
        const QString nome = botao->objectName().toUpper();
        // Names are compared in upper case, so "btnOk" matches too.
        const bool confirma = nome == QLatin1String("BTNOK") || nome == QLatin1String("BTNCANCEL");
        bool habilita = confirma ? edicao : !edicao;
        // Tag 2 inverts the result, so a tag 2 BtnOk works only while browsing.
        if (Tag(botao) == 2)
            habilita = !habilita;
        botao->setEnabled(habilita);
        return true;
    }
    return false;
}

void Percorre(QWidget* pai, bool edicao)
{
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Separate windows parented here, such as dialogs, are neither switched nor walked.
        if (!w || w->isWindow())
            continue;
        if (!Trata(w, edicao))
            Percorre(w, edicao);
    }
}

} // namespace

// A null window is ignored, as in HabilitaCampos.
void DesabilitaCampos(QWidget* janela)
{
    if (janela)
        Percorre(janela, false);
}

void HabilitaCampos(QWidget* janela)
{
    if (janela)
        Percorre(janela, true);
}

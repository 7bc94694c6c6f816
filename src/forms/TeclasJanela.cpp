/*
 * Gives windows single-key actions through event filters. AoTeclar attaches a filter object to a
 * widget, and TeclasEntrada uses it to chain a list of controls so that Enter, Down and Up move
 * the focus along the list. Caixa fills a TMessageBox and hands it to UI().
 */
#include "TeclasJanela.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class TFiltroTecla : public QObject {
public:
    // The filter is parented to the target, so it is deleted together with the widget.
    TFiltroTecla(QWidget* alvo, int tecla, std::function<void()> acao)
        : QObject(alvo), m_tecla(tecla), m_acao(std::move(acao))
    {
        alvo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out, so the keypad's Enter counts as an unmodified key, while
        // Shift or Ctrl combinations pass through untouched.
        if (k->key() != m_tecla || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Claimed before any shortcut or the view's own use of the key.
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        m_acao();
        return true;
    }

private:
    int m_tecla;
    std::function<void()> m_acao;
};

} // namespace

namespace TeclasJanela {

void AoTeclar(QWidget* alvo, int tecla, std::function<void()> acao)
{
    new TFiltroTecla(alvo, tecla, std::move(acao));
}

void TeclasEntrada(const std::vector<QWidget*>& controles)
{
    for (size_t i = 0; i < controles.size(); ++i) {
        // At the ends of the list the neighbour is null: Up in the first control and Enter or Down
        // in the last are still swallowed but move nothing.
        QWidget* proximo = i + 1 < controles.size() ? controles[i + 1] : nullptr;
        QWidget* anterior = i > 0 ? controles[i - 1] : nullptr;
        auto vai = [](QWidget* w) {
            if (w)
                w->setFocus(Qt::TabFocusReason);
        };
        for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Down)})
            AoTeclar(controles[i], tecla, [vai, proximo] { vai(proximo); });
        AoTeclar(controles[i], Qt::Key_Up, [vai, anterior] { vai(anterior); });
    }
}

} // namespace TeclasJanela

TModalResult Caixa(const QString& texto, const QString& titulo, TMsgDlgType tipo, unsigned botoes, unsigned padrao)
{
    TMessageBox box;
    box.Text = texto;
    box.Caption = titulo;
    box.Type = tipo;
    box.Buttons = botoes;
    box.DefaultButton = padrao;
    return UI().MessageBox(box);
}

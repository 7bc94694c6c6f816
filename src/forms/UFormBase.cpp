/*
 * Builds the shared frame of the parameter dialogs: a title panel, a row of picture command
 * buttons, the body panel PnCorpo, and a confirm/cancel/exit row. CriaGrade adds each grid to
 * PnCorpo and remembers it. SetGravacao names the save object and the models whose grids must
 * reload. Grava and Reverte post pending new rows, then run the save or the revert nested inside
 * every model's Recarrega. DesligaGrades undoes both before the datasets go. The key handling
 * sends Esc to Cancelar or Sair, and moves focus with Enter and the arrow keys over the registered
 * entry controls.
 */
#include "UFormBase.h"

#include "Aparencia.h"
#include "DataSet.h"
#include "Funcoes.h"
#include "GravacaoParametros.h"
#include "Icones.h"
#include "ModeloDataSet.h"
#include "Intercept.FireDAC.h"
#include "uAppException.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// A named panel with a horizontal layout and 2-pixel margins; BotaoComando and Botao add their
// button through that layout.
QWidget* Painel(const QString& nome, QWidget* pai)
{
    auto* painel = new QWidget(pai);
    painel->setObjectName(nome);
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(2, 2, 2, 2);
    return painel;
}

// A large command button, picture above the caption, in a panel of its own.
QToolButton* BotaoComando(QWidget* painel, const QString& nome, const QString& texto, const QString& figura)
{
    auto* botao = new QToolButton(painel);
    botao->setObjectName(nome);
    botao->setText(texto);
    botao->setIcon(Icones::Botao(figura));
    botao->setIconSize(QSize(24, 24));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setMinimumWidth(72);
    painel->layout()->addWidget(botao);
    return botao;
}

// setAutoDefault(false) keeps the button from becoming the dialog's default when focused, so Enter
// does not press it.
QPushButton* Botao(QWidget* painel, const QString& nome, const QString& texto)
{
    auto* botao = new QPushButton(texto, painel);
    botao->setObjectName(nome);
    botao->setAutoDefault(false);
    painel->layout()->addWidget(botao);
    return botao;
}

} // namespace

TFormBase::TFormBase(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBase"));
    setWindowTitle(QStringLiteral("Contas"));
    Aparencia::AplicaFundo(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PnTitulo = new TPainelTitulo(QStringLiteral("PnTitulo"), this);
    layout->addWidget(PnTitulo);

    PnInc = new QWidget(this);
    PnInc->setObjectName(QStringLiteral("PnInc"));
    PnInc->setFixedHeight(60);
    auto* inc = new QHBoxLayout(PnInc);
    inc->setContentsMargins(0, 0, 0, 0);
    inc->setSpacing(0);
    // Each command gets its own panel inside PnInc, returned through pnl so a derived window can
    // show or hide the panel with its button.
    auto comando = [&](const QString& painel, const QString& nome, const QString& texto, const QString& figura,
                       QWidget*& pnl) {
        pnl = Painel(painel, PnInc);
        inc->addWidget(pnl);
        return BotaoComando(pnl, nome, texto, figura);
    };
    BtnIncluir = comando(QStringLiteral("pnlBtnIncluir"), QStringLiteral("BtnIncluir"), QStringLiteral("&Inserir"),
                         QStringLiteral("incluir"), pnlBtnIncluir);
    BtnAlterar = comando(QStringLiteral("pnlBtnAlterar"), QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"),
                         QStringLiteral("alterar"), pnlBtnAlterar);
    BtnExcluir = comando(QStringLiteral("pnlBtnExcluir"), QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"),
                         QStringLiteral("excluir"), pnlBtnExcluir);
    BtnLocalizar = comando(QStringLiteral("pnlBtnLocalizar"), QStringLiteral("BtnLocalizar"),
                           QStringLiteral("&Localizar"), QStringLiteral("localizar"), pnlBtnLocalizar);
    BtnImprimir = comando(QStringLiteral("pnlBtnImprimir"), QStringLiteral("BtnImprimir"), QStringLiteral("Im&primir"),
                          QStringLiteral("imprimir"), pnlBtnImprimir);
    // The stretch packs the commands to the left.
    inc->addStretch();
    layout->addWidget(PnInc);

    PnCorpo = new QWidget(this);
    PnCorpo->setObjectName(QStringLiteral("PnCorpo"));
    auto* corpo = new QVBoxLayout(PnCorpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PnCorpo, 1);

    PnConf = new QWidget(this);
    PnConf->setObjectName(QStringLiteral("PnConf"));
    PnConf->setFixedHeight(43);
    auto* conf = new QHBoxLayout(PnConf);
    conf->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so the confirm, cancel and exit buttons sit at the right.
    conf->addStretch();
    pnButton = new QWidget(PnConf);
    pnButton->setObjectName(QStringLiteral("pnButton"));
    auto* botoes = new QHBoxLayout(pnButton);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->setSpacing(0);
    pnlBtnOk = Painel(QStringLiteral("pnlBtnOk"), pnButton);
    pnlBtnCancel = Painel(QStringLiteral("pnlBtnCancel"), pnButton);
    pnlBtnSair = Painel(QStringLiteral("pnlBtnSair"), pnButton);
    botoes->addWidget(pnlBtnOk);
    botoes->addWidget(pnlBtnCancel);
    botoes->addWidget(pnlBtnSair);
    BtnOk = Botao(pnlBtnOk, QStringLiteral("BtnOk"), QStringLiteral("&Confirmar"));
    BtnCancel = Botao(pnlBtnCancel, QStringLiteral("BtnCancel"), QStringLiteral("Cancela&r"));
    BtnSair = Botao(pnlBtnSair, QStringLiteral("BtnSair"), QStringLiteral("Sair (Esc)"));
    // By default only Confirmar and Cancelar show; a window that wants Sair shows pnlBtnSair.
    pnlBtnSair->setVisible(false);
    conf->addWidget(pnButton);
    layout->addWidget(PnConf);

    // Confirmar and Cancelar reach the virtual handlers, so a derived window's overrides run.
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnSair, &QPushButton::clicked, this, &TFormBase::BtnSairClick);
}

TFormBase::~TFormBase() = default;

void TFormBase::AplicaTituloVersao()
{
    setWindowTitle(QStringLiteral("RER-UR (Vrs. ") + RetornaVersaoExe() + QLatin1Char(')'));
}

QTableView* TFormBase::CriaGrade(const QString& objectName, TModeloDataSet* modelo)
{
    auto* grade = new QTableView(PnCorpo);
    grade->setObjectName(objectName);
    grade->setModel(modelo);
    // The selected or focused cell in the house colour, its text black like every other.
    QPalette paleta = grade->palette();
    paleta.setColor(QPalette::Highlight, Aparencia::LinhaSelecionada);
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    grade->setPalette(paleta);
    grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row height is the font's line height plus 6 pixels; for example, a 16-pixel font gives
    // 22-pixel rows.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->verticalHeader()->setMinimumWidth(14);
    // A read-only model gets no edit triggers; otherwise a double click, the platform edit key or
    // any typed key opens the editor.
    grade->setEditTriggers(modelo->SomenteLeitura() ? QAbstractItemView::NoEditTriggers
                                                    : QAbstractItemView::DoubleClicked |
                                                          QAbstractItemView::EditKeyPressed |
                                                          QAbstractItemView::AnyKeyPressed);
    PnCorpo->layout()->addWidget(grade);
    Aparencia::AjustaColunas(grade);
    // Remembered so DesligaGrades can detach every grid.
    m_grades.push_back(grade);
    connect(modelo, &TModeloDataSet::Recusado, this, [](std::exception_ptr erro) { HandleException(erro); });
    return grade;
}

void TFormBase::SetGravacao(std::unique_ptr<TGravacaoParametros> gravacao, std::vector<TModeloDataSet*> modelos)
{
    // Replaces any earlier save object and model list.
    m_gravacao = std::move(gravacao);
    m_modelos = std::move(modelos);
}

void TFormBase::DesligaGrades()
{
    // Grids come off their models before the save object and list are dropped; afterwards Grava
    // and Reverte return at once because m_gravacao is null.
    for (QTableView* grade : m_grades)
        grade->setModel(nullptr);
    m_gravacao.reset();
    m_modelos.clear();
}

void TFormBase::nosModelos(const std::function<void()>& trabalho)
{
    // Wraps the work once per model, innermost first: with models A and B it becomes
    // B.Recarrega(A.Recarrega(trabalho)), so the work runs once and each model reloads around it;
    // with no models the work runs alone.
    std::function<void()> emTodos = trabalho;
    for (TModeloDataSet* modelo : m_modelos)
        emTodos = [modelo, emTodos] { modelo->Recarrega(emTodos); };
    emTodos();
}

bool TFormBase::Grava()
{
    // Without a save object there is nothing to write, and the window counts as saved.
    if (!m_gravacao)
        return true;
    // A new row in a grid is posted first; a refusal is already reported.
    for (TModeloDataSet* modelo : m_modelos)
        if (!modelo->Confirma())
            return false;
    try {
        // Any exception from the save goes to the handler, and Grava answers false.
        nosModelos([this] { m_gravacao->Grava(); });
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
    return true;
}

void TFormBase::Reverte()
{
    if (!m_gravacao)
        return;
    try {
        // A failed revert is reported the same way, and the grids keep what they showed.
        nosModelos([this] { m_gravacao->Reverte(); });
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TFormBase::BtnOkClick()
{
    // The answer is not used here, and the window stays open either way.
    Grava();
}

void TFormBase::BtnCancelClick()
{
    Reverte();
}

void TFormBase::RegistraTeclasEntrada(const std::vector<QWidget*>& controles)
{
    // A later call replaces the list; only the listed controls have their keys handled.
    m_entrada = controles;
    for (QWidget* w : controles)
        w->installEventFilter(this);
}

bool TFormBase::eventFilter(QObject* alvo, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(alvo);
        // Only key presses on registered controls are handled; everything else goes to QDialog.
        const auto it = std::find(m_entrada.begin(), m_entrada.end(), w);
        if (it != m_entrada.end()) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            const int k = tecla->key();
            // Only plain or keypad keys are handled, so Shift+Enter or Ctrl+Down pass through to
            // the control.
            if (tecla->modifiers() == Qt::NoModifier || tecla->modifiers() == Qt::KeypadModifier) {
                if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
                    focusNextChild();
                    // The key is consumed, so the control never sees the Enter or arrow itself.
                    return true;
                }
                if (k == Qt::Key_Up) {
                    focusPreviousChild();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(alvo, event);
}

void TFormBase::BtnSairClick()
{
    // Closes with Rejected, as Esc does when Sair is the button it reaches.
    done(QDialog::Rejected);
}

void TFormBase::keyPressEvent(QKeyEvent* event)
{
    // Esc belongs to "Cancela&r" where it shows, else to "Sair (Esc)".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (BtnCancel->isVisible() && BtnCancel->isEnabled())
            BtnCancel->click();
        else if (BtnSair->isVisible() && BtnSair->isEnabled())
            BtnSair->click();
        // Esc is consumed even when neither button can take it, so QDialog's own Esc handling
        // never rejects the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

/*
 * Builds the panel that chooses between consolidated, one entity and one group. A radio group
 * shows the matching code line, and each line takes digits only. On leaving a line its name is
 * looked up, and a picker opens when the name is not found or when the line's button is pressed.
 * Pickers are Seletor functions held in statics initialised to the entity and group windows;
 * Escolhe opens a window modally and reads the code and name from its query's current row.
 * BotoesRelatorio builds a report dialog's button row.
 */
#include "PainelEntidade.h"

#include "BaseDados.h"
#include "LocalizaEmpGrupo.h"
#include "LocalizaEmpresa.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class TNavegacao : public QObject {
public:
    using QObject::QObject;

protected:
    // Enter, Return and Down move focus forward as Tab would, and Up moves it back; every other
    // key and event passes on.
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* w = static_cast<QWidget*>(alvo);
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down: Vizinho(w, true)->setFocus(Qt::TabFocusReason); return true;
        case Qt::Key_Up: Vizinho(w, false)->setFocus(Qt::BacktabFocusReason); return true;
        default: return false;
        }
    }

private:
    // The next (or previous) control that Tab would reach; a control's own
    // parts that take no focus (a date edit's calendar button) are skipped.
    static QWidget* Vizinho(QWidget* w, bool proximo)
    {
        QWidget* v = proximo ? w->nextInFocusChain() : w->previousInFocusChain();
        // The walk stops at w itself when no other control qualifies, so focus then stays where it
        // was.
        while (v != w && !((v->focusPolicy() & Qt::TabFocus) && v->isVisible() && v->isEnabled()))
            v = proximo ? v->nextInFocusChain() : v->previousInFocusChain();
        return v;
    }
};

// A name looked up by code on the main connection; empty when there is none.
QString Nome(const QString& sql, const TValue& codigo)
{
    if (!DM)
        return {};
    // The shared query is closed and reused; the code goes in as a parameter, not into the
    // statement text.
    DM->QrAtualiza.Close();
    DM->QrAtualiza.SetSQL(sql);
    DM->QrAtualiza.ParamByName(QStringLiteral("CODIGO")).SetValue(codigo);
    DM->QrAtualiza.Open();
    // Only the first column of the first row is used; no row gives an empty name, which callers
    // treat as not found.
    return DM->QrAtualiza.Eof() ? QString() : DM->QrAtualiza.Fields(0).AsString();
}

QWidget* Linha(QWidget* pai, const QString& nome, const QString& rotulo, QLineEdit*& edit, QToolButton*& botao,
               QLabel*& descricao, const QString& dica)
{
    auto* painel = new QWidget(pai);
    painel->setObjectName(nome);
    auto* l = new QHBoxLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(rotulo, painel));
    edit = new QLineEdit(painel);
    edit->setMaximumWidth(80);
    // Digits only: codes, never text that could reach a statement.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    l->addWidget(edit);
    botao = new QToolButton(painel);
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(dica);
    l->addWidget(botao);
    descricao = new QLabel(painel);
    // Stretch 1 lets the name label take the remaining width.
    l->addWidget(descricao, 1);
    return painel;
}

} // namespace

void TPainelEntidade::NavegaComSetas(QWidget* campo)
{
    // One filter, created on the first call and parented to the application, serves every field of
    // every panel.
    static TNavegacao* navegacao = new TNavegacao(QCoreApplication::instance());
    campo->installEventFilter(navegacao);
}

namespace {
// Shows a look-up window and, on OK with a current row, answers its code and name.
template <class Janela>
bool Escolhe(QWidget* pai, TFDQuery Janela::*consulta, const char* campoCodigo, const char* campoNome, QString& codigo,
             QString& nome)
{
    Janela janela(pai);
    if (janela.exec() != QDialog::Accepted)
        return false;
    // A pointer to member reads the query of the window just closed, while janela is still alive.
    TFDQuery& q = janela.*consulta;
    // OK on a closed or empty query gives no choice.
    if (!q.Active() || q.IsEmpty())
        return false;
    codigo = q.FieldByName(QString::fromLatin1(campoCodigo)).AsString();
    nome = q.FieldByName(QString::fromLatin1(campoNome)).AsString();
    return true;
}
} // namespace

TPainelEntidade::Seletor TPainelEntidade::PesquisaEmpresa = [](QWidget* pai, QString& codigo, QString& nome) {
    return Escolhe(pai, &TFrmPesquisaEmpresa::cdsLocEmpresa, "EMPRESA", "NOME", codigo, nome);
};
TPainelEntidade::Seletor TPainelEntidade::LocalizaEmpGrupo = [](QWidget* pai, QString& codigo, QString& nome) {
    return Escolhe(pai, &TFLocalizaEmpGrupo::cdsLocGrupo, "GRUPO", "DESCRICAO", codigo, nome);
};

TPainelEntidade::TPainelEntidade(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("RgEntidade"));
    auto* botoes = new QHBoxLayout(grupo);
    RgEntidade = new QButtonGroup(this);
    // Button ids 0, 1 and 2 follow this order, and Escolha and SetEscolha read them as
    // TEscolhaEntidade values.
    const QStringList textos = {QStringLiteral("Consolidado"), QStringLiteral("Entidade   "), QStringLiteral("Grupo      ")};
    for (int i = 0; i < textos.size(); ++i) {
        auto* r = new QRadioButton(textos[i], grupo);
        RgEntidade->addButton(r, i);
        botoes->addWidget(r);
    }
    layout->addWidget(grupo);
    PnEntidade = Linha(this, QStringLiteral("PnEntidade"), QStringLiteral("Entidade"), EdEntidade, BtEntidade,
                       LbEntidade, QStringLiteral("Consulta tabela de Entidades"));
    PnGrupo = Linha(this, QStringLiteral("PnGrupo"), QStringLiteral("Grupo de Entidade"), EdGrupo, BtGrupo, LbGrupo,
                    QStringLiteral("Consulta tabela de Grupos de Entidade"));
    EdEntidade->setObjectName(QStringLiteral("EdEntidade"));
    EdGrupo->setObjectName(QStringLiteral("EdGrupo"));
    layout->addWidget(PnEntidade);
    layout->addWidget(PnGrupo);
    // Both lines start hidden; EscolhaMudou shows one once a button is checked.
    PnEntidade->setVisible(false);
    PnGrupo->setVisible(false);
    NavegaComSetas(EdEntidade);
    NavegaComSetas(EdGrupo);

    // idToggled also fires for the button being unchecked; only the checked one updates
    // visibility.
    connect(RgEntidade, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            EscolhaMudou();
    });
    // Leaving an edit looks up the name of the code typed in it.
    connect(EdEntidade, &QLineEdit::editingFinished, this, &TPainelEntidade::SaiEntidade);
    connect(EdGrupo, &QLineEdit::editingFinished, this, &TPainelEntidade::SaiGrupo);
    connect(BtEntidade, &QToolButton::clicked, this, [this] { Pesquisa(PesquisaEmpresa, EdEntidade, LbEntidade); });
    connect(BtGrupo, &QToolButton::clicked, this, [this] { Pesquisa(LocalizaEmpGrupo, EdGrupo, LbGrupo); });
    // The selectors are checked once, here; a button left disabled stays so even if its static is
    // set later.
    BtEntidade->setEnabled(bool(PesquisaEmpresa));
    BtGrupo->setEnabled(bool(LocalizaEmpGrupo));
}

void TPainelEntidade::FormShow()
{
    // Checking Entidade fires idToggled, which shows the entity line.
    SetEscolha(TEscolhaEntidade::Entidade);
    if (!DM)
        return;
    // The first EMPRESA the query returns, filtered by CadCli's FiltraDB clause when there is a
    // CadCli, becomes the starting entity code.
    const QString filtro = DM->CadCli ? DM->CadCli->FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) : QString();
    DM->CdsAux.Close();
    DM->CdsAux.Open(QStringLiteral("SELECT A.EMPRESA FROM CADCLI A") + filtro);
    if (!DM->CdsAux.Eof())
        EdEntidade->setText(DM->CdsAux.FieldByName(QStringLiteral("EMPRESA")).AsString());
}

TEscolhaEntidade TPainelEntidade::Escolha() const
{
    // No checked button (-1) counts as button 0, Consolidado.
    return static_cast<TEscolhaEntidade>(std::max(0, RgEntidade->checkedId()));
}

void TPainelEntidade::SetEscolha(TEscolhaEntidade escolha) { RgEntidade->button(int(escolha))->setChecked(true); }

void TPainelEntidade::EscolhaMudou()
{
    PnEntidade->setVisible(Escolha() == TEscolhaEntidade::Entidade);
    PnGrupo->setVisible(Escolha() == TEscolhaEntidade::Grupo);
}

void TPainelEntidade::SaiGrupo()
{
    const QString codigo = EdGrupo->text().trimmed();
    // An empty code clears the name and opens no picker.
    if (codigo.isEmpty()) {
        LbGrupo->clear();
        return;
    }
    // The group code is bound as text.
    const QString nome = Nome(QStringLiteral("select descricao from TABEMPGRUPO where GRUPO = :CODIGO"), TValue(codigo));
    LbGrupo->setText(nome);
    // An unknown code opens the group picker; cancelling it leaves the typed code and an empty
    // name.
    if (nome.isEmpty() && LocalizaEmpGrupo)
        Pesquisa(LocalizaEmpGrupo, EdGrupo, LbGrupo);
}

void TPainelEntidade::SaiEntidade()
{
    const QString codigo = EdEntidade->text().trimmed();
    if (codigo.isEmpty()) {
        LbEntidade->clear();
        return;
    }
    // The entity code is bound as a number.
    const QString nome = Nome(QStringLiteral("select nome from TABEMPRESA where empresa = :CODIGO"), TValue(codigo.toLongLong()));
    LbEntidade->setText(nome);
    if (nome.isEmpty() && PesquisaEmpresa)
        Pesquisa(PesquisaEmpresa, EdEntidade, LbEntidade);
}

void TPainelEntidade::Pesquisa(const Seletor& seletor, QLineEdit* edit, QLabel* nome)
{
    QString codigo, descricao;
    // An unset selector or a cancelled window leaves both the edit and the name unchanged.
    if (!seletor || !seletor(this, codigo, descricao))
        return;
    edit->setText(codigo);
    nome->setText(descricao);
    // Focus goes back to the edit only when it can take it.
    if (edit->isEnabled())
        edit->setFocus();
}

int TPainelEntidade::EntidadeDoCabecalho() const
{
    // Only in entity mode is the typed code returned; other modes, and text that is not a number,
    // give 0.
    return Escolha() == TEscolhaEntidade::Entidade ? EdEntidade->text().toInt() : 0;
}

TBotoesRelatorio BotoesRelatorio(QDialog* janela)
{
    TBotoesRelatorio b;
    b.BtnLayout = new QPushButton(QStringLiteral("&Layout "), janela);
    b.BtnLayout->setObjectName(QStringLiteral("BtnLayout"));
    b.BtnLayout->setVisible(false);
    b.BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), janela);
    b.BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    b.BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), janela);
    b.BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // The row is returned without a parent; the caller adds it to the dialog's layout.
    b.linha = new QHBoxLayout;
    b.linha->addWidget(b.BtnLayout);
    b.linha->addStretch();
    b.linha->addWidget(b.BtnImprimir);
    b.linha->addWidget(b.BtnCancelar);
    // Only Cancelar is connected, to reject; Imprimir and Layout are left to the caller.
    QObject::connect(b.BtnCancelar, &QPushButton::clicked, janela, &QDialog::reject);
    return b;
}

#include "UFormBase.h"

#include "Aparencia.h"
#include "DataSet.h"
#include "Funcoes.h"
#include "FuncoesCampos.h"
#include "GravacaoParametros.h"
#include "Icones.h"
#include "ModeloDataSet.h"
#include "Intercept.FireDAC.h"
#include "uAppException.h"
#include "UiPort.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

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
    pnlBtnSair->setVisible(false);
    conf->addWidget(pnButton);
    layout->addWidget(PnConf);

    connect(BtnIncluir, &QToolButton::clicked, this, [this] { if (m_cadastro) BtnIncluirClick(); });
    connect(BtnAlterar, &QToolButton::clicked, this, [this] { if (m_cadastro) BtnAlterarClick(); });
    connect(BtnExcluir, &QToolButton::clicked, this, [this] { if (m_cadastro) BtnExcluirClick(); });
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
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->verticalHeader()->setMinimumWidth(14);
    grade->setEditTriggers(modelo->SomenteLeitura() ? QAbstractItemView::NoEditTriggers
                                                    : QAbstractItemView::DoubleClicked |
                                                          QAbstractItemView::EditKeyPressed |
                                                          QAbstractItemView::AnyKeyPressed);
    PnCorpo->layout()->addWidget(grade);
    Aparencia::AjustaColunas(grade);
    m_grades.push_back(grade);
    connect(modelo, &TModeloDataSet::Recusado, this, [](std::exception_ptr erro) { HandleException(erro); });
    return grade;
}

void TFormBase::SetGravacao(std::unique_ptr<TGravacaoParametros> gravacao, std::vector<TModeloDataSet*> modelos)
{
    m_gravacao = std::move(gravacao);
    m_modelos = std::move(modelos);
}

void TFormBase::DesligaGrades()
{
    for (QTableView* grade : m_grades)
        grade->setModel(nullptr);
    m_gravacao.reset();
    m_modelos.clear();
}

void TFormBase::nosModelos(const std::function<void()>& trabalho)
{
    std::function<void()> emTodos = trabalho;
    for (TModeloDataSet* modelo : m_modelos)
        emTodos = [modelo, emTodos] { modelo->Recarrega(emTodos); };
    emTodos();
}

bool TFormBase::Grava()
{
    if (!m_gravacao)
        return true;
    // A new row in a grid is posted first; a refusal is already reported.
    for (TModeloDataSet* modelo : m_modelos)
        if (!modelo->Confirma())
            return false;
    try {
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
        nosModelos([this] { m_gravacao->Reverte(); });
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TFormBase::BtnOkClick()
{
    if (!m_cadastro) {
        Grava();
        return;
    }
    if (!m_emEdicao)
        return;
    // Required fields in form order, each refusal with the focus on its field.
    for (const TCampoObrigatorio& c : CamposObrigatorios()) {
        QString texto = c.texto ? c.texto() : QString();
        texto.remove(QRegularExpression(QStringLiteral("^[\\s\\x00-\\x1f]+|[\\s\\x00-\\x1f]+$")));
        if (texto.isEmpty()) {
            TMessageBox box;
            box.Text = QStringLiteral("Campo \"") + c.rotulo + QStringLiteral("\" não pode ser vazio!!!");
            box.Caption = QStringLiteral("Atenção");
            box.Type = TMsgDlgType::mtWarning;
            UI().MessageBox(box);
            if (c.controle)
                c.controle->setFocus();
            return;
        }
    }
    if (!ValidaCampos())
        return;
    try {
        m_modeloCadastro->Recarrega([this] {
            if (m_cadastro->State() == TDataSetState::dsBrowse && !m_cadastro->IsEmpty() && m_cadastro->ChangeCount() > 0)
                m_cadastro->Edit(); // a refused save left the row posted in the cache
            if (m_cadastro->State() != TDataSetState::dsBrowse)
                GravaControles();
            TGravacaoParametros(*m_conexaoCadastro, {{m_cadastro, QString()}}).Grava();
        });
    } catch (...) {
        if (m_conexaoCadastro->InTransaction())
            m_conexaoCadastro->Rollback();
        HandleException(std::current_exception());
        TMessageBox box;
        box.Text = QStringLiteral("Erro ao Gravar o Registro!!!");
        box.Caption = QStringLiteral("Erro");
        box.Type = TMsgDlgType::mtError;
        UI().MessageBox(box);
        return;
    }
    EstadoNavegacao();
}

void TFormBase::BtnCancelClick()
{
    if (!m_cadastro) {
        Reverte();
        return;
    }
    m_modeloCadastro->DescartaAlteracoes();
    if (m_conexaoCadastro->InTransaction())
        m_conexaoCadastro->Rollback();
    EstadoNavegacao();
}

void TFormBase::SetCadastro(TFDQuery* dados, TFDConnection* conexao, TModeloDataSet* modelo)
{
    m_cadastro = dados;
    m_conexaoCadastro = conexao;
    m_modeloCadastro = modelo;
}

void TFormBase::EstadoNavegacao()
{
    m_emEdicao = false;
    // The grid stays on the dataset's row (the row just saved), which is the
    // one the next command acts on.
    if (m_cadastro && m_modeloCadastro && m_cadastro->Active() && m_cadastro->RecNo() > 0)
        for (QTableView* grade : m_grades)
            if (grade->model() == m_modeloCadastro)
                grade->setCurrentIndex(
                    m_modeloCadastro->index(m_cadastro->RecNo() - 1, qMax(0, grade->currentIndex().column())));
    DesabilitaCampos(this);
    MostraRegistro();
    AposEstado(false);
}

void TFormBase::EstadoEdicao()
{
    m_emEdicao = true;
    HabilitaCampos(this);
    MostraRegistro();
    AposEstado(true);
}

namespace {
void Aviso(const QString& texto, const QString& titulo, TMsgDlgType tipo)
{
    TMessageBox box;
    box.Text = texto;
    box.Caption = titulo;
    box.Type = tipo;
    UI().MessageBox(box);
}
} // namespace

void TFormBase::BtnIncluirClick()
{
    try {
        m_modeloCadastro->Recarrega([this] { m_cadastro->Append(); });
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    EstadoEdicao();
    DefineValoresPadrao();
    MostraRegistro();
    FocaCampo();
}

void TFormBase::BtnAlterarClick()
{
    if (!m_cadastro->Active() || m_cadastro->IsEmpty()) {
        Aviso(QStringLiteral("Não há registros para Alterar!!!"), QStringLiteral("Erro"), TMsgDlgType::mtWarning);
        return;
    }
    if (!PodeAlterar())
        return;
    m_modeloCadastro->Recarrega([this] { m_cadastro->Edit(); });
    EstadoEdicao();
    FocaCampo();
}

void TFormBase::BtnExcluirClick()
{
    if (!m_cadastro->Active() || m_cadastro->IsEmpty()) {
        Aviso(QStringLiteral("Não há registros para Excluir!!!"), QStringLiteral("Erro"), TMsgDlgType::mtWarning);
        return;
    }
    if (!PodeExcluir())
        return;
    TMessageBox pergunta;
    pergunta.Text = QStringLiteral("Deseja realmente excluir o Registro?");
    pergunta.Caption = QStringLiteral("Aviso");
    pergunta.Type = TMsgDlgType::mtConfirmation;
    pergunta.Buttons = mbYes | mbNo;
    if (UI().MessageBox(pergunta) != TModalResult::mrYes)
        return;
    try {
        m_modeloCadastro->Recarrega([this] {
            m_cadastro->Delete();
            TGravacaoParametros(*m_conexaoCadastro, {{m_cadastro, QString()}}).Grava();
        });
    } catch (...) {
        if (m_conexaoCadastro->InTransaction())
            m_conexaoCadastro->Rollback();
        // The row the database kept comes back.
        m_modeloCadastro->DescartaAlteracoes();
        HandleException(std::current_exception());
        Aviso(QStringLiteral("Erro ao Excluir o Registro!!!"), QStringLiteral("Erro"), TMsgDlgType::mtError);
        return;
    }
    EstadoNavegacao();
}

void TFormBase::RegistraTeclasEntrada(const std::vector<QWidget*>& controles)
{
    m_entrada = controles;
    for (QWidget* w : controles)
        w->installEventFilter(this);
}

bool TFormBase::eventFilter(QObject* alvo, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(alvo);
        const auto it = std::find(m_entrada.begin(), m_entrada.end(), w);
        if (it != m_entrada.end()) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            const int k = tecla->key();
            if (tecla->modifiers() == Qt::NoModifier || tecla->modifiers() == Qt::KeypadModifier) {
                if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
                    focusNextChild();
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
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

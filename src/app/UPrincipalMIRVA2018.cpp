/*
 * Builds the module's main window: a banner with the exit button, a side bar of command buttons
 * made from kComandos, a centred band holding either the logo panel or the child area, and a
 * status bar with a scrolling pane. Command windows come from a process-wide registry of factories
 * keyed by the button's object name. A button is enabled only while its name has a factory, and
 * RegistraJanela refreshes the live window through the global pointer. FormCreate runs the
 * hand-off and copies the session into BaseDados; FormShow then opens the session connection and
 * fills the status bar. "Gerador XML" opens as a child through ABRE; the other registered commands
 * run as modal dialogs through AbreModal.
 */
#include "UPrincipalMIRVA2018.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Funcoes.h"
#include "Icones.h"
#include "Platform.h"
#include "Settings.h"
#include "UAguardeVista.h"
#include "UCadVinculo.h"
#include "UConfigTCE.h"
#include "UContaBancaria.h"
#include "UEntidadeCODLO.h"
#include "UExtra.h"
#include "ULiqTCE.h"
#include "UPublicacao.h"
#include "UReceitaDed.h"
#include "UUnidOrc.h"
#include "UVinculo.h"
#include "UiPort.h"
#include "uZRTModulo.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

TFrmPrincipalMIRVA* FrmPrincipalMIRVA = nullptr;

// ------------------------------------------------------------------ marquee

TMarqueeLabel::TMarqueeLabel(const QString& text, QWidget* parent) : QLabel(parent), m_text(text), m_timer(new QTimer(this))
{
    setText(text);
    connect(m_timer, &QTimer::timeout, this, &TMarqueeLabel::tick);
    // The text moves a pixel at each step of 50 ms.
    m_timer->start(50);
}

int TMarqueeLabel::Intervalo() const
{
    return m_timer->interval();
}

void TMarqueeLabel::tick()
{
    // The text comes in at the right edge and leaves at the left, then starts again.
    const int percurso = width() + fontMetrics().horizontalAdvance(m_text);
    // Example: width 159 and a text advance of 200 give a path of 359, so the offset runs 0 to 358
    // and wraps to 0, one pass taking about 18 s at 50 ms a step. A zero path keeps the offset at
    // 0 instead of taking a modulo by zero.
    m_offset = percurso > 0 ? (m_offset + 1) % percurso : 0;
    update();
}

void TMarqueeLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    // The left edge of the text is the right edge minus the offset: at 0 the text starts just
    // outside on the right, and at the full path it has left on the left. The extra pixel of width
    // keeps the last glyph from being clipped.
    p.drawText(QRect(area.left() + area.width() - m_offset, area.top(), fontMetrics().horizontalAdvance(m_text) + 1,
                     area.height()),
               Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

// ------------------------------------------------------------------ window

namespace {
// group is the side-bar box title, name the button's object name and registry key, caption its
// text, and icon the name passed to Icones::Botao.
struct Comando {
    const char* group;
    const char* name;
    const char* caption;
    const char* icon;
};
// The side bar, in group and button order. "Receitas Deduç." stays hidden.
constexpr Comando kComandos[] = {
    {"Geração", "SpeedButton3", "Gerador XML", "gerar"},
    {"Geração", "SpeedButton7", "Log de Erros", "log"},
    {"Geração", "SpeedButton9", "Publ. RGF/RREO", "publicacao"},
    {"Parâmetros", "spOrgao", "Org/Unid. Receitas", "orgao"},
    {"Parâmetros", "spUnidadeOrc", "Tipo Unid.Orçam.", "unidade"},
    {"Parâmetros", "spContas", "Tipo Conta Banc.", "conta"},
    {"Parâmetros", "spExtra", "Tipo Ficha Extra", "extra"},
    {"Parâmetros", "spCadVinculo", "Cad. Vinculo", "vinculo"},
    {"Parâmetros", "spVinculoTCE", "Vinculo TCE/TO", "vinculo"},
    {"Parâmetros", "BtnLiqTCE", "Liquidação TCE", "liquidacao"},
    {"Parâmetros", "BtnConfig", "Configurações", "config"},
    {"Parâmetros", "spDeducao", "Receitas Deduç.", "deducao"},
    {"Relatórios", "SbPassivo", "Passivo Financeiro", "passivo"},
    {"Relatórios", "sbRelFuncao", "Desp. por Função", "funcao"},
};
// The resource-link, revenue-deduction and default-unit windows; a window
// registered by the program or a test for the same command takes precedence.
void registraParametrosVinculos()
{
    const std::pair<const char*, TFrmPrincipalMIRVA::Factory> janelas[] = {
        {"spOrgao", [](QWidget* parent) -> QWidget* { return new TFEntidadeCODLO(parent); }},
        {"spCadVinculo", [](QWidget* parent) -> QWidget* { return new TFrmCadVinculo(parent); }},
        {"spVinculoTCE", [](QWidget* parent) -> QWidget* { return new TFrmVinculo(parent); }},
        {"spDeducao", [](QWidget* parent) -> QWidget* { return new TFrmReceitaDed(parent); }},
    };
    // Only missing entries are filled, so a factory registered before the window is built wins.
    // Any RegistraJanela made afterwards overwrites these anyway.
    for (const auto& [botao, fabrica] : janelas)
        if (!TFrmPrincipalMIRVA::TemJanela(QLatin1String(botao)))
            TFrmPrincipalMIRVA::RegistraJanela(QLatin1String(botao), fabrica);
}
} // namespace

// Every command except "Gerador XML" and "Log de Erros", which have handlers of their own. From
// the 14 entries this gives 12 names, hidden spDeducao included.
QStringList BotoesModais()
{
    QStringList names;
    for (const auto& c : kComandos)
        if (QLatin1String(c.name) != QLatin1String("SpeedButton3") && QLatin1String(c.name) != QLatin1String("SpeedButton7"))
            names << QString::fromUtf8(c.name);
    return names;
}

void RegistraJanelasParametrosTCE()
{
    using F = TFrmPrincipalMIRVA;
    // Each call replaces any factory already registered for that button.
    F::RegistraJanela(QStringLiteral("SpeedButton9"), [](QWidget* parent) -> QWidget* { return new TFrmPublicacao(parent); });
    F::RegistraJanela(QStringLiteral("spUnidadeOrc"), [](QWidget* parent) -> QWidget* { return new TFrmUnidOrc(parent); });
    F::RegistraJanela(QStringLiteral("spContas"), [](QWidget* parent) -> QWidget* { return new TFrmContaBancaria(parent); });
    F::RegistraJanela(QStringLiteral("spExtra"), [](QWidget* parent) -> QWidget* { return new TFrmExtra(parent); });
    F::RegistraJanela(QStringLiteral("BtnLiqTCE"), [](QWidget* parent) -> QWidget* { return new TFrmLiqTCE(parent); });
    F::RegistraJanela(QStringLiteral("BtnConfig"), [](QWidget* parent) -> QWidget* { return new TFrmConfigTCE(parent); });
}

std::map<QString, TFrmPrincipalMIRVA::Factory>& TFrmPrincipalMIRVA::registros()
{
    // Function-local static, so factories can be registered before any window exists and are
    // shared by all windows.
    static std::map<QString, Factory> r;
    return r;
}

void TFrmPrincipalMIRVA::RegistraJanela(const QString& button, Factory factory)
{
    // operator[] replaces an earlier factory for the same button. The enabled state is refreshed
    // only when the global FrmPrincipalMIRVA points at a window.
    registros()[button] = std::move(factory);
    if (FrmPrincipalMIRVA)
        FrmPrincipalMIRVA->atualizaBotoes();
}

// Buttons of an existing window keep their enabled state until the next RegistraJanela refreshes
// them.
void TFrmPrincipalMIRVA::LimpaRegistros() { registros().clear(); }

bool TFrmPrincipalMIRVA::TemJanela(const QString& button) { return registros().count(button) > 0; }

TFrmPrincipalMIRVA::TFrmPrincipalMIRVA(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipalMIRVA"));
    Aparencia::AplicaFundo(*this);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Banner with the exit button at its right edge.
    auto* banner = new QWidget(central);
    banner->setObjectName(QStringLiteral("PnBanner"));
    banner->setFixedHeight(71);
    banner->setStyleSheet(QStringLiteral("#PnBanner { background: %1; } QLabel { color: white; }")
                              .arg(Aparencia::FundoBanner.name()));
    auto* bannerLayout = new QHBoxLayout(banner);
    auto* titulo = new QLabel(QStringLiteral("RER-UR  ·  SICAP TCE/TO"), banner);
    titulo->setFont(QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold));
    bannerLayout->addWidget(titulo);
    bannerLayout->addStretch();
    SpeedButton1 = new QToolButton(banner);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Sair"));
    SpeedButton1->setIcon(Icones::Botao(QStringLiteral("sair")));
    SpeedButton1->setIconSize(QSize(32, 32));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton1->setAutoRaise(true);
    // White text on the black banner; under the mouse and pressed the button
    // takes the side bar's teal, never the style's light panel, on which the
    // white caption would vanish.
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: none;"
                                               " border-radius: 3px; padding: 2px 6px; }"
                                               " QToolButton:hover { background: %1; }"
                                               " QToolButton:pressed { background: %2; }")
                                    .arg(Aparencia::FundoBarraLateral.name(), Aparencia::FundoBarraLateral.darker(140).name()));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmPrincipalMIRVA::SpeedButton1Click);
    bannerLayout->addWidget(SpeedButton1);
    outer->addWidget(banner);

    // Band: left margin, side bar, client area, right margin.
    auto* band = new QWidget(central);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    bandLayout->setSpacing(0);
    PLeft = new QWidget(band);
    PLeft->setObjectName(QStringLiteral("PLeft"));
    PRight = new QWidget(band);
    PRight->setObjectName(QStringLiteral("PRight"));
    auto* bar = new QWidget(band);
    bar->setObjectName(QStringLiteral("RzGroupBar1"));
    bar->setStyleSheet(QStringLiteral("#RzGroupBar1 { background: %1; } QGroupBox { color: white; font-weight: bold; }"
                                      " QToolButton { color: white; border: none; text-align: left; }"
                                      " QToolButton:disabled { color: rgba(255,255,255,110); }")
                           .arg(Aparencia::FundoBarraLateral.name()));
    bar->setFixedWidth(200);
    auto* barLayout = new QVBoxLayout(bar);
    std::map<QString, QGroupBox*> groups;
    for (const auto& c : kComandos) {
        const QString g = QString::fromUtf8(c.group);
        // A box is created when its group first appears, so the boxes follow the order of first
        // appearance in kComandos.
        if (!groups.count(g)) {
            auto* box = new QGroupBox(g, bar);
            // Only ASCII letters survive, so "Geração" gives "GrupoGerao" and "Relatórios" gives
            // "GrupoRelatrios".
            box->setObjectName(QStringLiteral("Grupo") + QString(g).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))));
            new QVBoxLayout(box);
            barLayout->addWidget(box);
            groups[g] = box;
        }
        QToolButton* b = botao(groups[g], QString::fromUtf8(c.name), QString::fromUtf8(c.caption), QString::fromUtf8(c.icon));
        // The deduction button is still made, put in m_botoes, wired to AbreModal and enabled from
        // the registry; it is only hidden.
        if (QLatin1String(c.name) == QLatin1String("spDeducao"))
            b->setVisible(false);
    }
    barLayout->addStretch();

    // The side bar and the child area stand in a centred band at most 1024
    // pixels wide; the margins take what is left, never more.
    auto* meio = new QWidget(band);
    meio->setObjectName(QStringLiteral("PBanda"));
    meio->setMaximumWidth(1024);
    auto* meioLayout = new QHBoxLayout(meio);
    meioLayout->setContentsMargins(0, 0, 0, 0);
    meioLayout->setSpacing(0);
    PCenter = new QLabel(QStringLiteral("RER-UR"), meio);
    PCenter->setObjectName(QStringLiteral("PCenter"));
    static_cast<QLabel*>(PCenter)->setAlignment(Qt::AlignCenter);
    PCenter->setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
    MdiArea = new QMdiArea(meio);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setVisible(false);
    // The bar was created under the band widget; it is moved into the centred band so it sits
    // beside the child area.
    bar->setParent(meio);
    meioLayout->addWidget(bar);
    meioLayout->addWidget(PCenter, 1);
    meioLayout->addWidget(MdiArea, 1);
    PLeft->setMinimumWidth(0);
    PRight->setMinimumWidth(0);
    PLeft->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    PRight->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    meio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bandLayout->addWidget(PLeft, 1);
    // Stretch factors 1 : 10000 : 1 give the band nearly all the width up to its 1024-pixel
    // maximum; beyond that the margins split the rest. Example: a 1400-pixel window leaves about
    // 188 pixels to each margin.
    bandLayout->addWidget(meio, 10000);
    bandLayout->addWidget(PRight, 1);
    outer->addWidget(band, 1);
    setCentralWidget(central);

    // at() throws for an unknown name; both names come from kComandos, so botao has already stored
    // them.
    connect(m_botoes.at(QStringLiteral("SpeedButton3")), &QToolButton::clicked, this, &TFrmPrincipalMIRVA::SpeedButton3Click);
    connect(m_botoes.at(QStringLiteral("SpeedButton7")), &QToolButton::clicked, this, &TFrmPrincipalMIRVA::SpeedButton7Click);
    for (const QString& name : BotoesModais())
        connect(m_botoes.at(name), &QToolButton::clicked, this, [this, name] { AbreModal(name); });
    // The child area shows the logo panel again when the last child closes.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        const bool any = !MdiArea->subWindowList().isEmpty();
        MdiArea->setVisible(any);
        PCenter->setVisible(!any);
    });

    RzMarqueeStatus1 = new TMarqueeLabel(QStringLiteral("Tribunal de Contas do Estado do Radororaz"), this);
    RzMarqueeStatus1->setObjectName(QStringLiteral("RzMarqueeStatus1"));
    RzMarqueeStatus1->setFont(QFont(QStringLiteral("Verdana"), 8));
    RzMarqueeStatus1->setFixedWidth(159);
    VRS = new QLabel(this);
    VRS->setObjectName(QStringLiteral("VRS"));
    VRS->setFixedWidth(121);
    Exerc = new QLabel(this);
    Exerc->setObjectName(QStringLiteral("Exerc"));
    Exerc->setFixedWidth(89);
    Scliente = new QLabel(this);
    Scliente->setObjectName(QStringLiteral("Scliente"));
    Scliente->setMinimumWidth(456);
    statusBar()->setObjectName(QStringLiteral("RzStatusBar1"));
    statusBar()->addWidget(RzMarqueeStatus1);
    statusBar()->addWidget(VRS);
    statusBar()->addWidget(Exerc);
    statusBar()->addWidget(Scliente, 1);
    resize(1024, 700);
    // The registry is read after the built-in windows are added, so the buttons start out enabled
    // to match it.
    registraParametrosVinculos();
    atualizaBotoes();
}

QToolButton* TFrmPrincipalMIRVA::botao(QWidget* group, const QString& name, const QString& caption, const QString& icon)
{
    auto* b = new QToolButton(group);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(Icones::Botao(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("tag", 66);
    group->layout()->addWidget(b);
    m_botoes[name] = b;
    return b;
}

void TFrmPrincipalMIRVA::atualizaBotoes()
{
    // A command whose window is not part of this build is shown but cannot be pressed.
    for (auto& [name, b] : m_botoes) {
        // The log command needs no factory, so it stays enabled whatever the registry holds.
        if (name == QLatin1String("SpeedButton7"))
            continue;
        b->setEnabled(registros().count(name) > 0);
    }
}

bool TFrmPrincipalMIRVA::FormCreate()
{
    QString caption;
    // The title gets its date and version only when MIRVA2014.EXE exists in the executable's
    // folder. Otherwise it stays empty, or just " (Debug)" in developer mode.
    const QString exe = Platform::ExecutableDir() + QStringLiteral("MIRVA2014.EXE");
    if (QFileInfo::exists(exe)) {
        const QDateTime dt = QFileInfo(exe).lastModified();
        caption = QStringLiteral("VELD 8.0 - MÓDULO RER-UR - Atualizado dia ") + dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                  QStringLiteral(" - Versão: ") + RetornaVersaoExe();
    }
    VRS->setText(QStringLiteral("Vrs: ") + RetornaVersaoExe());
    if (Settings::DeveloperMode())
        caption += QStringLiteral(" (Debug)");
    setWindowTitle(caption);

    // Without DM the hand-off gets null for both the main connection and the client record.
    TfrmZRTModulo handOff(TDependenciasHandOff::DoPrograma(DM ? &DM->Conexao : nullptr, DM ? DM->CadCli.get() : nullptr),
                          SessaoUsuario());
    if (!handOff.MODULO_LIBERADO())
        return false;
    const TSessaoUsuario& s = SessaoUsuario();
    BaseDados::SessaoIdentidade4 = s.SessaoTexto4;
    BaseDados::SessaoLogin = s.SessaoLogin;
    BaseDados::SessaoIdentidade3 = s.SessaoTexto2;
    BaseDados::SessaoNomeUsuario = s.SessaoNomeUsuario;
    bool ok = false;
    // SessaoDB is read as a partition number after trimming, so " 3 " gives 3. A non-numeric value
    // leaves the client record's connection as it was.
    const int particao = s.SessaoDB.trimmed().toInt(&ok);
    if (ok && DM && DM->CadCli)
        DM->CadCli->refreshConnection(particao);
    return true;
}

bool TFrmPrincipalMIRVA::FormShow()
{
    try {
        // Any exception from opening shows the error box and returns false, which ends the
        // program.
        DmFD->FDCnx.Open();
    } catch (...) {
        TMessageBox box;
        box.Text = QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!");
        box.Caption = QStringLiteral("Erro");
        box.Type = TMsgDlgType::mtError;
        UI().MessageBox(box);
        return false;
    }
    // The client of this partition only: on a database of several clients the
    // first row of CADCLI may belong to another.
    const QString filtro = DM && DM->CadCli ? DM->CadCli->FiltraDB(QString(), QStringLiteral("WHERE")) : QString();
    DmFD->qryAux.Close();
    DmFD->qryAux.Open(QStringLiteral("select clnt1,mexer from cadcli") + filtro);
    const QString exercicio = DmFD->qryAux.FieldByName(QStringLiteral("MEXER")).AsString();
    Exerc->setText(QStringLiteral("Ex: ") + exercicio);
    Scliente->setText(DmFD->qryAux.FieldByName(QStringLiteral("CLNT1")).AsString());

    // Only the 2021 layout reads the court's resource table: a database
    // without it still opens, and a run that needs it says it is missing.
    if (!DmFD->FDCnx.TableExists(QStringLiteral("TCEAL_VINCULO")))
        return true;
    DmFD->QRATUALIZA.Close();
    const QString filtroVinculo = DM && DM->CadCli ? DM->CadCli->FiltraDB(QString(), QStringLiteral("AND")) : QString();
    // Sets every row's ANO to the exercise year. The filter starts with AND because the statement
    // already has a WHERE. An exercise of "2024 " binds 2024; a non-numeric one binds 0.
    DmFD->QRATUALIZA.SetSQL(QStringLiteral("UPDATE TCEAL_VINCULO SET ANO = :ANO WHERE ANO <> :ANO") + filtroVinculo);
    DmFD->QRATUALIZA.ParamByName(QStringLiteral("ANO")).SetAsInteger(exercicio.trimmed().toInt());
    DmFD->QRATUALIZA.ExecSQL();
    return true;
}

QWidget* TFrmPrincipalMIRVA::ActiveChild() const
{
    QMdiSubWindow* sub = MdiArea->activeSubWindow();
    // With no active child, for example while another window has focus, the last child counts. A
    // hidden subwindow yields null.
    if (!sub && !MdiArea->subWindowList().isEmpty())
        sub = MdiArea->subWindowList().constLast();
    return sub && sub->isVisible() ? sub->widget() : nullptr;
}

void TFrmPrincipalMIRVA::ABRE(QWidget* child)
{
    // Wraps the already-made child in a generator that returns it.
    ABRE([child] { return child; });
}

void TFrmPrincipalMIRVA::ABRE(const std::function<QWidget*()>& cria)
{
    // A generator window reads the database while it opens: the wait window
    // tells the user so, and goes on every way out.
    const std::unique_ptr<TfrmAguardeVista> aguarde = std::make_unique<TfrmAguardeVista>(this);
    aguarde->show();
    aguarde->repaint();

    // Only one child is kept. Each subwindow is deleted at once, so the list holds nothing but the
    // new child when it is added.
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        sub->close();
        delete sub;
    }
    // A missing generator, or one that returns null, returns with the earlier children already
    // gone.
    QWidget* child = cria ? cria() : nullptr;
    if (!child)
        return;
    child->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = MdiArea->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(sub, &QObject::destroyed, this, [this] {
        // Deferred to the next turn of the event loop, because the subwindow being destroyed may
        // still be listed at this point.
        QTimer::singleShot(0, this, [this] {
            const bool any = !MdiArea->subWindowList().isEmpty();
            MdiArea->setVisible(any);
            PCenter->setVisible(!any);
        });
    });
    PCenter->setVisible(false);
    MdiArea->setVisible(true);
    sub->showMaximized();
}

void TFrmPrincipalMIRVA::SpeedButton1Click()
{
    // With a child open, "Sair" only closes its subwindow; a press with no child asks whether to
    // quit.
    if (QWidget* child = ActiveChild()) {
        child->parentWidget()->close();
        return;
    }
    TMessageBox box;
    box.Text = QStringLiteral("Deseja Finalizar o Módulo RER-UR?");
    box.Caption = QStringLiteral("Atenção");
    box.Type = TMsgDlgType::mtConfirmation;
    box.Buttons = mbYes | mbNo;
    box.DefaultButton = mbNo;
    if (UI().MessageBox(box) == TModalResult::mrYes)
        close();
}

void TFrmPrincipalMIRVA::SpeedButton3Click()
{
    auto it = registros().find(QStringLiteral("SpeedButton3"));
    if (it == registros().end())
        return;
    // The factory is copied out of the registry. ABRE calls it synchronously, so capturing the
    // copy by reference lasts as long as the call. The child is made with no parent; addSubWindow
    // gives it one.
    const Factory cria = it->second;
    ABRE([&cria] { return cria(nullptr); });
}

void TFrmPrincipalMIRVA::SpeedButton7Click()
{
    // The path comes from the generator layer's hook when one is plugged in, otherwise from
    // LOG_MIRVA.XML beside the executable. If no viewer is plugged in, nothing is shown.
    const QString path = CaminhoLogMirva ? CaminhoLogMirva() : Platform::ExecutableDir() + QStringLiteral("LOG_MIRVA.XML");
    if (!QFileInfo::exists(path)) {
        TMessageBox box;
        box.Text = QStringLiteral("Não há registros de Log!");
        box.Caption = QStringLiteral("Atenção");
        box.Type = TMsgDlgType::mtInformation;
        UI().MessageBox(box);
        return;
    }
    if (MostraLogErros)
        MostraLogErros(path, this);
}

void TFrmPrincipalMIRVA::AbreModal(const QString& button)
{
    auto it = registros().find(button);
    if (it == registros().end())
        return;
    // The unique_ptr owns the widget and deletes it when exec returns. A factory that returns
    // something other than a dialog has its widget made and deleted without being shown.
    std::unique_ptr<QWidget> w(it->second(this));
    if (auto* dlg = qobject_cast<QDialog*>(w.get()))
        dlg->exec();
}


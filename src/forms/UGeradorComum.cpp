/*
 * Builds the shared window of the SICAP file generators. It has a tab with reference, entity,
 * target folder, status grid, legend, progress bar and Gerar/Cancelar buttons; a SQL tab shown
 * only in debug mode; and a checklist of files. Generators are registered per era key in a static
 * factory map. CriaGerador picks the era from the client's exercise and the chosen reference
 * through Era, asks the factory for an IDmGerador, lists that era's files, and hooks the status
 * dataset's AfterPost so the grid refreshes as each file is written. BtnGerarClick checks the
 * inputs, hands them and the checked files to the generator, and makes this window the generation
 * port for the run. FormShow runs on the first show only.
 */
#include "UGeradorComum.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Funcoes.h"
#include "Icones.h"
#include "IniFile.h"
#include "Intercept.Tclientdataset.h"
#include "Platform.h"
#include "TrataErros.h"
#include "UiPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The legend's picture for a status code; -1: none.
int figuraDoStatus(const TValue& status)
{
    // A null status has no picture. Status 1, 4, 0 and 3 map to pictures 1, 0, 3 and 2, which the
    // legend captions as success, indicative errors, impeditive errors and no records; any other
    // code, such as 2, shows nothing.
    if (status.isNull())
        return -1;
    switch (status.toInt64()) {
    case 1: return 1;
    case 4: return 0;
    case 0: return 3;
    case 3: return 2;
    default: return -1;
    }
}

// Why "Gerar Arquivos" stays greyed in an era this program has no generator
// for: the files are listed, so the user should know the run cannot start.
QString SemGeradorDaEra(const QString& era)
{
    // For example, "2022" names the 2022 to 2024 layout, "antigo" names the one before 2021, and
    // any other key such as "2025" reads "o leiaute SICAP de 2025".
    const QString leiaute = era == QLatin1String("2022")     ? QStringLiteral("o leiaute SICAP de 2022 a 2024")
                            : era == QLatin1String("antigo") ? QStringLiteral("o leiaute SICAP anterior ao de 2021")
                                                             : QStringLiteral("o leiaute SICAP de ") + era;
    return QStringLiteral("Esta versão do módulo ainda não gera ") + leiaute +
        QStringLiteral(": os arquivos estão listados, mas não podem ser gerados.");
}

// Where the folder dialog opens: the typed folder, or the nearest of its
// parents that exists (a folder typed wrong, or not made yet, still starts
// the dialog close to it); with nothing typed, the user's own folder.
QString PastaMaisProxima(const QString& digitada)
{
    const QString texto = digitada.trimmed();
    if (texto.isEmpty())
        return QDir::homePath();
    // Separators, "." and ".." are normalised before walking up.
    QFileInfo pasta(QDir::cleanPath(QDir::fromNativeSeparators(texto)));
    // Climbs one parent at a time; at the root, where the parent is the path itself, it gives up
    // and opens the home folder. For example, a missing /dados/nova under an existing /dados opens
    // /dados.
    for (;;) {
        if (pasta.isDir())
            return pasta.absoluteFilePath();
        const QString acima = pasta.absolutePath();
        if (acima == pasta.absoluteFilePath())
            return QDir::homePath();
        pasta = QFileInfo(acima);
    }
}
} // namespace

// The window's progress bar as the run sees it.
class TFrmGeradorBase::TBarraProgresso : public IBarraProgresso {
public:
    explicit TBarraProgresso(QProgressBar* bar) : m_bar(bar) {}
    int PartsComplete() const override { return m_bar->value(); }
    void SetPartsComplete(int partes) override { m_bar->setValue(partes); }
    int TotalParts() const override { return m_bar->maximum(); }
    // The range never shrinks to 0..0, which QProgressBar would show as a busy indicator; a total
    // of 0 gives 0..1.
    void SetTotalParts(int total) override { m_bar->setRange(0, std::max(total, 1)); }

private:
    QProgressBar* m_bar;
};

std::map<QString, TFrmGeradorBase::Fabrica>& TFrmGeradorBase::fabricas()
{
    // A function-local static, so a registration works from any static initialiser whatever the
    // initialisation order.
    static std::map<QString, Fabrica> f;
    return f;
}

// A later registration for the same era replaces the earlier one.
void TFrmGeradorBase::RegistraGerador(const QString& era, Fabrica fabrica) { fabricas()[era] = std::move(fabrica); }
void TFrmGeradorBase::LimpaGeradores() { fabricas().clear(); }


TFrmGeradorBase::TFrmGeradorBase(const TConfiguracao& configuracao, QWidget* parent)
    : QWidget(parent), TPortaGeracaoQt(this), m_config(configuracao)
{
    setObjectName(m_config.objectName);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Aparencia::Fundo);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    PnTitulo = new QLabel(this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setFont(QFont(QStringLiteral("Segoe UI"), 11, QFont::Bold));
    PnTitulo->setStyleSheet(QStringLiteral("color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #007f7f, stop:1 #000000); padding: 6px;"));
    outer->addWidget(PnTitulo);

    PcPrinc = new QTabWidget(this);
    PcPrinc->setObjectName(QStringLiteral("PcPrinc"));
    outer->addWidget(PcPrinc, 1);

    TsGerador = new QWidget;
    TsGerador->setObjectName(QStringLiteral("TsGerador"));
    auto* g = new QGridLayout(TsGerador);
    g->addWidget(new QLabel(QStringLiteral("Referência")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Entidade")), 0, 1);
    CbRef = new QComboBox;
    CbRef->setObjectName(QStringLiteral("CbRef"));
    // No reference is preselected (index -1), so the user has to choose one; BtnGerarClick refuses
    // an empty one.
    CbRef->addItems(m_config.referencias);
    CbRef->setMaxVisibleItems(9);
    CbRef->setCurrentIndex(-1);
    g->addWidget(CbRef, 1, 0);
    CbEnt = new QComboBox;
    CbEnt->setObjectName(QStringLiteral("CbEnt"));
    // A long entity name must not widen the window past the child area.
    CbEnt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbEnt->setMinimumContentsLength(30);
    g->addWidget(CbEnt, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Caminho onde os Arquivos serão Gerados")), 2, 0, 1, 3);
    EdtLocal = new QLineEdit;
    EdtLocal->setObjectName(QStringLiteral("EdtLocal"));
#ifdef _WIN32
    // Windows paths are case-insensitive; the suite shows them in capitals.
    connect(EdtLocal, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Puts the cursor back, because setText moves it to the end.
        const int pos = EdtLocal->cursorPosition();
        EdtLocal->setText(t.toUpper());
        EdtLocal->setCursorPosition(pos);
    });
#endif
    g->addWidget(EdtLocal, 3, 0, 1, 2);
    sb = new QToolButton;
    sb->setObjectName(QStringLiteral("sb"));
    sb->setText(QStringLiteral("..."));
    g->addWidget(sb, 3, 2);

    // Six fixed columns, which AtualizaGrade fills in the same order from the status dataset's
    // fields.
    DBGrid1 = new QTableWidget(0, 6);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("STATUS"), QStringLiteral("ARQUIVO"), QStringLiteral("TIPO_ARQUIVO"),
                                        QStringLiteral("REGISTROS"), QStringLiteral("DATA"), QStringLiteral("TAMANHO")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns take the width of what they show and the last one the rest,
    // so the whole row fits the child area of a 1024-pixel screen; only a
    // narrower window makes the grid scroll, never push the window wider.
    Aparencia::AjustaColunas(DBGrid1);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBGrid1->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    DBGrid1->setMinimumSize(0, 120);
    g->addWidget(DBGrid1, 4, 0, 1, 3);

    // Two captions a line, so the legend fits the child area.
    auto* legenda = new QGridLayout;
    const char* textos[] = {"Arquivo Gerado com Sucesso", "Arquivo Criado com Erros Indicativos",
                            "Arquivo Criado com Erros Impeditivos", "Arquivo sem Registros"};
    // The pictures follow the captions' order; figuraDoStatus maps the status codes onto these.
    const int figuras[] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        auto* fig = new QLabel;
        fig->setPixmap(Icones::Status(figuras[i]));
        auto* texto = new QLabel(QString::fromUtf8(textos[i]));
        texto->setWordWrap(true);
        // Item i goes to row i/2, with its picture in column 0 or 2 and its caption beside it;
        // item 3 lands on row 1, columns 2 and 3.
        legenda->addWidget(fig, i / 2, (i % 2) * 2);
        legenda->addWidget(texto, i / 2, (i % 2) * 2 + 1);
    }
    // Only the caption columns stretch, so the pictures keep their size.
    legenda->setColumnStretch(1, 1);
    legenda->setColumnStretch(3, 1);
    g->addLayout(legenda, 5, 0, 1, 3);

    auto* progresso = new QLabel(QStringLiteral("Progresso Geral de Criação dos Arquivos de Envio ao Tribunal de Contas"));
    progresso->setWordWrap(true);
    progresso->setStyleSheet(QStringLiteral("color: rgb(0,127,127); font-family: Verdana;"));
    g->addWidget(progresso, 6, 0, 1, 3);
    p3 = new QProgressBar;
    p3->setObjectName(QStringLiteral("p3"));
    p3->setValue(0);
    g->addWidget(p3, 7, 0, 1, 3);
    lblSituacao = new QLabel;
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lblSituacao->setWordWrap(true);
    // A long folder never widens the window past the child area; the whole
    // line stays in the tooltip.
    lblSituacao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblSituacao->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSituacao->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
    lblSituacao->setVisible(false);
    g->addWidget(lblSituacao, 8, 0, 1, 3);
    auto* botoes = new QHBoxLayout;
    lblTempo = new QLabel(QStringLiteral("..."));
    lblTempo->setObjectName(QStringLiteral("lblTempo"));
    lblTempo->setVisible(false);
    // Without timing in the configuration, the label loses its object name and never gets text; it
    // stays laid out but hidden.
    if (!m_config.tempo)
        lblTempo->setObjectName(QString());
    botoes->addWidget(lblTempo);
    lblSemGerador = new QLabel;
    lblSemGerador->setObjectName(QStringLiteral("lblSemGerador"));
    lblSemGerador->setWordWrap(true);
    lblSemGerador->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
    lblSemGerador->setVisible(false);
    botoes->addWidget(lblSemGerador, 1);
    botoes->addStretch();
    BtnGerar = new QPushButton(QStringLiteral("&Gerar Arquivos"));
    // The button object names come from the configuration.
    BtnGerar->setObjectName(m_config.botaoGerar);
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"));
    BtnCancelar->setObjectName(m_config.botaoCancelar);
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BtnCancelar);
    g->addLayout(botoes, 9, 0, 1, 3);
    PcPrinc->addTab(TsGerador, QStringLiteral("Gerador XML"));

    TsSQL = new QWidget;
    TsSQL->setObjectName(QStringLiteral("TsSQL"));
    auto* sqlLayout = new QVBoxLayout(TsSQL);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    sqlLayout->addWidget(Memo1);
    PcPrinc->addTab(TsSQL, QStringLiteral("SQL"));

    TsArquivos = new QWidget;
    TsArquivos->setObjectName(QStringLiteral("TsArquivos"));
    auto* arqLayout = new QVBoxLayout(TsArquivos);
    CheckXML = new QListWidget;
    CheckXML->setObjectName(QStringLiteral("CheckXML"));
    CheckXML->setViewMode(QListView::ListMode);
    CheckXML->setFlow(QListView::TopToBottom);
    CheckXML->setWrapping(true);
    // The configuration decides whether the file list is sorted; otherwise files keep the era's
    // order.
    CheckXML->setSortingEnabled(m_config.ordenada);
    arqLayout->addWidget(CheckXML, 1);
    CkTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."));
    CkTodos->setObjectName(QStringLiteral("CkTodos"));
    arqLayout->addWidget(CkTodos);
    PcPrinc->addTab(TsArquivos, QStringLiteral("Selecionar Arquivos"));

    m_barra = std::make_unique<TBarraProgresso>(p3);
    // Stored as a member function object, which sbClick calls; an empty answer means the dialog
    // was cancelled.
    EscolhePasta = [this] {
        QFileDialog dlg(this, QStringLiteral("Selecione onde o Arquivo será Gerado"), PastaMaisProxima(EdtLocal->text()));
        dlg.setObjectName(QStringLiteral("OP"));
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        dlg.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Ok"));
        dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
        // Empty when the dialog is cancelled or nothing is selected.
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front() : QString();
    };

    connect(BtnGerar, &QPushButton::clicked, this, &TFrmGeradorBase::BtnGerarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmGeradorBase::BtnCancelarClick);
    connect(sb, &QToolButton::clicked, this, &TFrmGeradorBase::sbClick);
    connect(CkTodos, &QCheckBox::clicked, this, &TFrmGeradorBase::CkTodosClick);
    // itemChanged also fires for checks set by code; m_marcando lets CheckXMLClickCheck tell those
    // apart.
    connect(CheckXML, &QListWidget::itemChanged, this, &TFrmGeradorBase::CheckXMLClickCheck);
    // A change of reference reaches CbRefChange only after the first show and never during a run.
    connect(CbRef, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mostrado && !m_gerando)
            CbRefChange();
    });
}

TFrmGeradorBase::~TFrmGeradorBase() { LiberaGerador(); }

void TFrmGeradorBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormShow runs once, on the first show.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmGeradorBase::LiberaGerador()
{
    if (dmGerador) {
        IDmGerador* g = dmGerador;
        dmGerador = nullptr; // forgotten in the same step: never touched once freed
        // The AfterPost hook is removed before LimpaMemoria, so the status dataset no longer
        // reaches AtualizaGrade through a generator the window has dropped.
        g->GetCdsGerando().AfterPost = nullptr;
        g->LimpaMemoria();
    }
}

void TFrmGeradorBase::CriaGerador()
{
    // The previous generator is freed and the file list emptied before the era is chosen again.
    LiberaGerador();
    CheckXML->clear();
    // The exercise year comes from the client record; it is 0 when DM or the client record is
    // missing, or when the text is not a number.
    m_exercicio = DM && DM->CadCli ? DM->CadCli->Exercicio().trimmed().toInt() : 0;
    const TEraJanela era = Era(m_exercicio, CbRef->currentIndex());
    m_era = era.chave;
    // A generator exists only when DM exists and the era has a registered, non-empty factory;
    // otherwise dmGerador stays null and Gerar is disabled below.
    if (auto it = fabricas().find(era.chave); DM && it != fabricas().end() && it->second)
        dmGerador = it->second(*DM);
    // The grid follows the status table as a bound grid would: each file's
    // row shows as the run writes it, not only when the run returns.
    if (dmGerador)
        dmGerador->GetCdsGerando().AfterPost = [this](TDataSet&) { AtualizaGrade(); };
    // m_marcando keeps the new items' check changes from reaching CheckXMLClickCheck.
    m_marcando = true;
    for (const QString& nome : era.arquivos) {
        auto* item = new QListWidgetItem(nome, CheckXML);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_marcando = false;
    // Everything starts checked; MarcaTodos also disables vetoed files.
    CkTodos->setChecked(true);
    MarcaTodos(true);
    BtnGerar->setEnabled(dmGerador != nullptr);
    // Without a generator, the reason shows beside the buttons and as Gerar's tooltip; with one,
    // both are cleared.
    const QString semGerador = dmGerador ? QString() : SemGeradorDaEra(m_era);
    lblSemGerador->setText(semGerador);
    lblSemGerador->setVisible(!dmGerador);
    BtnGerar->setToolTip(semGerador);
}

void TFrmGeradorBase::MarcaTodos(bool marcado)
{
    m_marcando = true;
    for (int i = 0; i < CheckXML->count(); ++i) {
        QListWidgetItem* item = CheckXML->item(i);
        // A name ending in "(VETADO)", in any case such as "ARQ.XML (vetado)", is disabled and
        // unchecked whatever marcado says.
        if (item->text().right(8).toUpper() == QLatin1String("(VETADO)")) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_marcando = false;
}

void TFrmGeradorBase::CkTodosClick() { MarcaTodos(CkTodos->isChecked()); }

void TFrmGeradorBase::CheckXMLClickCheck(QListWidgetItem* item)
{
    // Ignores changes made by code and null items.
    if (m_marcando || !item)
        return;
    // The financial-assets file reads the trial balance's account list of the same run.
    const QString chave = ArquivoAcoplado(m_exercicio);
    // Only the file that ArquivoAcoplado names for this exercise, compared in upper case, carries
    // BALANCETEVERIFICACAO.XML to its own check state; unchecking the trial balance does not carry
    // the other file.
    if (item->text().toUpper() != chave)
        return;
    // MatchFixedString compares without regard to case.
    const auto achados = CheckXML->findItems(QStringLiteral("BALANCETEVERIFICACAO.XML"), Qt::MatchFixedString);
    m_marcando = true;
    for (QListWidgetItem* b : achados)
        b->setCheckState(item->checkState());
    m_marcando = false;
}

void TFrmGeradorBase::FormShow()
{
    CriaGerador();
    CkTodos->setChecked(true);
    setWindowTitle(QStringLiteral("RER-UR (") + RetornaVersaoExe() + QLatin1Char(')'));

    // The client's own row: on a database of several clients the first row of
    // CADCLI may be another's.
    QString entidadeCliente;
    if (DM) {
        // The WHERE filter comes from the client record; the title shows the row's MEXER field as
        // the layout.
        const QString filtro = DM->CadCli ? DM->CadCli->FiltraDB(QString(), QStringLiteral("WHERE")) : QString();
        DM->CdsAux.Close();
        DM->CdsAux.Open(QStringLiteral("SELECT EMPRESA, MEXER FROM CADCLI ") + filtro);
        entidadeCliente = DM->CdsAux.FieldByName(QStringLiteral("EMPRESA")).AsString();
        PnTitulo->setText(QStringLiteral("   GERADOR XML (LAYOUT SICAP ") + DM->CdsAux.FieldByName(QStringLiteral("MEXER")).AsString() + QLatin1Char(')'));
    }

    CbEnt->clear();
    int selecionado = -1;
    if (DmFD) {
        const QString filtro = DM && DM->CadCli ? DM->CadCli->FiltraDB(QString(), QStringLiteral("WHERE")) : QString();
        TFDQuery qryEnt(&DmFD->FDCnx, QStringLiteral("qryEnt"));
        // Entities are listed by name. Each item shows the number padded to five digits and stores
        // the plain number as data; for example, 12 and "CAMARA" give "00012 - CAMARA" with data
        // 12.
        qryEnt.Open(QStringLiteral("SELECT * FROM TABEMPRESA") + filtro + QStringLiteral(" ORDER BY  NOME ASC"));
        for (; !qryEnt.Eof(); qryEnt.Next()) {
            const QString numero = qryEnt.FieldByName(QStringLiteral("EMPRESA")).AsString();
            CbEnt->addItem(numero.rightJustified(5, QLatin1Char('0')) + QStringLiteral(" - ") + qryEnt.FieldByName(QStringLiteral("NOME")).AsString(),
                           numero.toInt());
            // The client's own entity is preselected, compared as text.
            if (numero == entidadeCliente)
                selecionado = CbEnt->count() - 1;
        }
    }
    // Falls back to the first entity, or to no selection when the list is empty.
    CbEnt->setCurrentIndex(selecionado >= 0 ? selecionado : (CbEnt->count() > 0 ? 0 : -1));

    // The last run's folder and entity. The entity is kept by its number, so a
    // changed entity list never selects another entity.
    const QString ini = RetornaCaminho(QStringLiteral("D")) + QStringLiteral("MIRVAPARAM.INI");
    // Uses MIRVAPARAM.INI in the data folder when it exists at that path; otherwise it uses the
    // one FindIniFile finds from there.
    const TIniFile param(QFileInfo::exists(ini) ? ini : FindIniFile(RetornaCaminho(QStringLiteral("D")), {QStringLiteral("MIRVAPARAM.INI")}));
    EdtLocal->setText(param.ReadString(QStringLiteral("KIRVA"), QStringLiteral("CAMINHO"), QString()));
    const QString unidade = RetornaSomenteNumeros(param.ReadString(QStringLiteral("KIRVA"), QStringLiteral("UNIDADE"), QString())).trimmed();
    // The saved entity is matched against each item's stored number; a number with no matching
    // item keeps the choice made above.
    if (!unidade.isEmpty()) {
        const int i = CbEnt->findData(unidade.toInt());
        if (i >= 0)
            CbEnt->setCurrentIndex(i);
    }

    // The SQL tab shows only when tce_debug.config exists beside the executable or, on Windows, in
    // the fixed folder.
    const bool depuracao = QFileInfo::exists(Platform::ExecutableDir() + QStringLiteral("tce_debug.config"))
#ifdef _WIN32
                           || QFileInfo::exists(QStringLiteral("C:\\TAVERNEL\\VELD_8\\tce_debug.config"))
#endif
        ;
    PcPrinc->setTabVisible(PcPrinc->indexOf(TsSQL), depuracao);
    if (depuracao) {
#ifdef _WIN32
        // In debug mode on Windows, a fixed folder replaces the one read from the INI.
        EdtLocal->setText(QStringLiteral("C:\\TCE_TO\\"));
#endif
    }
    PcPrinc->setCurrentIndex(0);
    // The grid is filled from the new generator's status dataset, or left empty without one.
    AtualizaGrade();
}

void TFrmGeradorBase::sbClick()
{
    const QString pasta = EscolhePasta ? EscolhePasta() : QString();
    if (pasta.isEmpty())
        return;
    // Shown with native separators and always ending in one; for example, "/tmp/xml" becomes
    // "/tmp/xml/".
    QString texto = QDir::toNativeSeparators(pasta);
    if (!texto.endsWith(QDir::separator()))
        texto += QDir::separator();
    EdtLocal->setText(texto);
}

void TFrmGeradorBase::HabilitaEntradas(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CbRef, CbEnt, EdtLocal, sb, BtnGerar})
        w->setEnabled(on);
    // Re-enabling never turns Gerar on without a generator.
    if (on && !dmGerador)
        BtnGerar->setEnabled(false);
}

void TFrmGeradorBase::BtnGerarClick()
{
    if (m_gerando)
        return; // a second run never starts inside the first
    auto aviso = [](const QString& texto) {
        TMessageBox box;
        box.Text = texto;
        box.Caption = QStringLiteral("Atenção");
        box.Type = TMsgDlgType::mtWarning;
        UI().MessageBox(box);
    };
    if (CbRef->currentText().trimmed().isEmpty()) {
        aviso(m_config.semReferencia);
        CbRef->setFocus();
        return;
    }
    Caminho = EdtLocal->text();
    if (Caminho.trimmed().isEmpty()) {
        aviso(QStringLiteral("Local onde o Arquivo será gerado deve ser informado!"));
        EdtLocal->setFocus();
        return;
    }
    // A missing folder reopens the folder dialog, but the run does not start; the user presses
    // Gerar again.
    if (!QFileInfo(Caminho).isDir()) {
        aviso(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
        sbClick();
        return;
    }
    if (CbEnt->currentIndex() < 0) {
        aviso(QStringLiteral("Selecione a Entidade!"));
        CbEnt->setFocus();
        return;
    }
    if (!dmGerador)
        return;
    // The entity number is read from the item's first five characters, so "00012 - CAMARA" gives
    // "12".
    const QString entidade = QString::number(CbEnt->currentText().left(5).toInt());

    // m_gerando blocks a second run and makes Cancelar request a stop. m_entradasBloqueadas stays
    // true if Gerar throws, which is how Cancelar later knows to give the inputs back.
    m_gerando = true;
    m_entradasBloqueadas = true;
    BaseDados::CancelaGeracao = false;
    HabilitaEntradas(false);
    // The reference passed on is the first two characters of its caption.
    dmGerador->SetReferencia(CbRef->currentText().left(2));
    dmGerador->SetAno(DM && DM->CadCli ? DM->CadCli->Exercicio() : QString::number(m_exercicio));
    dmGerador->SetEntidade(entidade);
    dmGerador->SetCaminho(Caminho);
    dmGerador->SetTelaProgress(m_barra.get());
    // CriaArquivosSelecionados is called before each checked, enabled file is passed in upper
    // case.
    dmGerador->CriaArquivosSelecionados();
    for (int i = 0; i < CheckXML->count(); ++i) {
        QListWidgetItem* item = CheckXML->item(i);
        if ((item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Checked)
            dmGerador->SetArquivosSelecionados(item->text().toUpper());
    }
    Memo1->clear();
    MostraSituacao(QString());
    // Fim restores the previous port and clears m_gerando even when Gerar throws; if the previous
    // port was this window, no port is set.
    struct Fim {
        TFrmGeradorBase* w;
        IPortaGeracao* anterior;
        ~Fim()
        {
            SetPortaGeracao(anterior == w ? nullptr : anterior);
            w->m_gerando = false;
        }
    };
    // Taken before this window becomes the port for the run's duration.
    IPortaGeracao* anterior = &PortaGeracao();
    SetPortaGeracao(this);
    {
        Fim fim{this, anterior};
        dmGerador->Gerar();
        if (m_config.tempo)
            lblTempo->setText(dmGerador->GetResultadoTempo());
    }
    // Reached only when Gerar returns normally: the grid is refreshed and the inputs come back.
    AtualizaGrade();
    m_entradasBloqueadas = false;
    HabilitaEntradas(true);
}

void TFrmGeradorBase::BtnCancelarClick()
{
    if (m_gerando) {
        // The run stops at the next file; the inputs come back when it has returned.
        BaseDados::CancelaGeracao = true;
        return;
    }
    if (m_entradasBloqueadas) {
        // A run that ended with an error left the inputs disabled: Cancel gives
        // them back, so the user can correct and run again.
        BaseDados::CancelaGeracao = true;
        m_entradasBloqueadas = false;
        HabilitaEntradas(true);
        return;
    }
    // Otherwise Cancelar closes the window, through its MDI subwindow when it sits in one, so the
    // subwindow frame closes too.
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
        sub->close();
    else
        close();
}

void TFrmGeradorBase::AtualizaGrade()
{
    // Rebuilt from scratch on every call, including each AfterPost during a run.
    DBGrid1->setRowCount(0);
    if (!dmGerador)
        return;
    TClientDataSet& cds = dmGerador->GetCdsGerando();
    if (!cds.Active())
        return;
    const char* colunas[] = {"STATUS", "ARQUIVO", "TIPO_ARQUIVO", "REGISTROS", "DATA", "TAMANHO"};
    const int n = cds.RecordCount();
    DBGrid1->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const auto& valores = cds.RowValues(r);
        // Rows alternate between two fills, with the first row (r = 0) taking the first one.
        const QColor fundo = (r + 1) % 2 ? QColor(239, 239, 230) : QColor(247, 247, 239);
        for (int c = 0; c < 6; ++c) {
            // Columns are looked up by name; a missing field shows as an empty value.
            const int idx = cds.FieldIndex(QString::fromLatin1(colunas[c]));
            const TValue v = idx >= 0 ? valores[size_t(idx)] : TValue();
            auto* cell = new QTableWidgetItem;
            cell->setBackground(fundo);
            cell->setForeground(Qt::black);
            if (c == 0) {
                // The raw status code is stored under UserRole beside its picture.
                cell->setData(Qt::UserRole, v.isNull() ? QVariant() : QVariant(qlonglong(v.toInt64())));
                if (const int fig = figuraDoStatus(v); fig >= 0)
                    cell->setIcon(QIcon(Icones::Status(fig)));
            } else if (c == 4 && v.is<QDate>()) {
                // Dates show as dd/MM/yyyy and date-times add the time; other values show as text.
                cell->setText(v.get<QDate>()->toString(QStringLiteral("dd/MM/yyyy")));
            } else if (c == 4 && v.is<QDateTime>()) {
                cell->setText(v.get<QDateTime>()->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            } else {
                cell->setText(v.toString());
            }
            DBGrid1->setItem(r, c, cell);
        }
    }
}

// Processes pending events, so a Cancelar click can arrive while BtnGerarClick is still inside
// Gerar, whenever the run calls this.
void TFrmGeradorBase::ProcessaMensagens() { QApplication::processEvents(); }
void TFrmGeradorBase::AcrescentaSQL(const QStringList& linhas)
{
    // Appended to the debug SQL tab, one paragraph per line.
    for (const QString& l : linhas)
        Memo1->appendPlainText(l);
}

void TFrmGeradorBase::MostraSituacao(const QString& texto)
{
    // Empty text hides the label; the tooltip carries the full text the narrow label may cut.
    lblSituacao->setText(texto);
    lblSituacao->setToolTip(texto);
    lblSituacao->setVisible(!texto.isEmpty());
}

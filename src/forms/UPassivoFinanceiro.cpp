/*
 * Builds and runs the parameter dialog of the financial liabilities statement. The constructor
 * lays out a title bar from TituloRelatorio, a bimester combo, the entity panel and the report
 * buttons, and connects printing to BtnImprimirClick. On print, a TdmPassivoFinanceiro is set up
 * on DM's connection and client with the exercise year, entity, group, bimester index and entity
 * choice, and Calcula computes the data while a wait window is up. When data comes back, the
 * report built from it and from the entity's header goes to whatever function
 * MostraRelatorioImpresso holds at that moment.
 */
#include "UPassivoFinanceiro.h"

#include "BaseDados.h"
#include "PainelEntidade.h"
#include "RelPassivoFinanceiro.h"
#include "RelatoriosImpressos.h"
#include "UAguardeVista.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// A function-local static, built on the first call with a lambda that forwards to MostraRelatorio
// and returned by reference, so an assignment to it changes what every later call runs.
TMostraRelatorio& MostraRelatorioImpresso()
{
    static TMostraRelatorio mostra = [](const TRelatorio& r, QWidget* parent) { MostraRelatorio(r, parent); };
    return mostra;
}

// Builds a title bar owned by pai: a bold label three points above its default size, stretched
// over the free width, beside a flat button.
QWidget* TituloRelatorio(QWidget* pai, const QString& texto)
{
    auto* barra = new QWidget(pai);
    auto* l = new QHBoxLayout(barra);
    auto* rotulo = new QLabel(texto, barra);
    rotulo->setObjectName(QStringLiteral("LbTitulo"));
    QFont f = rotulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    rotulo->setFont(f);
    l->addWidget(rotulo, 1);
    // Kept for the look of the suite's report windows; it has no action.
    auto* log = new QToolButton(barra);
    log->setAutoRaise(true);
    log->setText(QStringLiteral("…"));
    log->setToolTip(QStringLiteral("Log de impressão"));
    l->addWidget(log);
    return barra;
}

TFrmPassivo::TFrmPassivo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPassivo"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TituloRelatorio(this, QStringLiteral("  Demonstrativo de Passivo Financeiro")));
    auto* bimestre = new QGroupBox(QStringLiteral("Bimestre Ref."), this);
    auto* lb = new QHBoxLayout(bimestre);
    CbBim = new QComboBox(bimestre);
    CbBim->setObjectName(QStringLiteral("CbBim"));
    // Six bimesters, and the combo's index (0 to 5) is what BtnImprimirClick passes as FcbBim, so
    // "1º Bimestre" is index 0.
    for (int i = 1; i <= 6; ++i)
        CbBim->addItem(QStringLiteral("%1º Bimestre").arg(i));
    lb->addWidget(CbBim);
    layout->addWidget(bimestre);
    Painel = new TPainelEntidade(this);
    layout->addWidget(Painel);
    layout->addStretch();
    const TBotoesRelatorio botoes = BotoesRelatorio(this);
    BtnLayout = botoes.BtnLayout;
    BtnImprimir = botoes.BtnImprimir;
    BtnCancelar = botoes.BtnCancelar;
    layout->addLayout(botoes.linha);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmPassivo::BtnImprimirClick);
    resize(520, 300);
}

void TFrmPassivo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, not only the first, so the entity panel is refreshed each time the
    // dialog appears.
    Painel->FormShow();
}

void TFrmPassivo::BtnImprimirClick()
{
    // Without the data module or its client record there is no connection or exercise to compute
    // with, so the click does nothing.
    if (!DM || !DM->CadCli)
        return;
    std::optional<TPassivoFinanceiro> dados;
    {
        // The wait window goes when the work ends, also when it fails.
        auto aguarde = std::make_unique<TfrmAguardeVista>(this);
        // frmAguardeVista points at the wait window while the block runs.
        frmAguardeVista = aguarde.get();
        aguarde->show();
        // repaint draws the window at once, before the blocking computation starts.
        aguarde->repaint();
        // The exercise is read as trimmed text and converted; text that is not a number gives 0.
        TdmPassivoFinanceiro dm(DM->Conexao, DM->CadCli.get(), DM->CadCli->Exercicio().trimmed().toInt());
        dm.FEntidade = Painel->EdEntidade->text().trimmed();
        dm.FGrupoEnt = Painel->EdGrupo->text().trimmed();
        dm.FcbBim = CbBim->currentIndex();
        dm.FREntidade = Painel->Escolha();
        dados = dm.Calcula();
    }
    // An empty optional from Calcula means there is no statement; the block has already closed the
    // wait window either way.
    if (!dados)
        return;
    const int entidade = Painel->EntidadeDoCabecalho();
    // Going through MostraRelatorioImpresso lets a function stored there take the report instead
    // of the preview.
    MostraRelatorioImpresso()(RelPassivoFinanceiro(*dados, CabecalhoEntidade(DM->Conexao, entidade)), this);
}

/*
 * Builds and runs the parameter dialog of the expenditure-by-function statement. It holds a period
 * of two date edits, a choice between committed and liquidated, the entity panel and the report
 * buttons. Each show refreshes the panel and resets the period to 1 January of the client's
 * exercise through today. Printing hands these values to a TdmRelFuncao on DM's connection and
 * computes under a wait window. When data comes back, the report with the entity header and the
 * exercise goes to MostraRelatorioImpresso.
 */
#include "URelFuncao.h"

#include "BaseDados.h"
#include "EDateEd.h"
#include "PainelEntidade.h"
#include "RelFuncao.h"
#include "RelatoriosImpressos.h"
#include "UAguardeVista.h"
#include "UPassivoFinanceiro.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
TEvDateEdit* Data(QWidget* pai, const QString& nome)
{
    auto* e = new TEvDateEdit(pai);
    e->setObjectName(nome);
    e->SetShowButton(true);
    e->SetHintBtn(QStringLiteral("Calendário"));
    // The width fits the widest date text plus a square for the calendar button, taken as the
    // edit's height.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + e->sizeHint().height());
    TPainelEntidade::NavegaComSetas(e);
    return e;
}
} // namespace

TFrmRelFuncao::TFrmRelFuncao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRelFuncao"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TituloRelatorio(this, QStringLiteral("  QUADRO I - DESPESA POR FUNÇÃO")));
    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* lp = new QHBoxLayout(periodo);
    lp->addWidget(new QLabel(QStringLiteral("De:"), periodo));
    EdDataIni = Data(periodo, QStringLiteral("EdDataIni"));
    lp->addWidget(EdDataIni);
    lp->addWidget(new QLabel(QStringLiteral("Até:"), periodo));
    EdDataFim = Data(periodo, QStringLiteral("EdDataFim"));
    lp->addWidget(EdDataFim);
    lp->addStretch();
    layout->addWidget(periodo);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    auto* lt = new QHBoxLayout(tipo);
    RbEmpenhado = new QRadioButton(QStringLiteral("Empenhado"), tipo);
    RbEmpenhado->setObjectName(QStringLiteral("RbEmpenhado"));
    RbEmpenhado->setChecked(true);
    RbLiquidado = new QRadioButton(QStringLiteral("Liquidado"), tipo);
    RbLiquidado->setObjectName(QStringLiteral("RbLiquidado"));
    lt->addWidget(RbEmpenhado);
    lt->addWidget(RbLiquidado);
    layout->addWidget(tipo);
    Painel = new TPainelEntidade(this);
    layout->addWidget(Painel);
    layout->addStretch();
    const TBotoesRelatorio botoes = BotoesRelatorio(this);
    BtnLayout = botoes.BtnLayout;
    BtnImprimir = botoes.BtnImprimir;
    BtnCancelar = botoes.BtnCancelar;
    layout->addLayout(botoes.linha);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRelFuncao::BtnImprimirClick);
    resize(520, 360);
}

void TFrmRelFuncao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Painel->FormShow();
    // Without a client record the current calendar year is used. An exercise "YYYY" makes the
    // start "01/01/YYYY".
    const QString ano = DM && DM->CadCli ? DM->CadCli->Exercicio().trimmed() : QString::number(QDate::currentDate().year());
    EdDataIni->SetDateText(QStringLiteral("01/01/") + ano);
    // The end is reset to today on every show, replacing any earlier choice.
    EdDataFim->SetDateValue(TEvDateEdit::Hoje());
}

void TFrmRelFuncao::BtnImprimirClick()
{
    // Without the data module or its client record nothing is computed.
    if (!DM || !DM->CadCli)
        return;
    std::optional<TRelFuncaoDados> dados;
    {
        // The wait window lives only for this block, so it closes before the report is shown.
        auto aguarde = std::make_unique<TfrmAguardeVista>(this);
        frmAguardeVista = aguarde.get();
        aguarde->show();
        aguarde->repaint();
        TdmRelFuncao dm(DM->Conexao, DM->CadCli.get());
        dm.FEntidade = Painel->EdEntidade->text().trimmed();
        dm.FGrupoEnt = Painel->EdGrupo->text().trimmed();
        dm.FREntidade = Painel->Escolha();
        // The report type goes as one letter: "E" for committed, "L" for liquidated.
        dm.SetTipoRel(RbEmpenhado->isChecked() ? QStringLiteral("E") : QStringLiteral("L"));
        // A date still being typed counts as leaving its edit would complete it.
        dm.SetDataInicial(EdDataIni->TextoCompleto());
        dm.SetDataFinal(EdDataFim->TextoCompleto());
        dados = dm.Calcula();
    }
    // No data: nothing is shown.
    if (!dados)
        return;
    const int entidade = Painel->EntidadeDoCabecalho();
    // The exercise goes to the report as the client's text, untrimmed.
    MostraRelatorioImpresso()(RelDespesaPorFuncao(*dados, CabecalhoEntidade(DM->Conexao, entidade), DM->CadCli->Exercicio()), this);
}

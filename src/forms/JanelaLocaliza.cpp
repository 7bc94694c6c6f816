/*
 * Builds a lookup dialog: a title panel, a read-only grid with single-row selection, and a bottom
 * panel with a bold label and confirm and cancel buttons. SetModelo attaches a dataset model and
 * keeps the dataset's record number in step with the grid's current row. The confirm button, a
 * double click, Return and Enter all go through Confirma, which accepts only when PodeConfirmar
 * agrees; cancel rejects. On every show, m_mostrada and FormShow are handed to PrimeiraExibicao.
 */
#include "JanelaLocaliza.h"

#include "Aparencia.h"
#include "DataSet.h"
#include "Funcoes.h"
#include "ModeloDataSet.h"
#include "TeclasJanela.h"
#include "uAppException.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TJanelaLocaliza::TJanelaLocaliza(const QString& nomeJanela, const QString& titulo, const QString& nomeRotulo,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(nomeJanela);
    Aparencia::AplicaFundo(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PnTitulo = new TPainelTitulo(QStringLiteral("PnTitulo"), this);
    PnTitulo->SetTexto(titulo);
    layout->addWidget(PnTitulo);

    auto* corpo = new QWidget(this);
    m_corpo = new QVBoxLayout(corpo);
    m_corpo->setContentsMargins(4, 4, 4, 4);
    DBGrid1 = new QTableView(corpo);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Highlight, Aparencia::LinhaSelecionada);
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    DBGrid1->setPalette(paleta);
    // Rows are 6 px taller than a line of the grid's font.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    m_corpo->addWidget(DBGrid1);
    layout->addWidget(corpo, 1);

    PnBotoes = new QWidget(this);
    PnBotoes->setObjectName(QStringLiteral("PnConf"));
    auto* botoes = new QHBoxLayout(PnBotoes);
    Rotulo = new QLabel(QStringLiteral("..."), PnBotoes);
    Rotulo->setObjectName(nomeRotulo);
    QFont negrito = Rotulo->font();
    negrito.setBold(true);
    Rotulo->setFont(negrito);
    botoes->addWidget(Rotulo);
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), PnBotoes);
    // The names "BtnOk" and "BtnCancel" let DesabilitaCampos and HabilitaCampos treat these as the
    // confirm buttons, enabled only while editing.
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Neither button is auto-default, so Return and Enter reach the grid's key handlers below
    // rather than pressing a button.
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), PnBotoes);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    layout->addWidget(PnBotoes);

    connect(BtnOk, &QPushButton::clicked, this, &TJanelaLocaliza::Confirma);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TJanelaLocaliza::Confirma);
    TeclasJanela::AoTeclar(DBGrid1, Qt::Key_Return, [this] { Confirma(); });
    TeclasJanela::AoTeclar(DBGrid1, Qt::Key_Enter, [this] { Confirma(); });
    resize(640, 420);
}

void TJanelaLocaliza::SetModelo(TModeloDataSet* modelo)
{
    DBGrid1->setModel(modelo);
    Aparencia::AjustaColunas(DBGrid1);
    // A null model just empties the grid; no row link is made.
    if (!modelo)
        return;
    // The grid's current row is the dataset's cursor.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [modelo](const QModelIndex& atual) {
                // Rows are 0-based and records 1-based, so row 0 sets record 1. Rows at or beyond
                // RecordCount are ignored.
                if (atual.isValid() && atual.row() < modelo->Dados().RecordCount())
                    modelo->Dados().SetRecNo(atual.row() + 1);
            });
    // The grid starts on the model's current row, or row 0 when LinhaAtual is negative. Setting it
    // also moves the dataset through the link above.
    if (modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(modelo->index(qMax(0, modelo->LinhaAtual()), 0));
}

void TJanelaLocaliza::AplicaTituloVersao()
{
    setWindowTitle(QStringLiteral("RER-UR (Vrs. ") + RetornaVersaoExe() + QLatin1Char(')'));
}

void TJanelaLocaliza::Confirma()
{
    // Accepts only when PodeConfirmar agrees; otherwise the dialog stays open.
    if (PodeConfirmar())
        accept();
}

void TJanelaLocaliza::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // This runs on every show; m_mostrada goes to PrimeiraExibicao together with FormShow.
    PrimeiraExibicao(m_mostrada, [this] { FormShow(); });
}

/*
 * Searches the chart of accounts and shows the results, with synthetic accounts in their own
 * colours and each account's FUNCAO text under the grid. Every search goes through executa, which
 * runs a job inside the model's reload, resets the eight columns, attaches the model on first use
 * and refreshes the function text. The criteria live in m_busca: Procura copies them from the
 * controls. FormActivate and the entity field rerun the saved criteria with the current entity.
 * FormActivate also refills the system and detail lists, and m_carregando keeps that refill from
 * starting a search.
 */
#include "ULocalizaPCASP.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "Funcoes.h"
#include "LocalizaEmpresa.h"
#include "ModeloDataSet.h"
#include "TeclasJanela.h"
#include "uAppException.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Synthetic accounts stand out in red on their own colour.
class TModeloPCASP : public TModeloDataSet {
public:
    using TModeloDataSet::TModeloDataSet;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the background and text colours change, and only for rows the data set holds.
        if (index.isValid() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole) &&
            index.row() < Dados().RecordCount()) {
            const TValue tipo = Dados().RowValues(index.row()).at(size_t(Dados().FieldIndex(QStringLiteral("TIPO"))));
            // TIPO is trimmed first, so a padded "S " still counts as synthetic.
            if (tipo.toString().trimmed() == QLatin1String("S"))
                return role == Qt::BackgroundRole ? QBrush(Aparencia::CorDoSistema(15527129)) : QBrush(Qt::red);
        }
        return TModeloDataSet::data(index, role);
    }
};
} // namespace

TFrmLocalizaPCASP::TFrmLocalizaPCASP(QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FrmLocalizaPCASP"), QStringLiteral("   LOCALIZA PLANO DE CONTAS"),
                      QStringLiteral("lblCampo"), parent),
      Dados(DM->Conexao, DM->CadCli.get()), Query1(Dados.Query1)
{
    setWindowTitle(QStringLiteral("Pesquisar Conta do Plano"));
    Rotulo->setVisible(false);

    auto* busca = new QWidget(this);
    busca->setObjectName(QStringLiteral("PnBusca"));
    auto* g = new QGridLayout(busca);
    auto* faixa = new QLabel(QStringLiteral("LOCALIZAR POR"), busca);
    faixa->setObjectName(QStringLiteral("lblLocalizar"));
    g->addWidget(faixa, 0, 0, 1, 6);
    auto rotulo = [&](const QString& texto, int linha, int coluna) { g->addWidget(new QLabel(texto, busca), linha, coluna); };
    rotulo(QStringLiteral("Código"), 1, 0);
    EdtCodigo = new QLineEdit(busca);
    EdtCodigo->setObjectName(QStringLiteral("EdtCodigo"));
    // The mask takes only digits in the code's eleven groups, with "_" shown for blanks.
    EdtCodigo->setInputMask(QStringLiteral("0.0.0.0.0.00.00.00.00.00.00;_"));
    g->addWidget(EdtCodigo, 1, 1);
    rotulo(QStringLiteral("Descrição"), 1, 2);
    EdtDescricao = new QLineEdit(busca);
    EdtDescricao->setObjectName(QStringLiteral("EdtDescricao"));
    g->addWidget(EdtDescricao, 1, 3);
    rotulo(QStringLiteral("OU"), 1, 4);
    rotulo(QStringLiteral("Sistema"), 2, 0);
    CbSistema = new QComboBox(busca);
    CbSistema->setObjectName(QStringLiteral("CbSistema"));
    g->addWidget(CbSistema, 2, 1);
    rotulo(QStringLiteral("Detalhamento (Conta  Corrente)"), 2, 2);
    CbDetalhe = new QComboBox(busca);
    CbDetalhe->setObjectName(QStringLiteral("CbDetalhe"));
    CbDetalhe->setMaxVisibleItems(15);
    g->addWidget(CbDetalhe, 2, 3);
    rotulo(QStringLiteral("Entidade"), 3, 0);
    EdtEntidade = new QLineEdit(busca);
    EdtEntidade->setObjectName(QStringLiteral("EdtEntidade"));
    g->addWidget(EdtEntidade, 3, 1);
    BtnEntidade = new QToolButton(busca);
    BtnEntidade->setObjectName(QStringLiteral("BtnEntidade"));
    BtnEntidade->setText(QStringLiteral("..."));
    BtnEntidade->setToolTip(QStringLiteral("Consulta tabela de Entidades"));
    g->addWidget(BtnEntidade, 3, 2);
    CkUsuario = new QCheckBox(QStringLiteral("Filtrar contas inseridas pelo usuário"), busca);
    CkUsuario->setObjectName(QStringLiteral("CkUsuario"));
    g->addWidget(CkUsuario, 3, 3);
    BtnProcurar = new QPushButton(QStringLiteral("&Procurar"), busca);
    BtnProcurar->setObjectName(QStringLiteral("BtnProcurar"));
    BtnProcurar->setAutoDefault(false);
    g->addWidget(BtnProcurar, 3, 4);
    // Index 0 puts the search panel above whatever the body layout already holds.
    m_corpo->insertWidget(0, busca);

    MemoFuncao = new QPlainTextEdit(this);
    MemoFuncao->setObjectName(QStringLiteral("MemoFuncao"));
    MemoFuncao->setReadOnly(true);
    MemoFuncao->setMaximumHeight(70);
    m_corpo->addWidget(MemoFuncao);

    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Highlight, Aparencia::CorDoSistema(8404992));
    paleta.setColor(QPalette::HighlightedText, Qt::white);
    DBGrid1->setPalette(paleta);
    modelo = new TModeloPCASP(Query1, this);
    modelo->SetSomenteLeitura(true);

    connect(BtnProcurar, &QPushButton::clicked, this, &TFrmLocalizaPCASP::Procura);
    connect(BtnEntidade, &QToolButton::clicked, this, &TFrmLocalizaPCASP::BtnEntidadeClick);
    connect(EdtEntidade, &QLineEdit::editingFinished, this, &TFrmLocalizaPCASP::EdtEntidadeExit);
    connect(CkUsuario, &QCheckBox::clicked, this, &TFrmLocalizaPCASP::CkUsuarioClick);
    // A change of system runs a search, except while FormActivate is refilling the combo.
    connect(CbSistema, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            Procura();
    });
    // Return or Enter in any of the three fields searches and then moves focus to the grid.
    for (QLineEdit* e : {EdtCodigo, EdtDescricao, EdtEntidade}) {
        for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter)})
            TeclasJanela::AoTeclar(e, tecla, [this] {
                Procura();
                DBGrid1->setFocus();
            });
    }
    // Up and Down step between the fields in the order code, description, entity.
    TeclasJanela::AoTeclar(EdtCodigo, Qt::Key_Down, [this] { EdtDescricao->setFocus(); });
    TeclasJanela::AoTeclar(EdtDescricao, Qt::Key_Down, [this] { EdtEntidade->setFocus(); });
    TeclasJanela::AoTeclar(EdtDescricao, Qt::Key_Up, [this] { EdtCodigo->setFocus(); });
    TeclasJanela::AoTeclar(EdtEntidade, Qt::Key_Up, [this] { EdtDescricao->setFocus(); });
    resize(900, 600);
}

TFrmLocalizaPCASP::~TFrmLocalizaPCASP() { SetModelo(nullptr); }

void TFrmLocalizaPCASP::showEvent(QShowEvent* event)
{
    TJanelaLocaliza::showEvent(event);
    // FormActivate runs only on the first show; later shows keep the results as they are.
    if (m_mostrada)
        return;
    m_mostrada = true;
    FormActivate();
}

void TFrmLocalizaPCASP::executa(const std::function<void()>& trabalho)
{
    try {
        modelo->Recarrega(trabalho);
    } catch (...) {
        HandleException(std::current_exception());
    }
    modelo->SetColunas({{QStringLiteral("BALCO"), QStringLiteral("Conta Contábil")},
                        {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                        {QStringLiteral("TITCO"), QStringLiteral("Descrição")},
                        {QStringLiteral("D_C"), QStringLiteral("D/C")},
                        {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), QStringLiteral("Identificador")},
                        {QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                        {QStringLiteral("ESPECIFIC"), QStringLiteral("Especific.")},
                        {QStringLiteral("SALDO"), QStringLiteral("Saldo")}});
    // The first call attaches the model and, once SetModelo has run, connects the selection so
    // that moving the row updates the function text. Later calls only put the grid back on the
    // query's current record.
    if (DBGrid1->model() != modelo) {
        SetModelo(modelo);
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraFuncao(); });
    } else if (modelo->rowCount() > 0) {
        // RecNo counts from 1 and grid rows from 0: record 3 is row 2. qMax keeps a RecNo of 0 or
        // less on row 0.
        DBGrid1->setCurrentIndex(modelo->index(qMax(0, Query1.RecNo() - 1), 0));
    }
    mostraFuncao();
}

void TFrmLocalizaPCASP::mostraFuncao()
{
    // Shows empty text when the query is closed or has no rows.
    MemoFuncao->setPlainText(Query1.Active() && !Query1.IsEmpty() ? Query1.FieldByName(QStringLiteral("FUNCAO")).AsString()
                                                                   : QString());
}

void TFrmLocalizaPCASP::FormActivate()
{
    // Searches with the criteria last saved by Procura, not with what the controls show now.
    executa([this] { Dados.Procura(m_busca, EdtEntidade->text()); });
    try {
        m_carregando = true;
        // The current text is kept so the same system stays chosen after the refill. If it is
        // gone, findText gives -1 and qMax falls back to the blank item.
        const QString sistema = CbSistema->currentText();
        CbSistema->clear();
        // One blank item: no group asked.
        CbSistema->addItem(QString());
        // Blank system names are skipped, so only the first item means no system.
        for (const QString& grupo : Dados.Sistemas())
            if (!grupo.trimmed().isEmpty())
                CbSistema->addItem(grupo);
        CbSistema->setCurrentIndex(qMax(0, CbSistema->findText(sistema)));
        // The detail list is filled once, with a blank first item.
        if (CbDetalhe->count() == 0) {
            Dados.AbreDetalhes();
            CbDetalhe->addItem(QString());
            for (Dados.sqlcorrente.First(); !Dados.sqlcorrente.Eof(); Dados.sqlcorrente.Next())
                CbDetalhe->addItem(Dados.sqlcorrente.Fields(0).AsString());
        }
    } catch (...) {
        HandleException(std::current_exception());
    }
    // Cleared outside the try, so a failed refill does not leave the system combo's searches
    // blocked.
    m_carregando = false;
}

void TFrmLocalizaPCASP::Procura()
{
    m_busca.sistema = CbSistema->currentText();
    m_busca.descricao = EdtDescricao->text();
    // The code is stored after RetornaSomenteNumeros. The field is then cleared, so the next
    // search starts with an empty code unless one is typed.
    m_busca.codigo = RetornaSomenteNumeros(EdtCodigo->text());
    m_busca.detalhe = CbDetalhe->currentText();
    EdtCodigo->clear();
    executa([this] { Dados.Procura(m_busca, EdtEntidade->text()); });
}

void TFrmLocalizaPCASP::BtnEntidadeClick()
{
    {
        TFrmPesquisaEmpresa empresa(this);
        // The entity is taken only on OK with an open, non-empty picker list, from the EMPRESA of
        // its current record.
        if (empresa.exec() == QDialog::Accepted && empresa.cdsLocEmpresa.Active() && !empresa.cdsLocEmpresa.IsEmpty())
            EdtEntidade->setText(empresa.cdsLocEmpresa.FieldByName(QStringLiteral("EMPRESA")).AsString());
        if (EdtEntidade->isEnabled())
            EdtEntidade->setFocus();
    }
    // Runs after the picker is destroyed: reruns the saved search with the entity now in the field
    // and refills the combos.
    FormActivate();
}

void TFrmLocalizaPCASP::EdtEntidadeExit()
{
    const QString entidade = EdtEntidade->text();
    // A blank entity skips the lookup and searches with no entity.
    if (!entidade.trimmed().isEmpty()) {
        QString nome;
        try {
            nome = Dados.NomeEntidade(entidade);
        } catch (...) {
            HandleException(std::current_exception());
        }
        // An empty name, whether the lookup failed or found nothing, opens the picker instead. The
        // picker's FormActivate then runs the search.
        if (nome.isEmpty()) {
            BtnEntidadeClick();
            return;
        }
    }
    executa([this] { Dados.Procura(m_busca, EdtEntidade->text()); });
}

void TFrmLocalizaPCASP::CkUsuarioClick()
{
    // Setting the switch is executa's job, so the grid and the function text are refreshed after
    // it.
    executa([this] { Dados.SetSoContasUsuario(CkUsuario->isChecked()); });
}

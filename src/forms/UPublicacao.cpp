/*
 * Keeps the publication declarations of the RGF and RREO reports in TCEAL_PUBL and wires their
 * window to a TProtocoloCadastro. The constructor lays out an entry panel of type, bimester, year,
 * date, place and a text button above a read-only grid on CdsPubl, and a text panel that overlays
 * the window for the TEXTO field. TProtocoloCadastro receives the list of columns and controls and
 * the callbacks for focus, errors, checks before saving and the switch between browsing and
 * editing. On the first show the query is opened, the columns are named and the date edit is
 * bound, then the protocol enters its navigation state.
 */
#include "UPublicacao.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "EDBDate.h"
#include "ModeloDataSet.h"
#include "ProtocoloCadastro.h"
#include "TeclasJanela.h"
#include "uAppException.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QLabel* Rotulo(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    return l;
}
} // namespace

// Falls back to DM's main connection when none is given; with neither, m_conexao is null.
TFrmPublicacao::TFrmPublicacao(QWidget* parent, TFDConnection* conexao)
    : TFormBase(parent), m_conexao(conexao ? conexao : (DM ? &DM->Conexao : nullptr))
{
    setObjectName(u"FrmPublicacao"_s);
    resize(780, 520);
    PnTitulo->SetTexto(u"   Declaração de Publicação RGF/RREO"_s);
    pnlBtnLocalizar->setVisible(false);
    pnlBtnImprimir->setVisible(false);
    pnlBtnSair->setVisible(true);
    CdsPubl.SetConnection(m_conexao);
    CdsPubl.SetCachedUpdates(true);
    // With cached updates, edits stay in CdsPubl until applied; UpdateTableName names the table
    // they are written to.
    CdsPubl.UpdateTableName = u"TCEAL_PUBL"_s;

    auto* entrada = new QWidget(PnCorpo);
    entrada->setObjectName(u"pnEntrada"_s);
    auto* grade = new QGridLayout(entrada);
    cbTipo = new QComboBox(entrada);
    cbTipo->setObjectName(u"cbTipo"_s);
    cbTipo->addItems({u"RGF"_s, u"RREO"_s});
    edtBimestre = new QLineEdit(entrada);
    edtBimestre->setObjectName(u"edtBimestre"_s);
    // One character together with the [1-6] validator below keeps the bimester to a single digit
    // from 1 to 6.
    edtBimestre->setMaxLength(1);
    edtExercicio = new QLineEdit(entrada);
    edtExercicio->setObjectName(u"edtExercicio"_s);
    edtExercicio->setMaxLength(4);
    // The court reads a bimester of 1 to 6 and a year of digits.
    edtBimestre->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[1-6]"_s), edtBimestre));
    // "[0-9]{4}" accepts only four digits; fewer count as intermediate, so hasAcceptableInput
    // stays false and AntesGravar stops the save.
    edtExercicio->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{4}"_s), edtExercicio));
    edtData = new TEvDBDateEdit(entrada);
    edtData->setObjectName(u"edtData"_s);
    edtData->SetShowButton(true);
    edtLocal = new QLineEdit(entrada);
    edtLocal->setObjectName(u"edtLocal"_s);
    edtLocal->setMaxLength(255);
    BtnTexto = new QPushButton(u"&Texto"_s, entrada);
    BtnTexto->setObjectName(u"BtnTexto"_s);
    BtnTexto->setAutoDefault(false);
    // The entry controls show the current row: the state routines treat them as bound to it.
    for (QWidget* w : std::initializer_list<QWidget*>{cbTipo, edtBimestre, edtExercicio, edtLocal})
        w->setProperty("campo", true);
    grade->addWidget(Rotulo(u"Tipo"_s, entrada), 0, 0);
    grade->addWidget(Rotulo(u"Bim."_s, entrada), 0, 1);
    grade->addWidget(Rotulo(u"Exerc."_s, entrada), 0, 2);
    grade->addWidget(Rotulo(u"Data Publicação"_s, entrada), 0, 3);
    grade->addWidget(Rotulo(u"Local de Publicação"_s, entrada), 0, 4);
    grade->addWidget(cbTipo, 1, 0);
    grade->addWidget(edtBimestre, 1, 1);
    grade->addWidget(edtExercicio, 1, 2);
    grade->addWidget(edtData, 1, 3);
    grade->addWidget(edtLocal, 1, 4);
    grade->addWidget(BtnTexto, 1, 5);
    grade->setColumnStretch(4, 1);
    PnCorpo->layout()->addWidget(entrada);
    // Tab goes through the entry fields in column order, ending at edtLocal.
    setTabOrder(cbTipo, edtBimestre);
    setTabOrder(edtBimestre, edtExercicio);
    setTabOrder(edtExercicio, edtData);
    setTabOrder(edtData, edtLocal);
    RegistraTeclasEntrada({cbTipo, edtBimestre, edtExercicio, edtData, edtLocal});

    Modelo = new TModeloDataSet(CdsPubl, this);
    // The grid is read-only; rows change only through the entry panel and the protocol.
    Modelo->SetSomenteLeitura(true);
    DBGrid1 = CriaGrade(u"DBGrid1"_s, Modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The text panel lies over the window, hidden until "&Texto".
    pnTexto = new QWidget(this);
    pnTexto->setObjectName(u"pnTexto"_s);
    pnTexto->setAutoFillBackground(true);
    auto* texto = new QVBoxLayout(pnTexto);
    auto* cabecalho = new TPainelTitulo(u"pnTextoTitulo"_s, pnTexto);
    cabecalho->SetTexto(u"   Texto da Publicação"_s);
    texto->addWidget(cabecalho);
    mmTexto = new QPlainTextEdit(pnTexto);
    mmTexto->setObjectName(u"mmTexto"_s);
    mmTexto->setProperty("campo", true);
    texto->addWidget(mmTexto, 1);
    BtnFechar = new QPushButton(u"&Fechar"_s, pnTexto);
    BtnFechar->setObjectName(u"BtnFechar"_s);
    BtnFechar->setAutoDefault(false);
    texto->addWidget(BtnFechar, 0, Qt::AlignRight);
    pnTexto->setVisible(false);

    connect(BtnTexto, &QPushButton::clicked, this, [this] {
        // Placed on each opening from the window's current size, 5 pixels in from the sides and 4
        // below the title. A 780×520 window with a 40-pixel title gives a 770×472 panel at (5,
        // 44).
        pnTexto->setGeometry(5, PnTitulo->height() + 4, width() - 10, height() - PnTitulo->height() - 8);
        // raise puts the panel above the entry panel and grid, which share the window with it.
        pnTexto->raise();
        pnTexto->show();
        mmTexto->setFocus();
    });
    // Closing only hides the panel; the text stays in mmTexto to be saved with the record.
    connect(BtnFechar, &QPushButton::clicked, pnTexto, &QWidget::hide);

    // An empty date edit shows no text; a typed one is completed on leaving.
    auto dataDigitada = [this] {
        // The typed text is normalized with the edit's century rule and today's date only to
        // decide whether it is empty; the text returned is the raw one.
        const QString n = DataDigitada::Normaliza(edtData->text(), edtData->OverCentury, TEvDateEdit::Hoje());
        return DataDigitada::Vazia(n) ? QString() : edtData->text();
    };
    // Each entry pairs a column with its caption and control. DATA adds its own steps to read the
    // typed text, write it to the field and refresh from the field, and TEXTO has no caption.
    Cadastro = new TProtocoloCadastro(
        *this, TProtocoloCadastro::BotoesDe(*this), m_conexao, CdsPubl, Modelo, DBGrid1,
        {{u"TIPO"_s, u"Tipo"_s, cbTipo},
         {u"BIMESTRE"_s, u"Bimestre"_s, edtBimestre},
         {u"EXERCICIO"_s, u"Exercício"_s, edtExercicio},
         {u"DATA"_s, u"Data Publicação"_s, edtData, dataDigitada, [this] { edtData->GravaNoCampo(); },
          [this] { edtData->AtualizaDoCampo(); }},
         {u"LOCAL"_s, u"Local de Publicação"_s, edtLocal},
         {u"TEXTO"_s, QString(), mmTexto}},
        *entrada);
    Cadastro->FocoAoIncluir = cbTipo;
    // Both inserting and changing put the cursor on the type first.
    Cadastro->FocoAoAlterar = [this] { return cbTipo; };
    Cadastro->MostraErro = [](std::exception_ptr erro) { HandleException(erro); };
    // What reached the edits without being typed is held to the same rule.
    Cadastro->AntesGravar = [this] {
        const std::pair<QLineEdit*, QString> campos[] = {
            {edtBimestre, u"Campo \"Bimestre\" inválido: informe um bimestre de 1 a 6!!!"_s},
            {edtExercicio, u"Campo \"Exercício\" inválido: informe o ano com 4 dígitos!!!"_s},
        };
        for (const auto& [edit, texto] : campos) {
            if (edit->hasAcceptableInput())
                continue;
            // The first failing field shows its message and takes focus, and returning false stops
            // the save, so each attempt shows at most one message.
            Caixa(texto, u"Atenção"_s, TMsgDlgType::mtWarning);
            edit->setFocus();
            return false;
        }
        return true;
    };
    // edicao is true while a record is being inserted or changed. The text buttons work only then,
    // and leaving edit mode also closes the text panel.
    Cadastro->AoMudarEstado = [this](bool edicao) {
        BtnTexto->setEnabled(edicao);
        BtnFechar->setEnabled(edicao);
        if (!edicao)
            pnTexto->hide();
    };
}

TFrmPublicacao::~TFrmPublicacao()
{
    DesligaGrades();
}

void TFrmPublicacao::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    // Loading runs once; later shows only run the base handler.
    if (m_aberta)
        return;
    m_aberta = true;
    AplicaTituloVersao();
    // A failure while opening is reported but does not stop the window: the protocol still enters
    // navigation below.
    try {
        Modelo->Recarrega([this] {
            CdsPubl.Close();
            // Sorted by year, then bimester, then type descending, so within a bimester "RREO"
            // comes before "RGF" ('R' sorts after 'G' in the second letter).
            CdsPubl.Open(u"SELECT * FROM TCEAL_PUBL ORDER BY EXERCICIO,BIMESTRE,TIPO DESC"_s);
        });
        Modelo->SetColunas({{u"TIPO"_s, u"Tipo"_s},
                            {u"BIMESTRE"_s, u"Bim."_s},
                            {u"EXERCICIO"_s, u"Exerc."_s},
                            {u"DATA"_s, u"Dt. Publ."_s},
                            {u"LOCAL"_s, u"Local"_s}});
        // The date edit is bound to DATA only after the query is open.
        edtData->SetCampo(&CdsPubl, u"DATA"_s);
    } catch (...) {
        HandleException(std::current_exception());
    }
    Cadastro->EstadoNavegacao();
    // On an empty table no row is selected.
    if (Modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(Modelo->index(0, 0));
}

bool TFrmPublicacao::EmEdicao() const
{
    return Cadastro->Editando();
}

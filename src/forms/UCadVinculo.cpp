/*
 * Builds the link register: an entry panel of group, subgroup, unfolding, description, sphere,
 * purpose and five chart-account fields above a read-only grid over Dados->qryCad, with
 * TProtocoloCadastro driving include, change, delete and save through the hooks set in the
 * constructor. doTce tells whether the current row has TCE = "S"; for such rows delete is refused
 * and, while changing, the key fields, description and subgroup look-up are disabled, so only
 * sphere, purpose and accounts stay editable. The subgroup and account look-ups fill fields from
 * picker dialogs, and "Classificar Contas" runs Dados->ClassificaContas inside a model reload,
 * overwriting existing classification only when the checkbox is ticked.
 */
#include "UCadVinculo.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "ModeloDataSet.h"
#include "ProtocoloCadastro.h"
#include "TeclasJanela.h"
#include "TrataErroGravacao.h"
#include "UAguardeVista.h"
#include "ULocSubGrupo.h"
#include "ULocalizaPCASP.h"
#include "uAppException.h"
#include "uDm_Vinculo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

namespace {
// Both arrays are indexed in step with TCadVinculoDados::Contas: the first gives the entry panel
// labels, the second the grid headings, and they differ only in their fifth text.
const char* kRotulosConta[5] = {"Conta PCASP 7211XX", "Conta PCASP 82111XX", "Conta PCASP 82112XX",
                                "Conta PCASP 82113XX", "Conta PCASP 8211402XX"};
const char* kTitulosConta[5] = {"Conta PCASP 7211XX", "Conta PCASP 82111XX", "Conta PCASP 82112XX",
                                "Conta PCASP 82113XX", "Conta PCASP 82114XX"};
} // namespace

TFrmCadVinculo::TFrmCadVinculo(QWidget* parent)
    : TFormBase(parent), Dados(std::make_unique<TCadVinculoDados>(DmFD->FDCnx, DM ? DM->CadCli.get() : nullptr))
{
    setObjectName(QStringLiteral("FrmCadVinculo"));
    PnTitulo->SetTexto(QStringLiteral("   Cadastro de Vínculos do RER-UR"));
    pnlBtnLocalizar->setVisible(false);
    pnlBtnImprimir->setVisible(false);
    pnlBtnSair->setVisible(true);

    // "Classificar Contas" at the right of the command panel.
    auto* inc = static_cast<QHBoxLayout*>(PnInc->layout());
    BtnClassificar = new QPushButton(QStringLiteral("Classificar Contas"), PnInc);
    BtnClassificar->setObjectName(QStringLiteral("BtnClassificar"));
    BtnClassificar->setAutoDefault(false);
    cksobrescrever = new QCheckBox(QStringLiteral("Sobrescrever classificação\nExistente"), PnInc);
    cksobrescrever->setObjectName(QStringLiteral("cksobrescrever"));
    inc->addWidget(BtnClassificar);
    inc->addWidget(cksobrescrever);

    PnDados = new QWidget(PnCorpo);
    PnDados->setObjectName(QStringLiteral("PnDados"));
    auto* g = new QGridLayout(PnDados);
    int linha = 0;
    // Each call adds a label and edit on the next grid row and advances `linha`, so the last made
    // edit sits on row linha - 1; the order of calls fixes the panel's order.
    auto edit = [&](const char* nome, const QString& rotulo, int largura) {
        auto* e = new QLineEdit(PnDados);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(largura);
        g->addWidget(new QLabel(rotulo, PnDados), linha, 0);
        g->addWidget(e, linha, 1);
        ++linha;
        return e;
    };
    GRUPO = edit("GRUPO", QStringLiteral("Grupo"), 4);
    BtnLocSubGrupo = new QToolButton(PnDados);
    BtnLocSubGrupo->setObjectName(QStringLiteral("BtnLocSubGrupo"));
    BtnLocSubGrupo->setText(QStringLiteral("..."));
    BtnLocSubGrupo->setToolTip(QStringLiteral("Consulta tabela de SubGrupo"));
    // The look-ups of the entry panel are usable while editing, as the fields are.
    BtnLocSubGrupo->setProperty("speedButton", true);
    // Row 0, column 2 is beside GRUPO, the first edit made.
    g->addWidget(BtnLocSubGrupo, 0, 2);
    SUBGRUPO = edit("SUBGRUPO", QStringLiteral("SubGrupo"), 2);
    DESDOBRO = edit("DESDOBRO", QStringLiteral("Desdobro"), 3);
    DESCRICAO = edit("DESCRICAO", QStringLiteral("Descrição"), 150);
    TIPO = new QComboBox(PnDados);
    TIPO->setObjectName(QStringLiteral("TIPO"));
    TIPO->addItems({QStringLiteral("1 - Federal"), QStringLiteral("2 - Estadual"), QStringLiteral("3 - Municipal")});
    g->addWidget(new QLabel(QStringLiteral("Tipo"), PnDados), linha, 0);
    g->addWidget(TIPO, linha++, 1);
    FINALIDADE = edit("FINALIDADE", QStringLiteral("Finalidade"), 255);
    // Holds the addresses of the five member pointers so the loop can assign them and the field
    // list below can reuse the same edits; the order must match Contas and both label arrays.
    QLineEdit** contas[5] = {&BALCO_TCE, &BALCO82111, &BALCO82112, &BALCO82113, &BALCO82114};
    for (int i = 0; i < 5; ++i) {
        *contas[i] = edit(TCadVinculoDados::Contas[size_t(i)].coluna, QString::fromUtf8(kRotulosConta[i]), 21);
        BtnConta[i] = new QToolButton(PnDados);
        BtnConta[i]->setObjectName(QStringLiteral("BtnConta%1").arg(i + 1));
        BtnConta[i]->setText(QStringLiteral("..."));
        BtnConta[i]->setToolTip(QStringLiteral("Consulta tabela de Codigos Patrimoniais"));
        BtnConta[i]->setProperty("speedButton", true);
        g->addWidget(BtnConta[i], linha - 1, 2);
        // `i` is captured by value, so each button passes its own index, 0 to 4.
        connect(BtnConta[i], &QToolButton::clicked, this, [this, i] { BtnContaClick(i); });
    }
    PnCorpo->layout()->addWidget(PnDados);
    TeclasJanela::TeclasEntrada({GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, TIPO, FINALIDADE});
    connect(BtnLocSubGrupo, &QToolButton::clicked, this, &TFrmCadVinculo::BtnLocSubGrupoClick);
    connect(BtnClassificar, &QPushButton::clicked, this, &TFrmCadVinculo::BtnClassificarClick);

    // The grid is read-only; rows change only through the entry panel and Cadastro.
    modelo = new TModeloDataSet(Dados->qryCad, this);
    modelo->SetSomenteLeitura(true);
    DBGrid1 = CriaGrade(QStringLiteral("DBGrid1"), modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    // FINALIDADE and the five account columns get an empty second member.
    std::vector<TCampoCadastro> campos{{QStringLiteral("GRUPO"), QStringLiteral("Grupo"), GRUPO},
                                       {QStringLiteral("SUBGRUPO"), QStringLiteral("SubGrupo"), SUBGRUPO},
                                       {QStringLiteral("DESDOBRO"), QStringLiteral("Desdobro"), DESDOBRO},
                                       {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), DESCRICAO},
                                       {QStringLiteral("TIPO"), QStringLiteral("Tipo"), TIPO},
                                       {QStringLiteral("FINALIDADE"), QString(), FINALIDADE}};
    for (int i = 0; i < 5; ++i)
        campos.push_back({QLatin1String(TCadVinculoDados::Contas[size_t(i)].coluna), QString(), *contas[i]});
    Cadastro = new TProtocoloCadastro(*this, DmFD->FDCnx, Dados->qryCad, *modelo, *DBGrid1, std::move(campos), *PnDados);
    Cadastro->SoNavegando = {BtnClassificar, cksobrescrever};
    Cadastro->FocoAoIncluir = GRUPO;
    // A new row starts with TCE "N", so doTce is false for it; the key fields are enabled again
    // because FocoAoAlterar may have disabled them for a TCE row.
    Cadastro->NovoRegistro = [this] {
        Dados->qryCad.FieldByName(QStringLiteral("TCE")).SetAsString(QStringLiteral("N"));
        for (QWidget* w : {static_cast<QWidget*>(GRUPO), static_cast<QWidget*>(SUBGRUPO),
                           static_cast<QWidget*>(DESDOBRO), static_cast<QWidget*>(DESCRICAO),
                           static_cast<QWidget*>(BtnLocSubGrupo)})
            w->setEnabled(true);
    };
    // The warning is only a notice: true lets the change go on, and FocoAoAlterar does the
    // restricting.
    Cadastro->AntesAlterar = [this] {
        if (doTce())
            Caixa(QStringLiteral("Vínculo definido pelo RER-UR!!!\rSó poderá ser alterado o Tipo, Finalidade e Conta do "
                                 "Plano de Contas!"),
                  QStringLiteral("Erro"), TMsgDlgType::mtWarning);
        return true;
    };
    Cadastro->FocoAoAlterar = [this]() -> QWidget* {
        // TCE row: key fields, description and the subgroup look-up disabled, focus on TIPO; any
        // other row: all enabled, focus on DESCRICAO.
        const bool livre = !doTce();
        for (QWidget* w : {static_cast<QWidget*>(GRUPO), static_cast<QWidget*>(SUBGRUPO),
                           static_cast<QWidget*>(DESDOBRO), static_cast<QWidget*>(DESCRICAO),
                           static_cast<QWidget*>(BtnLocSubGrupo)})
            w->setEnabled(livre);
        return livre ? static_cast<QWidget*>(DESCRICAO) : static_cast<QWidget*>(TIPO);
    };
    Cadastro->AntesExcluir = [this] {
        // Only TCE rows are protected; false stops the delete.
        if (!doTce())
            return true;
        Caixa(QStringLiteral("Exclusão não permitida!!!\rVínculo definido pelo TCE!!!"), QStringLiteral("Erro"),
              TMsgDlgType::mtWarning);
        return false;
    };
    // The row as the database keeps it (its court code filled in).
    Cadastro->AposGravar = [this] {
        // The key is read before Dados->Abre reopens the query, which loses the current position;
        // Locate then brings the cursor back to the saved row by GRUPO, SUBGRUPO and DESDOBRO.
        TFDQuery& q = Dados->qryCad;
        const std::vector<TValue> chave{q.FieldByName(QStringLiteral("GRUPO")).Value(),
                                        q.FieldByName(QStringLiteral("SUBGRUPO")).Value(),
                                        q.FieldByName(QStringLiteral("DESDOBRO")).Value()};
        Dados->Abre();
        q.Locate(QStringLiteral("GRUPO;SUBGRUPO;DESDOBRO"), chave);
    };
    resize(900, 640);
}

// The grids let go of the model before Dados, a member, is destroyed after this body.
TFrmCadVinculo::~TFrmCadVinculo() { DesligaGrades(); }

bool TFrmCadVinculo::doTce() const
{
    // A closed or empty query counts as not a TCE row.
    return Dados->qryCad.Active() && !Dados->qryCad.IsEmpty() &&
           Dados->qryCad.FieldByName(QStringLiteral("TCE")).AsString() == QLatin1String("S");
}

void TFrmCadVinculo::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    PrimeiraExibicao(m_mostrada, [this] { FormShow(); });
}

void TFrmCadVinculo::FormShow()
{
    AplicaTituloVersao();
    // Dados->Abre runs inside modelo->Recarrega; the columns are then set as link, description and
    // the five accounts with the grid headings, and Cadastro is put in its browsing state.
    modelo->Recarrega([this] { Dados->Abre(); });
    std::vector<TModeloDataSet::TColuna> colunas{{QStringLiteral("VINCULO_TCE"), QStringLiteral("Vínculo")},
                                                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}};
    for (int i = 0; i < 5; ++i)
        colunas.push_back({QLatin1String(TCadVinculoDados::Contas[size_t(i)].coluna), QString::fromUtf8(kTitulosConta[i])});
    modelo->SetColunas(std::move(colunas));
    Cadastro->EstadoNavegacao();
}

void TFrmCadVinculo::BtnLocSubGrupoClick()
{
    TFrmLocSubGrupo loc(this);
    // Checks in order: picker cancelled, closed or empty, then blank GRUPO, then DESDOBRA "N",
    // then subgroup "XX"; each ends here without touching the fields.
    if (loc.exec() != QDialog::Accepted || !loc.qryLoc.Active() || loc.qryLoc.IsEmpty())
        return;
    auto texto = [&](const char* c) { return loc.qryLoc.FieldByName(QLatin1String(c)).AsString(); };
    if (texto("GRUPO").trimmed().isEmpty())
        return;
    if (texto("DESDOBRA") == QLatin1String("N")) {
        Caixa(QStringLiteral("Não é Permitido Desdobrar este Grupo/Subgrupo!!!"), QStringLiteral("Atenção"),
              TMsgDlgType::mtWarning);
        return;
    }
    if (texto("SUBGRUPO") == QLatin1String("XX")) {
        Caixa(QStringLiteral("SubGrupo não Permitido!!!\rCrie um novo Subgrupo para o Grupo selecionado!!!"),
              QStringLiteral("Atenção"), TMsgDlgType::mtWarning);
        return;
    }
    // A pick made while browsing starts a change of the current row; if Cadastro is still not
    // editing afterwards, the pick is dropped.
    if (!Cadastro->Editando())
        Cadastro->Alterar();
    if (!Cadastro->Editando())
        return;
    GRUPO->setText(texto("GRUPO"));
    SUBGRUPO->setText(texto("SUBGRUPO"));
}

void TFrmCadVinculo::BtnContaClick(int conta)
{
    const auto& c = TCadVinculoDados::Contas[size_t(conta)];
    // Null when no edit has that name; then nothing is written or focused.
    QLineEdit* edit = findChild<QLineEdit*>(QLatin1String(c.coluna));
    {
        TFrmLocalizaPCASP loc(this);
        loc.SetPrefixoChamador(QLatin1String(c.prefixo));
        loc.Tag = 2;
        // The chosen BALCO is written only into an enabled edit; the braces end the picker, with
        // its query closed, before focus returns to the edit.
        if (loc.exec() == QDialog::Accepted && loc.Query1.Active() && !loc.Query1.IsEmpty() && edit && edit->isEnabled())
            edit->setText(loc.Query1.FieldByName(QStringLiteral("BALCO")).AsString());
        loc.Query1.Close();
    }
    if (edit)
        edit->setFocus();
}

void TFrmCadVinculo::BtnClassificarClick()
{
    TfrmAguardeVista aguarde(this);
    aguarde.show();
    // Read before the work, so the box's state at the click is what counts.
    const bool sobrescrever = cksobrescrever->isChecked();
    try {
        modelo->Recarrega([&] { Dados->ClassificaContas(sobrescrever); });
    } catch (...) {
        // On failure the detailed error and then a generic box are shown, and Cadastro goes back
        // to browsing as on success.
        MostraErroGravacao(std::current_exception());
        Caixa(QStringLiteral("Erro ao Gravar o Registro!!!"), QStringLiteral("Erro"), TMsgDlgType::mtError);
        Cadastro->EstadoNavegacao();
        return;
    }
    Cadastro->EstadoNavegacao();
    // Pending events are handled before the modal success box opens.
    QCoreApplication::processEvents();
    Caixa(QStringLiteral("Classificação Efetuada com Sucesso!!!"), QStringLiteral("Atenção"), TMsgDlgType::mtInformation);
}

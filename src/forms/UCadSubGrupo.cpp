/*
 * Builds the subgroup register window: an entry panel with three line edits, a read-only grid over
 * a cached-updates query of TCEAL_SUBGRUPO, and a TProtocoloCadastro that ties the fields, grid
 * and dataset together. The window supplies the protocol's hooks: defaults for a new row, vetoes
 * on editing or deleting rows whose TCE field is S, and a check before saving that the typed group
 * exists and takes subgroups. The look-up button puts a picked group into the GRUPO field,
 * starting an edit when none is under way.
 */
#include "UCadSubGrupo.h"

#include "Aparencia.h"
#include "BaseDadosFD.h"
#include "ModeloDataSet.h"
#include "ProtocoloCadastro.h"
#include "TeclasJanela.h"
#include "ULocGrupo.h"
#include "uAppException.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

TFrmCadSubGrupo::TFrmCadSubGrupo(QWidget* parent) : TFormBase(parent), qrySubGrupo(&DmFD->FDCnx, QStringLiteral("qrySubGrupo"))
{
    setObjectName(QStringLiteral("FrmCadSubGrupo"));
    PnTitulo->SetTexto(QStringLiteral("   Cadastro de SubGrupo"));
    pnlBtnLocalizar->setVisible(false);
    pnlBtnImprimir->setVisible(false);
    pnlBtnSair->setVisible(true);

    PnDados = new QWidget(PnCorpo);
    PnDados->setObjectName(QStringLiteral("PnDados"));
    auto* grade = new QGridLayout(PnDados);
    auto edit = [&](const char* nome, const char* rotulo, int linha, int largura) {
        auto* e = new QLineEdit(PnDados);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(largura);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), PnDados), linha, 0);
        grade->addWidget(e, linha, 1);
        return e;
    };
    // Maximum lengths of 4, 2 and 255 characters limit what the three edits accept.
    GRUPO = edit("GRUPO", "Grupo", 0, 4);
    SUBGRUPO = edit("SUBGRUPO", "SubGrupo", 1, 2);
    DESCRICAO = edit("DESCRICAO", "Descrição", 2, 255);
    BtnLocGrupo = new QToolButton(PnDados);
    BtnLocGrupo->setObjectName(QStringLiteral("BtnLocGrupo"));
    BtnLocGrupo->setText(QStringLiteral("..."));
    BtnLocGrupo->setToolTip(QStringLiteral("Consulta tabela de SubGrupo"));
    // A look-up of the entry panel: usable while editing, as the fields are.
    BtnLocGrupo->setProperty("speedButton", true);
    grade->addWidget(BtnLocGrupo, 0, 2);
    PnCorpo->layout()->addWidget(PnDados);
    connect(BtnLocGrupo, &QToolButton::clicked, this, &TFrmCadSubGrupo::BtnLocGrupoClick);
    // The three edits form one focus chain for Enter, Down and Up, in the order they appear on
    // screen.
    TeclasJanela::TeclasEntrada({GRUPO, SUBGRUPO, DESCRICAO});

    qrySubGrupo.SetCachedUpdates(true);
    qrySubGrupo.SetSQL(QStringLiteral("SELECT * FROM TCEAL_SUBGRUPO ORDER BY GRUPO, SUBGRUPO"));
    modelo = new TModeloDataSet(qrySubGrupo, this);
    modelo->SetSomenteLeitura(true);
    DBGrid1 = CriaGrade(QStringLiteral("DBGrid1"), modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    Cadastro = new TProtocoloCadastro(*this, DmFD->FDCnx, qrySubGrupo, *modelo, *DBGrid1,
                                      {{QStringLiteral("GRUPO"), QStringLiteral("Grupo"), GRUPO},
                                       {QStringLiteral("SUBGRUPO"), QStringLiteral("SubGrupo"), SUBGRUPO},
                                       {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), DESCRICAO}},
                                      *PnDados);
    Cadastro->FocoAoIncluir = GRUPO;
    Cadastro->FocoAoAlterar = [this] { return GRUPO; };
    // A new row starts with TCE set to N, so the edit and delete vetoes do not apply to it, and
    // with DESDOBRA set to S.
    Cadastro->NovoRegistro = [this] {
        qrySubGrupo.FieldByName(QStringLiteral("TCE")).SetAsString(QStringLiteral("N"));
        qrySubGrupo.FieldByName(QStringLiteral("DESDOBRA")).SetAsString(QStringLiteral("S"));
    };
    // This reads the dataset's current row, so each veto judges whichever row is current when the
    // action starts.
    auto doTce = [this] { return qrySubGrupo.FieldByName(QStringLiteral("TCE")).AsString() == QLatin1String("S"); };
    Cadastro->AntesAlterar = [this, doTce] {
        if (!doTce())
            return true;
        Caixa(QStringLiteral("Desdobro não pode ser alterado, pois foi definido pelo RER-UR!!!"), QStringLiteral("Erro"),
              TMsgDlgType::mtWarning);
        return false;
    };
    Cadastro->AntesExcluir = [doTce] {
        if (!doTce())
            return true;
        Caixa(QStringLiteral("Exclusão não permitida!!!\rSubGrupo definido pelo TCE!!!"), QStringLiteral("Erro"),
              TMsgDlgType::mtWarning);
        return false;
    };
    // A group typed by hand is held to the same rules as a group picked: it
    // must be one of the court's groups, and one that takes subgroups.
    Cadastro->AntesGravar = [this] {
        const QString grupo = GRUPO->text().trimmed();
        // A row counts as new both while it is being inserted and after an insert that is still
        // waiting in the cached updates.
        const bool novo = qrySubGrupo.State() == TDataSetState::dsInsert ||
                          qrySubGrupo.UpdateStatus() == TUpdateStatus::usInserted;
        // An existing row whose group is unchanged from its stored value skips the look-up, so old
        // rows under groups that no longer qualify can still be saved.
        if (!novo && grupo == qrySubGrupo.FieldByName(QStringLiteral("GRUPO")).OldValue().toString().trimmed())
            return true;
        TFDQuery q(&DmFD->FDCnx);
        // The trimmed group is bound as a parameter. A blank group finds no row and gets the
        // not-registered box.
        q.SetSQL(QStringLiteral("SELECT DESDOBRA FROM TCEAL_GRUPO WHERE GRUPO = :GRUPO"));
        q.ParamByName(QStringLiteral("GRUPO")).SetAsString(grupo);
        q.Open();
        if (q.IsEmpty()) {
            Caixa(QStringLiteral("Grupo \"%1\" não cadastrado!!!").arg(grupo), QStringLiteral("Atenção"),
                  TMsgDlgType::mtWarning);
            GRUPO->setFocus();
            return false;
        }
        if (grupoAceitaSubgrupo(q.FieldByName(QStringLiteral("DESDOBRA")).AsString()))
            return true;
        GRUPO->setFocus();
        return false;
    };
    resize(640, 480);
}

TFrmCadSubGrupo::~TFrmCadSubGrupo() { DesligaGrades(); }

bool TFrmCadSubGrupo::grupoAceitaSubgrupo(const QString& desdobra)
{
    // Only the exact value N refuses. Any other DESDOBRA, including an empty one, lets the
    // subgroup through.
    if (desdobra != QLatin1String("N"))
        return true;
    Caixa(QStringLiteral("Não é permitido criar Subgrupo para este Grupo!!!"), QStringLiteral("Atenção"),
          TMsgDlgType::mtWarning);
    return false;
}

void TFrmCadSubGrupo::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    PrimeiraExibicao(m_mostrada, [this] { FormShow(); });
}

void TFrmCadSubGrupo::FormShow()
{
    AplicaTituloVersao();
    // Closing before opening forces a fresh read of the table when the model reloads.
    modelo->Recarrega([this] {
        qrySubGrupo.Close();
        qrySubGrupo.Open();
    });
    // DESDOBRA appears in the grid even though it has no edit field.
    modelo->SetColunas({{QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                        {QStringLiteral("SUBGRUPO"), QStringLiteral("SubGrupo")},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                        {QStringLiteral("DESDOBRA"), QStringLiteral("Desdobra")}});
    Cadastro->EstadoNavegacao();
}

void TFrmCadSubGrupo::BtnLocGrupoClick()
{
    TFrmLocGrupo loc(this);
    // A cancelled picker, or one whose query is closed or empty, changes nothing.
    if (loc.exec() != QDialog::Accepted || !loc.qryGrupo.Active() || loc.qryGrupo.IsEmpty())
        return;
    const QString grupo = loc.qryGrupo.FieldByName(QStringLiteral("GRUPO")).AsString();
    if (grupo.trimmed().isEmpty())
        return;
    if (!grupoAceitaSubgrupo(loc.qryGrupo.FieldByName(QStringLiteral("DESDOBRA")).AsString()))
        return;
    // Alterar may not put the window into editing, so Editando is checked again and the field is
    // written only while an edit is under way.
    if (!Cadastro->Editando())
        Cadastro->Alterar();
    if (Cadastro->Editando())
        GRUPO->setText(grupo);
}

/*
 * Base of the classification windows: the constructor only sets title and buttons, and the first
 * show creates a TdmUnidOrc on the connection, builds a read-only model over the subclass's query
 * and columns, then the grid. A filter on the grid turns plain F2 or F3 into AbreSeletor, which
 * moves the query to the current row, sets the data module's _tag, runs TFrmLocIdentificador and
 * saves through gravaDados inside a model reload.
 */
#include "UClassificacao.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Exceptions.h"
#include "Funcoes.h"
#include "FuncoesCampos.h"
#include "TrataErroGravacao.h"
#include "ULocIdentificador.h"
#include "uAppException.h"
#include "uDm_UnidOrc.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

TFrmClassificacao::TFrmClassificacao(QWidget* parent, const QString& nome, const QString& titulo,
                                     TFDConnection* conexao)
    : TFormBase(parent), m_conexao(conexao ? conexao : (DmFD ? &DmFD->FDCnx : nullptr))
{
    setObjectName(nome);
    setWindowTitle(QString());
    PnTitulo->SetTexto(titulo);
    PnInc->setVisible(false);
    pnlBtnOk->setVisible(false);
    pnlBtnCancel->setVisible(false);
    pnlBtnSair->setVisible(true);
    resize(760, 480);
}

TFrmClassificacao::~TFrmClassificacao()
{
    // The grid reads the module's rows: it lets go of them before the module goes.
    DesligaGrades();
}

void TFrmClassificacao::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    // Once m_dm exists, later shows skip the setup.
    if (m_dm)
        return;
    if (TituloComVersao())
        AplicaTituloVersao();
    DesabilitaCampos(this);
    try {
        if (!m_conexao)
            throw EProgrammingError(QStringLiteral("%1: no session connection").arg(objectName()));
        m_dm = std::make_unique<TdmUnidOrc>(*m_conexao, DM ? DM->CadCli.get() : nullptr);
        m_dm->DataModuleCreate();
        m_modelo = new TModeloDataSet(Dados(), this);
        m_modelo->SetSomenteLeitura(true);
        m_modelo->Recarrega([this] { Abre(); });
        m_modelo->SetColunas(Colunas());
    } catch (...) {
        HandleException(std::current_exception());
    }
    // If anything threw before the model was made, no grid is built.
    if (!m_modelo)
        return;
    DBGrid1 = CriaGrade(QStringLiteral("DBGrid1"), m_modelo);
    DBGrid1->installEventFilter(this);
    if (m_modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modelo->index(0, 0));
    DBGrid1->setFocus();
}

bool TFrmClassificacao::eventFilter(QObject* alvo, QEvent* event)
{
    if (alvo == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->modifiers() == Qt::NoModifier && (tecla->key() == Qt::Key_F2 || tecla->key() == Qt::Key_F3)) {
            AbreSeletor(tecla->key());
            return true;
        }
    }
    return TFormBase::eventFilter(alvo, event);
}

bool TFrmClassificacao::AbreSeletor(int tecla)
{
    const int tag = TagDaTecla(tecla);
    if (tag < 0 || !m_dm || !m_modelo || m_modelo->rowCount() == 0)
        return false;
    const QModelIndex atual = DBGrid1->currentIndex();
    // SetRecNo counts from 1, so grid row 0 is record 1; with no current cell the first record is
    // used.
    Dados().SetRecNo((atual.isValid() ? atual.row() : 0) + 1);
    m_dm->_tag = tag;
    TFrmLocIdentificador seletor(*m_dm, this);
    seletor.lblCampo->setText(RotuloLinha());
    // Cancel still returns true: the key was handled though nothing is saved.
    if (seletor.exec() != QDialog::Accepted)
        return true;
    try {
        m_modelo->Recarrega([this] { m_dm->gravaDados(); });
    } catch (...) {
        // The choice was dropped: the row shows its stored value again.
        if (MostraErroGravacao(std::current_exception()) && tag == 0)
            MostraMensagem(QStringLiteral("Erro ao gravar, favor verificar travas em DIÁRIO/RAZÃO!"),
                           TMsgDlgType::mtError, mbOK);
    }
    // Reselects the same cell after the reload.
    if (atual.isValid())
        DBGrid1->setCurrentIndex(m_modelo->index(atual.row(), atual.column()));
    return true;
}

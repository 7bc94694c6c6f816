/*
 * Fills the hooks of TFrmClassificacao for budget units. The data set is the module's qryUnidOrc,
 * opening runs iniciaFormUnidOrc under a wait window, the grid shows code, name and identifier,
 * and F2 maps to tag 0.
 */
#include "UUnidOrc.h"

#include "UAguardeVista.h"
#include "uDm_UnidOrc.h"

#include <memory>

using namespace Qt::StringLiterals;

TFrmUnidOrc::TFrmUnidOrc(QWidget* parent, TFDConnection* conexao)
    : TFrmClassificacao(parent, u"FrmUnidOrc"_s, u"   Classificação do Identificador da Unidade Executora"_s, conexao)
{
}

TFDQuery& TFrmUnidOrc::Dados()
{
    return m_dm->qryUnidOrc;
}

void TFrmUnidOrc::Abre()
{
    // The statement looks through the budget lines and plans: the user is told to wait.
    const auto aguarde = std::make_unique<TfrmAguardeVista>(this);
    aguarde->show();
    aguarde->repaint();
    m_dm->iniciaFormUnidOrc();
}

std::vector<TModeloDataSet::TColuna> TFrmUnidOrc::Colunas() const
{
    return {{u"CODLO"_s, u"Unid.Exec."_s}, {u"NOME"_s, u"Nome"_s}, {u"CODAUDESP"_s, u"Identificador [F2]"_s}};
}

int TFrmUnidOrc::TagDaTecla(int tecla) const
{
    // Any other key gives -1.
    return tecla == Qt::Key_F2 ? 0 : -1;
}

QString TFrmUnidOrc::RotuloLinha() const
{
    const TFDQuery& q = m_dm->qryUnidOrc;
    // The row's label reads code, a dash, then name.
    return q.FieldByName(u"CODLO"_s).AsString() + u" - "_s + q.FieldByName(u"NOME"_s).AsString();
}

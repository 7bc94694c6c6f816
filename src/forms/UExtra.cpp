/*
 * Fills in the extra-budget-account case of TFrmClassificacao: qryExtra supplies the rows,
 * iniciaExtra opens it, five columns are shown, and only F2 is mapped.
 */
#include "UExtra.h"

#include "uDm_UnidOrc.h"

using namespace Qt::StringLiterals;

TFrmExtra::TFrmExtra(QWidget* parent, TFDConnection* conexao)
    : TFrmClassificacao(parent, u"FrmExtra"_s, u"   Classificação da Extra"_s, conexao)
{
}

TFDQuery& TFrmExtra::Dados()
{
    return m_dm->qryExtra;
}

void TFrmExtra::Abre()
{
    m_dm->iniciaExtra();
}

std::vector<TModeloDataSet::TColuna> TFrmExtra::Colunas() const
{
    return {{u"EMPRESA"_s, u"Ent."_s},
            {u"EXTRA"_s, u"Ficha"_s},
            {u"BALCO_TCE"_s, u"Plano TCE"_s},
            {u"DESCRICAO"_s, u"Descrição"_s},
            {u"TIPO_TCE"_s, u"Tipo SICAP [F2]"_s}};
}

int TFrmExtra::TagDaTecla(int tecla) const
{
    // Only F2 maps, to tag 3; every other key gives -1.
    return tecla == Qt::Key_F2 ? 3 : -1;
}

QString TFrmExtra::RotuloLinha() const
{
    const TFDQuery& q = m_dm->qryExtra;
    // For example, ficha 12 with description "CAUCAO" gives "12 - CAUCAO".
    return q.FieldByName(u"EXTRA"_s).AsString() + u" - "_s + q.FieldByName(u"DESCRICAO"_s).AsString();
}

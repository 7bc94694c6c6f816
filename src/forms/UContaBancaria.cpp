/*
 * Fills in the bank-account case of TFrmClassificacao: the data module's qryConta supplies the
 * rows, iniciaFormConta opens it, eight titled columns are shown, F2 and F3 map to tags, and each
 * row gets a readable label.
 */
#include "UContaBancaria.h"

#include "uDm_UnidOrc.h"

using namespace Qt::StringLiterals;

TFrmContaBancaria::TFrmContaBancaria(QWidget* parent, TFDConnection* conexao)
    : TFrmClassificacao(parent, u"FrmContaBancaria"_s, u"   Classificação da Conta Bancária"_s, conexao)
{
}

TFDQuery& TFrmContaBancaria::Dados()
{
    return m_dm->qryConta;
}

void TFrmContaBancaria::Abre()
{
    m_dm->iniciaFormConta();
}

std::vector<TModeloDataSet::TColuna> TFrmContaBancaria::Colunas() const
{
    return {{u"BANCO"_s, u"Banco"_s},           {u"AGENCIA"_s, u"Agência"_s},
            {u"CONTA"_s, u"Conta"_s},           {u"BALCO"_s, u"Plano VELD"_s},
            {u"BALCO_TCE"_s, u"Plano SICAP"_s}, {u"EMPRESA"_s, u"Ent."_s},
            {u"TIPO_AL"_s, u"Tipo SICAP [F2]"_s}, {u"CLASS_AL"_s, u"Class. SICAP [F3]"_s}};
}

int TFrmContaBancaria::TagDaTecla(int tecla) const
{
    // F2 gives tag 1 and F3 gives tag 2, matching the "[F2]" and "[F3]" column titles; every other
    // key gives -1.
    return tecla == Qt::Key_F2 ? 1 : tecla == Qt::Key_F3 ? 2 : -1;
}

QString TFrmContaBancaria::RotuloLinha() const
{
    const TFDQuery& q = m_dm->qryConta;
    // Reads the current record of qryConta; for example, bank 001, agency 1234 and account 5678
    // give "001 / 1234 - 5678".
    return q.FieldByName(u"BANCO"_s).AsString() + u" / "_s + q.FieldByName(u"AGENCIA"_s).AsString() + u" - "_s +
           q.FieldByName(u"CONTA"_s).AsString();
}

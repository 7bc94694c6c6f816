#include "UConfigTCE.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "EHintBal.h"
#include "Funcoes.h"
#include "GravacaoParametros.h"
#include "Icones.h"
#include "uAppException.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QString Filtro(const QString& alias, const QString& conector)
{
    return DM && DM->CadCli ? DM->CadCli->FiltraDB(alias, conector) : QString();
}
} // namespace

const std::vector<std::pair<QString, QString>>& TFrmConfigTCE::Formatos()
{
    static const std::vector<std::pair<QString, QString>> formatos = {
        {u"Ano + Mês + Número de Empenho"_s, u"M"_s},
        {u"Ano + 00 + Número de Empenho"_s, u"Z"_s},
        {u"Somente Número de Empenho"_s, u"N"_s},
    };
    return formatos;
}

TFrmConfigTCE::TFrmConfigTCE(QWidget* parent, TFDConnection* conexao)
    : QDialog(parent), m_conexao(conexao ? conexao : (DmFD ? &DmFD->FDCnx : nullptr))
{
    setObjectName(u"FrmConfigTCE"_s);
    setWindowTitle(QString());
    Aparencia::AplicaFundo(*this);
    resize(520, 300);
    qryCli.SetConnection(m_conexao);
    qryCli.SetCachedUpdates(true);
    qryCli.UpdateTableName = u"CADCLI"_s;

    // Tool tips of this window stand in balloons.
    EvHintBalloon1 = new TEvHintBalloon(this);
    EvHintBalloon1->setObjectName(u"EvHintBalloon1"_s);
    EvHintBalloon1->SetFont(QFont(u"Tahoma"_s, 8));
    EvHintBalloon1->SetHintPause(10000);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PnTitulo = new TPainelTitulo(u"PnTitulo"_s, this);
    PnTitulo->SetTexto(u" Configurações"_s);
    layout->addWidget(PnTitulo);
    auto* pnInc = new QWidget(this);
    pnInc->setObjectName(u"PnInc"_s);
    auto* inc = new QHBoxLayout(pnInc);
    BtnAlterar = new QToolButton(pnInc);
    BtnAlterar->setObjectName(u"BtnAlterar"_s);
    BtnAlterar->setText(u"&Alterar"_s);
    BtnAlterar->setIcon(Icones::Botao(u"alterar"_s));
    BtnAlterar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    inc->addWidget(BtnAlterar);
    inc->addStretch();
    layout->addWidget(pnInc);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto* aba = new QWidget(PageControl1);
    aba->setObjectName(u"TabEmpenhos"_s);
    auto* abaLayout = new QVBoxLayout(aba);
    abaLayout->addWidget(new QLabel(u"Enviar número do Empenho com formato:"_s, aba));
    cbFormato = new QComboBox(aba);
    cbFormato->setObjectName(u"cbFormato"_s);
    for (const auto& [texto, valor] : Formatos())
        cbFormato->addItem(texto, valor);
    abaLayout->addWidget(cbFormato);
    abaLayout->addStretch();
    PageControl1->addTab(aba, u"Empenhos"_s);
    layout->addWidget(PageControl1, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    BtnConfirmar = new QPushButton(u"&Confirmar"_s, this);
    BtnConfirmar->setObjectName(u"BtnConfirmar"_s);
    BtnConfirmar->setAutoDefault(false);
    BtnFechar = new QPushButton(u"Fechar"_s, this);
    BtnFechar->setObjectName(u"BtnFechar"_s);
    BtnFechar->setAutoDefault(false);
    rodape->addWidget(BtnConfirmar);
    rodape->addWidget(BtnFechar);
    layout->addLayout(rodape);
    BtnConfirmar->setEnabled(false);

    connect(BtnAlterar, &QToolButton::clicked, this, &TFrmConfigTCE::BtnAlterarClick);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmConfigTCE::BtnConfirmarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmConfigTCE::BtnFecharClick);
    connect(cbFormato, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (qryCli.State() == TDataSetState::dsEdit && i >= 0)
            qryCli.FieldByName(u"MIRVA_NEMPG_ENVIO"_s).SetAsString(cbFormato->itemData(i).toString());
    });
}

TFrmConfigTCE::~TFrmConfigTCE() = default;

void TFrmConfigTCE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_aberta)
        return;
    m_aberta = true;
    try {
        reabre();
    } catch (...) {
        HandleException(std::current_exception());
    }
    cbFormato->setEnabled(false);
}

void TFrmConfigTCE::reabre()
{
    qryCli.Close();
    // This client's record only: on a database of several clients the first
    // row may be another client's.
    qryCli.Open(u"select * from cadcli"_s + Filtro(QString(), u"WHERE"_s));
    for (int i = 0; i < qryCli.FieldCount(); ++i) {
        TField& f = qryCli.Fields(i);
        f.SetProviderFlags(f.FieldName().compare(u"PK_CADCLI"_s, Qt::CaseInsensitive) == 0
                               ? unsigned(pfInUpdate | pfInWhere | pfInKey)
                               : unsigned(pfInUpdate | pfInWhere));
    }
    const QString valor = qryCli.IsEmpty() ? QString() : qryCli.FieldByName(u"MIRVA_NEMPG_ENVIO"_s).AsString();
    cbFormato->setCurrentIndex(cbFormato->findData(valor));
}

bool TFrmConfigTCE::VerificaFormatoSuite()
{
    const QString sql = u"SELECT FORMATO_EMP FROM CADCLI "_s + Filtro(u"CADCLI"_s, u"WHERE"_s);
    TFDQuery q(m_conexao);
    q.Open(sql);
    const QString formato = q.IsEmpty() ? QString() : q.FieldByName(u"FORMATO_EMP"_s).AsString();
    if (formato != u"D"_s && formato != u"M"_s)
        return true;
    const QString CR = RetornaQuebraLinha();
    MostraMensagem(u"Alteração não Permitida!"_s + CR +
                       u"O parâmetro \"16: Configuração do Formato da Numeração do Empenho\" (Módulo Contas) "_s + CR +
                       u" está configurado por "_s +
                       (formato == u"D"_s ? u"Dia + Mês + Número."_s : u"Mês + Dia + Número."_s),
                   TMsgDlgType::mtInformation, mbOK);
    return false;
}

void TFrmConfigTCE::BtnAlterarClick()
{
    try {
        if (!qryCli.Active() || qryCli.IsEmpty())
            return;
        if (qryCli.FieldByName(u"MIRVA_NEMPG_ENVIO"_s).AsString() == u"N"_s && !VerificaFormatoSuite())
            return;
        qryCli.Edit();
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    BtnAlterar->setEnabled(false);
    BtnConfirmar->setEnabled(true);
    BtnFechar->setEnabled(true);
    BtnFechar->setText(u"Cancelar"_s);
    cbFormato->setEnabled(true);
}

void TFrmConfigTCE::BtnConfirmarClick()
{
    const QString escolhido = cbFormato->currentData().toString();
    try {
        if ((escolhido == u"M"_s || escolhido == u"Z"_s) && !VerificaFormatoSuite())
            return;
        // A refused save left its change posted in the cache: the row is
        // changed again, so the choice now in the list is the one sent.
        if (qryCli.State() == TDataSetState::dsBrowse && !qryCli.IsEmpty() && qryCli.ChangeCount() > 0)
            qryCli.Edit();
        if (qryCli.State() == TDataSetState::dsEdit && cbFormato->currentIndex() >= 0)
            qryCli.FieldByName(u"MIRVA_NEMPG_ENVIO"_s).SetAsString(escolhido);
        TGravacaoParametros(*m_conexao, {{&qryCli, QString()}}).Grava();
    } catch (...) {
        // Nothing was written; the choice stays until "Cancelar" or the next "&Confirmar".
        if (m_conexao->InTransaction())
            m_conexao->Rollback();
        HandleException(std::current_exception());
        TMessageBox box;
        box.Text = u"Erro ao Gravar o Registro!"_s;
        box.Caption = u"Erro"_s;
        box.Type = TMsgDlgType::mtError;
        UI().MessageBox(box);
        return;
    }
    TMessageBox ok;
    ok.Text = u"Salvo com sucesso!"_s;
    ok.Caption = QString();
    ok.Type = TMsgDlgType::mtInformation;
    UI().MessageBox(ok);
    navegacao();
}

void TFrmConfigTCE::navegacao()
{
    BtnFechar->setText(u"Fechar"_s);
    BtnAlterar->setEnabled(true);
    BtnConfirmar->setEnabled(false);
    cbFormato->setEnabled(false);
    try {
        reabre();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TFrmConfigTCE::BtnFecharClick()
{
    qryCli.Close();
    if (BtnFechar->text() == u"Cancelar"_s) {
        navegacao();
        return;
    }
    done(QDialog::Rejected);
}

void TFrmConfigTCE::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        BtnFechar->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

/*
 * Edits one setting of the client's CADCLI row through TProtocoloCadastro: qryCli holds that row
 * with cached updates, and the combo is tied to MIRVA_NEMPG_ENVIO by two lambdas, one writing the
 * selected item's stored value into the field, the other selecting the item whose data matches the
 * field. Each switch to browsing reopens the row through reabre, and the first show puts Cadastro
 * in browsing state. Changing away from "N" and saving "M" or "Z" both go through
 * VerificaFormatoSuite, which reads FORMATO_EMP and refuses when it is "D" or "M".
 */
#include "UConfigTCE.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "EHintBal.h"
#include "Funcoes.h"
#include "Icones.h"
#include "ProtocoloCadastro.h"
#include "TeclasJanela.h"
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
    // Empty when DM or CadCli is missing, so the query then reads every CADCLI row.
    return DM && DM->CadCli ? DM->CadCli->FiltraDB(alias, conector) : QString();
}
} // namespace

const std::vector<std::pair<QString, QString>>& TFrmConfigTCE::Formatos()
{
    // Built once; the second member of each pair becomes the combo item's data.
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
    // Changes are cached and named for table CADCLI; reabre sets which field is the key.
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

    // The one client record: "&Alterar" and "&Confirmar" change it, "Fechar"
    // turns into "Cancelar" while it is changed.
    auto campo = [this]() -> TField* {
        return qryCli.Active() && !qryCli.IsEmpty() ? &qryCli.FieldByName(u"MIRVA_NEMPG_ENVIO"_s) : nullptr;
    };
    Cadastro = new TProtocoloCadastro(
        *this, {nullptr, BtnAlterar, nullptr, BtnConfirmar, nullptr}, m_conexao, qryCli, nullptr, nullptr,
        {{u"MIRVA_NEMPG_ENVIO"_s, QString(), cbFormato, {},
          [this, campo] {
              if (TField* f = campo(); f && cbFormato->currentIndex() >= 0)
                  f->SetAsString(cbFormato->currentData().toString());
          },
          [this, campo] {
              TField* f = campo();
              // findData gives -1 for a value with no item, which clears the selection; a field of
              // "Z" selects index 1.
              cbFormato->setCurrentIndex(cbFormato->findData(f ? f->AsString() : QString()));
          }}},
        *cbFormato);
    Cadastro->EstadosDaCasa = false;
    Cadastro->MostraErro = [](std::exception_ptr erro) { HandleException(erro); };
    Cadastro->TextoErroGravar = u"Erro ao Gravar o Registro!"_s;
    // A stored value other than "N" can be changed freely; from "N", FORMATO_EMP "D" or "M"
    // refuses the change.
    Cadastro->AntesAlterar = [this] {
        return qryCli.FieldByName(u"MIRVA_NEMPG_ENVIO"_s).AsString() != u"N"_s || VerificaFormatoSuite();
    };
    // Saving "N" is never checked; "M" or "Z" needs FORMATO_EMP to be neither "D" nor "M".
    Cadastro->AntesGravar = [this] {
        const QString escolhido = cbFormato->currentData().toString();
        return (escolhido != u"M"_s && escolhido != u"Z"_s) || VerificaFormatoSuite();
    };
    Cadastro->AposGravar = [] { Caixa(u"Salvo com sucesso!"_s, QString(), TMsgDlgType::mtInformation); };
    Cadastro->AoMudarEstado = [this](bool edicao) {
        BtnFechar->setText(edicao ? u"Cancelar"_s : u"Fechar"_s);
        if (edicao)
            return;
        // Browsing shows the record as the database keeps it.
        try {
            reabre();
        } catch (...) {
            HandleException(std::current_exception());
        }
    };
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmConfigTCE::BtnFecharClick);
}

TFrmConfigTCE::~TFrmConfigTCE() = default;

void TFrmConfigTCE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_aberta)
        return;
    m_aberta = true;
    Cadastro->EstadoNavegacao();
}

void TFrmConfigTCE::reabre()
{
    qryCli.Close();
    // This client's record only: on a database of several clients the first
    // row may be another client's.
    qryCli.Open(u"select * from cadcli"_s + Filtro(QString(), u"WHERE"_s));
    // Every field gets pfInUpdate and pfInWhere; only PK_CADCLI, matched without case, also gets
    // pfInKey.
    for (int i = 0; i < qryCli.FieldCount(); ++i) {
        TField& f = qryCli.Fields(i);
        f.SetProviderFlags(f.FieldName().compare(u"PK_CADCLI"_s, Qt::CaseInsensitive) == 0
                               ? unsigned(pfInUpdate | pfInWhere | pfInKey)
                               : unsigned(pfInUpdate | pfInWhere));
    }
    Cadastro->MostraRegistro();
}

bool TFrmConfigTCE::VerificaFormatoSuite()
{
    // Same client filter as reabre; an empty result counts as no format, which passes.
    const QString sql = u"SELECT FORMATO_EMP FROM CADCLI "_s + Filtro(u"CADCLI"_s, u"WHERE"_s);
    TFDQuery q(m_conexao);
    q.Open(sql);
    const QString formato = q.IsEmpty() ? QString() : q.FieldByName(u"FORMATO_EMP"_s).AsString();
    // Only "D" and "M" refuse, and the message names which of the two is set.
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

void TFrmConfigTCE::BtnFecharClick()
{
    // While editing, the button cancels the change and the dialog stays open; otherwise the query
    // is closed and the dialog rejected.
    if (Cadastro->Editando()) {
        Cadastro->Cancelar();
        return;
    }
    qryCli.Close();
    done(QDialog::Rejected);
}

void TFrmConfigTCE::keyPressEvent(QKeyEvent* event)
{
    // Esc goes through BtnFechar, so it cancels an edit before it can close, instead of QDialog's
    // own reject.
    if (event->key() == Qt::Key_Escape) {
        BtnFechar->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

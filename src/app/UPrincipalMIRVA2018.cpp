#include "UPrincipalMIRVA2018.h"

#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Funcoes.h"
#include "Settings.h"
#include "UiPort.h"
#include "uZRTModulo.h"

#include <QStatusBar>

TFrmPrincipalMIRVA* FrmPrincipalMIRVA = nullptr;

TFrmPrincipalMIRVA::TFrmPrincipalMIRVA(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipalMIRVA"));
    auto* center = new QLabel(QStringLiteral("RER-UR"), this);
    center->setObjectName(QStringLiteral("PCenter"));
    center->setAlignment(Qt::AlignCenter);
    setCentralWidget(center);
    VRS = new QLabel(this);
    VRS->setObjectName(QStringLiteral("VRS"));
    Exerc = new QLabel(this);
    Exerc->setObjectName(QStringLiteral("Exerc"));
    Scliente = new QLabel(this);
    Scliente->setObjectName(QStringLiteral("Scliente"));
    statusBar()->setObjectName(QStringLiteral("RzStatusBar1"));
    statusBar()->addWidget(VRS);
    statusBar()->addWidget(Exerc);
    statusBar()->addWidget(Scliente, 1);
    resize(1024, 700);
}

bool TFrmPrincipalMIRVA::FormCreate()
{
    VRS->setText(QStringLiteral("Vrs: ") + RetornaVersaoExe());
    QString caption;
    if (Settings::DeveloperMode())
        caption += QStringLiteral(" (Debug)");
    setWindowTitle(caption);

    TfrmZRTModulo handOff(TDependenciasHandOff::DoPrograma(), SessaoUsuario());
    if (!handOff.MODULO_LIBERADO())
        return false;
    const TSessaoUsuario& s = SessaoUsuario();
    BaseDados::SessaoIdentidade4 = s.SessaoTexto4;
    BaseDados::SessaoLogin = s.SessaoLogin;
    BaseDados::SessaoIdentidade3 = s.SessaoTexto2;
    BaseDados::SessaoNomeUsuario = s.SessaoNomeUsuario;
    const QString db = s.SessaoDB.trimmed();
    bool ok = false;
    const int particao = db.toInt(&ok);
    if (ok && DM && DM->CadCli)
        DM->CadCli->refreshConnection(particao);
    return true;
}

bool TFrmPrincipalMIRVA::FormShow()
{
    try {
        DmFD->FDCnx.Open();
    } catch (...) {
        TMessageBox box;
        box.Text = QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!");
        box.Caption = QStringLiteral("Erro");
        box.Type = TMsgDlgType::mtError;
        UI().MessageBox(box);
        return false;
    }
    const QString filtro = DM && DM->CadCli ? DM->CadCli->FiltraDB(QString(), QStringLiteral("WHERE")) : QString();
    DmFD->qryAux.Close();
    DmFD->qryAux.Open(QStringLiteral("select clnt1,mexer from cadcli") + filtro);
    Exerc->setText(QStringLiteral("Ex: ") + DmFD->qryAux.FieldByName(QStringLiteral("MEXER")).AsString());
    Scliente->setText(DmFD->qryAux.FieldByName(QStringLiteral("CLNT1")).AsString());
    return true;
}

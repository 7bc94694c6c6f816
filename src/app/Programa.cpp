#include "Programa.h"

#include "MirvaApplication.h"

#include "Exceptions.h"
#include "FbClient.h"
#include "Funcoes.h"
#include "Intercept.Tclientdataset.h"
#include "LogMirva.h"
#include "RelatoriosGeracao.h"
#include "RelatorioRender.h"
#include "SinaisTermino.h"
#include "TabelasGeracao.h"
#include "TrataErros.h"
#include "UAguardeVista.h"
#include "UiPort.h"
#include "uAppException.h"
#include "uDm_Gerador2026.h"
#include "uGerador.h"
#include "uGerador2025.h"
#include "uDm_Gerador2025.h"
#include "uDm_Gerador2022.h"
#include "uDm_Gerador2021.h"
#include "uDm_Gerador.h"
#include "GoogleAnalytics.h"
#include "UPassivoFinanceiro.h"
#include "URelFuncao.h"

#include <QFileInfo>
#include <QLabel>

namespace {
// The one box of a start-up that cannot go on: what is wrong, then that the
// module ends.
void FinalizaComErro(const QString& texto, const QString& detalhe = {})
{
    TMessageBox box;
    box.Text = texto + QStringLiteral("O Módulo será Finalizado!!");
    box.Detalhe = detalhe;
    box.Caption = QStringLiteral("Erro");
    box.Type = TMsgDlgType::mtError;
    UI().MessageBox(box);
}

// The engine could not open the exercise's database file (missing, or not
// readable by it): nothing of the module can work. One box says so in the
// user's words and names the file, with the engine's own text as its
// detail, and start-up ends; the next steps would only fail on it again.
bool AvisaBaseInacessivel(const std::exception_ptr& falha, const QString& base)
{
    constexpr int kIscIoOpenErr = 335544734; // "Error while trying to open file"
    try {
        std::rethrow_exception(falha);
    } catch (const EDatabaseError& e) {
        if (!e.HasCode(kIscIoOpenErr))
            return false;
        // A file on this machine can be looked for; a server's only through its words.
        const bool servidor = fb::ServidorDaBase(base).has_value();
        const bool ausente = !servidor && !QFileInfo::exists(base);
        // The file is named after the exercise of the settings: a year without
        // a database is corrected there.
        QString chave;
        if (ausente || servidor) {
            const TChaveAno ano = LeChaveAno();
            chave = QStringLiteral("Verifique a chave Ano da seção [VELD] do arquivo %1: o exercício %2 que ela indica %3.\r")
                        .arg(ano.arquivo, ano.ano,
                             ausente ? QStringLiteral("não tem base de dados nesse local")
                                     : QStringLiteral("pode não ter base de dados no servidor"));
        }
        FinalizaComErro(QStringLiteral("Erro ao Conectar com a Base de Dados!\r") +
                            (ausente ? QStringLiteral("O arquivo da base de dados não foi encontrado:\r")
                                     : QStringLiteral("O arquivo da base de dados não pôde ser aberto:\r")) +
                            base + QStringLiteral("\r") + chave,
                        OcultaCredenciais(e.Message()));
        return true;
    } catch (...) {
        return false;
    }
}

// The settings do not say where the exercise's database is (no VELD.INI, no
// year in it, a folder that is not a full path): one box says what to
// correct, and start-up ends before the session connection fails on it again.
bool AvisaConfiguracao(const std::exception_ptr& falha)
{
    try {
        std::rethrow_exception(falha);
    } catch (const EInOutError& e) {
        FinalizaComErro(e.Message() + QStringLiteral("\r"));
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

TPrograma::TPrograma()
{
    DM = &dm;
    DmFD = &dmFD;
    dmSLogFD = &dmSLog;
    TDM::RequestTerminate = [this] { m_terminar = true; };
    GALocalCliente = [this]() -> std::pair<QString, QString> {
        if (!dm.CadCli)
            return {};
        return {dm.CadCli->CIDADE(), dm.CadCli->Estado()};
    };
    RegistraJanelas();
}

void TPrograma::RegistraJanelas()
{
    // Each layout era's generator; the windows pick one by the exercise and
    // the remittance.
    TFrmGeradorBase::RegistraGerador(QStringLiteral("2026"), &TdmGerador2026::New);
    TFrmGeradorBase::RegistraGerador(QStringLiteral("2025"), &TdmGerador2025::New);
    TFrmGeradorBase::RegistraGerador(QStringLiteral("2022"), &TdmGerador2022::New);
    TFrmGeradorBase::RegistraGerador(QStringLiteral("2021"), &TdmGerador2021::New);
    TFrmGeradorBase::RegistraGerador(QStringLiteral("antigo"), &TdmGerador::New);
    // The generator window of the exercise's layout.
    TFrmPrincipalMIRVA::RegistraJanela(QStringLiteral("SpeedButton3"), [this](QWidget* parent) -> QWidget* {
        const int exercicio = dm.CadCli ? dm.CadCli->Exercicio().trimmed().toInt() : 0;
        if (exercicio < 2025)
            return new TFrmGerador(parent);
        return new TFrmGerador2025(parent);
    });
    // The side bar's two printed reports.
    TFrmPrincipalMIRVA::RegistraJanela(QStringLiteral("SbPassivo"), [](QWidget* parent) -> QWidget* {
        return new TFrmPassivo(parent);
    });
    TFrmPrincipalMIRVA::RegistraJanela(QStringLiteral("sbRelFuncao"), [](QWidget* parent) -> QWidget* {
        return new TFrmRelFuncao(parent);
    });
    RegistraJanelasParametrosTCE();
    TFrmPrincipalMIRVA::CaminhoLogMirva = [] { return ::CaminhoLogMirva(); };
    TFrmPrincipalMIRVA::MostraLogErros = [](const QString& path, QWidget* parent) {
        TClientDataSet cdsLog(QStringLiteral("CdsLog"));
        DeclaraCdsLog(cdsLog);
        TRelatorio relatorio;
        {
            // A large log takes seconds to read: the wait window says so.
            TfrmAguardeVista aguarde(parent);
            aguarde.Lmens1->setText(QStringLiteral("Lendo o log de erros..."));
            aguarde.show();
            aguarde.repaint();
            try {
                CarregaLogMirva(cdsLog, path);
            } catch (const ELogMirva& e) {
                aguarde.hide();
                MostraMensagem(e.Mensagem(), TMsgDlgType::mtWarning, mbOK);
                return;
            }
            relatorio = RelLog(cdsLog);
        }
        MostraRelatorio(relatorio, parent);
    };
}

TPrograma::~TPrograma()
{
    if (FrmPrincipalMIRVA == principal.get())
        FrmPrincipalMIRVA = nullptr;
    principal.reset();
    TDM::RequestTerminate = nullptr;
    TFrmPrincipalMIRVA::LimpaRegistros();
    TFrmGeradorBase::LimpaGeradores();
    TFrmPrincipalMIRVA::CaminhoLogMirva = nullptr;
    TFrmPrincipalMIRVA::MostraLogErros = nullptr;
    // Hits still on their way end before the program does.
    LiberaGoogleAnalytics();
    GALocalCliente = nullptr;
    BaseDados::LimpaIdentidade();
    dmSLogFD = nullptr;
    DmFD = nullptr;
    DM = nullptr;
}

bool TPrograma::Inicia()
{
    // A server that does not answer is waited on once in all of start-up:
    // the handler's reconnect, the session module's second try of the main
    // connection and the session connection then fail at once.
    TUmaTentativa umaTentativa;
    std::exception_ptr falhaPrincipal;
    try {
        dm.DataModuleCreate();
    } catch (...) {
        falhaPrincipal = std::current_exception();
    }
    // The database client takes SIGTERM and SIGINT at its first connection;
    // the program's own handling takes them back, and a signal held until now
    // ends the program here, before any box.
    TSinaisTermino::Reinstala();
    if (TSinaisTermino::SinalRecebido())
        return false;
    if (falhaPrincipal && (AvisaConfiguracao(falhaPrincipal) ||
                           AvisaBaseInacessivel(falhaPrincipal, dm.Conexao.Params().Database())))
        return false;
    // Start-up goes on: the session connection reports a main connection that failed.
    if (falhaPrincipal)
        TMirvaApplication::HandleException(falhaPrincipal);
    dmFD.DataModuleCreate();
    try {
        dmSLog.DataModuleCreate();
    } catch (...) {
        TMirvaApplication::HandleException(std::current_exception());
    }
    principal = std::make_unique<TFrmPrincipalMIRVA>();
    FrmPrincipalMIRVA = principal.get();
    try {
        // A refused hand-off ends the program before any database change.
        if (!principal->FormCreate() || m_terminar)
            return false;
        principal->showMaximized();
        return principal->FormShow();
    } catch (...) {
        TMirvaApplication::HandleException(std::current_exception());
        return false;
    }
}

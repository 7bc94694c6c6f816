#include "GoogleAnalytics.h"

#include "BaseDados.h"
#include "Funcoes.h"
#include "IniFile.h"
#include "TrataErros.h"

#include <QNetworkInformation>
#include <QSysInfo>
#include <tuple>

namespace {
std::unique_ptr<IGoogleAnalytics>& Global()
{
    static std::unique_ptr<IGoogleAnalytics> cliente;
    return cliente;
}

// Offline only when the system says so; a machine without a reachability
// backend is taken as online and the request fails quietly if it is not.
bool EstaOnline()
{
    const QNetworkInformation* info = QNetworkInformation::instance();
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

TGAAmbiente Ambiente()
{
    TGAAmbiente amb;
    const QString pasta = RetornaCaminhoIni(QStringLiteral("VELD.INI"));
    // The one settings file under whatever spelling of its name it has.
    amb.arquivoIni = LocateFile(pasta, DefaultIniFileNames()).value_or(pasta + QStringLiteral("Veld.ini"));
    if (GALocalCliente)
        std::tie(amb.cidadeCliente, amb.estadoCliente) = GALocalCliente();
    amb.plataforma = QSysInfo::productType();
    amb.versaoPlataforma = QSysInfo::kernelVersion();
    if (GAInfoTela) {
        const auto [tela, profundidade] = GAInfoTela();
        amb.tela = tela;
        amb.profundidadeCor = profundidade;
    }
    QNetworkInformation::loadDefaultBackend();
    amb.online = EstaOnline;
    return amb;
}
} // namespace

IGoogleAnalytics& RetornaGoogleAnalytics()
{
    auto& cliente = Global();
    if (!cliente)
        cliente = TGoogleAnalytics::New(GAPropriedadePadrao(), QString(), Ambiente());
    cliente->AppInfo().AppName(QStringLiteral("Contas")).AppVersion(RetornaVersaoExe());
    try {
        cliente->UserID(BaseDados::SessaoLogin);
    } catch (...) {
        cliente->UserID(QString());
    }
    return *cliente;
}

void DefineGoogleAnalytics(std::unique_ptr<IGoogleAnalytics> cliente) { Global() = std::move(cliente); }

void LiberaGoogleAnalytics() { Global().reset(); }

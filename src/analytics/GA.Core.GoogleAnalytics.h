#pragma once
#include "GA.Interfaces.h"
#include "IniFile.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QNetworkReply;
class QThread;

// Where the client stands: what it reads from the machine, the settings file
// and the client record at creation.
struct TGAAmbiente {
    QString arquivoIni;     // the suite's settings file (section "analytics")
    QString cidadeCliente;  // written into the settings file when it has none
    QString estadoCliente;
    QString plataforma;
    QString versaoPlataforma;
    QString tela = QStringLiteral("0x0");
    QString profundidadeCor = QStringLiteral("0-bits");
    // Whether the machine is online; asked before every request.
    std::function<bool()> online;
    // The whole time a hit may take, its answer included; past it the hit is
    // dropped (nobody waits for it).
    int tempoLimiteMs = 15000;
};

// The measurement identifier and the collection endpoint used when the
// settings file names none.
QString GAPropriedadePadrao();
QString GAEnderecoPadrao();

// Local date and time as seconds from 1970-01-01 00:00, without conversion to UTC.
qint64 SegundosUnixLocais();

class TGoogleAppInfo : public IGoogleAppInfo {
public:
    QString AppName() const override { return m_nome; }
    IGoogleAppInfo& AppName(const QString& value) override;
    QString AppVersion() const override { return m_versao; }
    IGoogleAppInfo& AppVersion(const QString& value) override;
    void PrepareParams(TGAParams& params) const override;

private:
    QString m_nome, m_versao;
};

// The one client of the program. Hits are sent each on a thread of its own;
// network trouble never reaches the user. The answer to a hit is read and
// dropped, and one longer than a few kilobytes is cut off. Destroying the
// client breaks off the hits still on their way and waits only for their
// threads to end.
class TGoogleAnalytics : public IGoogleAnalytics {
public:
    static std::unique_ptr<TGoogleAnalytics> New(const QString& AGooglePropertyID, const QString& AUserID,
                                                 TGAAmbiente ambiente);
    ~TGoogleAnalytics() override;

    QString UserID() const override;
    IGoogleAnalytics& UserID(const QString& value) override;
    IGoogleAppInfo& AppInfo() override { return *m_appInfo; }
    IGoogleAnalytics& PageView(const QString& APage, const QString& ATitle) override;
    void PrepareParams(TGAParams& params, const TGAHit& hit) const override;
    void SendRequest(TGAParams& pParams, const TGAParams* pBody) override;

    QString PropertyID() const { return m_propriedade; }
    QString ClientID() const { return m_clienteId; }
    QString BaseAddress() const { return m_base; }
    quint64 HitCount() const;
    // Runs the hit on a thread of its own (the invoker's start).
    void Inicia(std::shared_ptr<ICommand> comando);
    // Waits until every hit started so far has ended.
    void AguardaEnvios();
    // Whether a hit is still on its way.
    bool EnviosPendentes();
    // The next hit's counter value and session flag, taken under the lock.
    TGAHit ProximoHit();

private:
    TGoogleAnalytics(const QString& propriedade, const QString& usuario, TGAAmbiente ambiente);

    TGAAmbiente m_amb;
    TIniFile m_ini;
    QString m_propriedade;
    QString m_clienteId;
    QString m_usuario;
    QString m_cidade, m_estado, m_pais;
    qint64 m_sessao = 0;
    QString m_base;
    std::unique_ptr<IGoogleAppInfo> m_appInfo;

    mutable QMutex m_lock; // the counter, the last hit and the user
    quint64 m_contador = 0;
    qint64 m_ultimoHit = 0;

    QMutex m_threadsLock;
    std::vector<std::unique_ptr<QThread>> m_threads;

    // The requests on their way, to be broken off when the client goes.
    QMutex m_envioLock;
    bool m_encerrando = false;
    QSet<QNetworkReply*> m_respostas;
};

class TGoogleAnalyticsFactory {
public:
    std::unique_ptr<IGoogleAppInfo> AppInfo() const;
    std::shared_ptr<IGooglePageView> PageView(TGoogleAnalytics* AParent) const;
};

class TGoogleAnalyticsPageView : public IGooglePageView,
                                 public ICommand,
                                 public std::enable_shared_from_this<TGoogleAnalyticsPageView> {
public:
    explicit TGoogleAnalyticsPageView(TGoogleAnalytics* parent) : FParent(parent) {}
    IGooglePageView& Page(const QString& value) override;
    IGooglePageView& Title(const QString& value) override;
    std::shared_ptr<ICommand> Send() override;
    void Execute() override;

private:
    TGoogleAnalytics* FParent; // outlives the hit: the client waits for its threads
    QString FPage, FTitle;
    TGAHit FHit;
};

class TGoogleAnalyticsInvoker : public IInvoker {
public:
    explicit TGoogleAnalyticsInvoker(TGoogleAnalytics* cliente) : m_cliente(cliente) {}
    IInvoker& Add(std::shared_ptr<ICommand> command) override;
    void Execute() override;

private:
    TGoogleAnalytics* m_cliente;
    std::vector<std::shared_ptr<ICommand>> FList;
};

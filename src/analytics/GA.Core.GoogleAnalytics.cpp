/*
 * Sends page-view hits to an analytics collection endpoint in the background. A TGoogleAnalytics
 * client holds the property, a random client id, a session start and a location read from the
 * settings file. PageView builds a page-view command through the factory, which fixes the hit's
 * counter on the caller's thread. The invoker hands each command to Inicia, which runs it on a
 * thread of its own; there the command fills a TGAParams list from the client, and SendRequest
 * issues one GET under a deadline and a size cap. The destructor aborts requests in flight and
 * joins every thread, and any send that begins after that returns at once.
 */
#include "GA.Core.GoogleAnalytics.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <stdexcept>

namespace {
// Section of the settings file that holds every key this code reads or seeds.
const QString kSecao = QStringLiteral("analytics");
// The service answers a hit with nothing or a few bytes; an answer that goes
// on past this is no answer of the service's, and the hit ends there.
constexpr qint64 kLimiteResposta = 8 * 1024;

// The user may not see a message for a hit; nothing here may raise.
QString LeIni(TIniFile& ini, const QString& chave, const QString& padrao)
{
    // Seeds the key with its default when it is absent, then reads it back, so a later edit of the
    // file wins. If the read throws, the caller gets an empty string, not the default.
    try {
        if (!ini.ValueExists(kSecao, chave))
            ini.WriteString(kSecao, chave, padrao);
    } catch (...) {
    }
    try {
        return ini.ReadString(kSecao, chave, padrao);
    } catch (...) {
        return {};
    }
}
} // namespace

// Keeps one entry per name: a second Set of "dt" overwrites the first in place, so parameters go
// out in the order their names were first set.
void TGAParams::Set(const QString& name, const QString& value)
{
    for (auto& par : m_pares)
        if (par.first == name) {
            par.second = value;
            return;
        }
    m_pares.emplace_back(name, value);
}

QString TGAParams::Value(const QString& name) const
{
    for (const auto& par : m_pares)
        if (par.first == name)
            return par.second;
    // An absent name and a name set to empty both give an empty string.
    return {};
}

QString GAPropriedadePadrao() { return QStringLiteral("G-7QK2M4R8TX"); }
QString GAEnderecoPadrao() { return QStringLiteral("https://www.google-analytics.com/g/collect"); }

qint64 SegundosUnixLocais()
{
    // Counts the local wall-clock date and time as if they were UTC, so the result is Unix time
    // shifted by the local offset: 10:00 local at UTC-3 gives the seconds of 10:00 UTC.
    const QDateTime agora = QDateTime::currentDateTime();
    return QDateTime(agora.date(), agora.time(), Qt::UTC).toSecsSinceEpoch();
}

// ------------------------------------------------------------------ app info

IGoogleAppInfo& TGoogleAppInfo::AppName(const QString& value)
{
    m_nome = value;
    return *this;
}

IGoogleAppInfo& TGoogleAppInfo::AppVersion(const QString& value)
{
    m_versao = value;
    return *this;
}

void TGoogleAppInfo::PrepareParams(TGAParams& params) const
{
    // Name and version are joined by one space, so "App" and "1.0" give "App 1.0".
    params.Set(QStringLiteral("an"), QStringLiteral("%1 %2").arg(m_nome, m_versao));
}

// ------------------------------------------------------------------ client

std::unique_ptr<TGoogleAnalytics> TGoogleAnalytics::New(const QString& AGooglePropertyID, const QString& AUserID,
                                                        TGAAmbiente ambiente)
{
    return std::unique_ptr<TGoogleAnalytics>(new TGoogleAnalytics(AGooglePropertyID, AUserID, std::move(ambiente)));
}

TGoogleAnalytics::TGoogleAnalytics(const QString& propriedade, const QString& usuario, TGAAmbiente ambiente)
    : m_amb(std::move(ambiente)), m_ini(m_amb.arquivoIni), m_usuario(usuario)
{
    // The settings file may name another property or endpoint; the built-in
    // values stand when it does not.
    m_propriedade = m_ini.ReadString(kSecao, QStringLiteral("property_id"), propriedade);
    m_base = m_ini.ReadString(kSecao, QStringLiteral("endpoint"), GAEnderecoPadrao());

    auto* rnd = QRandomGenerator::global();
    // The client id is ten random digits, the first from 1 to 7 so it never starts with zero, then
    // a dot and the session's start seconds, as in <digits>.<seconds>.
    QString digitos = QString::number(rnd->bounded(1, 8));
    for (int i = 0; i < 9; ++i)
        digitos += QString::number(rnd->bounded(0, 9));
    m_sessao = SegundosUnixLocais();
    m_clienteId = digitos + QLatin1Char('.') + QString::number(m_sessao);

    // The location keys are written with their defaults on first run so they can be edited in the
    // file; first_open is only seeded and its value is not read here.
    m_cidade = LeIni(m_ini, QStringLiteral("cidade"), m_amb.cidadeCliente);
    m_estado = LeIni(m_ini, QStringLiteral("estado"), m_amb.estadoCliente);
    m_pais = LeIni(m_ini, QStringLiteral("pais"), QStringLiteral("Brasil"));
    LeIni(m_ini, QStringLiteral("first_open"), QStringLiteral("N"));

    m_appInfo = TGoogleAnalyticsFactory().AppInfo();
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    // The program's end never waits for the network: requests on their way
    // are broken off on their own threads, which then end at once.
    {
        // m_encerrando is set under the same lock SendRequest takes before it issues a request, so
        // after this block no new request can start. Each abort is queued to the reply's own
        // thread, where that thread's event loop then sees finished and returns.
        QMutexLocker trava(&m_envioLock);
        m_encerrando = true;
        for (QNetworkReply* resposta : std::as_const(m_respostas))
            QMetaObject::invokeMethod(resposta, &QNetworkReply::abort, Qt::QueuedConnection);
    }
    // Waits for every worker thread; each one ends soon after its reply is aborted.
    AguardaEnvios();
}

QString TGoogleAnalytics::UserID() const
{
    // m_usuario is read from worker threads while callers may change it, hence the lock.
    QMutexLocker trava(&m_lock);
    return m_usuario;
}

IGoogleAnalytics& TGoogleAnalytics::UserID(const QString& value)
{
    QMutexLocker trava(&m_lock);
    m_usuario = value;
    return *this;
}

quint64 TGoogleAnalytics::HitCount() const
{
    QMutexLocker trava(&m_lock);
    return m_contador;
}

TGAHit TGoogleAnalytics::ProximoHit()
{
    QMutexLocker trava(&m_lock);
    const qint64 agora = SegundosUnixLocais();
    // The counter rises by one per hit. novaSessao is true only when the clock has reached a later
    // second since the previous hit, so two hits in the same second give true, then false.
    TGAHit hit{.contador = ++m_contador, .novaSessao = m_ultimoHit < agora};
    m_ultimoHit = agora;
    return hit;
}

IGoogleAnalytics& TGoogleAnalytics::PageView(const QString& APage, const QString& ATitle)
{
    // Checked on the caller's thread, so a missing property surfaces here as an exception, unlike
    // failures during the send, which are swallowed.
    if (m_propriedade.trimmed().isEmpty())
        throw std::runtime_error(QStringLiteral("Google Property ID \"TID\" não informado!").toStdString());
    std::shared_ptr<IGooglePageView> pagina = TGoogleAnalyticsFactory().PageView(this);
    pagina->Page(APage).Title(ATitle);
    TGoogleAnalyticsInvoker invoker(this);
    invoker.Add(pagina->Send());
    // Returns once the hit's thread is started, not once the hit is sent.
    invoker.Execute();
    return *this;
}

void TGoogleAnalytics::PrepareParams(TGAParams& params, const TGAHit& hit) const
{
    // Read once under the lock, so the whole hit carries one user id.
    const QString usuario = UserID();
    params.Set(QStringLiteral("v"), QStringLiteral("2"));
    params.Set(QStringLiteral("tid"), m_propriedade);
    params.Set(QStringLiteral("cid"), m_clienteId);
    if (!usuario.isEmpty())
        params.Set(QStringLiteral("uid"), usuario);
    params.Set(QStringLiteral("ul"), QStringLiteral("pt-br"));
    params.Set(QStringLiteral("sr"), m_amb.tela);
    params.Set(QStringLiteral("uap"), m_amb.plataforma);
    params.Set(QStringLiteral("uapv"), m_amb.versaoPlataforma);
    m_appInfo->PrepareParams(params);
    params.Set(QStringLiteral("ds"), QStringLiteral("app"));
    // Joined with commas, as in "Recife,PE,Brasil".
    params.Set(QStringLiteral("geoid"), m_cidade + QLatin1Char(',') + m_estado + QLatin1Char(',') + m_pais);
    params.Set(QStringLiteral("de"), QStringLiteral("UTF-8"));
    params.Set(QStringLiteral("sd"), m_amb.profundidadeCor);
    params.Set(QStringLiteral("gtm"), QStringLiteral("4byy62"));
    params.Set(QStringLiteral("uaw"), QStringLiteral("0"));
    params.Set(QStringLiteral("_s"), QStringLiteral("1"));
    params.Set(QStringLiteral("sid"), QString::number(m_sessao));
    params.Set(QStringLiteral("sct"), QStringLiteral("1"));
    // Carries the counter fixed in ProximoHit, not a fresh count.
    params.Set(QStringLiteral("seg"), QString::number(hit.contador));
    params.Set(QStringLiteral("_ee"), QStringLiteral("1"));
    params.Set(QStringLiteral("_ss"), hit.novaSessao ? QStringLiteral("1") : QStringLiteral("0"));
}

void TGoogleAnalytics::SendRequest(TGAParams& pParams, const TGAParams* pBody)
{
    // An online callback, when one is given and reports false, drops the hit; with no callback the
    // hit goes ahead.
    if (m_amb.online && !m_amb.online())
        return;
    const QString usuario = UserID().trimmed();
    // A hit with no user, or with the user MASTER, is never sent.
    if (usuario.isEmpty() || usuario == QLatin1String("MASTER"))
        return;

    if (pBody)
        for (const auto& [nome, valor] : pBody->Pares())
            pParams.Set(QStringLiteral("ep.") + nome, valor);

    // Each value is encoded on its own, so a "&", "=", "#" or "+" in a title
    // stays inside its parameter.
    QUrl url(m_base);
    if (!pParams.IsEmpty()) {
        QStringList pares;
        for (const auto& [nome, valor] : pParams.Pares())
            pares << QString::fromLatin1(QUrl::toPercentEncoding(nome) + '=' + QUrl::toPercentEncoding(valor));
        QUrlQuery consulta;
        consulta.setQuery(pares.join(QLatin1Char('&')));
        url.setQuery(consulta);
    }

    QNetworkRequest pedido(url);
    const QString host = url.host();
    const IGoogleAppInfo& info = *m_appInfo;
    pedido.setRawHeader("authority", host.toUtf8());
    pedido.setRawHeader("accept", "*/*");
    pedido.setRawHeader("accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7");
    pedido.setRawHeader("content-length", "0");
    // Carries the app's own name and version in quotes, as in "App";v="1.0".
    pedido.setRawHeader("sec-ch-ua", QStringLiteral("\"%1\";v=\"%2\"").arg(info.AppName(), info.AppVersion()).toUtf8());
    pedido.setRawHeader("sec-ch-ua-mobile", "?0");
    pedido.setRawHeader("sec-ch-ua-platform", "\"Windows\"");
    pedido.setRawHeader("sec-fetch-mode", "no-cors");
    pedido.setRawHeader("sec-fetch-site", "cross-site");

    // The answer is of no interest; every failure is swallowed. One deadline
    // covers the whole hit: a server that trickles its answer byte by byte
    // does not keep the hit alive.
    QNetworkAccessManager rede;
    // Manager, loop and timer live on this worker thread and die with the call; the reply is
    // created here too, so the local loop handles its signals.
    QEventLoop espera;
    QTimer prazo;
    prazo.setSingleShot(true);
    QNetworkReply* resposta = nullptr;
    {
        // The flag check and the registration happen under the destructor's lock, so each reply is
        // either aborted by the destructor or never issued.
        QMutexLocker trava(&m_envioLock);
        if (m_encerrando)
            return;
        resposta = rede.get(pedido);
        m_respostas.insert(resposta);
    }
    // Caps what Qt holds unread. The readyRead handler below drains the data and counts it,
    // aborting once more than 8 KiB has arrived.
    resposta->setReadBufferSize(kLimiteResposta);
    qint64 lidos = 0;
    QObject::connect(resposta, &QNetworkReply::readyRead, resposta, [resposta, &lidos] {
        char descarte[4096];
        for (qint64 n; (n = resposta->read(descarte, sizeof descarte)) > 0;)
            lidos += n;
        if (lidos > kLimiteResposta)
            resposta->abort();
    });
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    QObject::connect(&prazo, &QTimer::timeout, resposta, &QNetworkReply::abort);
    // A zero or negative limit becomes 1 ms, so the timer always fires and aborts a reply that is
    // still open.
    prazo.start(std::max(m_amb.tempoLimiteMs, 1));
    // A reply that has already finished has emitted finished before the connection, so exec is
    // skipped rather than waiting for good.
    if (!resposta->isFinished())
        espera.exec();
    {
        QMutexLocker trava(&m_envioLock);
        // Removed before delete, so the destructor never queues an abort on a freed reply.
        m_respostas.remove(resposta);
    }
    delete resposta;
}

void TGoogleAnalytics::Inicia(std::shared_ptr<ICommand> comando)
{
    QMutexLocker trava(&m_threadsLock);
    // Threads of hits already sent are let go.
    std::erase_if(m_threads, [](const std::unique_ptr<QThread>& t) { return t->isFinished(); });
    std::unique_ptr<QThread> thread(QThread::create([comando] {
        // Any exception from the command is swallowed, so a failing hit ends only its own thread.
        try {
            comando->Execute();
        } catch (...) {
        }
    }));
    thread->start();
    // A thread the system refuses (short of memory or of threads) is let go
    // with its hit, as any hit that fails is: never started, it would stay
    // pending for good.
    if (!thread->isRunning() && !thread->isFinished())
        return;
    // Kept so that AguardaEnvios and EnviosPendentes can reach it.
    m_threads.push_back(std::move(thread));
}

void TGoogleAnalytics::AguardaEnvios()
{
    // Holds the threads lock while waiting, so Inicia blocks until every thread has ended.
    QMutexLocker trava(&m_threadsLock);
    for (auto& t : m_threads)
        t->wait();
    m_threads.clear();
}

bool TGoogleAnalytics::EnviosPendentes()
{
    QMutexLocker trava(&m_threadsLock);
    // True while at least one hit thread is still running.
    return std::any_of(m_threads.begin(), m_threads.end(), [](const auto& t) { return !t->isFinished(); });
}

// ------------------------------------------------------------------ factory, page view, invoker

std::unique_ptr<IGoogleAppInfo> TGoogleAnalyticsFactory::AppInfo() const { return std::make_unique<TGoogleAppInfo>(); }

std::shared_ptr<IGooglePageView> TGoogleAnalyticsFactory::PageView(TGoogleAnalytics* AParent) const
{
    // The page view keeps the raw client pointer; the client's destructor joins every thread that
    // runs such a command.
    return std::make_shared<TGoogleAnalyticsPageView>(AParent);
}

IGooglePageView& TGoogleAnalyticsPageView::Page(const QString& value)
{
    FPage = value;
    return *this;
}

IGooglePageView& TGoogleAnalyticsPageView::Title(const QString& value)
{
    FTitle = value;
    return *this;
}

std::shared_ptr<ICommand> TGoogleAnalyticsPageView::Send()
{
    // Counter and session flag are fixed now, on the caller's thread, so each
    // hit keeps the number and the order in which it was asked for.
    FHit = FParent->ProximoHit();
    // Returns itself as the command, so the shared_ptr keeps the page view alive on the worker
    // thread.
    return shared_from_this();
}

void TGoogleAnalyticsPageView::Execute()
{
    TGAParams params;
    FParent->PrepareParams(params, FHit);
    // Set after the common parameters; because Set replaces, these win over any common one with
    // the same name.
    params.Set(QStringLiteral("en"), QStringLiteral("page_view"));
    params.Set(QStringLiteral("dl"), FPage);
    params.Set(QStringLiteral("dt"), FTitle);
    FParent->SendRequest(params, nullptr);
}

IInvoker& TGoogleAnalyticsInvoker::Add(std::shared_ptr<ICommand> command)
{
    FList.push_back(std::move(command));
    return *this;
}

void TGoogleAnalyticsInvoker::Execute()
{
    for (auto& comando : FList)
        m_cliente->Inicia(comando);
}

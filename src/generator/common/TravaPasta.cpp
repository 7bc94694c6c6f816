/*
 * Holds an output folder through a QLockFile beside it, with kValidade as the stale time. Trava
 * tries once without waiting; on success it starts a thread running Renova, which touches the lock
 * file each interval. Libera sets m_parar under the mutex, wakes the thread and joins it, and only
 * then unlocks. The destructor calls Libera, so an object going out of scope releases its hold.
 * The test interval is a process-wide atomic shared by all instances.
 */
#include "TravaPasta.h"

#include "Platform.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <system_error>

namespace {
std::atomic<std::chrono::milliseconds::rep> g_renovacaoTestes{0};

std::chrono::milliseconds Intervalo()
{
    const auto teste = g_renovacaoTestes.load();
    // Zero or less means the regular one-minute kRenovacao.
    return teste > 0 ? std::chrono::milliseconds(teste) : std::chrono::milliseconds(TTravaPasta::kRenovacao);
}

// How long ago the lock was last renewed, in the words of the message.
QString Idade(const QString& arquivo)
{
    const QDateTime data = QFileInfo(arquivo).lastModified();
    if (!data.isValid())
        return QStringLiteral("um tempo desconhecido");
    // Minutes are truncated: 90 seconds reads "1 minuto".
    const qint64 minutos = data.secsTo(QDateTime::currentDateTime()) / 60;
    if (minutos < 1)
        return QStringLiteral("menos de um minuto");
    return minutos == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(minutos);
}
} // namespace

TTravaPasta::TTravaPasta(const QString& pasta)
    : m_pasta(QDir::cleanPath(pasta)), m_arquivo(m_pasta + QStringLiteral(".lock")), m_trava(m_arquivo)
{
    m_trava.setStaleLockTime(std::chrono::duration_cast<std::chrono::milliseconds>(kValidade));
}

TTravaPasta::~TTravaPasta()
{
    Libera();
}

bool TTravaPasta::Trava(QString& mensagem)
{
    const QString pasta = QDir::toNativeSeparators(m_pasta);
    // A timeout of 0 means no waiting: a held folder answers at once.
    if (m_trava.tryLock(0)) {
        // Reset so that a lock taken again after Libera is renewed again.
        m_parar = false;
        try {
            m_renovador = std::thread([this] { Renova(); });
            return true;
        } catch (const std::system_error&) {
            // Unrenewed, the lock would be taken over in the middle of a long
            // run: no run rather than two in one folder.
            m_trava.unlock();
            mensagem = QStringLiteral("Memória insuficiente para reservar a pasta %1 para a geração: a reserva "
                                      "(arquivo %2) não pode ser mantida. Feche outros programas e tente novamente.")
                           .arg(pasta, QDir::toNativeSeparators(m_arquivo));
            return false;
        }
    }
    // Any failure other than "held by another" is the lock file not being creatable.
    if (m_trava.error() != QLockFile::LockFailedError) {
        mensagem = QStringLiteral("Não é possível reservar a pasta %1 para a geração: o arquivo %2 não pode ser criado.")
                       .arg(pasta, QDir::toNativeSeparators(m_arquivo));
        return false;
    }
    qint64 pid = 0;
    QString host, app;
    m_trava.getLockInfo(&pid, &host, &app);
    const auto validade = std::chrono::duration_cast<std::chrono::minutes>(kValidade).count();
    mensagem = QStringLiteral("A pasta %1 está sendo usada por outra geração de arquivos (processo %2 em %3, "
                              "reserva renovada há %4). Aguarde o fim dela ou escolha outro local. Uma reserva "
                              "que deixa de ser renovada por %5 minutos é desfeita.")
                   .arg(pasta, QString::number(pid), host, Idade(m_arquivo), QString::number(validade));
    return false;
}

void TTravaPasta::Libera()
{
    // Joinable only after a successful Trava. The flag is set under the mutex so the waiting
    // predicate cannot miss it.
    if (m_renovador.joinable()) {
        {
            std::lock_guard lk(m_m);
            m_parar = true;
        }
        m_cv.notify_all();
        m_renovador.join();
    }
    // Unlocked after the join, so the thread never touches a released lock file.
    if (m_trava.isLocked())
        m_trava.unlock();
}

void TTravaPasta::Renova()
{
    std::unique_lock lk(m_m);
    // wait_for returns false on timeout, which triggers a renewal, and true once m_parar is set,
    // which ends the loop. The interval is read again at each wait. The mutex is held during the
    // renewal, so Libera waits for one in progress to finish.
    while (!m_cv.wait_for(lk, Intervalo(), [this] { return m_parar; }))
        Platform::RenovaDataArquivo(m_arquivo);
}

void TTravaPasta::SetRenovacaoForTests(std::chrono::milliseconds intervalo)
{
    g_renovacaoTestes = intervalo.count();
}

#pragma once
#include <QLockFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A run's hold on its output folder, so that two runs (on this workstation or
// on others sharing the folder) never mix their files. The lock file sits
// beside the folder, not in it, so a run ended by force leaves nothing among
// the files to send.
//
// While the lock is held a thread of its own renews the lock file's time every
// minute. A lock whose time has not moved for kValidade is stale and taken
// over: its run has ended without releasing it (a workstation switched off,
// a network cut). A lock of this workstation whose process is gone is taken
// over at once.
class TTravaPasta {
public:
    static constexpr std::chrono::minutes kRenovacao{1};
    static constexpr std::chrono::minutes kValidade{10};

    explicit TTravaPasta(const QString& pasta);
    ~TTravaPasta();
    TTravaPasta(const TTravaPasta&) = delete;
    TTravaPasta& operator=(const TTravaPasta&) = delete;

    // Takes the lock; false, with the message for the user, when the folder
    // is held by another run, the lock file cannot be made or the system
    // refuses the thread that renews it.
    bool Trava(QString& mensagem);
    void Libera();
    const QString& Arquivo() const { return m_arquivo; }

    // Tests renew faster than every minute (zero: back to kRenovacao).
    static void SetRenovacaoForTests(std::chrono::milliseconds intervalo);

private:
    void Renova();

    QString m_pasta;
    QString m_arquivo;
    QLockFile m_trava;
    std::thread m_renovador;
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_parar = false;
};

#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM and SIGINT turned into a call on the main thread, so that the
// program can end the way its own commands end it. The handler only writes
// the signal's number to a pipe; the rest happens in the event loop.
// The database client installs handlers of its own that shut every connection
// and leave the program running: this takes the signals over from it, so it
// must be created after the first connection (creating it again re-takes them).
class TSinaisTermino : public QObject {
public:
    explicit TSinaisTermino(std::function<void(int sinal)> aoReceber, QObject* parent = nullptr);
    ~TSinaisTermino() override;

    // Installs the handlers again (after something else replaced them).
    static void Reinstala();

private:
    std::function<void(int)> m_aoReceber;
    QSocketNotifier* m_notificador = nullptr;
};

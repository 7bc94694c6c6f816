#pragma once
#include <QObject>

#include <functional>

// SIGTERM and SIGINT as a request to end the program the way its own commands
// end it. The handler stops a generation in progress at once, as its Cancel
// button does (a long query or file is not waited for), and hands the signal
// to the main thread through the event loop: there the program is asked to
// quit, so that it closes its windows and connections on the way out.
// The database client installs handlers of its own that shut every connection
// and leave the program running: this takes the signals over from it, so it
// must be created after the first connection (or Reinstala called then).
// One instance at a time.
class TSinaisTermino : public QObject {
public:
    // `aoPedirTermino` runs on the main thread, once per signal received.
    explicit TSinaisTermino(std::function<void(int sinal)> aoPedirTermino, QObject* parent = nullptr);
    // Gives the signals back to the handlers they had before.
    ~TSinaisTermino() override;
    TSinaisTermino(const TSinaisTermino&) = delete;
    TSinaisTermino& operator=(const TSinaisTermino&) = delete;

    // Installs the handlers again (after something else replaced them).
    static void Reinstala();
    // The last signal received since the instance was made; 0 when none.
    static int SinalRecebido();

private:
    // On the main thread: the run stays cancelled (a run started between the
    // signal and this call cleared the flag) and the program is asked to quit.
    void Entrega(int sinal);

    std::function<void(int)> m_aoPedirTermino;
};

#pragma once
#include <QObject>

#include <chrono>
#include <functional>

// SIGTERM and SIGINT as a request to end the program the way its own commands
// end it. The handler stops a generation in progress at once, as its Cancel
// button does (a long query or file is not waited for), and hands the signal
// to the main thread through the event loop: there the program is asked to
// quit, so that it closes its windows and connections on the way out.
// The database client installs handlers of its own that shut every connection
// and leave the program running: this takes the signals over from it, so it
// must be created after the first connection (or Reinstala called then).
// A main thread that no longer turns its event loop (frozen short of memory,
// or waiting on something that never comes) would keep the signal forever:
// a thread of this class's own then ends the process with 128 plus the
// signal once `prazo` has passed without the main thread taking it. Where
// the system refuses that thread, a timer signal does the same.
// One instance at a time.
class TSinaisTermino : public QObject {
public:
    // Long enough for a main thread that turns to take the signal and close
    // its windows, short enough for whoever sent it.
    static constexpr std::chrono::milliseconds kPrazo{5000};

    // `aoPedirTermino` runs on the main thread, once per signal received.
    explicit TSinaisTermino(std::function<void(int sinal)> aoPedirTermino, QObject* parent = nullptr,
                            std::chrono::milliseconds prazo = kPrazo);
    // Gives the signals back to the handlers they had before.
    ~TSinaisTermino() override;
    TSinaisTermino(const TSinaisTermino&) = delete;
    TSinaisTermino& operator=(const TSinaisTermino&) = delete;

    // Holds SIGTERM and SIGINT back from the calling thread and from every
    // thread it starts afterwards, until Reinstala: for the very start of the
    // program, before any thread, so that a signal that comes while the
    // database client's handlers stand (its first connection) waits for ours
    // instead of shutting the client down under the program.
    static void Retem();
    // Installs the handlers again (after something else replaced them), then
    // lets the signals through to the calling thread: one held by Retem is
    // taken now, before this returns.
    static void Reinstala();
    // The last signal received since the instance was made; 0 when none.
    static int SinalRecebido();

private:
    // On the main thread: the run stays cancelled (a run started between the
    // signal and this call cleared the flag) and the program is asked to quit.
    void Entrega(int sinal);

    std::function<void(int)> m_aoPedirTermino;
};

// A program that takes SIGTERM and SIGINT as the program does, then stops
// turning its event loop, for a test to send it a signal:
//   mirva_laco_parado parado|sem-threads|girando GRACE_MS
// It says "pronto" on its output once the signals are its own. "parado": the
// main thread sleeps for good; "sem-threads": the same, every new thread
// refused by the system from before the signals were taken; "girando": the
// event loop takes the signal and ends, then the program waits well past the
// grace period and says "fim" before it ends with 128 plus the signal.
#include "SemNovasThreads.h"
#include "SinaisTermino.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QCoreApplication app(argc, argv);
    const char* modo = argv[1];
    const std::chrono::milliseconds prazo(std::atoi(argv[2]));
    std::optional<SemNovasThreads> recusa;
    if (std::strcmp(modo, "sem-threads") == 0) {
        recusa.emplace();
        if (!recusa->Recusa())
            return 3;
    }
    TSinaisTermino sinais([](int s) { QCoreApplication::exit(128 + s); }, nullptr, prazo);
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    if (std::strcmp(modo, "girando") == 0) {
        const int codigo = QCoreApplication::exec();
        std::this_thread::sleep_for(prazo * 4);
        std::fputs("fim\n", stdout);
        std::fflush(stdout);
        return codigo;
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

#pragma once
// Runs one phase of a benchmark in a forked child, so that its peak memory
// (ru_maxrss) is its own and not the largest of all the phases before it.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// `Figures` is a plain struct with a `double peakMb` member; the child sends
// it back through a pipe. A failed phase ends the benchmark with code 1.
template <class Figures>
Figures faseIsolada(int argc, char** argv, const std::function<Figures()>& work)
{
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(2);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures f;
        int status = 0;
        try {
            QCoreApplication app(argc, argv);
            f = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "phase failed: %s\n", e.what());
            status = 1;
        }
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        f.peakMb = use.ru_maxrss / 1024.0;
        if (write(fds[1], &f, sizeof f) != ssize_t(sizeof f))
            status = 1;
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }
    close(fds[1]);
    Figures f;
    const bool got = read(fds[0], &f, sizeof f) == ssize_t(sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a phase failed\n");
        std::exit(1);
    }
    return f;
}

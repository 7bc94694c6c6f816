#pragma once
// The user nobody, whom tests that need another user than their own play.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kNinguem = 65534;

// Makes the calling process nobody, without groups of its own; false when it
// may not. For a child process before it runs its program.
inline bool TornaSeNinguem()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNinguem) == 0 && ::setuid(kNinguem) == 0;
}

// Whether a child of this process may become nobody: real root may, an
// ordinary user may not, nor the root of a user namespace that maps only its
// own user.
inline bool PodeSerNinguem()
{
    const pid_t filho = ::fork();
    if (filho == 0)
        ::_exit(TornaSeNinguem() ? 0 : 1);
    int estado = 0;
    return filho > 0 && ::waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

#pragma once
// While one lives, the system refuses every new thread of this process for
// want of memory, as it does under a tight address-space limit: the default
// stack is made larger than the address space left. Allocations still have
// the room asked for. Threads already running are not touched.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

class SemNovasThreads {
public:
    static constexpr size_t kFolga = size_t(256) << 20; // room left for allocations
    static constexpr size_t kPilha = size_t(4) << 30; // each new thread's stack

    // `folga`: the address space left for allocations.
    explicit SemNovasThreads(size_t folga = kFolga)
    {
        pthread_attr_t padrao;
        pthread_getattr_default_np(&padrao);
        pthread_attr_getstacksize(&padrao, &m_pilha);
        pthread_attr_setstacksize(&padrao, kPilha);
        pthread_setattr_default_np(&padrao);
        pthread_attr_destroy(&padrao);
        getrlimit(RLIMIT_AS, &m_limite);
        rlimit novo = m_limite;
        novo.rlim_cur = std::min<rlim_t>(EmUso() + folga, m_limite.rlim_max);
        setrlimit(RLIMIT_AS, &novo);
        try {
            std::thread([] {}).join();
        } catch (const std::system_error&) {
            m_recusa = true;
        }
    }
    ~SemNovasThreads()
    {
        setrlimit(RLIMIT_AS, &m_limite);
        pthread_attr_t padrao;
        pthread_getattr_default_np(&padrao);
        pthread_attr_setstacksize(&padrao, m_pilha);
        pthread_setattr_default_np(&padrao);
        pthread_attr_destroy(&padrao);
    }
    SemNovasThreads(const SemNovasThreads&) = delete;
    SemNovasThreads& operator=(const SemNovasThreads&) = delete;

    // Whether a thread started here was refused: what a test checks first
    // rather than assume.
    bool Recusa() const { return m_recusa; }

    // The process's address space in bytes.
    static size_t EmUso()
    {
        unsigned long paginas = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lu", &paginas) != 1)
                paginas = 0;
            std::fclose(f);
        }
        return size_t(paginas) * size_t(sysconf(_SC_PAGESIZE));
    }

private:
    size_t m_pilha = 0;
    rlimit m_limite{};
    bool m_recusa = false;
};

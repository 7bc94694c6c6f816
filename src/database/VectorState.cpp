#include "VectorState.h"

#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MIRVA_HAS_VZEROUPPER 1
#endif

namespace {
std::atomic<bool> g_clearing{true};

#ifdef MIRVA_HAS_VZEROUPPER
__attribute__((target("avx"))) void zeroUpper() { _mm256_zeroupper(); }

bool cpuHasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif
} // namespace

namespace VectorState {

void ClearUpper()
{
#ifdef MIRVA_HAS_VZEROUPPER
    // The instruction does not exist without AVX; without AVX there is no state to clear.
    if (g_clearing.load(std::memory_order_relaxed) && cpuHasAvx())
        zeroUpper();
#endif
}

void SetClearing(bool on) { g_clearing.store(on, std::memory_order_relaxed); }

} // namespace VectorState

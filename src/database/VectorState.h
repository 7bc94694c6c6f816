#pragma once

// On x86-64, some library code (Debian's Qt string hash among it) returns with
// the upper halves of the AVX registers dirty and no vzeroupper; every
// legacy-SSE instruction afterwards then runs several times slower, until
// something clears the state. Code that must call such a routine right before
// a hot loop clears the state once after it. Elsewhere this does nothing.
namespace VectorState {

void ClearUpper();

// Switched off only by the benchmark, to measure the difference.
void SetClearing(bool on);

} // namespace VectorState

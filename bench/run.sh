#!/bin/bash
# Configures a Release build in build-bench, builds the benchmarks and runs them.
#   bash bench/run.sh [records] [repeats] [remittance scale]
# The remittance benchmark keeps its generated database between runs (in the
# temporary folder); pass `--regen` to it by hand to make it again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
records=${1:-1000000}
repeats=${2:-3}
scale=${3:-1}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j4 mirva_benchmarks
echo "date: $(date)  cores: $(nproc)"
echo "== bench_gerarxml"
"$build/bench/bench_gerarxml" "$records" "$repeats"
echo "== bench_fetch_ratio"
"$build/bench/bench_fetch_ratio" "$records" "$repeats"
echo "== bench_remessa"
"$build/bench/bench_remessa" --scale "$scale" --repeats "$repeats"

#!/bin/bash
# Configures a Release build in build-bench, builds the benchmarks and runs them
# all: the writer, the query-to-file ratio, the remittance of each era at the
# scale asked for (a month of 2026 and 2025, a bimester of the exercises 2023,
# 2021 and 2019: the 2022, 2021 and oldest layouts), and the scaling of each
# era (scales 0.1, 0.3 and 1).
#   bash bench/run.sh [records] [repeats] [remittance scale]
# The remittance benchmark keeps its generated databases between runs (in the
# temporary folder); pass `--regen` to it by hand to make them again.
# MIRVA_BENCH_SKIP_SCALING=1 leaves the scaling runs out (they take the longest);
# MIRVA_BENCH_ERAS="2023 2021" runs those eras only (named by their exercise).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
records=${1:-1000000}
repeats=${2:-3}
scale=${3:-1}
eras=${MIRVA_BENCH_ERAS:-2026 2025 2023 2021 2019}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
ninja -C "$build" -j3 mirva_benchmarks
echo "date: $(date)  cores: $(nproc)  load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== bench_gerarxml"
"$build/bench/bench_gerarxml" "$records" "$repeats"
echo "== bench_fetch_ratio"
"$build/bench/bench_fetch_ratio" "$records" "$repeats"
for era in $eras; do
  echo "== bench_remessa --era $era"
  "$build/bench/bench_remessa" --era "$era" --scale "$scale" --repeats "$repeats"
done
if [ "${MIRVA_BENCH_SKIP_SCALING:-0}" != 1 ]; then
  for era in $eras; do
    echo "== bench_remessa --era $era --scaling"
    "$build/bench/bench_remessa" --era "$era" --scaling --repeats "$repeats"
  done
fi
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them (all, or those named). MORVEL_JOBS limits
# the build's parallel jobs, as for ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
morvel_install_packages "${MORVEL_BUILD_PACKAGES[@]}" "${MORVEL_BENCH_PACKAGES[@]}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEL_TESTS=OFF -DMORVEL_BENCH=ON >/dev/null
cmake --build build-bench -j "${MORVEL_JOBS:-$(nproc)}"
names=("$@")
[ ${#names[@]} -eq 0 ] && names=($(cd build-bench/bench && ls *_bench))
for n in "${names[@]}"; do
  echo "== $n"
  "build-bench/bench/$n"
done

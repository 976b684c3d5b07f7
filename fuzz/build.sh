#!/usr/bin/env bash
# Builds the libFuzzer targets with clang: ./fuzz/build.sh, then e.g.
#   mkdir -p /tmp/journal && build-fuzz/fuzz/journal_fuzz /tmp/journal fuzz/corpus/journal_fuzz -max_total_time=600
# (new inputs go to the first directory; keep the seed corpus small). MORVEL_JOBS sets the
# build's parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
# The fuzz targets live beside the tests, so the test packages come too.
morvel_install_packages "${MORVEL_BUILD_PACKAGES[@]}" "${MORVEL_TEST_PACKAGES[@]}" "${MORVEL_FUZZ_PACKAGES[@]}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
# Only the fuzz targets: the tests have their own sanitizer build (./test.sh).
targets=$(basename -s .cpp fuzz/*_fuzz.cpp)
# shellcheck disable=SC2086
cmake --build build-fuzz -j "${MORVEL_JOBS:-4}" --target $targets

#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/xvfb.sh
morvel_install_packages "${MORVEL_BUILD_PACKAGES[@]}" "${MORVEL_TEST_PACKAGES[@]}"

jobs=${MORVEL_JOBS:-$(nproc)}
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVEL_SANITIZE=ON -DMORVEL_BENCH=ON -DMORVEL_SHARED_ENGINE=ON
cmake --build build-test -j "$jobs"
# The leak checker's own record of dynamic thread-local blocks can hold a stale range
# (libraries loaded at run time, the GL drivers above all), and its scan then faults on it:
# those blocks are left out of the scan (nothing of ours keeps memory only there).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No test reaches a sound device: OpenAL mixes into nothing (the capture tests set
# their own output).
export ALSOFT_DRIVERS=null
morvel_start_xvfb
cd build-test
ctest --output-on-failure -j "$jobs" "$@"

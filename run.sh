#!/usr/bin/env bash
# Installs what is missing, builds an optimised Morvel and runs it in game/
# with the given arguments as its command line.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
morvel_install_packages "${MORVEL_BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEL_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
mkdir -p game && cd game
exec ../build/app/morvel "$@"

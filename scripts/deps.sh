#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing,
# so a machine that has them all pays nothing. Sourced by run.sh and test.sh.
# Usage: morvel_install_packages pkg...
morvel_install_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running Morvel needs.
MORVEL_BUILD_PACKAGES=(g++ cmake ninja-build ccache pkg-config bison zlib1g-dev
  # window, input and clipboard; keyboard layouts
  libsdl2-dev libxkbcommon-dev libxkbcommon-x11-dev
  # OpenGL is loaded at run time: Mesa's libraries, never linked
  libgl1 libgl1-mesa-dri libglu1-mesa
  # image codecs, system fonts
  libpng-dev libjpeg62-turbo-dev libmng-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # OpenAL is loaded at run time (its headers give the types); ALSA is its usual output
  libopenal1 libopenal-dev libasound2
  # Ogg framing and Vorbis decoding (the tests also encode with it and read with its file reader)
  libogg-dev libvorbis-dev
  # the online client library's reliable UDP transport
  libenet-dev)
# What the tests need on top: a virtual display, and other tools' images to read.
MORVEL_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev zip
  xvfb xauth imagemagick python3 python3-pil
  # typing into the game window in the window-level game tests
  xdotool)
# What bench/run.sh needs on top: the references the benchmarks measure against
# (benchmarks only; the program never links them).
MORVEL_BENCH_PACKAGES=(libbenchmark-dev liblua5.4-dev lua5.4 libbox2d-dev
  # the reference relay of the lobby server's benchmark
  python3)
# What fuzz/build.sh needs on top: clang and its libFuzzer and sanitizer runtimes.
MORVEL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

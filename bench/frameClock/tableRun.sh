#!/usr/bin/env bash
# Times the frames of the computer playing itself on the table screen for a while:
#   tableRun.sh MORVEL SECONDS [SEED]
# Runs on $DISPLAY (Xvfb with Mesa's software renderer for comparable figures) in a copy
# of game/, and prints frameClock's summary: median and 99th-percentile frame times, the
# frame rate of the slowest 1 % of frames and the main thread's processor time a frame.
set -euo pipefail
morvel=$(realpath "$1") seconds=$2 seed=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -shared -fPIC -o "$work/frameClock.so" "$here/frameClock.c" -ldl
cp -r "$here/../../game" "$work/game"
mkdir -m 700 "$work/run"
cd "$work/game"
XDG_RUNTIME_DIR="$work/run" FRAME_CLOCK_OUT="$work/frames.txt" LD_PRELOAD="$work/frameClock.so" \
   "$morvel" main.cs -autoplay -seed "$seed" -race 99 </dev/null >/dev/null 2>&1 &
pid=$!
sleep "$seconds"
kill -TERM "$pid"
wait "$pid" || true
cat "$work/frames.txt"

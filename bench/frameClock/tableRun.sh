#!/usr/bin/env bash
# Times the frames of the computer playing itself on the table screen for a while:
#   tableRun.sh MORVEL SECONDS [SEED]
# Runs on $DISPLAY (Xvfb with Mesa's software renderer for comparable figures) in a copy
# of game/, and prints frameClock's summary: median and 99th-percentile frame times, the
# frame rate of the slowest 1 % of frames and the main thread's processor time a frame.
set -euo pipefail
morvel=$(realpath "$1") seconds=$2 seed=${3:-1}
source "$(dirname "$0")/gameCopy.sh"
"${framed[@]}" "$morvel" main.cs -autoplay -seed "$seed" -race 99 </dev/null >/dev/null 2>&1 &
pid=$!
sleep "$seconds"
kill -TERM "$pid"
wait "$pid" || true
cat "$work/frames.txt"

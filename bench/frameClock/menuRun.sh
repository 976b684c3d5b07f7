#!/usr/bin/env bash
# Times the program's start to its first frame on the main menu, a few runs:
#   menuRun.sh MORVEL [RUNS]
# On $DISPLAY, in a copy of game/; prints frameClock's first-frame figures of each run.
set -euo pipefail
morvel=$(realpath "$1") runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -shared -fPIC -o "$work/frameClock.so" "$here/frameClock.c" -ldl
cp -r "$here/../../game" "$work/game"
mkdir -m 700 "$work/run"
cd "$work/game"
for _ in $(seq "$runs"); do
   XDG_RUNTIME_DIR="$work/run" FRAME_CLOCK_OUT="$work/frames.txt" LD_PRELOAD="$work/frameClock.so" \
      "$morvel" main.cs </dev/null >/dev/null 2>&1 &
   pid=$!
   # The first frame comes within seconds; then the program is asked to end.
   sleep 3
   kill -TERM "$pid"
   wait "$pid" || true
   cut -d';' -f1 "$work/frames.txt"
done

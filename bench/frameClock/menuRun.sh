#!/usr/bin/env bash
# Times the program's start to its first frame on the main menu, a few runs:
#   menuRun.sh MORVEL [RUNS]
# On $DISPLAY, in a copy of game/; prints frameClock's first-frame figures of each run.
set -euo pipefail
morvel=$(realpath "$1") runs=${2:-5}
source "$(dirname "$0")/gameCopy.sh"
for _ in $(seq "$runs"); do
   "${framed[@]}" "$morvel" main.cs </dev/null >/dev/null 2>&1 &
   pid=$!
   # The first frame comes within seconds; then the program is asked to end.
   sleep 3
   kill -TERM "$pid"
   wait "$pid" || true
   cut -d';' -f1 "$work/frames.txt"
done

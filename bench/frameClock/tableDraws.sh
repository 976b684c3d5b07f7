#!/usr/bin/env bash
# Counts the GL draws a frame of the computer playing itself on the table screen:
#   tableDraws.sh MORVEL SECONDS [SEED] [TRACE_FRAME]
# Runs as tableRun.sh does and prints glCalls' medians a frame; with TRACE_FRAME, the GL
# calls of that frame are written to gl-frame.txt in the current folder.
set -euo pipefail
morvel=$(realpath "$1") seconds=$2 seed=${3:-1} traceFrame=${4:-}
traceOut=$(realpath -m gl-frame.txt)
source "$(dirname "$0")/gameCopy.sh"
gcc -O2 -shared -fPIC -o "$work/glCalls.so" "$here/glCalls.c" -ldl
env XDG_RUNTIME_DIR="$work/run" GL_CALLS_OUT="$work/draws.txt" LD_PRELOAD="$work/glCalls.so" \
   ${traceFrame:+GL_CALLS_TRACE_FRAME="$traceFrame" GL_CALLS_TRACE="$traceOut"} \
   "$morvel" main.cs -autoplay -seed "$seed" -race 99 </dev/null >/dev/null 2>&1 &
pid=$!
sleep "$seconds"
kill -TERM "$pid"
wait "$pid" || true
cat "$work/draws.txt"

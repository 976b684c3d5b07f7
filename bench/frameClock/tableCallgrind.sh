#!/usr/bin/env bash
# Counts the instructions of a steady stretch of frames of the computer playing itself
# on the table screen, under callgrind, every thread apart:
#   tableCallgrind.sh MORVEL OUTDIR [SEED] [FIRST] [LAST]
# Every frame advances the game by a fixed 16 ms, as in tableShots.sh, so frame n shows
# the same table in every run; callgrind counts frames FIRST (at least 2) to LAST only
# (default 300-399) and Mesa's shader cache is off, so no run gets an earlier run's
# compiled shaders. Writes callgrind.out.* to OUTDIR (thread 1 is the main thread). Runs
# on $DISPLAY, as tableRun.sh.
set -euo pipefail
morvel=$(realpath "$1") out=$(realpath -m "$2") seed=${3:-1} first=${4:-300} last=${5:-399}
source "$(dirname "$0")/gameCopy.sh"
gcc -O2 -shared -fPIC -o "$work/frameCollect.so" "$here/frameCollect.c" -ldl
mkdir -p prefs "$out"
cat >prefs/prefs.cs <<SCRIPT
\$timeAdvance = 16;
\$pref::Audio::enabled = false;
schedule($(((last + 60) * 16)), 0, quit);
SCRIPT
env XDG_RUNTIME_DIR="$work/run" MESA_SHADER_CACHE_DISABLE=true LD_PRELOAD="$work/frameCollect.so" \
   FRAME_COLLECT_FIRST="$first" FRAME_COLLECT_LAST="$last" \
   valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
   --callgrind-out-file="$out/callgrind.out.%p" \
   "$morvel" main.cs -autoplay -seed "$seed" -race 99 </dev/null >"$out/valgrind.log" 2>&1 || true

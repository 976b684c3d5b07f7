#!/usr/bin/env bash
# Screen shots of the computer playing itself on the table screen at fixed moments of game
# time, for holding two builds' pictures against each other pixel by pixel:
#   tableShots.sh MORVEL OUTDIR [SEED]
# Every frame advances the game by a fixed 16 ms, so a seed shows the same table at the
# same moment in every run: shotN.png is taken at N × 2 s (N = 1 to 14, from the rack
# through the break to mid-game). Runs on $DISPLAY, as tableRun.sh. Compare two folders:
#   for f in A/*.png; do compare -metric AE "$f" "B/${f##*/}" null:; echo; done
set -euo pipefail
morvel=$(realpath "$1") out=$(realpath -m "$2") seed=${3:-1}
source "$(dirname "$0")/gameCopy.sh"
mkdir -p prefs "$out"
cat >prefs/prefs.cs <<'SCRIPT'
$timeAdvance = 16;
$pref::Audio::enabled = false;
function takeTableShot(%n) { screenShot("prefs/shot" @ %n @ ".png", "PNG"); }
for (%n = 1; %n <= 14; %n++)
   schedule(%n * 2000 + 7, 0, takeTableShot, %n);
schedule(28100, 0, quit);
SCRIPT
"${framed[@]}" "$morvel" main.cs -autoplay -seed "$seed" -race 99 </dev/null >/dev/null 2>&1 || true
mv prefs/shot*.png "$out/"

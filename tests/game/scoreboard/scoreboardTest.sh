#!/usr/bin/env bash
# Runs scoreboardEvents.cs through the morvel program, without a window, beside a copy
# of the pool game, and compares the lines it marks with "> " with the expected ones;
# any script error fails the test.
#   scoreboardTest.sh MORVEL WORK_DIR
set -uo pipefail
morvel=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp -r "$here/../../../game/pool" "$here/../../../game/ui" . && cp "$here/scoreboardEvents.cs" .
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../../lsan.supp}
MORVEL_SETTINGS="$work/no-settings.ini" CI=1 ALSOFT_DRIVERS=null "$morvel" scoreboardEvents.cs </dev/null >out.txt 2>err.txt \
   || { echo "FAIL: exit code $?"; tail -5 err.txt; exit 1; }
if grep -E 'Unable to|Unknown command|Register object failed|invalid|unregistered|error' out.txt; then
   echo "FAIL: script errors"; exit 1
fi
grep -qx 'dialog: match over' out.txt || { echo "FAIL: no dialog line"; exit 1; }
grep '^> ' out.txt | diff -u "$here/scoreboardEvents.expected" - || { echo "FAIL: output differs"; exit 1; }

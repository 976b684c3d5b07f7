#!/usr/bin/env bash
# Runs the morvel program on small scripts and checks what it prints and leaves:
#   processTest.sh MORVEL SOURCE_DIR WORK_DIR SCENARIO
set -uo pipefail
morvel=$1 src=$2 work=$3 scenario=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export MORVEL_SETTINGS="$work/no-settings.ini"
# Nobody answers message boxes here: they print and take their default answer.
export CI=1

fail() { echo "FAIL: $*"; exit 1; }
same() { diff -u "$1" "$2" || fail "$3"; }

case $scenario in
prints)
   # The entry script named first; the other arguments split at white space.
   cp "$src/prints.cs" .
   "$morvel" prints.cs "a  b" c </dev/null >out.txt 2>err.txt || fail "exit code $?"
   same "$src/prints.expected" out.txt "output of prints.cs"
   ;;
missing)
   # No entry script: both messages, then a clean exit.
   "$morvel" nothing.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   grep -q 'Failed to open "main.cs".' err.txt || fail "no open error: $(cat err.txt)"
   grep -q 'Failed to initialize game, shutting down.' err.txt || fail "no shutdown message"
   ;;
console)
   # main.cs in the working directory; lines typed on standard input; console.log left.
   cp "$src/session.cs" main.cs
   "$morvel" <"$src/session.input" >out.txt 2>err.txt || fail "exit code $?"
   same "$src/session.expected" out.txt "console session"
   grep -q '^x is 5' console.log || fail "console.log lacks the session"
   ;;
journal)
   # A recorded session played back gives the same output without any input.
   { echo 'saveJournal("session.jrn");'; cat "$src/session.cs"; } >record.cs
   { echo 'playJournal("session.jrn");'; cat "$src/session.cs"; } >play.cs
   "$morvel" record.cs <"$src/session.input" >recorded.txt 2>err.txt || fail "record exit code $?"
   same "$src/session.expected" recorded.txt "recorded session"
   "$morvel" play.cs </dev/null >played.txt 2>>err.txt || fail "playback exit code $?"
   same recorded.txt played.txt "played back session"
   ;;
*)
   fail "unknown scenario $scenario"
   ;;
esac
echo "PASS: $scenario"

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
audio)
   # Sounds by profile on OpenAL's null output: a short effect that ends, a streamed
   # loop that goes on until the program quits, a sound too quiet to be made.
   cp "$src/audio.cs" .
   le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)); }
   # 0.1 s of 8-bit mono at 8000 Hz: a square wave.
   { printf "RIFF$(le32 836)WAVEfmt $(le32 16)\\x01\\x00\\x01\\x00$(le32 8000)$(le32 8000)\\x01\\x00\\x08\\x00data$(le32 800)"
     for _ in $(seq 40); do printf '\xc0%.0s' $(seq 10); printf '\x40%.0s' $(seq 10); done; } >beep.wav
   ALSOFT_DRIVERS=null "$morvel" audio.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   same "$src/audio.expected" out.txt "output of audio.cs"
   ;;
window)
   # The game as ./run.sh starts it, on a display: the window opens with the console
   # dialog, and a line typed into the window runs as script and reaches the log view.
   [ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }
   command -v xdotool >/dev/null || { echo "SKIP: xdotool is not installed"; exit 77; }
   # A display of its own: the typed keys go to the focused window, and windows of
   # tests running beside this one would take the focus.
   source "$src/../../../scripts/xvfb.sh" && morvel_start_xvfb || fail "no display of its own"
   cp -r "$src/../../../game/." .
   # The window system's libraries keep memory to the end; our own leaks are the
   # in-process window tests' to find.
   ASAN_OPTIONS=detect_leaks=0 "$morvel" </dev/null >out.txt 2>err.txt &
   pid=$!
   window=$(timeout 60 xdotool search --sync --name '^Morvel$' | head -1)
   [ -n "$window" ] || { kill "$pid"; fail "no game window: $(tail -5 err.txt)"; }
   xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
   typeLine() { xdotool type --delay 15 "$1"; xdotool key Return; sleep 0.5; }
   sleep 1
   typeLine '$rows = getWord(ConsoleLog.getExtent(), 1);'
   typeLine 'echo("marker" @ 6*7);'
   typeLine 'echo("view grew " @ (getWord(ConsoleLog.getExtent(), 1) > $rows));'
   typeLine 'quit();'
   timeout 60 tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "the game did not quit"; }
   wait "$pid" || fail "exit code $?"
   tr -d '\r' <console.log >log.txt
   grep -q '^==>echo("marker" @ 6\*7);$' log.txt || fail "the typed line did not run: $(tail -5 log.txt)"
   grep -q '^marker42$' log.txt || fail "no echo in the log"
   grep -q '^view grew 1$' log.txt || fail "the log view did not grow"
   grep -q 'Unknown command' log.txt && fail "unknown commands: $(grep 'Unknown command' log.txt)"
   grep -qi 'error' err.txt && fail "errors: $(grep -i error err.txt | head -3)"
   ;;
*)
   fail "unknown scenario $scenario"
   ;;
esac
echo "PASS: $scenario"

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
   # main.cs in the working directory; lines typed on standard input, whose end quits;
   # console.log left.
   cp "$src/session.cs" main.cs
   timeout 120 "$morvel" <"$src/session.input" >out.txt 2>err.txt || fail "exit code $?"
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
syntax-error)
   # An entry script with a syntax error says where, runs none of itself, and the game
   # ends as it does without an entry script.
   for line in 'echo("x" ;' 'datablock SimDataBlock(X) {};' 'datablock SimDataBlock(X);'; do
      printf 'echo("before");\n%s\nquit();\n' "$line" >main.cs
      timeout 60 "$morvel" main.cs </dev/null >out.txt 2>err.txt || fail "$line: exit code $?"
      grep -q '^main.cs Line: 2 - Syntax error.$' err.txt || fail "$line: no syntax error report: $(cat err.txt)"
      grep -q 'Failed to initialize game, shutting down.' err.txt || fail "$line: no shutdown message"
      grep -q before out.txt && fail "$line: the script ran up to its error"
   done
   ;;
signals)
   # SIGTERM ends a busy script, and a console waiting for input, through the normal quit
   # path: onExit runs and the log holds what it printed.
   printf 'setLogMode(2);\nfunction onExit() { echo("onExit"); }\n%s\necho("waiting");\n' \
      'enableWinConsole(true);' >idle.cs
   printf 'setLogMode(2);\nfunction onExit() { echo("onExit"); }\necho("waiting");\nwhile (1) {}\n' >busy.cs
   mkfifo input
   for script in busy.cs idle.cs; do
      rm -f console.log
      # The input stays open (and empty) until the program has ended.
      "$morvel" "$script" <input >out.txt 2>err.txt &
      pid=$!
      exec 3>input
      for _ in $(seq 600); do grep -q waiting console.log 2>/dev/null && break; sleep 0.1; done
      kill -TERM "$pid"
      timeout 60 tail --pid="$pid" -f /dev/null || { kill -KILL "$pid"; fail "$script: SIGTERM did not end it"; }
      wait "$pid" || fail "$script: exit code $?"
      exec 3>&-
      tr -d '\r' <console.log >"$script.log"
      grep -q '^onExit$' "$script.log" || fail "$script: onExit did not run: $(tail -3 "$script.log")"
   done
   grep -q 'script interrupted' busy.cs.log || fail "no word of the interrupted script"
   grep -q 'script interrupted' idle.cs.log && fail "idle console: a script was interrupted"
   ;;
terminal)
   # On a terminal: Ctrl+D on an empty line and Ctrl+C at the prompt quit, Ctrl+C stops a
   # busy script; each way the program ends normally and gives the terminal back.
   printf 'enableWinConsole(true);\nfunction onExit() { echo("onExit"); }\necho("ready");\n' >prompt.cs
   { cat prompt.cs; echo 'while (1) {}'; } >busy.cs
   drive() { python3 "$src/terminal.py" "$morvel" "$@" >out.txt 2>&1 || fail "$(cat out.txt)"; }
   expectEnd() {
      grep -q '^onExit$' out.txt || fail "$1: onExit did not run: $(cat out.txt)"
      grep -q '^exit 0$' out.txt || fail "$1: $(tail -2 out.txt)"
      grep -q '^terminal restored$' out.txt || fail "$1: the terminal stays raw"
   }
   drive prompt.cs -- wait:ready 'type:echo("typed" @ 6*7);\r' wait:typed42 'type:ab\x04' alive \
      'type:\x7f\x7f\x04'
   expectEnd "Ctrl+D"
   drive prompt.cs -- wait:ready 'type:\x03'
   expectEnd "Ctrl+C"
   drive busy.cs -- wait:ready alive 'type:\x03'
   expectEnd "Ctrl+C in a busy script"
   grep -q 'script interrupted' out.txt || fail "no word of the interrupted script: $(cat out.txt)"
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

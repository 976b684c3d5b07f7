#!/usr/bin/env bash
# Runs the morvel program on small scripts and checks what it prints and leaves:
#   processTest.sh MORVEL SOURCE_DIR WORK_DIR SCENARIO [TOOL...]
# (netRelay runs the test build of the program, with the UDP relay as TOOL; serverQuery
# the program with the fake master server as TOOL; login the lobby server; tableList the
# lobby server and the lobby test client, as does lobby.)
set -uo pipefail
morvel=$1 src=$2 work=$3 scenario=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export MORVEL_SETTINGS="$work/no-settings.ini"
# Nobody answers message boxes here: they print and take their default answer.
export CI=1

fail() { echo "FAIL: $*"; exit 1; }
same() { diff -u "$1" "$2" || fail "$3"; }

# The game as ./run.sh starts it, on a display of its own (typed keys go to the focused
# window, and windows of tests running beside this one would take the focus); startGame
# sets $pid and $window. Arguments go to the program.
openGameWindow() {
   startDisplay
   copyGame .
   startGame "$@"
}
startDisplay() {
   [ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }
   command -v xdotool >/dev/null || { echo "SKIP: xdotool is not installed"; exit 77; }
   [ -n "${MORVEL_XVFB_PID:-}" ] && return 0
   source "$src/../../../scripts/xvfb.sh" && morvel_start_xvfb || fail "no display of its own"
}
# The game into the folder $1, with the single-instance lock folder of its own: other
# window scenarios, and other windows of this one, run beside it.
copyGame() {
   mkdir -p "$1" && cp -r "$src/../../../game/." "$1/" && mkdir -m 700 "$1/run"
}
# The game once more on the same display, after the last one ended, in the current folder.
startGame() {
   # The window system's libraries keep memory to the end; our own leaks are the
   # in-process window tests' to find.
   rm -f console.log
   # The game holds none of the pipes of the programs that read them (startReading).
   (
      for input in "${readerInput[@]}"; do exec {input}>&-; done
      XDG_RUNTIME_DIR="$PWD/run" ASAN_OPTIONS=detect_leaks=0 exec "$morvel" "$@"
   ) </dev/null >out.txt 2>err.txt &
   pid=$!
   findGameWindow 60
   [ -n "$window" ] || { kill "$pid"; fail "no game window: $(tail -5 err.txt)"; }
   # The console dialog's key works once its script ran; a busy machine may take a while.
   for _ in $(seq 150); do grep -q 'ui/console.cs' console.log 2>/dev/null && break; sleep 0.2; done
   for _ in 1 2 3 4 5; do
      focusWindow && break
      sleep 0.5
   done
   sleep 1
   # The tests talk to the game through the console dialog, which ~ shows.
   xdotool key grave
   sleep 0.5
}
# Sets $window to the visible window of the game's process $pid, waiting up to $1 seconds.
# A search that meets a window closing under it (the window system's start-up makes and
# drops some) ends with an X error, so it is simply asked again.
findGameWindow() {
   window=
   for _ in $(seq $(($1 * 5))); do
      window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Morvel$' 2>/dev/null | head -1)
      [ -n "$window" ] && return 0
      sleep 0.2
   done
}
# Several windows at once: each runs in a folder of its own under the work folder (its
# own copy of the game, so its own preferences, console.log and lock folder).
# openWindowIn NAME [ARGUMENTS] starts the game in the folder NAME, made by copyGame
# first (the caller may add to it, such as prefs/players.cs), and leaves it the window
# in use; useWindow NAME makes a window the one the helpers above talk to: its folder
# the current one, $pid and $window its own, raised over the others, the pointer in it
# and focused. The windows stand apart, so that the pointer in the middle of one is
# over no other (the display has no window manager, and the keys may follow the pointer).
# The display (startDisplay) is started before any startReading, as with openGameWindow.
declare -A windowPid windowId
windowPlaces=("0 0" "480 424" "240 212")
openWindowIn() {
   local name=$1
   shift
   startDisplay
   [ -d "$work/$name/run" ] || copyGame "$work/$name"
   cd "$work/$name" || fail "no folder $name"
   startGame "$@"
   windowPid[$name]=$pid windowId[$name]=$window
   # shellcheck disable=SC2086
   xdotool windowmove "$window" ${windowPlaces[$((${#windowPid[@]} - 1))]}
   useWindow "$name"
}
useWindow() {
   cd "$work/$1" || fail "no window $1"
   pid=${windowPid[$1]} window=${windowId[$1]}
   xdotool windowraise "$window" 2>/dev/null
   travelTo 400 300
   focusWindow
   sleep 0.3
}
focusWindow() {
   xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null
}
typeLine() { xdotool type --delay 15 "$1"; xdotool key Return; sleep 0.5; }
clickAt() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
# Moves the pointer to the window point $1 $2 along a straight path, about 10 pixels a
# step, as a hand moves it ($3 steps when given).
travelTo() {
   local x0 y0 steps i
   eval "$(xdotool getmouselocation --shell)"
   x0=$X y0=$Y
   eval "$(xdotool getwindowgeometry --shell "$window")"
   x0=$((x0 - X)) y0=$((y0 - Y))
   steps=${3:-$(awk -v dx=$(($1 - x0)) -v dy=$(($2 - y0)) 'BEGIN { s = int(sqrt(dx * dx + dy * dy) / 10); print s < 1 ? 1 : s }')}
   for i in $(seq "$steps"); do
      # (A point left of or above the window is a negative number, no option.)
      xdotool mousemove --window "$window" -- $((x0 + ($1 - x0) * i / steps)) $((y0 + ($2 - y0) * i / steps))
      sleep 0.01
   done
   sleep 0.1
}
travelAndClick() { travelTo "$1" "$2"; xdotool click 1; sleep 0.3; }
# The window point $3 world units west of the cue ball, from the probe answers tagged $1
# and $2 (probeBalls).
westOfCueBall() {
   read -r ox oy sx sy <<<"$(probed "$1" world)"
   read -r _ _ x y <<<"$(probed "$1" 'ball CueBall')"
   awk -v ox="$ox" -v oy="$oy" -v sx="$sx" -v sy="$sy" -v x="$x" -v y="$y" -v d="$2" \
      'BEGIN { printf "%d %d", ox + sx * (x - d), oy + sy * y }'
}
# A point of the spin picker, from the probe answers tagged $1: $2 degrees counter-
# clockwise from the right, $3 of the way to its rim.
spinPoint() {
   read -r left top width height <<<"$(probed "$1" 'box SpinPicker')"
   awk -v l="$left" -v t="$top" -v w="$width" -v h="$height" -v a="$2" -v r="$3" \
      'BEGIN { printf "%d %d", l + w / 2 + r * w / 2 * cos(a * 3.14159265 / 180), t + h / 2 - r * h / 2 * sin(a * 3.14159265 / 180) }'
}
# Waits for the game to end; the log is then in log.txt.
waitForExit() {
   timeout 60 tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "the game did not end"; }
   wait "$pid" || fail "exit code $?"
   tr -d '\r' <console.log >log.txt
}
# Waits up to $2 seconds for $3 (1 if not given) log lines matching the extended pattern $1
# while the game runs.
waitForLog() {
   for _ in $(seq $(($2 * 5))); do
      [ "$(tr -d '\r' <console.log 2>/dev/null | grep -cE "$1")" -ge "${3:-1}" ] && return 0
      kill -0 "$pid" 2>/dev/null || fail "the game ended before $1: $(tail -3 console.log)"
      sleep 0.2
   done
   fail "no log line $1 in $2 s: $(tail -3 console.log | tr -d '\r')"
}
# The lines "probe TAG WHAT ..." of tests/game/process/tableProbes.cs's answers, without
# their first three words.
probed() { tr -d '\r' <console.log | sed -n "s/^probe $1 $2 //p"; }
# Asks the game a question of tableProbes.cs through the console dialog, shown for it and
# hidden again; $2 tags the answer.
askGame() {
   xdotool key grave
   typeLine "$1"
   waitForLog "^probe $2 end" 60
   xdotool key grave
   sleep 0.3
}
# With the console dialog hidden: "Ann" typed into the menu's second slot, and "Play
# against the computer: normal" clicked.
playNormalAsAnn() {
   clickAt 400 241
   xdotool type --delay 30 "Ann"
   clickAt 400 436
}
# A game against the computer from the menu, up to the player's first turn; the console
# dialog hidden, tableProbes.cs executed.
playFromMenu() {
   cp "$src/tableProbes.cs" .
   typeLine 'exec("tableProbes.cs");'
   xdotool key grave
   playNormalAsAnn
   waitForLog '^turn: player 0 aims' 60
}
# Brings the pointer to the power bar's left end, presses it, drags it to $1 percent and
# lets it go; the bar's box from the probe answers tagged $2.
dragPowerBar() {
   read -r left top width height <<<"$(probed "$2" 'box PowerBar')"
   local y=$((top + height / 2)) x=$((left + 6))
   travelTo "$x" "$y"
   xdotool mousedown 1
   sleep 0.3
   travelTo $((x + (width - 12) * $1 / 100)) "$y" 8
   xdotool mouseup 1
}
SHOOT='^shoot: angle [-0-9.e]+ power [0-9.e]+ english [-0-9.e]+ [0-9.e]+$'

# The window's close button, and the game's end.
closeGame() {
   python3 "$src/../closeWindow.py" "$window" || fail "could not ask the window to close"
   waitForExit
}
noErrors() {
   grep -q 'Unknown command' log.txt && fail "unknown commands: $(grep 'Unknown command' log.txt)"
   grep -qi 'error' err.txt log.txt && fail "errors: $(grep -i error err.txt log.txt | head -3)"
   return 0
}

# From now on the game's sound goes to capture.wav: OpenAL's wave writer records what the
# mixer plays, in float samples without a limiter, so that clipping would show.
recordSound() {
   printf '[general]\nchannels = mono\nsample-type = float32\nfrequency = 22050\noutput-limiter = false\n[wave]\nfile = %s\n' \
      "$work/capture.wav" >alsoft.conf
   export ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf"
}

# Plays a headless match (seed, race) in the current directory; its log lines go to
# NAME.match, and the checker and the name checks must pass.
playMatch() {
   rm -f console.log
   timeout 900 "$morvel" -autoplay -headless -seed "$1" -race "$2" </dev/null >"$3.out" 2>"$3.err" ||
      fail "seed $1: exit code $?: $(tail -3 "$3.err")"
   tr -d '\r' <console.log >"$3.log"
   grep -E 'Unknown command|Unable to find (function|object)' "$3.log" && fail "seed $1: missing names"
   grep -E '^(match|frame [0-9]+|shot [0-9]+ frame [0-9]+|groups): ' "$3.log" >"$3.match"
   python3 "$src/checkMatchLog.py" "$3.match" || fail "seed $1: the log breaks the rules"
}

# Two programs of the test build ($morvel SCRIPT PORT ROLE...) with the impairing relay
# $1 between them: it loses a fifth of the datagrams, holds back a quarter and repeats
# one in a hundred. The server ($3: its arguments after the port) listens on its own
# port; the client ($4) is told the relay's port facing it as its peer, followed by its
# arguments $5. Output goes to server.txt, client.txt and their .err files. Each runs in
# $serverDir and $clientDir when they are set (folders holding the script), else here.
startPeersThroughRelay() {
   local script=$2
   # The free ports are free only when picked: another program may take one before the
   # relay binds it, and then fresh ones are picked.
   for _ in 1 2 3; do
      read -r portA portB relayA relayB < <(python3 -c '
import socket
socks = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(4)]
for s in socks: s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in socks))')
      "$1" "$relayA" "$relayB" "$portA" "$portB" 7 0.2 0.25 0.01 10 60 >relay.txt 2>&1 &
      relayPid=$!
      for _ in $(seq 50); do
         grep -q 'relay ready' relay.txt && break 2
         kill -0 "$relayPid" 2>/dev/null || break
         sleep 0.1
      done
      kill "$relayPid" 2>/dev/null
      wait "$relayPid"
   done
   grep -q 'relay ready' relay.txt || fail "the relay: $(cat relay.txt)"
   trap 'kill "$clientPid" "$serverPid" "$relayPid" 2>/dev/null' EXIT
   # shellcheck disable=SC2086
   (cd "${serverDir:-.}" && exec "$morvel" "$script" "$portB" $3) </dev/null >server.txt 2>server.err &
   serverPid=$!
   # shellcheck disable=SC2086
   (cd "${clientDir:-.}" && exec "$morvel" "$script" "$portA" $4 "$relayA" ${5:-}) </dev/null >client.txt 2>client.err &
   clientPid=$!
}
# Waits up to $1 seconds for the shell test $2 to pass while both programs run.
whilePeersRun() {
   for _ in $(seq $(($1 * 5))); do
      eval "$2" && return 0
      kill -0 "$clientPid" "$serverPid" 2>/dev/null || return 1
      sleep 0.2
   done
   return 1
}
# Ends both programs and the relay; neither may have met a sanitizer error.
stopPeers() {
   kill "$clientPid" "$serverPid" 2>/dev/null
   wait "$clientPid" "$serverPid"
   kill "$relayPid"
   for side in client server; do
      grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error' $side.err && fail "the $side: $(head -5 $side.err)"
   done
   return 0
}

# Programs in the background that read commands from a pipe this shell holds open, and
# end at its end: startReading NAME COMMAND... runs the command on the pipe NAME.in,
# its lines going to NAME.txt; tellReader NAME LINE sends it a line; stopReading NAME
# closes the pipe and waits for the end. Each starts with the others' pipes closed, so
# that only this shell holds them; a display or game started later would hold them too,
# so openGameWindow comes first.
declare -A readerInput readerPid
startReading() {
   local name=$1 input
   shift
   mkfifo "$name.in"
   (
      for input in "${readerInput[@]}"; do exec {input}>&-; done
      exec "$@" <"$name.in" >"$name.txt" 2>&1
   ) &
   readerPid[$name]=$!
   exec {input}>"$name.in"
   readerInput[$name]=$input
}
tellReader() { echo "$2" >&"${readerInput[$1]}"; }
stopReading() {
   local input=${readerInput[$1]}
   exec {input}>&-
   unset "readerInput[$1]"
   wait "${readerPid[$1]}"
}
# Waits up to $3 seconds for a line of the file $1 matching the extended pattern $2.
waitInFile() {
   for _ in $(seq $(($3 * 5))); do
      grep -qE "$2" "$1" 2>/dev/null && return 0
      sleep 0.2
   done
   fail "no line $2 in $1: $(tail -3 "$1")"
}
# The lobby server program $1 (its lines in server.txt) on a settings file of its own
# with the accounts that follow (name, token, name, token, ...); stopReading server
# ends it.
startLobbyServer() {
   local tool=$1
   shift
   printf '[account]\nname = %s\ntoken = %s\n' "$@" >lobby.settings
   startReading server "$tool" --settings lobby.settings
   waitInFile server.txt '^ready$' 10
}
# The port the lobby server printed for its service $1.
lobbyServerPort() { sed -n "s/^$1 127.0.0.1://p" server.txt; }
# A copy of the lobby test client $1, read as $2 (its lines in $2.txt), logged on with
# the token $3 and in the lobby.
startTestClient() {
   startReading "$2" env LOBBY_TOKEN="$3" "$1" 127.0.0.1 "$(lobbyServerPort lobby)"
   waitInFile "$2.txt" '^lobby connect: 1$' 30
}
# A window of the game in the folder $1 of its own (its own lock folder too), logged on to
# the lobby server with the token $2 and seated by tests/game/process/onlineSeat.cs as
# role $3, playing up to $4 shots; its pid in seatPid[$1], its log in $1/console.log.
declare -A seatPid
startSeat() {
   local name=$1 input
   mkdir -p "$name" && cp -r "$src/../../../game/." "$name/" && mkdir -p "$name/prefs" && mkdir -m 700 "$name/run"
   cp "$src/onlineSeat.cs" "$src/onlineProbes.cs" "$name/"
   printf '$Seat::token = "%s";\n$Seat::port = %s;\n$Seat::role = "%s";\n$Seat::shots = %s;\n$Seat::awaitWatcher = "%s";\n$Seat::pause = 300;\n%s\n' \
      "$2" "$(lobbyServerPort lobby)" "$3" "$4" "${5:-}" 'schedule(0, 0, exec, "onlineSeat.cs");' >"$name/prefs/prefs.cs"
   (
      for input in "${readerInput[@]}"; do exec {input}>&-; done
      cd "$name" && XDG_RUNTIME_DIR="$PWD/run" ASAN_OPTIONS=detect_leaks=0 exec "$morvel" </dev/null >out.txt 2>err.txt
   ) &
   seatPid[$name]=$!
}
# No script error in the window $1's log.
noScriptErrors() {
   tr -d '\r' <"$1/console.log" >"$1/log.txt"
   grep -qiE 'unknown command|unable to find|syntax error|script error' "$1/log.txt" &&
      fail "script errors in $1: $(grep -iE 'unknown command|unable to find|syntax error|script error' "$1/log.txt" | head -3)"
   return 0
}

# With the console dialog hidden, the window in use logs on through its menu's "Play
# online" and reaches the lobby.
logOnThroughMenu() {
   askGame 'probePoint(online, MainMenuOnline);' online
   travelAndClick $(probed online point)
   waitForLog '^online: in the lobby$' 60
}
# The player $1 types the line $2 into the lobby's chat and sends it. On a busy machine
# the click may come before the console dialog is gone, and the keys go nowhere: the
# line is typed again when the game did not send it.
sayInLobby() {
   local sent attempt
   useWindow "$1"
   askGame "probePoint(\"say$1\", LobbyChatEntry);" "say$1"
   for attempt in 1 2 3; do
      sent=$(tr -d '\r' <console.log | grep -c '^net: \.\.\.sending ruxSendLobbyChat')
      travelAndClick $(probed "say$1" point)
      xdotool type --delay 15 "$2"
      xdotool key Return
      for _ in $(seq 25); do
         [ "$(tr -d '\r' <console.log | grep -c '^net: \.\.\.sending ruxSendLobbyChat')" -gt "$sent" ] && return 0
         sleep 0.2
      done
   done
   fail "$1's chat line was not sent"
}
# Waits until the player $1's lobby chat shows a line starting with $3; the probe's tag
# is $2, its line then "probe $2 chat LINE".
heardInLobby() {
   useWindow "$1"
   askGame "probeChatLine($2, \"$3\");" "$2"
}
# The player $1 opens a table with "Create table"; the player $2 clicks the Play Here
# button at $1's table once it is listed; both then sit at it with the game under way.
sitDownTogether() {
   useWindow "$1"
   askGame 'probePoint(create, LobbyCreateTable);' create
   travelAndClick $(probed create point)
   useWindow "$2"
   askGame "probePlayHereAt(join, \"$1\");" join
   travelAndClick $(probed join point)
   for player in "$1" "$2"; do
      useWindow "$player"
      askGame 'probeSeated(seated);' seated
   done
}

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
ownScript)
   # An entry script of the user's own: what it prints reaches the terminal, and it
   # ends without an onExit of its own.
   printf 'echo("hello from my script");\nquit();\n' >mine.cs
   "$morvel" mine.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   grep -qx 'hello from my script' out.txt || fail "no output on the terminal: $(cat out.txt err.txt)"
   grep -q 'Unknown command' out.txt err.txt && fail "unknown commands: $(cat out.txt)"
   ;;
syntax-error)
   # An entry script with a syntax error says where, runs none of itself, and the game
   # ends as it does without an entry script.
   for line in 'echo("x" ;' 'datablock SimDataBlock(X) {};' 'datablock SimDataBlock(X);'; do
      printf 'echo("before");\n%s\nquit();\n' "$line" >main.cs
      timeout 60 "$morvel" main.cs </dev/null >out.txt 2>err.txt || fail "$line: exit code $?"
      grep -q '^main.cs Line: 2 - Syntax error.$' err.txt || fail "$line: no syntax error report: $(cat err.txt)"
      grep -q 'Failed to initialize game, shutting down.' err.txt || fail "$line: no shutdown message"
      # The error report quotes the script; only a line of its own is its output.
      grep -qx before out.txt && fail "$line: the script ran up to its error"
   done
   ;;
noInput)
   # Started with nothing to read (/dev/null, standard input closed) the console is no
   # reason to stop: the scheduled work runs and quits. Piped lines run, and the end of
   # the pipe quits.
   printf '%s\n' 'enableWinConsole(true);' 'function later() { echo("later ran"); quit(); }' \
      'schedule(2000, 0, later);' >scheduled.cs
   timeout 60 "$morvel" scheduled.cs </dev/null >null.txt 2>&1 || fail "/dev/null: exit code $?"
   grep -qx 'later ran' null.txt || fail "/dev/null: the scheduled event did not run: $(tail -3 null.txt)"
   timeout 60 "$morvel" scheduled.cs <&- >closed.txt 2>&1 || fail "closed input: exit code $?"
   grep -qx 'later ran' closed.txt || fail "closed input: the scheduled event did not run: $(tail -3 closed.txt)"
   echo 'enableWinConsole(true);' >main.cs
   echo 'echo(1);' | timeout 60 "$morvel" >piped.txt 2>&1 || fail "piped: exit code $?"
   grep -qx 1 piped.txt || fail "piped: the line did not run: $(tail -3 piped.txt)"
   ;;
options)
   # The game's entry script named first is not taken for an option; an unknown option
   # still is reported.
   cp -r "$src/../../../game/." .
   timeout 120 "$morvel" main.cs -headless -race 1 </dev/null >named.txt 2>&1 || fail "main.cs named: exit code $?"
   grep -q 'Unknown option' named.txt && fail "main.cs named: $(grep 'Unknown option' named.txt)"
   timeout 120 "$morvel" -headless -bogus </dev/null >bogus.txt 2>&1 || fail "-bogus: exit code $?"
   grep -q 'Unknown option -bogus' bogus.txt || fail "-bogus was not reported: $(tail -3 bogus.txt)"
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
network)
   # A script fetches a chunked page with an HTTPObject from a Python HTTP server, then
   # echoes the lines a Python peer sends to its TCPObject; all on loopback.
   cp "$src/httpTcp.cs" .
   python3 "$src/netPeers.py" &
   peers=$!
   for _ in $(seq 100); do [ -s ports.txt ] && break; sleep 0.1; done
   read -r httpPort tcpPort <ports.txt || { kill "$peers"; fail "the peers did not start"; }
   timeout 60 "$morvel" httpTcp.cs "$httpPort" "$tcpPort" </dev/null >out.txt 2>err.txt || { rc=$?; kill "$peers"; fail "exit code $rc: $(tail -3 err.txt)"; }
   wait "$peers" || fail "the peers ended with $?"
   grep -E '^(page|echo)' out.txt >heard.txt
   same "$src/httpTcp.expected" heard.txt "what the script heard"
   printf 'GET /page?table=1%%26seat=2 HTTP/1.1\nHost: 127.0.0.1\n' >request.expected
   same request.expected request.txt "the request"
   printf 'echo:hello\necho:world\n' >echoed.expected
   same echoed.expected echoed.txt "the lines sent back"
   ;;
net)
   # Connection preferences and an in-process connection that cannot be made.
   cp "$src/net.cs" .
   "$morvel" net.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   same "$src/net.expected" out.txt "output of net.cs"
   ;;
netRelay)
   # Two programs of the test build connect through a relay that loses, reorders and
   # repeats datagrams, and send 200 messages and 20 remote commands each way: each
   # prints all of the other's, once and in order.
   cp "$src/netPeer.cs" .
   startPeersThroughRelay "$5" netPeer.cs "server 200 - - 20" "client 200" "- 20"
   whilePeersRun 120 '[ "$(grep -c "^RMSG" client.txt)" -ge 200 ] && [ "$(grep -c "^RMSG" server.txt)" -ge 200 ] &&
      [ "$(grep -c "^RCMD" client.txt)" -ge 20 ] && [ "$(grep -c "^RCMD" server.txt)" -ge 20 ]'
   stopPeers
   for side in client server; do
      other=server; [ $side = server ] && other=client
      sed -n 's/^RMSG [0-9]*  //p' $side.txt >$side.got
      for i in $(seq 0 199); do echo "$other-$i"; done >$side.want
      same $side.want $side.got "messages the $side printed: $(tail -3 $side.txt)"
      sed -n 's/^RCMD //p' $side.txt >$side.gotCommands
      for i in $(seq 0 19); do echo "$i from the $other"; done >$side.wantCommands
      same $side.wantCommands $side.gotCommands "remote commands the $side printed: $(tail -3 $side.txt)"
   done
   ;;
taggedStrings)
   # Tagged strings in script: literals and added texts share ids, lookups, building,
   # releases and bad ids, and remote commands with no connection to go to.
   cp "$src/taggedStrings.cs" .
   "$morvel" taggedStrings.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   same "$src/taggedStrings.expected" out.txt "output of taggedStrings.cs"
   ;;
serverQuery)
   # The program as a server on loopback (its port set, connections allowed) announces
   # itself to the fake master server (TOOL); a second program finds it by its address,
   # as a favourite and through the master, and lists its name, players and ping.
   master=$5
   cp "$src/serverQuery.cs" .
   read -r masterPort serverPort clientPort < <(python3 -c '
import socket
socks = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(3)]
for s in socks: s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in socks))')
   "$master" "$masterPort" "$serverPort" >master.txt 2>&1 &
   masterPid=$!
   for _ in $(seq 50); do grep -q 'master ready' master.txt && break; sleep 0.1; done
   "$morvel" serverQuery.cs "$serverPort" server "$masterPort" </dev/null >server.txt 2>server.err &
   serverPid=$!
   for _ in $(seq 300); do grep -q "info from $serverPort" master.txt && break; sleep 0.1; done
   timeout 120 "$morvel" serverQuery.cs "$clientPort" client "$masterPort" "$serverPort" </dev/null >client.txt 2>client.err
   rc=$?
   kill "$serverPid" "$masterPid" 2>/dev/null
   wait "$serverPid" "$masterPid"
   [ $rc -eq 0 ] || fail "client exit code $rc: $(tail -3 client.err)"
   grep -E '^[0-9] (done|found)' client.txt >heard.txt
   same "$src/serverQuery.expected" heard.txt "what the client found"
   grep -qx "heartbeat from $serverPort" master.txt || fail "no heartbeat: $(cat master.txt)"
   grep -qx "info from $serverPort: Pool 3/8" master.txt || fail "no information answer: $(cat master.txt)"
   grep -q "Received info request from a master server \[IP:127.0.0.1:$masterPort\]." server.txt ||
      fail "the server did not print the master's request"
   for side in client server; do
      grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error' $side.err && fail "the $side: $(head -5 $side.err)"
   done
   ;;
netGhosts)
   # A program of the test build ghosts 100 SimpleNetObjects to another through the relay
   # that loses, reorders and repeats datagrams, changing a random tenth of them every
   # 16 ms for 300 rounds: once the changes stop each ghost ends on its object's last
   # text, and after the server deletes half the client holds exactly the other half.
   cp "$src/ghostPeer.cs" .
   startPeersThroughRelay "$5" ghostPeer.cs server client
   whilePeersRun 120 '[ "$(grep -c "^final" server.txt)" -ge 100 ]'
   sed -n 's/^final //p' server.txt | sort >final.txt
   # The last text each ghost printed, by object.
   lastTexts() { sed -n 's/^Got message: //p' client.txt | awk '{ last[$1] = $0 } END { for (k in last) print last[k] }' | sort; }
   whilePeersRun 60 'lastTexts >ghosts.txt; cmp -s final.txt ghosts.txt'
   same final.txt ghosts.txt "the ghosts' last texts"
   touch deleteHalf
   whilePeersRun 30 'grep -q "^deleted" server.txt'
   sed -n 's/^kept //p' server.txt | sort -n >kept.txt
   [ "$(wc -l <kept.txt)" -eq 50 ] || fail "the server kept $(wc -l <kept.txt) objects"
   heldGhosts() { grep '^ghosts' client.txt | tail -1 | tr ' ' '\n' | sed 1d | sort -n; }
   whilePeersRun 30 'heldGhosts >held.txt; cmp -s kept.txt held.txt'
   same kept.txt held.txt "the ghosts the client holds"
   stopPeers
   ;;
netDownload)
   # A program of the test build ghosts a TestSoundNetObject, whose sound only its own
   # folder holds, to another through the relay that loses, reorders and repeats
   # datagrams: the client asks for the file, saves it byte for byte and the object
   # registers there; the server then hears that the ghost-always objects arrived.
   mkdir serverSide clientSide
   cp "$src/downloadPeer.cs" serverSide/
   cp "$src/downloadPeer.cs" clientSide/
   mkdir serverSide/sounds
   python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 7 + i // 251) % 256 for i in range(20000)))' \
      >serverSide/sounds/peer.wav
   serverDir=serverSide clientDir=clientSide startPeersThroughRelay "$5" downloadPeer.cs server client
   whilePeersRun 120 'grep -q "^Ghost Always objects received." server.txt'
   stopPeers
   cmp serverSide/sounds/peer.wav clientSide/sounds/peer.wav || fail "the saved file differs: $(tail -5 client.txt)"
   grep -q "^Sending request for file sounds/peer.wav" client.txt || fail "no request: $(tail -5 client.txt)"
   grep -q "^Sending file 'sounds/peer.wav'." server.txt || fail "no file sent: $(tail -5 server.txt)"
   [ "$(grep -c '^progress sounds/peer.wav' client.txt)" -eq 317 ] || fail "progress: $(grep -c '^progress' client.txt) lines"
   grep -q "^Saving file sounds/peer.wav." client.txt || fail "not saved"
   grep -q "^Sound object registered with sounds/peer.wav" client.txt || fail "the ghost did not register"
   [ ! -e clientSide/sounds/peer.wav.part ] || fail "a partial file was left"
   ;;
pool)
   # A break on the fixture table, played by the program's own frames.
   cp "$src/pool.cs" "$src/../../fixtures/pool/table.cs" .
   ALSOFT_DRIVERS=null "$morvel" pool.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   same "$src/pool.expected" out.txt "output of pool.cs"
   ;;
match)
   # A headless match of the computer against itself, seed 1, race to 2: it ends with a
   # winner that the log checker confirms shot by shot, it calls no missing name, and the
   # same seed plays the same match again, also with the plain interpreter loop alone.
   cp -r "$src/../../../game/." .
   for run in 1 2; do
      MORVEL_PLAIN_INTERPRETER=$((run - 1)) playMatch 1 2 "run$run"
   done
   # The whole log but its date line and the first run's compiling messages.
   for run in 1 2; do grep -v -e '^//---' -e '^Compiling ' "run$run.log" >"run$run.played"; done
   same run1.played run2.played "the same seed played another match (the second with the plain interpreter loop)"
   # The checker is not fooled by a turn handed to the wrong player.
   awk '!done && / next [01]$/ { $NF = 1 - $NF; done = 1 } 1' run1.match >tampered.match
   python3 "$src/checkMatchLog.py" tampered.match >/dev/null 2>&1 && fail "the checker took a wrong turn"
   ;;
matchSeeds)
   # Other seeds finish too, each log confirmed by the checker.
   cp -r "$src/../../../game/." .
   for seed in 2 3 4 5; do
      playMatch "$seed" 2 "seed$seed"
   done
   ;;
offTable)
   # A ball found at rest off the bed (here put behind a corner pocket, clear of it) is
   # not a pot: the shot is a foul, the ball is spotted on the foot spot, the other
   # player has the cue ball in hand, and the match goes on by the rules.
   cp -r "$src/../../../game/." .
   cat >offTable.cs <<'EOF'
setLogMode(2); $timeAdvance = 16; exec("pool/pool.cs");
package OffTable
{
   function Match::waitForRest(%m)
   {
      if (%m.shots == 2 && PoolTable.allAtRest() && $OffTable::ball $= "")
      {
         $OffTable::ball = getWord(PoolTable.ballsOnTable(), 1);
         PoolTable.placeBall($OffTable::ball, "-45 23");
      }
      Parent::waitForRest(%m);
   }
   function Match::endShot(%m)
   {
      Parent::endShot(%m);
      if (%m.shots == 2)
         echo("spotted " @ $OffTable::ball.getName() SPC $OffTable::ball.getPosition());
   }
};
activatePackage(OffTable);
function onMatchOver() { quit(); }
startPoolMatch(3, 1);
EOF
   timeout 900 "$morvel" offTable.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   tr -d '\r' <console.log >log.txt
   grep -E '^(match|frame [0-9]+|shot [0-9]+ frame [0-9]+|groups): ' log.txt >played.match
   python3 "$src/checkMatchLog.py" played.match || fail "the log breaks the rules"
   read -r _ ball x y <<<"$(grep '^spotted ' log.txt)"
   grep -qE "^shot 2 frame 1: off the table $ball$" played.match || fail "no off-the-table line for $ball"
   grep -qE '^shot 2 frame 1: shooter .* foul ([a-zA-Z]+,)*offTable(,[a-zA-Z]+)* next ' played.match ||
      fail "shot 2 was no foul: $(grep '^shot 2 ' played.match)"
   grep -qE "^shot 2 frame 1: .* pots ([^ ]*,)?$ball(,[^ ]*)? " played.match && fail "$ball counted as a pot"
   grep -qE '^shot 3 frame 1: shooter [01] inhand anywhere ' played.match || fail "no cue ball in hand after the foul"
   awk -v x="$x" -v y="$y" 'BEGIN { exit !(x >= 20 && x < 40.35 && y == -5.308) }' ||
      fail "$ball was not spotted on the foot string: $x $y"
   ;;
sweep)
   # Headless matches of a few fixed seeds (tests/game/poolSweep.py plays as many as
   # asked): no ball leaves the table, the computer never strikes the 8 first before
   # its group is cleared, and every log keeps the rules.
   python3 "$src/../poolSweep.py" "$morvel" --seeds 1-3 --levels "" --levels hard,easy --jobs 3 | tee sweep.txt
   [ "${PIPESTATUS[0]}" = 0 ] || fail "the sweep found faults"
   ;;
ballLimits)
   # Settings a script should not get away with: restitutions above 1 are refused with a
   # warning, and a cue ball struck at 500 units a second goes only as fast as a ball's
   # motion holds; through the break that follows no ball leaves the table.
   cp -r "$src/../../../game/." .
   cat >limits.cs <<'EOF'
setLogMode(2); $timeAdvance = 16; exec("pool/pool.cs");
for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
{
   getWord(PoolTable.balls, %i).setBallRestitution(2);
   getWord(PoolTable.balls, %i).setBumperRestitution(2);
}
setRandomSeed(1);
PoolTable.rack();
ShotStats.reset();
startTableShot(false);
CueBall.setLinearVelocity("500 0.3");
echo("struck at " @ mFloor(m2dVectorLength(CueBall.getLinearVelocity())));
function watch()
{
   for (%i = 0; %i < getWordCount(PoolTable.balls); %i++)
   {
      %ball = getWord(PoolTable.balls, %i);
      if (!%ball.getBallPocketed() && PoolTable.isOffTable(%ball))
         echo("off the table: " @ %ball.getName() SPC %ball.getPosition());
   }
   if (PoolTable.allAtRest())
   {
      echo("at rest");
      quit();
      return;
   }
   schedule(16, 0, watch);
}
schedule(16, 0, watch);
EOF
   timeout 600 "$morvel" limits.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   tr -d '\r' <console.log >log.txt
   for method in setBallRestitution setBumperRestitution; do
      [ "$(grep -c "^m2dPoolBall::$method() - Restitution must be in the range (0->1)! (2.000000)$" log.txt)" = 16 ] ||
         fail "$method(2) was not refused for every ball"
   done
   grep -q '^struck at 250$' log.txt || fail "the cue ball's speed was not bounded: $(grep '^struck' log.txt)"
   grep -q '^at rest$' log.txt || fail "the balls did not come to rest"
   grep '^off the table: ' log.txt && fail "balls left the table"
   ;;
randomShots)
   # Random shots on the game's table, at up to 500 units a second, every ball looked at
   # every frame: none ever lies off the bed.
   cp -r "$src/../../../game/." . && cp "$src/randomShots.cs" .
   timeout 900 "$morvel" randomShots.cs 12 1 500 </dev/null >out.txt 2>err.txt || fail "exit code $?"
   tr -d '\r' <console.log >log.txt
   grep '^off the table: ' log.txt && fail "balls left the table"
   grep -q '^random shots: 12 shots, 0 balls off the table$' log.txt || fail "the shots did not all run: $(tail -3 log.txt)"
   ;;
dressedTable)
   # The table's pictures and cue stick are only looked at: the first shots of a match on
   # the table dressed as the window shows it are those of the same match on the bare one.
   cp -r "$src/../../../game/." .
   for table in bare dressed; do
      { echo 'setLogMode(2); $timeAdvance = 16; exec("pool/pool.cs"); exec("pool/tablePicture.cs");'
        [ $table = dressed ] && echo 'PoolTable.dress();'
        echo 'package Stop { function Match::endShot(%m) { Parent::endShot(%m); if (%m.shots >= 4) quit(); } };'
        echo 'activatePackage(Stop); function onMatchOver() { quit(); } startPoolMatch(3, 1);'; } >$table.cs
      rm -f console.log
      timeout 600 "$morvel" $table.cs </dev/null >$table.out 2>$table.err || fail "$table: exit code $?"
      tr -d '\r' <console.log | grep -E '^(match|frame [0-9]+|shot [0-9]+ frame [0-9]+|groups): ' >$table.match
   done
   [ "$(grep -c '^shot' bare.match)" -ge 4 ] || fail "the match ended early: $(cat bare.match)"
   same bare.match dressed.match "the table's pictures changed the play"
   ;;
poolAssets)
   # The game's ball pictures and sounds as its scripts bind them.
   mkdir pool && cp -r "$src/../../../game/pool/"{ballImages.cs,images,sounds.cs,sounds} pool/
   cp "$src/poolAssets.cs" .
   ALSOFT_DRIVERS=null "$morvel" poolAssets.cs </dev/null >out.txt 2>err.txt || fail "exit code $?"
   # Without a window the textures load with no GL to upload them to.
   grep -v '^Could not load this GL function' out.txt >shown.txt
   same "$src/poolAssets.expected" shown.txt "output of poolAssets.cs"
   ;;
window)
   # The console dialog shown with ~; a line typed into the window runs as script
   # and reaches the log view, also after the screen under the dialog changed; a button
   # made with the default profile is clicked; the idle window draws at the display's
   # rate, and less often without focus; the close button ends the session.
   openGameWindow
   typeLine '$rows = getWord(ConsoleLog.getExtent(), 1);'
   typeLine 'echo("marker" @ 6*7);'
   typeLine 'echo("view grew " @ (getWord(ConsoleLog.getExtent(), 1) > $rows));'
   typeLine 'Canvas.setContent(MainScreen);'
   typeLine 'echo("still typing");'
   typeLine 'MainScreen.add(new GuiButtonCtrl() { text = "Try"; position = "350 450"; extent = "100 30"; });'
   typeLine 'MainScreen.getObject(1).command = "echo(\"button pressed\");";'
   clickAt 400 465
   # Xvfb tells no refresh rate: 60 frames a second, and fewer while the window has no
   # focus (another program's window in front).
   sleep 2
   typeLine 'echo("frames " @ mFloor($fps::real));'
   typeLine 'schedule(2500, 0, eval, "echo(\"behind \" @ mFloor($fps::real));");'
   xdotool windowfocus 0
   sleep 3
   focusWindow
   closeGame
   grep -q '^==>echo("marker" @ 6\*7);$' log.txt || fail "the typed line did not run: $(tail -5 log.txt)"
   grep -q '^marker42$' log.txt || fail "no echo in the log"
   grep -q '^view grew 1$' log.txt || fail "the log view did not grow"
   grep -q '^still typing$' log.txt || fail "the console lost the keyboard to the new screen"
   grep -q '^button pressed$' log.txt || fail "the button made with the default profile was not pressed"
   frames=$(sed -n 's/^frames //p' log.txt)
   [ -n "$frames" ] && [ "$frames" -le 66 ] || fail "the idle window drew $frames frames a second"
   behind=$(sed -n 's/^behind //p' log.txt)
   [ -n "$behind" ] && [ "$behind" -le 45 ] || fail "the window without focus drew $behind frames a second"
   grep -q '^Morvel session ended.$' log.txt || fail "the close button did not end the session: $(tail -3 log.txt)"
   noErrors
   ;;
login)
   # The login window against the lobby server ($5): the panel drawn at (225, 160) of the
   # 800 x 600 window frame after frame, gone after ruxHideBrowser; the page's token, host
   # and port log on to the server's lobby, and the token is printed nowhere.
   openGameWindow
   startLobbyServer "$5" Ann ann-page-token
   loginPort=$(lobbyServerPort login)
   cp "$src/login.cs" .
   mkdir shots
   typeLine 'exec("login.cs");'
   typeLine "\$ruxLoginURL = \"http://127.0.0.1:$loginPort/login/Ann\"; ruxCreateNet(); ruxShowBrowser();"
   waitForLog '^login: in the lobby as Ann$' 60
   typeLine 'loginShot("shots/shown1.png");'
   waitForLog '^login: shot shots/shown1.png$' 30
   typeLine 'loginShot("shots/shown2.png");'
   waitForLog '^login: shot shots/shown2.png$' 30
   typeLine 'ruxHideBrowser(); loginShot("shots/gone.png");'
   waitForLog '^login: shot shots/gone.png$' 30
   closeGame
   stopReading server || fail "the lobby server ended with $?: $(tail -3 server.txt)"
   python3 "$src/../loginPixels.py" shown shots/shown1.png shots/shown2.png || fail "the login panel was not drawn"
   python3 "$src/../loginPixels.py" gone shots/gone.png || fail "the login panel stayed after ruxHideBrowser"
   grep -q '^login: page loaded$' log.txt || fail "no page loaded: $(grep '^login' log.txt)"
   grep -q "^login: SUCCESS at 127.0.0.1:$(lobbyServerPort lobby)\$" log.txt ||
      fail "the page's result did not arrive: $(grep '^login' log.txt)"
   grep -q '^login: lobby connect 1$' log.txt || fail "the lobby was not reached"
   grep -q 'ann-page-token' log.txt out.txt err.txt server.txt && fail "the token was printed"
   grep -q '^login page for Ann$' server.txt || fail "the server served no login page"
   noErrors
   ;;
tableList)
   # The online table list in the game window, logged on to the lobby server ($5) as Ann
   # while copies of the lobby test client ($6) sit at its tables: Bob alone at the first,
   # Cid and Dee at the second. The list shows both in a scroll view, with Play Here
   # buttons in the first row and in Bob's free seat; the pointer goes to the first row's
   # and clicks, then to Bob's, and the script hears no table, then Bob's.
   openGameWindow
   startLobbyServer "$5" Ann ann-token Bob bob-token Cid cid-token Dee dee-token
   for name in Bob Cid; do
      startTestClient "$6" $name "${name,,}-token"
      tellReader $name 'join 0 -3'
      waitInFile $name.txt '^game connect: 1$' 30
   done
   startTestClient "$6" Dee dee-token
   for _ in $(seq 50); do
      tellReader Dee tables
      sleep 0.2
      grep -qE '^table: [0-9]+ Cid $' Dee.txt && break
   done
   bobsTable=$(sed -n 's/^table: \([0-9]*\) Bob $/\1/p' Dee.txt | head -1)
   cidsTable=$(sed -n 's/^table: \([0-9]*\) Cid $/\1/p' Dee.txt | head -1)
   [ -n "$bobsTable" ] && [ -n "$cidsTable" ] || fail "the tables were not made: $(tail -3 Dee.txt)"
   # The list keeps the lobby's order: Bob's table, made first, comes first.
   [ "$bobsTable" -lt "$cidsTable" ] || fail "Bob's table $bobsTable after Cid's $cidsTable"
   tellReader Dee "join $cidsTable -3"
   waitInFile Dee.txt '^game connect: 1$' 30
   cp "$src/tableList.cs" .
   mkdir shots
   typeLine 'exec("tableList.cs");'
   typeLine "ruxCreateNet(); ruxLogOn(\"ann-token\", \"127.0.0.1\", $(lobbyServerPort lobby));"
   waitForLog '^tableList: shown$' 60
   typeLine 'tableListShot("shots/list.png");'
   waitForLog '^tableList: shot shots/list.png$' 30
   xdotool key grave
   sleep 0.3
   # The buttons come in the list's order: the first row's two, then the one in Bob's
   # free seat, a row lower.
   tr -d '\r' <console.log | sed -n 's/^tableList: button //p' >buttons.txt
   [ "$(wc -l <buttons.txt)" -eq 3 ] || fail "buttons at $(tr '\n' , <buttons.txt)"
   read -r firstX firstY < <(sed -n 1p buttons.txt)
   read -r bobsX bobsY < <(sed -n 3p buttons.txt)
   [ "$bobsY" -eq $((firstY + 24)) ] && [ "$bobsX" -gt 400 ] || fail "buttons at $(tr '\n' , <buttons.txt)"
   travelAndClick "$firstX" "$firstY"
   waitForLog '^tableList: play here $' 30
   travelAndClick "$bobsX" "$bobsY"
   waitForLog "^tableList: play here $bobsTable\$" 30
   closeGame
   for name in Bob Cid Dee server; do stopReading $name || fail "$name ended with $?: $(tail -3 $name.txt)"; done
   python3 "$src/../tableListPixels.py" shots/list.png || fail "the list was not drawn in its scroll view"
   [ "$(grep -c '^tableList: play here' log.txt)" -eq 2 ] || fail "calls: $(grep '^tableList: play here' log.txt)"
   noErrors
   ;;
onlineTable)
   # Two windows with the game's own scripts log on to the lobby server ($5), sit at one
   # table by script and play four shots through playOnline, greeting each other in the
   # game chat; after every shot both hold the same balls in the same places, and a third
   # window that starts watching after the second shot holds them too after the fourth. A
   # peer's long, control-laden name and chat line are shown cut and cleaned; a shot that
   # cannot be applied leaves the tables as they are with one console line each. One
   # window's process killed mid-match: the others show the departure, and the player's
   # window offers the lobby, without a script error.
   [ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }
   source "$src/../../../scripts/xvfb.sh" && morvel_start_xvfb || fail "no display of its own"
   startLobbyServer "$5" Ann ann-token Bob bob-token Cid cid-token
   # The third shot waits for Cid to watch, however long its window takes to start.
   startSeat Ann ann-token create 4 Cid
   waitInFile Ann/console.log '^online: seat left' 90
   startSeat Bob bob-token join 4 Cid
   waitInFile Bob/console.log '^online: seat right' 90
   for name in Ann Bob; do waitInFile $name/console.log '^seat: balls 0' 60; done
   # A name of 76 bytes and a chat line of 303, both with control characters.
   longName=$(printf 'Zed%%01%%07%.0s' $(seq 25))
   longLine=$(printf 'word%%01+%.0s' $(seq 50))
   tellReader server "send game \$uplr:${longName}Z,0,-2,7"
   tellReader server "send gameChat \$chat:${longLine}end,${longName}Z"
   # A shot whose angle is no number.
   tellReader server 'send game 2:0,0,AADAfwAAAD8AAAAAAAAAAA%3d%3d'
   waitInFile Ann/console.log '^seat: balls 2' 120
   startSeat Cid cid-token watch 0
   waitInFile Cid/console.log '^online: seat watch' 90
   for name in Ann Bob; do waitInFile $name/console.log '^seat: balls 4' 150; done
   python3 "$src/../sameBalls.py" Ann/console.log Bob/console.log 1 2 3 4 || fail "the tables differ"
   for _ in $(seq 100); do
      python3 "$src/../sameBalls.py" Ann/console.log Cid/console.log last >/dev/null && break
      sleep 0.2
   done
   python3 "$src/../sameBalls.py" Ann/console.log Cid/console.log last || fail "the spectator's table differs"
   for name in Ann Bob; do
      grep -q "^online: chat $([ $name = Ann ] && echo Bob || echo Ann): hello from" $name/console.log ||
         fail "$name did not show the other's greeting"
      # The name cut to 63 bytes and the line to 240, neither with a control character.
      grep -qE '^online: chat (Zed){21} watches' $name/console.log || fail "$name: $(grep 'watches' $name/console.log)"
      line=$(tr -d '\r' <$name/console.log | sed -n 's/^online: chat \(Zed\)\{21\}: //p')
      [ "$(printf %s "$line" | tr -d '[:cntrl:]')" = "$line" ] || fail "$name shows control characters"
      [ "${#line}" -le 240 ] && [ "${#line}" -ge 150 ] && [ "${line:0:10}" = "word word " ] || fail "$name shows: $line"
      [ "$(grep -c 'ignoring PacketShot: a value is not a finite number' $name/console.log)" -eq 1 ] ||
         fail "$name: $(grep -c 'ignoring PacketShot' $name/console.log) lines for the bad shot"
   done
   kill -9 "${seatPid[Bob]}"
   waitInFile Ann/console.log '^match: Bob left the table' 30
   waitInFile Ann/console.log '^dialog: match over' 10
   waitInFile Cid/console.log '^match: Bob left the table' 30
   waitInFile Ann/console.log '^online: chat Bob left the table' 5
   for name in Ann Cid; do
      kill -0 "${seatPid[$name]}" || fail "$name's window ended"
      kill "${seatPid[$name]}"
      wait "${seatPid[$name]}"
      noScriptErrors $name
   done
   stopReading server || fail "the lobby server ended with $?: $(tail -3 server.txt)"
   ;;
lobby)
   # Online play from the menus of two windows, Ann's and Bob's, each with its own game
   # folder (preferences holding the player's name and account page) and lock folder,
   # against the lobby server ($5): both log on through "Play online", meet in the lobby
   # and chat; a copy of the lobby test client ($6), Eve, sends a line laden with markup
   # and control bytes, longer than a line is shown. Ann opens a table with "Create
   # table", Bob sees it and clicks its Play Here button, and both sit at the table.
   # The display first: it would hold the server's pipe open (startReading).
   startDisplay
   startLobbyServer "$5" Ann ann-token Bob bob-token Eve eve-token
   loginPort=$(lobbyServerPort login)
   for player in Ann Bob; do
      copyGame "$work/$player"
      mkdir -p "$work/$player/prefs"
      printf '$pref::Player::current = 1;
$pref::Player::name1 = "%s";
$pref::Player::loginURL1 = "%s";
' \
         $player "http://127.0.0.1:$loginPort/login/$player" >"$work/$player/prefs/players.cs"
      cp "$src/tableProbes.cs" "$src/lobbyProbes.cs" "$work/$player/"
      openWindowIn $player
      typeLine 'exec("tableProbes.cs"); exec("lobbyProbes.cs");'
      xdotool key grave
      logOnThroughMenu
   done
   cd "$work" && startTestClient "$6" Eve eve-token
   sayInLobby Ann "hello from Ann"
   sayInLobby Bob "hello from Bob"
   heardInLobby Bob hA "Ann: hello from Ann"
   heardInLobby Ann hB "Bob: hello from Bob"
   useWindow Ann
   askGame 'probeMember(m, "Bob");' m
   probed m members | grep -qE '(^|,)Bob(,|$)' && probed m members | grep -qE '(^|,)Ann(,|$)' ||
      fail "Ann's lobby lists $(probed m members)"
   cd "$work" && tellReader Eve "chat $(printf '\002\033')<font:Arial:40>$(printf 'y%.0s' $(seq 300))"
   heardInLobby Ann eve "Eve: "
   shown=$(probed eve chat)
   LC_ALL=C grep -q '[[:cntrl:]]' <<<"$shown" && fail "a control byte was shown: $(cat -v <<<"$shown")"
   # Cut to 252 bytes, then cleaned of the markup: the y's that are left.
   [[ "$shown" =~ ^Eve:\ y{200,252}$ ]] || fail "Eve's line was shown as ${#shown} bytes: ${shown:0:60}..."
   sitDownTogether Ann Bob
   for player in Ann Bob; do
      useWindow $player
      closeGame
      noErrors
   done
   cd "$work"
   stopReading Eve || fail "Eve ended with $?: $(tail -3 Eve.txt)"
   stopReading server || fail "the lobby server ended with $?: $(tail -3 server.txt)"
   grep -q 'ann-token\|bob-token' Ann/log.txt Bob/log.txt && fail "a token was printed"
   ;;
onlineMatch)
   # A match between two windows through the lobby server ($5), played as users play it:
   # Ann and Bob log on through "Play online", Ann opens a table with "Create table" and
   # Bob sits down with its "Play Here" button. They take turns with the mouse and the
   # power bar (playMatchByMouse.py's moves) for four shots; after each, both windows
   # hold the same balls in the same places, and after the last their screen shots show
   # the same balls at the same spots. Cid logs on after the second shot and watches:
   # after the fourth his table is theirs too. Each player types a line into the game
   # chat, which the other shows. Bob's process killed: Ann's window shows the departure,
   # its dialog's button takes her back to the lobby, and no script error was printed.
   startDisplay
   startLobbyServer "$5" Ann ann-token Bob bob-token Cid cid-token
   loginPort=$(lobbyServerPort login)
   for player in Ann Bob Cid; do
      copyGame "$work/$player"
      mkdir -p "$work/$player/prefs"
      printf '$pref::Player::current = 1;\n$pref::Player::name1 = "%s";\n$pref::Player::loginURL1 = "%s";\n' \
         $player "http://127.0.0.1:$loginPort/login/$player" >"$work/$player/prefs/players.cs"
      cp "$src/tableProbes.cs" "$src/lobbyProbes.cs" "$src/onlineProbes.cs" "$work/$player/"
   done
   for player in Ann Bob; do
      openWindowIn $player
      typeLine 'exec("tableProbes.cs"); exec("lobbyProbes.cs"); exec("onlineProbes.cs");'
      xdotool key grave
      logOnThroughMenu
   done
   sitDownTogether Ann Bob
   for shot in 1 2 3 4; do
      # The shooter's window says so ("turn: player P aims") once the server gave it the turn.
      for _ in $(seq 300); do
         ann=$(grep -c '^turn: player 0 aims' "$work/Ann/console.log")
         bob=$(grep -c '^turn: player 1 aims' "$work/Bob/console.log")
         [ $((ann + bob)) -ge $shot ] && break
         sleep 0.2
      done
      [ $((ann + bob)) -ge $shot ] || fail "nobody's turn for shot $shot"
      shooter=Ann player=0
      [ "$bob" -gt "$(grep -c '^shoot: ' "$work/Bob/console.log")" ] && shooter=Bob player=1
      useWindow $shooter
      python3 "$src/../playMatchByMouse.py" "$window" 300 $player 1 >>"$work/mouse.txt" ||
         fail "shot $shot by $shooter: $(tail -2 "$work/mouse.txt")"
      for player in Ann Bob; do waitInFile "$work/$player/console.log" "^seat: balls $shot " 120; done
      python3 "$src/../sameBalls.py" "$work/Ann/console.log" "$work/Bob/console.log" $shot ||
         fail "the tables differ after shot $shot"
      if [ $shot = 2 ]; then
         openWindowIn Cid
         typeLine 'exec("tableProbes.cs"); exec("lobbyProbes.cs"); exec("onlineProbes.cs");'
         xdotool key grave
         logOnThroughMenu
         askGame 'ruxRefreshLobby(); ruxGameSpectate(ruxLobbyObj.getObject(0).tableId); probeEcho("spectate", "end", "");' spectate
         waitForLog '^online: seat watch' 60
      fi
   done
   for _ in $(seq 100); do
      python3 "$src/../sameBalls.py" "$work/Ann/console.log" "$work/Cid/console.log" last >/dev/null && break
      sleep 0.2
   done
   python3 "$src/../sameBalls.py" "$work/Ann/console.log" "$work/Cid/console.log" last || fail "Cid's table differs"
   for player in Ann Bob; do
      useWindow $player
      mkdir -p shots
      # Without the cue and the guide, which follow the aim of the pointer moving about.
      askGame 'PoolCue.show(false); probeScreenShot(shot, "shots/table.png");' shot
   done
   python3 "$src/../sameTablePictures.py" "$work/Ann/shots/table.png" "$work/Bob/shots/table.png" \
      "$work/Ann/console.log" 4 shot ||
      fail "the screen shots differ"
   for player in Ann Bob; do
      useWindow $player
      askGame 'probePoint(chat, OnlineChatEntry);' chat
      travelAndClick $(probed chat point)
      xdotool type --delay 15 "hello from $player"
      xdotool key Return
   done
   waitInFile "$work/Ann/console.log" '^online: chat Bob: hello from Bob' 30
   waitInFile "$work/Bob/console.log" '^online: chat Ann: hello from Ann' 30
   kill -9 "${windowPid[Bob]}"
   useWindow Ann
   waitForLog '^match: Bob left the table$' 30
   waitForLog '^dialog: match over$' 10
   askGame 'probePoint("toLobby", MatchDialogMenu); probeEcho("toLobby", "text", MatchDialogMenu.getText());' toLobby
   [ "$(probed toLobby text)" = Lobby ] || fail "the dialog offers $(probed toLobby text)"
   travelAndClick $(probed toLobby point)
   askGame 'probeEcho("backAt", "screen", Canvas.getContent().getName()); probeEcho("backAt", "end", "");' backAt
   [ "$(probed backAt screen)" = LobbyScreen ] || fail "Ann went to $(probed backAt screen)"
   for player in Ann Cid; do
      useWindow $player
      closeGame
      noErrors
   done
   cd "$work" && stopReading server || fail "the lobby server ended with $?: $(tail -3 server.txt)"
   tr -d '\r' <Ann/console.log | grep -E '^(online|match|groups|turn|shoot|dialog): |^(frame|shot) [0-9]' >match.log
   ;;
onlineMenu)
   # Log-ons from the menu that go nowhere, then one that reaches the lobby server ($5)
   # and comes back: Ann's account page refuses her, and the menu shows the page's
   # message as plain text; Bob has no account page, and the menu says where to set one;
   # with the server's page Ann reaches the lobby, and "Back" logs her off to the menu.
   # Logged on again she watches the table where copies of the lobby test client ($6),
   # Bob and Cid, play, through "Watch", until the server drops her connections.
   startDisplay
   startLobbyServer "$5" Ann ann-token Bob bob-token Cid cid-token
   startTestClient "$6" Bob bob-token
   tellReader Bob 'join 0 -3'
   startTestClient "$6" Cid cid-token
   tellReader Cid 'join -1 -3'
   waitInFile server.txt '^table 1: Cid sits in seat 1$' 30
   copyGame "$work/player"
   mkdir -p "$work/player/prefs"
   printf '<html><head><title>Log on</title></head><body><input id="MP_result" value="REFUSED">%s</body></html>\n' \
      "<input id=\"MP_message\" value=\"Wrong &lt;color:ff0000&gt;token$(printf '\001') for Ann\">" >"$work/player/refused.html"
   printf '$pref::Player::current = 1;\n$pref::Player::name1 = "Ann";\n$pref::Player::name2 = "Bob";\n%s\n' \
      "\$pref::Player::loginURL1 = \"file://$work/player/refused.html\";" >"$work/player/prefs/players.cs"
   cp "$src/tableProbes.cs" "$src/lobbyProbes.cs" "$work/player/"
   openWindowIn player
   typeLine 'exec("tableProbes.cs"); exec("lobbyProbes.cs");'
   xdotool key grave
   askGame 'probePoint(online, MainMenuOnline);' online
   travelAndClick $(probed online point)
   waitForLog '^online: ended: ' 60
   askGame 'probeShown(refused, MainMenuHint);' refused
   # Bob's slot, the third.
   travelAndClick 400 284
   travelAndClick $(probed online point)
   waitForLog '^menu: no account page$' 30
   askGame 'probeShown(none, MainMenuHint);' none
   askGame "\$pref::Player::loginURL1 = \"http://127.0.0.1:$(cd "$work" && lobbyServerPort login)/login/Ann\"; probeEcho(url, end);" url
   travelAndClick 400 242
   logOnThroughMenu
   askGame 'probePoint(logoff, LobbyBack);' logoff
   travelAndClick $(probed logoff point)
   waitForLog '^online: ended: ' 60 2
   askGame 'probeShown(loggedOff, MainMenuHint);' loggedOff
   logOnThroughMenu
   askGame 'probeShown(fullTables, LobbyFullTables); probePoint(spectate, LobbyWatch);' spectate
   travelAndClick $(probed spectate point)
   waitInFile "$work/server.txt" '^table 1: Ann watches$' 30
   # The server drops her table's connections: the menu says so.
   tellReader server 'close game'
   tellReader server 'close gameChat'
   waitForLog '^online: ended: ' 60 3
   askGame 'probeShown(dropped, MainMenuHint);' dropped
   closeGame
   cd "$work"
   for name in Bob Cid server; do stopReading $name || fail "$name ended with $?: $(tail -3 $name.txt)"; done
   cd "$work/player"
   [ "$(probed refused text)" = "MainMenu|Wrong token for Ann" ] || fail "the refusal showed $(probed refused text | cat -v)"
   [ "$(probed none text)" = 'MainMenu|No account page for this player: set $pref::Player::loginURL2 in prefs/players.cs.' ] ||
      fail "without an account page the menu showed $(probed none text)"
   [ "$(probed loggedOff text)" = "MainMenu|Logged off." ] || fail "Back showed $(probed loggedOff text)"
   [ "$(probed fullTables text)" = "LobbyScreen|Bob - Cid" ] || fail "the full tables offered: $(probed fullTables text)"
   [ "$(probed dropped text)" = "MainMenu|The connection to the server was lost." ] ||
      fail "with the connections dropped the game showed $(probed dropped text)"
   annsPeer=$(sed -n 's/^lobby: peer \([0-9]*\) logged on as Ann$/\1/p' "$work/server.txt" | head -1)
   grep -q "^lobby: peer $annsPeer closed" "$work/server.txt" || fail "Back left the lobby connection open"
   noErrors
   ;;
menu)
   # The main menu opens at the start: a game asked for without a name asks for one, and
   # the selected empty slot takes it as typed; a name typed over "[New User]" in another
   # slot plays against the computer through the game's one entry point; both are kept
   # for the next start.
   openGameWindow
   typeLine 'function playAgainstComputer(%level, %name) { echo("play " @ %level @ " " @ %name); }'
   xdotool key grave
   clickAt 400 436
   waitForLog '^menu: a name is needed$' 30
   xdotool type --delay 30 "Alice"
   clickAt 400 436
   waitForLog '^play ' 60
   playNormalAsAnn
   # A close asked for while the click still waits in the game's queue would be taken first.
   waitForLog '^play ' 60 2
   closeGame
   [ "$(grep '^play ' log.txt | tr '\n' ,)" = "play normal Alice,play normal Ann," ] ||
      fail "the games were for $(grep '^play ' log.txt | tr '\n' ,)"
   startGame
   typeLine 'echo("slots " @ MainMenu.slotName(0) @ "," @ MainMenu.slotName(1) @ " on " @ Canvas.getContent().getName());'
   typeLine 'quit();'
   waitForExit
   grep -q '^slots Alice,Ann on MainMenu$' log.txt || fail "the names were not kept: $(tail -3 log.txt)"
   noErrors
   ;;
editor)
   # The GUI editor as the README shows it, on the main screen: the control tree by clicks
   # and arrow keys, File > Save then File > Open, the class drop-down, an open menu over
   # the screen, F10.
   openGameWindow
   typeLine 'package Watch { function GuiEditorTree::onSelect(%t, %o) { echo("tree selects " @ %o.getClassName()); Parent::onSelect(%t, %o); } };'
   typeLine 'activatePackage(Watch); $shipped = nameToID(MainScreen);'
   typeLine 'GuiEdit(MainScreen, "ui/mainScreenCopy.gui");'
   xdotool key grave
   sleep 0.5
   # The GUI's row (its box in front, the tree at 580 44), its text child below it.
   clickAt 680 54
   for key in Down Left Left Down Right Down; do xdotool key $key; sleep 0.3; done
   clickAt 587 54
   clickAt 680 54
   xdotool key Down
   clickAt 587 54
   xdotool key Down
   sleep 0.3
   # File > Save, and with the menu open the edited screen stays in view.
   clickAt 15 10
   import -window "$window" menu.png
   clickAt 30 47
   clickAt 15 10
   clickAt 30 30
   xdotool key Return
   sleep 0.5
   clickAt 690 30
   xdotool key Escape
   xdotool key F10
   sleep 0.3
   xdotool key grave
   sleep 0.3
   typeLine 'echo("editing " @ isObject(GuiEditor) @ ", shows " @ Canvas.getContent().getName() @ " " @ (Canvas.getContent() != $shipped));'
   typeLine 'echo("label " @ GuiEditorClassPopUp.getText() @ ", canvas offered " @ (GuiEditorClassPopUp.findText(GuiCanvas) >= 0));'
   typeLine 'quit();'
   waitForExit
   selects=$(sed -n 's/^tree selects //p' log.txt | tr '\n' ' ')
   [ "$selects" = "GuiControl GuiTextCtrl GuiControl GuiTextCtrl GuiControl GuiTextCtrl " ] ||
      fail "the tree walked $selects"
   [ -s ui/mainScreenCopy.gui ] || fail "File > Save wrote nothing"
   grep -q '^editing 0, shows MainScreen 1$' log.txt || fail "F10 or File > Open failed: $(tail -4 log.txt)"
   grep -q '^label New control..., canvas offered 0$' log.txt || fail "the class list: $(tail -3 log.txt)"
   screen=$(convert menu.png -format '%[pixel:p{300,300}]' info:)
   [ "$screen" = "srgb(16,40,24)" ] || fail "with a menu open the screen shows $screen"
   noErrors
   ;;
tableShots)
   # Takes and checks a picture of the table screen, its probe lines tagged $1, in
   # shots/table$2.png.
   shootTable() {
      typeLine "probeScreenShot($1, \"shots/table$2.png\");"
      waitForLog "^probe $1 end" 60
      python3 "$src/../checkTableShot.py" "shots/table$2.png" console.log "$1" \
         "$src/../../../game/pool/makePictures.py"
   }
   # The table screen at the start of a frame, at 800 x 600 and at 1024 x 768: the cloth,
   # the cue ball, the apex ball, the cushion, the pockets and the scoreboard where the
   # game says they are, in the colours their pictures are made of.
   openGameWindow
   cp "$src/tableProbes.cs" .
   typeLine 'exec("tableProbes.cs");'
   typeLine 'playAgainstComputer("normal", "Ann");'
   waitForLog '^turn: player 0 aims' 60
   # On a busy machine the lines typed so far may run before the game's first time event,
   # which steps no scene, and a scene draws no object before its first step: the
   # pictures wait for a step of the table.
   typeLine 'probeTableStepped(0);'
   waitForLog '^probe 0 stepped' 60
   for size in 800x600 1024x768; do
      if [ "$size" != 800x600 ]; then
         typeLine "setScreenMode(${size%x*}, ${size#*x}, 32, false);"
         # A new mode may make the window anew.
         findGameWindow 30
         focusWindow
      fi
      shootTable "${size%x*}" "$size" || wrong="${wrong:-} $size"
   done
   [ -z "${wrong:-}" ] || fail "the table at$wrong"
   # At 1024 x 768 the console's log ends above its input line and the names have more
   # room; back at 800 x 600 the mojo meter is where it started, halfway down the table.
   typeLine 'probeScreenLayout(l1024);'
   waitForLog '^probe l1024 end' 60
   typeLine 'setScreenMode(800, 600, 32, false);'
   findGameWindow 30
   focusWindow
   typeLine 'probeScreenLayout(l800);'
   waitForLog '^probe l800 end' 60
   typeLine 'quit();'
   waitForExit
   box() { probed "$1" "box $2"; }
   read -r _ logTop _ logHeight <<<"$(box l1024 ConsoleScrollView)"
   read -r _ entryTop _ _ <<<"$(box l1024 ConsoleEntry)"
   [ $((logTop + logHeight)) -le "$entryTop" ] || fail "the console log reaches $((logTop + logHeight)), its input line starts at $entryTop"
   for size in l1024 l800; do
      read -r _ meterTop _ meterHeight <<<"$(box $size MojoMeter)"
      read -r _ tableTop _ tableHeight <<<"$(box $size TableView)"
      [ $((meterTop * 2 + meterHeight - tableTop * 2 - tableHeight)) -le 1 ] && [ $((meterTop * 2 + meterHeight - tableTop * 2 - tableHeight)) -ge -1 ] ||
         fail "at $size the mojo meter's middle is at $((meterTop + meterHeight / 2)), the table's at $((tableTop + tableHeight / 2))"
   done
   awk -v a="$(probed l800 nameRoom)" -v b="$(probed l1024 nameRoom)" 'BEGIN { exit !(a > 250 && b > a) }' ||
      fail "room for the names: $(probed l800 nameRoom) at 800 x 600, $(probed l1024 nameRoom) at 1024 x 768"
   noErrors
   ;;
playShot)
   # A game against the computer from the menu: the power bar dragged and let go shoots,
   # the balls move, and once they stop the computer strikes within its shot delay.
   openGameWindow
   playFromMenu
   askGame 'probeWatchTurns(); probeBalls(0);' 0
   # A click west of the cue ball: the cue points east, at the rack.
   travelAndClick $(westOfCueBall 0 12)
   # A shot that pots a ball leaves the turn with the player: he shoots again.
   for shot in 1 2 3 4 5 6; do
      dragPowerBar 80 0
      waitForLog "$SHOOT" 10 "$shot"
      waitForLog "^shot $shot frame [0-9]+: shooter 0 " 300
      tr -d '\r' <console.log | grep -qE "^shot $shot frame [0-9]+: .* next 1$" && break
      waitForLog '^turn: player 0 aims' 60 $((shot + 1))
   done
   waitForLog "^shot $((shot + 1)) frame [0-9]+: shooter 1 " 300
   askGame 'probeBalls(1);' 1
   closeGame
   grep -qE '^shot 1 frame 1: shooter 0 inhand none first Ball' log.txt || fail "the break hit no ball"
   [ "$(probed 0 ball | grep -v CueBall)" != "$(probed 1 ball | grep -v CueBall)" ] || fail "the balls did not move"
   # The computer's strike: the balls at rest, its delay kept to within a late frame.
   read -r delay decided rest struck <<<"$(sed -n 's/^probe watch //p' log.txt |
      awk '$1 == "delay" { d = $2; t = $4 } $1 == "strike" && $2 == 1 { print d, t, $4, $6; exit }')"
   [ "$rest" = 1 ] || fail "the computer struck with the balls rolling ($rest)"
   [ $((struck - decided)) -ge "$delay" ] && [ $((struck - decided)) -le $((delay + 1500)) ] ||
      fail "the computer struck $((struck - decided)) ms after its turn began, its delay $delay ms"
   noErrors
   ;;
autoplayWindow)
   # The computer against itself in the window: each shot aimed with the guide drawn,
   # three shots played without a script error, then the window closed.
   openGameWindow -autoplay -seed 3 -race 1
   cp "$src/tableProbes.cs" .
   typeLine 'exec("tableProbes.cs"); probeWatchTurns();'
   waitForLog '^probe watch guide ' 120 3
   waitForLog '^shot 3 frame ' 300
   closeGame
   guides=$(sed -n 's/^probe watch guide //p' log.txt)
   ! grep -qv '^1 ' <<<"$guides" || fail "the guide was not up while the computer aimed: $guides"
   grep -qE ' m2dPoolBall:Ball[0-9]+$' <<<"$guides" || fail "the guide hit no ball: $guides"
   noErrors
   ;;
matchByMouse)
   # A whole match against the computer (race to 1) played through the window with the
   # mouse and keyboard only: the driver aims, places the cue ball in hand, sets spin on
   # some shots and shoots with the power bar; the match ends and its log keeps the rules.
   # Its sound is recorded (as in breakSounds) and measured per shot type in sounds.txt.
   # It takes minutes, so it is run by hand (processTest.sh MORVEL tests/game/process
   # WORK_DIR matchByMouse, with DISPLAY set), not by ctest; driver.txt tells how each
   # shot went.
   recordSound
   openGameWindow
   typeLine '$Match::race = 1;'
   playFromMenu
   askGame 'probeSoundTimes(); probeCue(0);' 0
   python3 "$src/../playMatchByMouse.py" "$window" 1500 | tee driver.txt
   [ "${PIPESTATUS[0]}" = 0 ] || fail "the driver did not finish the match"
   closeGame
   grep -E '^(match|frame [0-9]+|shot [0-9]+ frame [0-9]+|groups): ' log.txt >played.match
   python3 "$src/checkMatchLog.py" played.match || fail "the log breaks the rules"
   python3 "$src/../soundCapture.py" capture.wav log.txt | tee sounds.txt
   [ "${PIPESTATUS[0]}" = 0 ] || fail "the match's sounds: $(tail -1 sounds.txt)"
   noErrors
   ;;
aimHolds)
   # The aim holds: a click west of the cue ball aims east and fixes the aim, and the
   # pointer's way to the power bar over the table does not turn the cue. The arrow keys:
   # a tap turns 0.25 degrees, with Shift 0.05; held, they turn ever faster. Space held
   # and let go shoots, at the aim, with the power it reached.
   openGameWindow
   playFromMenu
   askGame 'probeBalls(0);' 0
   read -r x y <<<"$(westOfCueBall 0 12)"
   # Before the click the pointer aims: north-west of the ball, then the click west of it.
   travelTo "$x" $((y - 80))
   askGame 'probeCue(1);' 1
   travelAndClick "$x" "$y"
   askGame 'probeCue(7);' 7
   read -r left top width height <<<"$(probed 0 'box PowerBar')"
   travelTo $((left + width / 2)) $((top + height / 2)) 20
   askGame 'probeCue(2);' 2
   xdotool key Left
   askGame 'probeCue(3);' 3
   xdotool key shift+Left
   askGame 'probeCue(4);' 4
   xdotool keydown Left; sleep 1; xdotool keyup Left
   askGame 'probeCue(5);' 5
   xdotool keydown Right; sleep 2; xdotool keyup Right
   askGame 'probeCue(6);' 6
   xdotool keydown space; sleep 1.2; xdotool keyup space
   waitForLog "$SHOOT" 10
   closeGame
   angle() { probed "$1" cue | cut -d' ' -f1; }
   turned() { awk -v a="$(angle "$1")" -v b="$(angle "$2")" 'BEGIN { d = a - b; print d < 0 ? -d : d }'; }
   awk -v a="$(angle 1)" 'BEGIN { exit !(a > 100 && a < 170) }' || fail "the pointer did not aim before the click: $(angle 1)"
   awk -v a="$(angle 7)" 'BEGIN { exit !(a > 89.5 && a < 90.5) }' || fail "the click west of the ball aimed at $(angle 7)"
   [ "$(angle 2)" = "$(angle 7)" ] || fail "the aim moved on the way to the power bar: $(angle 7), then $(angle 2)"
   [ "$(turned 3 2)" = 0.25 ] || fail "a tap turned $(turned 3 2) degrees"
   [ "$(turned 4 3)" = 0.05 ] || fail "a tap with Shift turned $(turned 4 3) degrees"
   one=$(turned 5 4) two=$(awk -v a="$(angle 6)" -v b="$(angle 5)" 'BEGIN { print a - b }')
   awk -v one="$one" -v two="$two" 'BEGIN { exit !(one > 3 && one < 40 && two > 2.5 * one) }' ||
      fail "held for 1 s the cue turned $one degrees, for 2 s the other way $two"
   read -r _ _ shotAngle _ power _ <<<"$(grep -E "$SHOOT" log.txt)"
   awk -v a="$shotAngle" -v b="$(angle 6)" -v p="$power" 'BEGIN { d = a - b; exit !(d * d < 1e-6 && p > 0.3 && p < 0.9) }' ||
      fail "Space shot at $shotAngle with power $power, the cue at $(angle 6)"
   noErrors
   ;;
spinBreaks)
   # Draw and follow picked on the spin picker, on two breaks straight at the apex ball:
   # with draw the cue ball comes back far west after the hit, with follow it stays up
   # the table, by the rack.
   openGameWindow
   playFromMenu
   for spin in draw follow; do
      tag=${spin:0:1}
      askGame "probeBalls(\"b$tag\"); probeTrackCueBall(\"t$tag\");" "b$tag"
      travelAndClick $(westOfCueBall "b$tag" 12)
      travelAndClick $(spinPoint "b$tag" "$([ $spin = draw ] && echo 270 || echo 90)" 0.8)
      dragPowerBar 80 "b$tag"
      waitForLog "^probe t$tag end" 120
      if [ $spin = draw ]; then
         xdotool key grave
         typeLine 'restartPoolGame();'
         xdotool key grave
         waitForLog '^turn: player 0 aims' 60 2
      fi
   done
   closeGame
   grep -E "$SHOOT" log.txt >shots.txt
   english() { sed -n "$1p" shots.txt | awk '{ print $7, $8 }'; }
   awk -v e="$(english 1)" 'BEGIN { split(e, w, " "); exit !(w[1] > 265 && w[1] < 275 && w[2] > 0.7) }' ||
      fail "the draw shot took english $(english 1)"
   awk -v e="$(english 2)" 'BEGIN { split(e, w, " "); exit !(w[1] > 85 && w[1] < 95 && w[2] > 0.7) }' ||
      fail "the follow shot took english $(english 2)"
   read -r drawMax drawEnd <<<"$(probed td track)"
   read -r followMax followEnd <<<"$(probed tf track)"
   awk -v m="$drawMax" -v e="$drawEnd" 'BEGIN { exit !(m < 20 && e < m - 5) }' ||
      fail "with draw the cue ball reached $drawMax and stopped at $drawEnd"
   awk -v m="$followMax" -v e="$followEnd" -v d="$drawEnd" 'BEGIN { exit !(m > 17 && e > 0 && e > d + 20) }' ||
      fail "with follow the cue ball reached $followMax and stopped at $followEnd (with draw at $drawEnd)"
   noErrors
   ;;
breakSounds)
   # The window starts the audio at start-up: a break played through the window sounds
   # with the balls' clicks and the cushions' knocks, and the mix stays below full scale.
   recordSound
   openGameWindow
   playFromMenu
   askGame 'probeBalls(0); probeSoundTimes();' 0
   travelAndClick $(westOfCueBall 0 12)
   dragPowerBar 95 0
   waitForLog '^shot 1 frame ' 120
   closeGame
   grep -q 'No sound' log.txt && fail "the audio did not start: $(grep 'No sound' log.txt)"
   python3 "$src/../soundCapture.py" capture.wav log.txt --break | tee sounds.txt
   [ "${PIPESTATUS[0]}" = 0 ] || fail "the break's sounds: $(tail -1 sounds.txt)"
   noErrors
   ;;
windowLost)
   # A window destroyed by another program, not through its close button, is taken as a
   # close request: the session ends as with the close button, without an X error.
   openGameWindow
   xdotool windowclose "$window"
   waitForExit
   grep -q '^Morvel session ended.$' log.txt || fail "onExit did not run: $(tail -3 log.txt)"
   grep -q 'X Error' err.txt && fail "an X error: $(grep -A2 'X Error' err.txt | head -3)"
   ;;
windowStarts)
   # Programs started several at once on one display each get their window: the OpenGL
   # device is found every time.
   [ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }
   source "$src/../../../scripts/xvfb.sh" && morvel_start_xvfb || fail "no display of its own"
   printf '%s\n' 'exec("defaults.cs");' 'echo("created " @ createCanvas("Morvel"));' 'quit();' >start.cs
   startOne() {
      mkdir -p "$1/run" && chmod 700 "$1/run" && cp start.cs "$src/../../../game/defaults.cs" "$1/" && cd "$1" &&
         XDG_RUNTIME_DIR="$PWD/run" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$morvel" start.cs </dev/null >out.txt 2>&1
   }
   for round in 1 2 3 4; do
      starts=()
      for at in 1 2 3 4; do
         startOne "start$round$at" &
         starts+=($!)
      done
      wait "${starts[@]}"
   done
   for out in start*/out.txt; do
      grep -qx 'created 1' "$out" ||
         fail "${out%/out.txt} got no window: $(grep -E 'probe|detected|createCanvas' "$out" | head -5)"
   done
   ;;
nodevice)
   # No display at all: createCanvas typed at the terminal console fails in one line,
   # nothing tries to draw, and the console goes on.
   echo 'enableWinConsole(true);' >main.cs
   printf '%s\n' 'echo("created " @ createCanvas("x"));' 'echo("still here");' 'quit();' |
      env -u DISPLAY -u WAYLAND_DISPLAY "$morvel" >out.txt 2>err.txt || fail "exit code $?"
   [ "$(grep -c '^createCanvas: no display device could be activated.$' out.txt)" = 1 ] ||
      fail "not one missing-device line: $(cat out.txt)"
   grep -q '^created 0$' out.txt || fail "createCanvas did not fail"
   grep -q '^still here$' out.txt || fail "the console stopped"
   grep -q 'Could not load this' out.txt && fail "drawing without a device: $(grep -c 'Could not load' out.txt) lines"
   ;;
*)
   fail "unknown scenario $scenario"
   ;;
esac
echo "PASS: $scenario"

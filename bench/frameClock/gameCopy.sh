# Sourced by the frame-timing scripts: builds frameClock.so and copies game/ into a
# working folder removed on exit, then enters the copy. Sets $work, and $framed: the
# command prefix under which the program writes frameClock's figures to $work/frames.txt
# (env runs the program in its own place, so $! of a background run is the program's).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -shared -fPIC -o "$work/frameClock.so" "$here/frameClock.c" -ldl
cp -r "$here/../../game" "$work/game"
mkdir -m 700 "$work/run"
cd "$work/game"
framed=(env XDG_RUNTIME_DIR="$work/run" FRAME_CLOCK_OUT="$work/frames.txt" LD_PRELOAD="$work/frameClock.so")

#!/usr/bin/env bash
# Starts a private virtual display for the display tests and exports DISPLAY.
# Sourced by test.sh; the server is stopped when the sourcing shell exits.
# Usage: morvel_start_xvfb
morvel_start_xvfb() {
  # The server picks a free display itself and writes its number once it listens, so
  # tests starting displays at the same time never share one.
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number" >/dev/null 2>&1 &
  MORVEL_XVFB_PID=$!
  local tries
  for tries in $(seq 1 100); do
    if [ -s "$number" ]; then
      export DISPLAY=":$(head -1 "$number")"
      rm -f "$number"
      # Mesa's software renderer, so results do not depend on the machine's GPU.
      export LIBGL_ALWAYS_SOFTWARE=1
      # The pointer waits in the far corner, outside every test window: a window
      # opened or closed under it would otherwise send the others real pointer
      # motion and focus changes in the middle of their synthetic input.
      command -v xdotool >/dev/null && xdotool mousemove 1279 1023 2>/dev/null
      trap 'kill "$MORVEL_XVFB_PID" 2>/dev/null' EXIT
      return 0
    fi
    kill -0 "$MORVEL_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill "$MORVEL_XVFB_PID" 2>/dev/null
  rm -f "$number"
  echo "Could not start Xvfb" >&2
  return 1
}

#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the desktop demo, clicks each given
# window point with xdotool and prints what the demo printed. Every wait is bounded, so a demo
# that never shows a window or never answers cannot hang the test run.
#   click_session.sh DEMO WIDTH HEIGHT X1 Y1 [X2 Y2 ...]
set -u
demo=$1 width=$2 height=$3
shift 3
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$demo" --window "${width}x${height}" --seconds 40 >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/../session_lib.sh"

if ! wait_for '^ready' 200; then
    echo "session: the demo never showed a frame"
    cat "$out"
    kill "$pid" 2>/dev/null
    exit 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
if [ -z "$wid" ]; then
    echo "session: no visible window named Snipwell"
    cat "$out"
    kill "$pid" 2>/dev/null
    exit 1
fi

clicks=0
while [ "$#" -ge 2 ]; do
    timeout 10 xdotool mousemove --window "$wid" --sync "$1" "$2" mousedown 1 mouseup 1
    clicks=$((clicks + 1))
    shift 2
    # Give the demo a few frames to pump the press before the next one.
    sleep 0.3
done
# The demo prints a line per press it saw; wait until at least one shows up (or time runs out).
wait_for '^click' 50
timeout 5 xdotool key --window "$wid" Escape
i=0
while kill -0 "$pid" 2>/dev/null && [ "$i" -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
kill "$pid" 2>/dev/null
echo "session: sent $clicks clicks"
cat "$out"

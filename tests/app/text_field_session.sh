#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the text field sample, clicks the
# field at window pixel (X, Y), types into it with xdotool (a blank, a doubled dot and letters past
# the limit among the keys), deletes with Backspace, submits with Return, then presses Backspace
# once more with no field focused. Prints the sample's lines. Every wait is bounded.
#   text_field_session.sh SAMPLE X Y
set -u
sample=$1 x=$2 y=$3
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$sample" --seconds 60 >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

if ! wait_for '^ready' 300; then
    echo "session: the sample never showed its screen"
    cat "$out"
    kill "$pid" 2>/dev/null
    exit 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
# No --sync: the field's centre is the screen's, where the pointer already is, and --sync
# would wait for a move that never comes.
timeout 10 xdotool mousemove --window "$wid" "$x" "$y"
sleep 0.2
timeout 10 xdotool mousedown 1
sleep 0.2
timeout 10 xdotool mouseup 1
sleep 0.5
timeout 20 xdotool type --delay 40 'jo e@mail..comm'
timeout 10 xdotool key BackSpace
timeout 20 xdotool type --delay 40 'm!!'
timeout 10 xdotool key Return
wait_for '^end ' 50 || echo "session: no end of the edit"
timeout 10 xdotool key BackSpace
wait_for '^game key back' 50 || echo "session: the game never saw Back"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$out"

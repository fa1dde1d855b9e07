#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the game on a fresh data folder, waits
# for the first-run onboarding, clicks its button with xdotool at window pixel (X, Y) and reports
# whether the first client came in. Every wait is bounded.
#   game_click_session.sh GAME DATA_DIR X Y
set -u
game=$1 data=$2 x=$3 y=$4
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --progress --seconds 60 --quiet >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

if ! wait_for '(Barber)' 400; then
    echo "session: the game never reached the salon"
    cat "$out"
    kill "$pid" 2>/dev/null
    exit 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
# The onboarding button shows 1.5 s after the salon opens.
sleep 3
timeout 10 xdotool mousemove --window "$wid" --sync "$x" "$y" mousedown 1
sleep 0.2
timeout 10 xdotool mouseup 1
if wait_for 'client=' 100; then echo "session: client arrived"; else echo "session: no client"; fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$out"

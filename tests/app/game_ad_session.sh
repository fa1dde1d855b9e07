#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the game on a data folder saved at the
# special client's level, lets the bot tap its video button, and once the video's card is up
# clicks the card's close button with xdotool at window pixel (X, Y). Prints the game's output.
#   game_ad_session.sh GAME DATA_DIR X Y
set -u
game=$1 data=$2 x=$3 y=$4
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --bot --seconds 60 >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

if ! wait_for 'Showing rewarded ad' 600; then
    echo "session: the video never showed"
    cat "$out"
    kill "$pid" 2>/dev/null
    exit 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
# The card is up once the ad has displayed (a tenth of a second); the video runs 15 s.
sleep 1
timeout 10 xdotool mousemove --window "$wid" --sync "$x" "$y" mousedown 1
sleep 0.2
timeout 10 xdotool mouseup 1
if wait_for 'Rewarded ad dismissed' 50; then echo "session: the video closed"; else echo "session: the video stayed"; fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$out"

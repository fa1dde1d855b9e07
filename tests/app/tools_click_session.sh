#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the game on a data folder saved at a
# later level with coins to spend, and with xdotool clicks opens the tools screen from the home
# screen, buys the second shampoo bottle and goes back. Prints "session: ..." lines and the game's
# output. Every wait is bounded. With SHOTS set to a folder, the window is saved there at each step.
#   tools_click_session.sh GAME DATA_DIR
set -u
game=$1 data=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --progress --seconds 90 --quiet >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$out"
    exit "$1"
}

if ! wait_for 'client=' 400; then
    echo "session: no client came in"
    finish 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
step=0
shot() {
    step=$((step + 1))
    if [ -n "${SHOTS:-}" ]; then import -window "$wid" "$SHOTS/tools-$step-$1.png"; fi
}
# A click at logical pixel (X, Y) of the 1080 x 1920 screen (y up) in the 720 x 1280 window.
click() {
    wx=$(( $1 * 720 / 1080 ))
    wy=$(( (1920 - $2) * 1280 / 1920 ))
    timeout 10 xdotool mousemove --window "$wid" 1 1
    timeout 10 xdotool mousemove --window "$wid" --sync "$wx" "$wy" mousedown 1
    sleep 0.15
    timeout 10 xdotool mouseup 1
    sleep 0.6
}

# The client walks to the reception and the home screen's buttons grow in.
sleep 6
shot home
click 173 902      # Tools
shot tools
click 519 1508     # the second shampoo bottle, for coins
if wait_for 'meta=tool buy' 50; then echo "session: bought"; else echo "session: nothing bought"; fi
shot bought
click 540 225      # Back
shot back
finish 0

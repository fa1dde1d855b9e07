#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the game on a data folder saved at
# level index 3 (where the home screen shows the training button), clicks the training button,
# places the free item on the first slot, drags the camera along the salon, waits for the first
# client to pay and goes back to the salon by the Back button, all with xdotool. Prints
# "session: ..." lines and the game's output. Every wait is bounded. With SHOTS set to a folder,
# the window is saved there at each step (ImageMagick's import).
#   training_click_session.sh GAME DATA_DIR
set -u
game=$1 data=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --progress --quiet --seconds 150 >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$out"
    exit "$1"
}

if ! wait_for 'scene=2' 400; then
    echo "session: the game never reached the salon"
    finish 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
step=0
shot() {
    step=$((step + 1))
    if [ -n "${SHOTS:-}" ]; then import -window "$wid" "$SHOTS/training-$step-$1.png"; fi
}
# Window pixel of logical pixel (X, Y) of the 1080 x 1920 screen (y up) in the 720 x 1280 window.
wx() { echo $(( $1 * 720 / 1080 )); }
wy() { echo $(( (1920 - $1) * 1280 / 1920 )); }
click() {
    # A move with --sync waits for the pointer to move: come from the corner, even to the same place.
    timeout 10 xdotool mousemove --window "$wid" 1 1
    timeout 10 xdotool mousemove --window "$wid" --sync "$(wx "$1")" "$(wy "$2")" mousedown 1
    sleep 0.15
    timeout 10 xdotool mouseup 1
    sleep 0.5
}
drag() {  # from (X1, Y) to (X2, Y) in ten moves
    timeout 10 xdotool mousemove --window "$wid" --sync "$(wx "$1")" "$(wy "$3")" mousedown 1
    i=1
    while [ "$i" -le 10 ]; do
        x=$(( $1 + ($2 - $1) * i / 10 ))
        timeout 10 xdotool mousemove --window "$wid" --sync "$(wx "$x")" "$(wy "$3")"
        sleep 0.03
        i=$((i + 1))
    done
    timeout 10 xdotool mouseup 1
    sleep 0.5
}

# The client walks in and the home screen shows its buttons, the training button among them.
sleep 8
shot home
click 907 576      # Training
if ! wait_for 'meta=training enter' 100; then
    echo "session: the training centre did not open"
    finish 1
fi
echo "session: training centre opened"
sleep 1.5
click 540 1460     # the first slot's plus icon
shot list
click 840 1498     # the haircut chair, free
if ! wait_for 'meta=training place item=Haircut_Chair how=free' 50; then
    echo "session: the free item was not placed"
    finish 1
fi
echo "session: free item placed"
drag 760 400 1000  # along the salon and back
drag 400 760 1000
shot placed
# Back is open from 3 s on; the bot-free player waits for a client to pay first.
i=0
while [ "$i" -lt 60 ] && ! grep -q 'money=[1-9]' "$out"; do sleep 1; i=$((i + 1)); done
shot living
click 160 1810     # Back
if ! wait_for 'meta=training back' 60; then
    echo "session: Back did not return to the salon"
    finish 1
fi
sleep 2
shot salon
if tail -n 3 "$out" | grep -q 'scene=2'; then echo "session: back in the salon"; fi
finish 0

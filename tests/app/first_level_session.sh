#!/bin/sh
# Runs inside its own X server (started by xvfb-run): a new player's first level, played with the
# mouse in the 720 x 1280 window. From a new data folder it presses "Let's go!", waits for the
# first client to sit down, then presses on the hair, holds until the tool starts and drags it
# across the head row by row, turning the client with the slider between the sides, until the
# mood bar passes the Next mark; presses Next, taps to continue, claims the coins and waits for
# the next client. It reads the screen as a player does, by its pixels, and prints what it did and
# the game's output. Every wait is bounded.
#   first_level_session.sh GAME DATA_DIR
# With SESSION_SHOTS set to a folder, a picture of the window goes there at each press and after
# each side.
set -u
game=$1 data=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --progress --seconds 300 --quiet >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$out"
    exit "$1"
}

# Window pixels: the logical 1080 x 1920 screen at two thirds, y down from the top.
at() { timeout 10 xdotool mousemove --window "$wid" --sync "$1" "$2"; }
click() {
    at "$1" "$2"
    timeout 10 xdotool mousedown 1
    sleep 0.15
    timeout 10 xdotool mouseup 1
}
# The colour of one window pixel as "R G B" (0..255).
pixel() {
    timeout 10 import -window "$wid" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' | head -n 1 | cut -d. -f1 |
        awk '{printf "%d %d %d\n", $1, $2, $3}'
}
# True while the pixel at (X, Y) is near the colour R G B.
looks() {
    set -- $(pixel "$1" "$2") "$3" "$4" "$5"
    [ $# -eq 6 ] || return 1
    d=$(( ($1 - $4) * ($1 - $4) + ($2 - $5) * ($2 - $5) + ($3 - $6) * ($3 - $6) ))
    [ "$d" -lt 2500 ]
}
# Waits up to N tenths of a second for the pixel at (X, Y) to look like R G B.
wait_pixel() {
    i=0
    while [ "$i" -lt "$6" ]; do
        looks "$1" "$2" "$3" "$4" "$5" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}
# A stroke along a row, the button held: X1 to X2 at height Y.
stroke() {
    x=$1
    step=$(( $2 > $1 ? 22 : -22 ))
    while [ $(( (x - $2) * step )) -le 0 ]; do
        timeout 10 xdotool mousemove --window "$wid" "$x" "$3"
        sleep 0.02
        x=$((x + step))
    done
}
# One side of the head: press on the hair, hold until the tool works, then rows from the crown
# down to the nape, back and forth.
side() {
    at 150 520
    timeout 10 xdotool mousedown 1
    sleep 1.8
    [ -n "${SESSION_SHOTS:-}" ] && import -window "$wid" -resize 50% "$SESSION_SHOTS/press$rounds.png"
    stroke 150 590 520
    left=1
    for y in $1; do
        if [ "$left" -eq 1 ]; then stroke 590 130 "$y"; left=0; else stroke 130 590 "$y"; left=1; fi
    done
    timeout 10 xdotool mouseup 1
    sleep 0.3
}
# Turns the client a quarter round: the slider's handle dragged a little to the right.
turn() {
    at 360 1147
    timeout 10 xdotool mousedown 1
    i=0
    while [ "$i" -lt 30 ]; do
        timeout 10 xdotool mousemove --window "$wid" $((362 + i * 4)) 1147
        sleep 0.02
        i=$((i + 1))
    done
    timeout 10 xdotool mouseup 1
    sleep 0.5
}

if ! wait_for '(Barber)' 400; then
    echo "session: the game never reached the salon"
    finish 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)

# "Let's go!" shows 1.5 s after the salon opens.
sleep 3
click 360 793
if ! wait_for 'client=Boy_Trim' 100; then
    echo "session: the first client never came"
    finish 1
fi
echo "session: pressed Let's go"
# The first level starts by itself once the client sits down: the mood bars show (the sad face).
if ! wait_pixel 67 140 237 84 69 200; then
    echo "session: the first level never started"
    finish 1
fi
[ -n "${SESSION_SHOTS:-}" ] && import -window "$wid" -resize 50% "$SESSION_SHOTS/started.png"
sleep 1.5

# Work until Next shows (at 75 %), or the level ends by itself (at 98 %: the bars go).
rounds=0
while ! looks 520 1000 92 199 115 && looks 67 140 237 84 69; do
    if [ "$rounds" -ge 20 ]; then
        echo "session: the cut never reached the Next mark"
        finish 1
    fi
    # The first round works high on the head, later ones lower (the nape, round the ears).
    if [ $((rounds / 4 % 2)) -eq 0 ]; then side "480 450 420 560 600 650 700 760 820"; else side "465 435 505 580 625 675 730 790"; fi
    echo "session: worked side $rounds"
    [ -n "${SESSION_SHOTS:-}" ] && import -window "$wid" -resize 50% "$SESSION_SHOTS/side$rounds.png"
    turn
    rounds=$((rounds + 1))
done
if looks 520 1000 92 199 115; then
    click 593 1000
    echo "session: pressed Next"
else
    echo "session: the cut completed itself"
fi
# Tap to continue, under the client's speech bubble, once the client has had its say.
if ! wait_pixel 190 527 245 107 115 200; then
    echo "session: no tap to continue"
    finish 1
fi
sleep 0.5
click 360 527
echo "session: tapped to continue"
# The plain claim grows in after 2 s; it pays the coins as they are.
if ! wait_pixel 240 1113 140 191 242 150; then
    echo "session: no claim button"
    finish 1
fi
sleep 0.6
click 360 1113
echo "session: claimed"
if wait_for 'client=Girl_Shampoo' 200; then echo "session: the next client came"; else echo "session: no next client"; fi
finish 0

#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the game on a data folder saved at a
# level with the Decorate button, clicks Decorate until the decoration view opens, the sofa's
# price tag until the sofa is bought, then Continue until the view closes, each with xdotool at
# window pixels. Every wait is bounded. Prints what happened, then the game's output.
#   decor_click_session.sh GAME DATA_DIR DECORATE_X DECORATE_Y TAG_X TAG_Y CONTINUE_X CONTINUE_Y
set -u
game=$1 data=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --progress --seconds 100 >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

if ! wait_for '(Barber)' 400; then
    echo "session: the game never reached the salon"
    cat "$out"
    kill "$pid" 2>/dev/null
    exit 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)

# click X Y PATTERN: clicks at (X, Y) once a second until the output has PATTERN (at most 40 times).
# No --sync on the move: a pointer already there would never report moving.
click_until() {
    n=0
    while [ "$n" -lt 40 ]; do
        timeout 10 xdotool mousemove --window "$wid" "$1" "$2"
        sleep 0.1
        timeout 10 xdotool mousedown 1
        sleep 0.15
        timeout 10 xdotool mouseup 1
        wait_for "$3" 10 && return 0
        n=$((n + 1))
    done
    return 1
}

if click_until "$3" "$4" 'Decoration view opened'; then echo "session: the decoration view opened"; fi
if click_until "$5" "$6" 'meta=decor item=Sofa level=1'; then echo "session: the sofa was bought"; fi
if click_until "$7" "$8" 'Decoration view closed'; then echo "session: back at the home screen"; fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$out"

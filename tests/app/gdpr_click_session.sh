#!/bin/sh
# Runs inside its own X server (started by xvfb-run): opens the GDPR gate demonstration on a data
# folder whose device region is Germany, goes through the gate's settings with personalised ads
# switched off, opens the rate-us view, gives five stars and submits, all with xdotool clicks.
# Prints "session: ..." lines and the game's output. Every wait is bounded. With SHOTS set to a
# folder, the X screen is saved there at each step (ImageMagick's import).
#   gdpr_click_session.sh GAME DATA_DIR
set -u
game=$1 data=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
mkdir -p "$data"
printf '{"region": {"device_region": "DE"}}\n' >"$data/services.json"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --start-scene 4 --data-dir "$data" --seconds 120 >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$out"
    exit "$1"
}

if ! wait_for 'IsGDPRCountry ==> True' 300; then
    echo "session: the gate never asked"
    finish 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
step=0
shot() {
    step=$((step + 1))
    if [ -n "${SHOTS:-}" ]; then import -window "$wid" "$SHOTS/gdpr-$step-$1.png"; fi
}
# A click at logical pixel (X, Y) of the 1080 x 1920 screen (y up) in the 720 x 1280 window.
click() {
    wx=$(( $1 * 720 / 1080 ))
    wy=$(( (1920 - $2) * 1280 / 1920 ))
    # A move with --sync waits for the pointer to move: come from the corner, even to the same place.
    timeout 10 xdotool mousemove --window "$wid" 1 1
    timeout 10 xdotool mousemove --window "$wid" --sync "$wx" "$wy" mousedown 1
    sleep 0.15
    timeout 10 xdotool mouseup 1
    sleep 0.5
}

sleep 1
shot screen1
click 540 452      # Manage settings
wait_for 'user manage settings' 50 || { echo "session: manage settings did not react"; finish 1; }
click 540 489      # Next
click 828 985      # the personalised-ads switch
shot choices
click 540 613      # Accept: a switch is off, so the gate asks
shot sure
click 540 613      # I understand
if ! wait_for 'the game starts (analytics on, adverts off)' 50; then
    echo "session: the game did not start"
    finish 1
fi
echo "session: game started"
shot started
click 540 1286     # Rate us
sleep 0.5
click 880 817      # the fifth star
shot rate
click 540 630      # Submit
i=0
while [ "$i" -lt 50 ] && ! grep -q 'store/apps/details' "$data/opened_urls.jsonl" 2>/dev/null; do
    sleep 0.1
    i=$((i + 1))
done
if grep -q '"accepted":true,"launched":false' "$data/opened_urls.jsonl" 2>/dev/null; then
    echo "session: store link recorded"
else
    echo "session: no store link"
fi
shot closed
finish 0

#!/bin/sh
# Runs inside its own X server (started by xvfb-run): a first start in Germany on a data folder
# whose progress stands at level 6, through the consent screens by mouse (customise, all purposes,
# the partners, AppLovin, confirm), then in the salon the settings' Privacy button: an e-mail
# typed and sent, the advertising preferences, back to the start page, the partners, accept and
# close. Prints "session: ..." lines and the game's output. Every wait is bounded. With SHOTS set
# to a folder, the window is saved there at each step (ImageMagick's import).
#   consent_click_session.sh GAME DATA_DIR
set -u
game=$1 data=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
mkdir -p "$data"
printf '{"region": {"device_region": "DE"}}\n' >"$data/services.json"
sqlite3 "$data/prefs.sqlite3" "
  CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('string','int','float')), value);
  INSERT INTO prefs VALUES('SaveData', 'string',
    '{\"money\":{\"Value\":500.0,\"Exp\":0},\"Sound\":true,\"Music\":true,\"Haptic\":true,\"Client\":5,\"IsOnBoard\":true}');"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --progress --seconds 150 >"$out" 2>&1 &
pid=$!

. "$(dirname "$0")/session_lib.sh"

finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$out"
    exit "$1"
}

if ! wait_for 'GDPRView: the consent screens show page 2' 300; then
    echo "session: the consent screens never opened"
    finish 1
fi
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Snipwell$' | head -n 1)
step=0
shot() {
    step=$((step + 1))
    if [ -n "${SHOTS:-}" ]; then import -window "$wid" "$SHOTS/consent-$step-$1.png"; fi
}
# A click at logical pixel (X, Y) of the 1080 x 1920 screen (y up) in the 720 x 1280 window.
click() {
    wx=$(( $1 * 720 / 1080 ))
    wy=$(( (1920 - $2) * 1280 / 1920 ))
    timeout 10 xdotool mousemove --window "$wid" 1 1
    timeout 10 xdotool mousemove --window "$wid" --sync "$wx" "$wy" mousedown 1
    sleep 0.15
    timeout 10 xdotool mouseup 1
    # Past the page's slide.
    sleep 0.6
}
# True once the record file says `pattern` (bounded).
record_has() {
    i=0
    while [ "$i" -lt 50 ]; do
        tr -d ' \n' <"$data/Qorvel.CMP.TCData" 2>/dev/null | grep -q "$1" && return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

sleep 1
shot start
click 540 825      # the link "Customise your choices"
shot purposes
click 860 1310     # Allow all purposes
record_has '"2":true' || { echo "session: the purposes toggle did not save"; finish 1; }
click 790 400      # Partners
shot partners
click 850 742      # AppLovin
record_has '"1301":true' || { echo "session: the AppLovin toggle did not save"; finish 1; }
shot applovin
click 290 255      # Confirm choices
record_has '"IsAlreadyAsked":true' || { echo "session: the choices were not confirmed"; finish 1; }
echo "session: consent screens done"

if ! wait_for 'client=' 300; then
    echo "session: the salon never came"
    finish 1
fi
# The client walks to the reception; the home screen's buttons come with it.
sleep 5
shot salon
click 97 1843      # the settings (top left)
shot settings
click 540 685      # Privacy settings
shot privacy
click 540 938      # Get a copy of my data
click 540 1087     # the e-mail field
timeout 10 xdotool type --delay 40 'me@example.com'
sleep 0.3
shot email
click 540 797      # Send
if grep -q 'a data-access request\|nothing takes data-access requests' "$out"; then
    echo "session: e-mail sent"
fi
click 540 1278     # Advertising preferences
shot preferences
click 170 1830     # Back: the start page
click 540 742      # the link "See our partners"
shot partners-again
click 790 255      # Accept
record_has '"consentAll":true' || { echo "session: accept did not reach the record"; finish 1; }
click 540 398      # Close the privacy settings
shot closed
echo "session: privacy settings done"
finish 0

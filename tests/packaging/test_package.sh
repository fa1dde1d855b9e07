#!/usr/bin/env bash
# The Debian package of a build tree, used as a player gets it: made by cpack, unpacked into a
# throw-away root with dpkg -x (no root needed, nothing on the machine changes) and started from
# / with a new data folder, so nothing can come from the source tree or the working directory.
# The same install rules laid out by `cmake --install --prefix` run from there too.
#
#   test_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb desktop-file-validate; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# cpack installs what the build made; it builds nothing itself.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/snipwell_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single snipwell_*.deb in the cpack output"
deb=${debs[0]}
echo "package: $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = snipwell ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not the project's $version"
# The libraries the program links come from dpkg-shlibdeps, with versions.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libepoxy0 libsqlite3-0 libcurl4 libfontconfig1 libstdc++6 libgl1; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" == *"libsdl2-2.0-0 (>="* ]] || fail "Depends was not computed: $depends"

dpkg -x "$deb" "$work/root"
usr=$work/root/usr
for f in bin/snipwell share/snipwell/sdk/settings.json share/snipwell/data/clients.json \
         share/snipwell/data/game_data.json share/snipwell/fonts/DejaVuSans.ttf share/snipwell/fonts/LICENSE \
         share/icons/hicolor/scalable/apps/snipwell.svg share/man/man6/snipwell.6.gz share/doc/snipwell/copyright; do
  [ -s "$usr/$f" ] || fail "the package lacks $f"
done
for size in 16 24 32 48 64 128 256; do
  [ -s "$usr/share/icons/hicolor/${size}x${size}/apps/snipwell.png" ] || fail "no ${size}x${size} icon"
done
zcat "$usr/share/man/man6/snipwell.6.gz" | grep -q -e 'content\\-dir' || fail "the manual page does not list --content-dir"

desktop=$usr/share/applications/snipwell.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = snipwell ] || fail "the menu entry runs '$exec_line'"

# From the top of the file system, with the installed program found on the PATH as the menu would.
cd /
export PATH="$usr/bin:$PATH"
[ "$(command -v snipwell)" = "$usr/bin/snipwell" ] || fail "snipwell is not the unpacked one"
# The player is outside the consent countries, so the game starts at once.
mkdir -p "$work/xdg/snipwell"
echo '{"region": {"device_region": "US"}}' >"$work/xdg/snipwell/services.json"
XDG_DATA_HOME=$work/xdg snipwell --headless --bot --levels 2 --progress --quiet >"$work/play.log" 2>&1 ||
  { cat "$work/play.log"; fail "the installed game's bot run"; }
[ "$(grep -c '^level=' "$work/play.log")" -eq 2 ] || { cat "$work/play.log"; fail "two level lines expected"; }
# Progress lands in the player's own data folder.
[ -s "$work/xdg/snipwell/prefs.sqlite3" ] || fail "no saved progress in \$XDG_DATA_HOME/snipwell"

XDG_DATA_HOME=$work/xdg snipwell --headless --frames 1 >"$work/where.log" 2>&1 || { cat "$work/where.log"; fail "one frame"; }
grep -qF "Content: $usr/share/snipwell" "$work/where.log" || { cat "$work/where.log"; fail "the data did not come from the package"; }

# A named data folder that is not there: a clear line and status 2.
status=0
SNIPWELL_CONTENT_DIR=$work/none snipwell --headless --frames 1 --data-dir "$work/d2" >"$work/none.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || { cat "$work/none.log"; fail "status $status for a missing data folder, not 2"; }
grep -qF "SNIPWELL_CONTENT_DIR $work/none: no such folder" "$work/none.log" || { cat "$work/none.log"; fail "no clear line"; }

# The menu entry's command opens the window (drawn offscreen here) with the package's own font.
# A sanitizer build keeps Mesa's software driver loaded to the end (preloaded after the sanitizer's
# runtime): unloaded, its tables look leaked and have no library name to be suppressed by.
preload=""
asan_runtime=$(ldd "$usr/bin/snipwell" 2>/dev/null | awk '/libasan/ {print $3}')
driver=$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so 2>/dev/null | head -1 || true)
if [ -n "$asan_runtime" ] && [ -n "$driver" ]; then preload="$asan_runtime $driver"; fi
LD_PRELOAD=$preload \
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work/xdg $exec_line --frames 120 \
  --screenshot "$work/shot.png" >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "the window"; }
[ -s "$work/shot.png" ] || fail "no screenshot from the window"
grep -qF "Font: DejaVu Sans from $usr/share/snipwell/fonts" "$work/window.log" ||
  { cat "$work/window.log"; fail "the font did not come from the package"; }

# cmake --install into any folder gives a tree that runs the same way.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
"$work/prefix/bin/snipwell" --headless --frames 1 --data-dir "$work/d3" >"$work/prefix.log" 2>&1 ||
  { cat "$work/prefix.log"; fail "the --prefix tree"; }
grep -qF "Content: $work/prefix/share/snipwell" "$work/prefix.log" || { cat "$work/prefix.log"; fail "the --prefix tree's data"; }

echo "package: installed, validated and played from /"

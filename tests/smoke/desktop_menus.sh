#!/usr/bin/env bash
# The menus as a player uses them, with real mouse clicks in the desktop
# window of a virtual X display: the title (logo and menu), START into play,
# the pause button (the pause menu over the game), SETTINGS, a setting
# switched off, the back key (every menu closes, nothing is stored), the
# settings again and OK (now it is stored), then the back key's pause menu and
# EXIT, which saves the progress and ends the program. Each screen is
# checked for the pictures it must show, and kept when STARVEIL_SMOKE_KEEP
# names a folder.
#
#   bash desktop_menus.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: desktop_menus.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: desktop_menus.sh STARVEIL SOURCE_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (apt-get install xvfb xauth xdotool imagemagick python3)"; exit 1; }
done
# The clicks need the display the game runs on: the script runs itself inside one.
if [ -z "${STARVEIL_MENUS_DISPLAY:-}" ]; then
  STARVEIL_MENUS_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1280x24" bash "$0" "$@"
fi

WORK=$(mktemp -d)
GAME=
cleanup() {
  [ -n "$GAME" ] && kill "$GAME" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
STORE="$WORK/save.json"
W=540 H=960

"$BIN" --seconds 60 --verbose --resources "$SRC/resources" --store "$STORE" --width $W --height $H \
  >"$WORK/game.log" 2>&1 &
GAME=$!
WID=
for _ in $(seq 1 100); do
  WID=$(xdotool search --name '^Starveil$' 2>/dev/null | head -n 1)
  [ -n "$WID" ] && break
  sleep 0.1
done
if [ -z "$WID" ]; then
  echo "FAIL: no window"; sed 's/^/  | /' "$WORK/game.log"; exit 1
fi
sleep 2  # the window is up, the title drawn

# A click on a point of the 540x960 canvas (origin in the middle, y up).
click() {
  local x=$((W / 2 + $1)) y=$((H / 2 - $2))
  xdotool mousemove --window "$WID" "$x" "$y"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.6
}
back_key() {
  xdotool key --window "$WID" Escape
  sleep 0.6
}
# name, then what must be seen (see menu_colours.py)
look() {
  local name=$1; shift
  local shot="$WORK/$name.png"
  import -window "$WID" "$shot" 2>/dev/null || { fail "$name: no screenshot"; return; }
  [ -n "${STARVEIL_SMOKE_KEEP:-}" ] && cp "$shot" "$STARVEIL_SMOKE_KEEP/menus_$name.png"
  convert "$shot" -depth 8 "rgb:$WORK/$name.rgb"
  python3 "$HERE/menu_colours.py" "$WORK/$name.rgb" $W $H "$SRC/resources/sprites" "$@" ||
    fail "$name: the screen is not what it should be"
}
stored() {  # the stored integer under a key, or "none"
  python3 -c '
import json, sys
try:
    print(json.load(open(sys.argv[1]))["int"].get(sys.argv[2], "none"))
except (OSError, ValueError):
    print("none")
' "$STORE" "$1"
}

look title logo_starveil=3000 blue_button=8000 red_button=3000 menu_ribbon\<1
click 0 -160  # START
sleep 1.5
look play menu_ribbon\<1 blue_button\<1 hud.button_pause=1000
grep -qx "Fixed Spawn!!!" "$WORK/game.log" || fail "START did not start the first stage"

click -45 425  # the pause button
look paused menu_ribbon=3000 blue_button=8000 red_button=3000
click 0 -40  # SETTINGS
look settings menu_ribbon=3000 menu_toggle_on=3000 red_button=3000
sound_before=$(stored Sound)
click 190 60  # sound: OFF
look sound_off menu_toggle_on=2000 menu_toggle_off=2000
back_key  # everything closes, play goes on
look back_in_play menu_ribbon\<1 menu_toggle_on\<1
[ "$(stored Sound)" = "$sound_before" ] || fail "leaving by the back key stored the setting (Sound $(stored Sound))"

click -45 425  # pause again
click 0 -40    # SETTINGS: sound shows off
look settings_again menu_toggle_off=2000
click 0 -130   # OK
[ "$(stored Sound)" = "0" ] || fail "OK did not store the sound setting (Sound $(stored Sound))"
look paused_again menu_ribbon=3000 menu_toggle_on\<1

back_key        # the back key closes the pause menu...
back_key        # ...and opens it again, without stopping the game
look back_menu menu_ribbon=3000
click 0 -140    # EXIT
for _ in $(seq 1 50); do
  kill -0 "$GAME" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$GAME" 2>/dev/null; then
  fail "EXIT did not end the program"
else
  wait "$GAME"
  rc=$?
  GAME=
  [ $rc -eq 0 ] || fail "the program ended with status $rc"
fi
[ "$(stored Stage)" = "0" ] || fail "EXIT did not leave the progress stored (Stage $(stored Stage))"

[ -e "$XDG_DATA_HOME" ] && fail "something was written to the default data folder: $(find "$XDG_DATA_HOME")"
if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed; the game said:"
  sed 's/^/  | /' "$WORK/game.log" | tail -n 20
  exit 1
fi
echo "desktop menus: all checks passed"

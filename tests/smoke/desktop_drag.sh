#!/usr/bin/env bash
# The ship steered by a real mouse drag in the desktop window of a virtual X
# display: the play scene shows the ship and the HUD; the mouse is pressed
# away from the ship, dragged right and up and let go; the ship has moved by
# the drag's travel (relative steering: it never jumps to the pointer).
# Screenshots before and after are kept when STARVEIL_SMOKE_KEEP names a folder.
#
#   bash desktop_drag.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: desktop_drag.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: desktop_drag.sh STARVEIL SOURCE_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (apt-get install xvfb xauth xdotool imagemagick python3)"; exit 1; }
done
if [ -z "${STARVEIL_DRAG_DISPLAY:-}" ]; then
  STARVEIL_DRAG_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1280x24" bash "$0" "$@"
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
W=540 H=960

"$BIN" --scene GameScene --seconds 30 --resources "$SRC/resources" --store "$WORK/save.json" \
  --width $W --height $H >"$WORK/game.log" 2>&1 &
GAME=$!
WID=
for _ in $(seq 1 100); do
  WID=$(xdotool search --name '^Starveil$' 2>/dev/null | head -n 1)
  [ -n "$WID" ] && break
  sleep 0.1
done
[ -n "$WID" ] || { echo "FAIL: no window"; sed 's/^/  | /' "$WORK/game.log"; exit 1; }
sleep 3.8  # past the ship's first 3 s, when it is drawn half transparent

shot() {  # name: screenshot, kept on request, as raw RGB for the checks
  import -window "$WID" "$WORK/$1.png" 2>/dev/null || { fail "$1: no screenshot"; return 1; }
  [ -n "${STARVEIL_SMOKE_KEEP:-}" ] && cp "$WORK/$1.png" "$STARVEIL_SMOKE_KEEP/drag_$1.png"
  convert "$WORK/$1.png" -depth 8 "rgb:$WORK/$1.rgb"
}
where() { python3 "$HERE/ship_position.py" "$WORK/$1.rgb" $W $H "$SRC/resources/sprites"; }
# name: a screenshot in which the ship is seen (a hit's white flash lasts a
# tenth of a second: look again then); prints "X Y COUNT".
find_ship() {
  for _ in 1 2 3 4 5; do
    shot "$1" || return 1
    where "$1" >/dev/null && { where "$1"; return 0; }
    sleep 0.15
  done
  return 1
}

pos=$(find_ship before) || { fail "no ship before the drag: $(where before)"; exit 1; }
read -r x0 y0 n0 <<<"$pos"
python3 "$HERE/menu_colours.py" "$WORK/before.rgb" $W $H "$SRC/resources/sprites" \
  hud.button_pause=300 hud.button_bomb=300 || fail "the HUD is not on screen"

# Pressed well away from the ship, dragged 120 px right and 90 px up in steps.
DX=120 DY=-90
px=150 py=600
xdotool mousemove --window "$WID" $px $py
sleep 0.1
xdotool mousedown 1
sleep 0.1
for i in $(seq 1 10); do
  xdotool mousemove --window "$WID" $((px + DX * i / 10)) $((py + DY * i / 10))
  sleep 0.03
done
sleep 0.1
xdotool mouseup 1
sleep 0.3

pos=$(find_ship after) || { fail "no ship after the drag: $(where after)"; exit 1; }
read -r x1 y1 n1 <<<"$pos"
echo "ship at ($x0, $y0) before, ($x1, $y1) after a drag of ($DX, $DY) px"
python3 - "$x0" "$y0" "$x1" "$y1" "$DX" "$DY" <<'PY' || fail "the ship did not move by the drag's travel"
import sys
x0, y0, x1, y1, dx, dy = map(float, sys.argv[1:])
# The ship follows the finger's travel, pixel for pixel on screen (a few pixels
# of rounding and a frame's lag allowed); it never jumps to the pointer.
assert abs((x1 - x0) - dx) <= 8 and abs((y1 - y0) - dy) <= 8, (x1 - x0, y1 - y0)
PY

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "desktop drag: all checks passed"

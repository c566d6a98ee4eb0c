#!/usr/bin/env bash
# Plays the desktop build with real keys in a virtual X display (xdotool).
# At the title the first Enter shows the focus frame round START and the
# second starts the game; there the right arrow held steers the ship to the
# right edge, Space drops one bomb, P pauses (the frame round CONTINUE) and
# P again plays on. Checks the pictures: the frame round the focused button
# only, and in the last frame the ship on the right with two bomb icons left,
# against a run with no keys (the ship in the middle, three icons); and the
# log for the bomb's camera shake. Set STARVEIL_SMOKE_KEEP=DIR to keep the
# pictures.
#
#   bash desktop_keys.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: desktop_keys.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: desktop_keys.sh STARVEIL SOURCE_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
W=540 H=960

for tool in xvfb-run xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (apt-get install xvfb xauth xdotool imagemagick)"; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"  # never the player's own saved data
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Inside the display: starts the game, waits for its window, then plays the
# steps: xdotool commands ("keydown Right"), "sleep S", or "shot NAME" (a
# picture of the window now).
cat >"$WORK/play.sh" <<'INNER'
#!/usr/bin/env bash
set -u
BIN=$1 RES=$2 WORK=$3 NAME=$4 SECONDS_TO_PLAY=$5 SCENE=$6 W=$7 H=$8; shift 8
"$BIN" --seconds "$SECONDS_TO_PLAY" --scene "$SCENE" --screenshot "$WORK/$NAME.png" --width "$W" --height "$H" \
  --resources "$RES" --store "$WORK/$NAME.json" --verbose >"$WORK/$NAME.log" 2>&1 &
game=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Starveil$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.05
done
if [ -z "$wid" ]; then echo "no game window appeared" >>"$WORK/$NAME.log"; wait $game; exit 1; fi
# No window manager: give the window the keyboard ourselves.
xdotool windowfocus "$wid" mousemove --window "$wid" 270 100
sleep 0.5
for step in "$@"; do
  case $step in
    sleep\ *) sleep "${step#sleep }" ;;
    shot\ *) import -window "$wid" "$WORK/$NAME.${step#shot }.png" ;;
    *) xdotool $step ;;
  esac
done
wait $game
INNER

# name seconds scene steps...: plays; the last frame and the pictures taken become NAME*.rgb.
play() {
  local name=$1 secs=$2 scene=$3; shift 3
  xvfb-run -a -s "-screen 0 1280x1280x24" bash "$WORK/play.sh" "$BIN" "$SRC/resources" "$WORK" "$name" "$secs" \
    "$scene" "$W" "$H" "$@"
  local rc=$?
  if [ $rc -ne 0 ] || [ ! -s "$WORK/$name.png" ]; then
    fail "$name: exit $rc and no screenshot"; sed 's/^/  | /' "$WORK/$name.log"; return 1
  fi
  for png in "$WORK/$name".*png; do
    [ -n "${STARVEIL_SMOKE_KEEP:-}" ] && cp "$png" "$STARVEIL_SMOKE_KEEP/keys_$(basename "$png")"
    convert "$png" -depth 8 "rgb:${png%.png}.rgb"
  done
}

check_ship() {
  local name=$1; shift
  echo -n "$name: "
  python3 "$HERE/keys_shot_check.py" "$WORK/$name.rgb" "$W" "$H" "$SRC/resources/sprites" "$@" ||
    fail "$name: the picture is wrong"
}
check_focus() {
  local picture=$1 focused=$2 other=$3
  echo -n "$picture: "
  python3 "$HERE/focus_ring_check.py" "$WORK/$picture.rgb" "$W" "$H" "$focused" "$other" ||
    fail "$picture: the focus frame is not where it belongs"
}

if play still 5 GameScene; then
  check_ship still --min-x -0.5 --max-x 0.5 --bombs 3
  grep -q "Camera Shake" "$WORK/still.log" && fail "still: a camera shake with no bomb pressed"
fi
# Canvas places (x,y,w,h) of the title's START and SETTINGS, and the pause menu's CONTINUE and SETTINGS.
start="0,-160,360,80" settings="0,-260,360,80" continue="0,60,360,80" pausesettings="0,-40,360,80"
# Title → play → pause → settings → back, by keys alone: Enter takes the
# focused button, the arrows move the focus, Esc is the back key (it closes
# every menu and play goes on).
if play keys 10 Title "shot title" "key Return" "sleep 0.2" "shot title_focus" "key Return" "sleep 1" \
  "keydown Right" "sleep 1" "keyup Right" "sleep 0.3" "key space" "sleep 0.5" "key p" "sleep 0.4" "shot paused" \
  "key Down" "sleep 0.2" "key Return" "sleep 0.5" "shot settings" "key Escape" "sleep 0.5" "shot back"; then
  check_focus keys.title_focus "$start" "$settings"
  echo -n "keys.title (before any key): "
  python3 "$HERE/focus_ring_check.py" "$WORK/keys.title.rgb" "$W" "$H" "$start" "$settings" >/dev/null &&
    fail "keys.title: a focus frame before any key was pressed"
  echo "no frame"
  check_focus keys.paused "$continue" "$pausesettings"
  echo -n "keys.settings: "
  python3 "$HERE/menu_colours.py" "$WORK/keys.settings.rgb" "$W" "$H" "$SRC/resources/sprites" \
    menu_ribbon=3000 menu_toggle_on=2000 || fail "keys.settings: Down and Enter in the pause menu did not open the settings"
  echo -n "keys.back: "
  python3 "$HERE/menu_colours.py" "$WORK/keys.back.rgb" "$W" "$H" "$SRC/resources/sprites" \
    menu_ribbon\<1 menu_toggle_on\<1 || fail "keys.back: Esc did not close the settings"
  check_ship keys --min-x 2.2 --bombs 2
  grep -q "Camera Shake" "$WORK/keys.log" || fail "keys: Space did not bomb (no camera shake in the log)"
fi
[ -e "$XDG_DATA_HOME" ] && fail "something was written to the default data folder: $(find "$XDG_DATA_HOME")"
[ $failures -eq 0 ] && echo "desktop keys: all checks passed"
exit $((failures > 0))

#!/usr/bin/env bash
# Plays the desktop build with real keys in a virtual X display (xdotool):
# the right arrow held steers the ship to the right edge, Space drops one
# bomb. Checks the last frame (the ship on the right, two bomb icons left)
# against a run with no keys (the ship in the middle, three icons), and the
# log for the bomb's camera shake. Set STARVEIL_SMOKE_KEEP=DIR to keep the
# pictures.
#
#   bash desktop_keys.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: desktop_keys.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: desktop_keys.sh STARVEIL SOURCE_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
W=540 H=960

for tool in xvfb-run xdotool convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (apt-get install xvfb xauth xdotool imagemagick)"; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"  # never the player's own saved data
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Inside the display: starts the game, waits for its window, then plays the
# keys given as "keydown Right" / "sleep 1" / ... steps.
cat >"$WORK/play.sh" <<'INNER'
#!/usr/bin/env bash
set -u
BIN=$1 RES=$2 STORE=$3 SHOT=$4 LOG=$5 W=$6 H=$7; shift 7
"$BIN" --seconds 5 --screenshot "$SHOT" --width "$W" --height "$H" --resources "$RES" --store "$STORE" >"$LOG" 2>&1 &
game=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Starveil$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.05
done
if [ -z "$wid" ]; then echo "no game window appeared" >>"$LOG"; wait $game; exit 1; fi
# No window manager: give the window the keyboard ourselves.
xdotool windowfocus "$wid" mousemove --window "$wid" 270 100
sleep 0.5
for step in "$@"; do
  case $step in
    sleep\ *) sleep "${step#sleep }" ;;
    *) xdotool $step ;;
  esac
done
wait $game
INNER

play() {
  local name=$1; shift
  xvfb-run -a -s "-screen 0 1280x1280x24" bash "$WORK/play.sh" "$BIN" "$SRC/resources" "$WORK/$name.json" \
    "$WORK/$name.png" "$WORK/$name.log" "$W" "$H" "$@"
  local rc=$?
  if [ $rc -ne 0 ] || [ ! -s "$WORK/$name.png" ]; then
    fail "$name: exit $rc and no screenshot"; sed 's/^/  | /' "$WORK/$name.log"; return 1
  fi
  [ -n "${STARVEIL_SMOKE_KEEP:-}" ] && cp "$WORK/$name.png" "$STARVEIL_SMOKE_KEEP/keys_$name.png"
  convert "$WORK/$name.png" -depth 8 "rgb:$WORK/$name.rgb"
}

check() {
  local name=$1; shift
  echo -n "$name: "
  python3 "$HERE/keys_shot_check.py" "$WORK/$name.rgb" "$W" "$H" "$SRC/resources/sprites" "$@" ||
    fail "$name: the picture is wrong"
}

if play still; then
  check still --min-x -0.5 --max-x 0.5 --bombs 3
  grep -q "Camera Shake" "$WORK/still.log" && fail "still: a camera shake with no bomb pressed"
fi
if play keys "keydown Right" "sleep 1" "keyup Right" "sleep 0.3" "key space"; then
  check keys --min-x 2.2 --bombs 2
  grep -q "Camera Shake" "$WORK/keys.log" || fail "keys: Space did not bomb (no camera shake in the log)"
fi
[ -e "$XDG_DATA_HOME" ] && fail "something was written to the default data folder: $(find "$XDG_DATA_HOME")"
[ $failures -eq 0 ] && echo "desktop keys: all checks passed"
exit $((failures > 0))

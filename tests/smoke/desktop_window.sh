#!/usr/bin/env bash
# Plays the desktop build for a few seconds in a virtual X display and checks
# what the window showed: a 9:16 view with black bars in a square and in a
# tall window, covered by the backdrop, with enemy ships on it, drawn by the
# game on the CPU (as it chooses under Xvfb's software GL) and by GL. Also checks
# that the window game prints no log lines unless --verbose is given, that a
# machine without a display or without GL gets one clear message and exit
# code 1, not a crash, and a broken resources folder status 2.
#
#   bash desktop_window.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: desktop_window.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: desktop_window.sh STARVEIL SOURCE_DIR}
SECONDS_TO_PLAY=${STARVEIL_SMOKE_SECONDS:-8}
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (apt-get install xvfb xauth imagemagick python3)"; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Never the player's own saved data: a data folder and a store of this run's own.
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name width height [flags]: plays, saves the last frame, checks it.
play_and_check() {
  local name=$1 w=$2 h=$3
  shift 3
  local shot="$WORK/$name.png" log="$WORK/$name.log"
  xvfb-run -a -s "-screen 0 1280x1280x24" "$BIN" --scene GameScene --verbose --seconds "$SECONDS_TO_PLAY" \
    --screenshot "$shot" --width "$w" --height "$h" --resources "$SRC/resources" --store "$WORK/$name.json" "$@" >"$log" 2>&1
  local rc=$?
  if [ $rc -ne 0 ] || [ ! -s "$shot" ]; then
    fail "$name: starveil exited with $rc and no screenshot"; sed 's/^/  | /' "$log"; return
  fi
  if grep -q "has no window" "$log"; then
    fail "$name: this starveil was built without the desktop backend"; return
  fi
  # No sound card: our one line says so, ALSA and OpenAL Soft keep theirs.
  if grep -q "no sound device could be opened" "$log" && grep -q "^ALSA lib\|^AL lib:" "$log"; then
    fail "$name: the sound libraries printed their own lines"; grep "^ALSA lib\|^AL lib:" "$log" | head -3 | sed 's/^/  | /'
  fi
  local size
  size=$(identify -format "%wx%h" "$shot")
  [ "$size" = "${w}x${h}" ] || { fail "$name: screenshot is $size, the window was ${w}x${h}"; return; }
  convert "$shot" -depth 8 "rgb:$WORK/$name.rgb"
  python3 "$HERE/screenshot_check.py" "$WORK/$name.rgb" "$w" "$h" "$SRC/resources/sprites" || {
    fail "$name: the picture is wrong"
    if [ -n "${STARVEIL_SMOKE_KEEP:-}" ]; then cp "$shot" "$STARVEIL_SMOKE_KEEP/$name.png"; fi
  }
}

play_and_check square 800 800  # bars left and right
play_and_check tall 450 1000   # bars above and below
grep -q "frames drawn on the CPU (llvmpipe" "$WORK/square.log" ||
  fail "under Xvfb's llvmpipe the game did not draw on the CPU: $(grep "Desktop:" "$WORK/square.log" | head -3)"
play_and_check square_gl 800 800 --renderer gl
play_and_check tall_gl 450 1000 --renderer gl
grep -q "frames drawn on the CPU" "$WORK/square_gl.log" && fail "--renderer gl drew on the CPU"

# Without --verbose the window game keeps its log off the terminal.
xvfb-run -a -s "-screen 0 1280x1280x24" "$BIN" --scene GameScene --seconds 3 --resources "$SRC/resources" \
  --store "$WORK/quiet.json" >"$WORK/quiet.log" 2>&1
[ $? -eq 0 ] || fail "a quiet run exited with $?"
[ -s "$WORK/quiet.log" ] && { fail "the window game printed without --verbose:"; head -5 "$WORK/quiet.log" | sed 's/^/  | /'; }

# Without a display, or with SDL's dummy video (no GL), starveil must say what
# is missing in one line and exit 1.
expect_clear_failure() {
  local name=$1 missing=$2; shift 2
  local log="$WORK/$name.log"
  "$@" "$BIN" --seconds 1 --resources "$SRC/resources" --store "$WORK/$name.json" >"$log" 2>&1
  local rc=$?
  local lines
  lines=$(grep -c "Starveil cannot start" "$log")
  if [ $rc -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "$missing" "$log"; then
    fail "$name: exit $rc, want 1 with one message naming $missing"; sed 's/^/  | /' "$log"
  else
    echo "$name: $(grep "Starveil cannot start" "$log")"
  fi
}
expect_clear_failure no_display "display" env -u DISPLAY -u WAYLAND_DISPLAY
expect_clear_failure no_gl "OpenGL" env SDL_VIDEODRIVER=dummy

[ -e "$XDG_DATA_HOME" ] && fail "something was written to the default data folder: $(find "$XDG_DATA_HOME")"
# A player who sets ALSOFT_LOGLEVEL gets the sound libraries' own lines: on a
# machine without a sound card, ALSA's (SDL's audio tries it).
ALSOFT_LOGLEVEL=3 xvfb-run -a -s "-screen 0 1280x1280x24" "$BIN" --verbose --seconds 1 --resources "$SRC/resources" \
  --store "$WORK/allog.json" >"$WORK/allog.log" 2>&1
if grep -q "no sound device could be opened" "$WORK/allog.log" && ldconfig -p 2>/dev/null | grep -q libasound.so.2; then
  grep -q "^ALSA lib" "$WORK/allog.log" || fail "ALSOFT_LOGLEVEL=3 set by the player did not let ALSA speak"
fi

# A resources folder without templates: one message and status 2 before any
# window opens, not a black window.
cp -r "$SRC/resources" "$WORK/res" && rm -r "$WORK/res/templates"
xvfb-run -a -s "-screen 0 1280x1280x24" "$BIN" --seconds 2 --screenshot "$WORK/nores.png" \
  --resources "$WORK/res" >"$WORK/nores.log" 2>&1
rc=$?
if [ $rc -ne 2 ] || [ -e "$WORK/nores.png" ] || [ "$(grep -c "^starveil: " "$WORK/nores.log")" -ne 1 ] ||
   ! grep -q "lacks the object templates" "$WORK/nores.log"; then
  fail "no templates: exit $rc, want 2 with one message and no window"; sed 's/^/  | /' "$WORK/nores.log"
fi

[ $failures -eq 0 ] && echo "desktop window: all checks passed"
exit $((failures > 0))

#!/usr/bin/env bash
# The game playing itself from the command line: with --autoplay and a fixed
# seed the first stage's boss dies, the stage clears, the results are tapped
# away and the second stage is played; the same seed plays the same game
# twice; in a window the player taps its way from the title into play; a
# broken player's table stops the program before it starts.
#
#   bash autoplay_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: autoplay_cli.sh STARVEIL SOURCE_DIR}
SRC=$(cd "${2:?usage: autoplay_cli.sh STARVEIL SOURCE_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # name seconds seed -> $WORK/name.out
  "$BIN" --headless --autoplay --seconds "$2" --seed "$3" --store "$WORK/$1.json" --resources "$SRC/resources" \
    --report >"$WORK/$1.out" 2>"$WORK/$1.err"
  local rc=$?
  [ $rc -eq 0 ] || fail "the $1 run exited with $rc: $(cat "$WORK/$1.err")"
}

# Stage 1 takes about a minute and a half with its results; 200 s reach stage 2.
run first 200 5
tail -n 1 "$WORK/first.out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
assert r["scene"] == "GameScene", "the game was lost: %r" % r["scene"]
assert r["stage"] is not None and r["stage"] >= 1, "stage 1 was not cleared: stage index %r, bossStat %r" % (r["stage"], r["bossStat"])
assert r["life"] is not None and r["life"] >= 1, r["life"]
' || fail "--autoplay does not clear stage 1 and go on to stage 2"
[ "$(grep -c '^Fixed Spawn!!!$' "$WORK/first.out")" -ge 2 ] || fail "the second stage's script was not started"
python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["int"]["Stage"] >= 1, d
' "$WORK/first.json" || fail "the second stage was not saved as reached"

# The first ten stages, bosses and all: stage 10's boss (the second "E") is
# beaten and the first generated stage is under way within about 20 minutes
# of game time, with lives to spare.
run ten 1300 3
tail -n 1 "$WORK/ten.out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
assert r["scene"] == "GameScene", "the game was lost: %r" % r["scene"]
assert r["stage"] is not None and r["stage"] >= 10, "stage index %r reached, not 10" % r["stage"]
' || fail "--autoplay does not play through the first ten stages' bosses"
grep -q '^Random Spawn!!!$' "$WORK/ten.out" || fail "no generated stage was started after the tenth"

# In the window (when there is a display and the build has one): the player taps START on the
# title, and the play scene saves the stage it starts; nobody at the controls stays on the title.
# On a display of its own: a window another test opens on a shared one takes
# the focus, and a game that loses the focus pauses, as it should.
if [ -n "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null && "$BIN" --help | grep -q -- "--fullscreen"; then
  own() { xvfb-run -a -s "-screen 0 1280x1280x24" "$@"; }
  # Up to 60 s of wall time (a loaded machine draws slowly); done once the
  # play scene has saved the stage it starts.
  started() {
    python3 -c '
import json, sys
try:
    sys.exit(0 if "Stage" in json.load(open(sys.argv[1]))["int"] else 1)
except (OSError, ValueError, KeyError):
    sys.exit(1)
' "$1"
  }
  xvfb-run -a -s "-screen 0 1280x1280x24" "$BIN" --autoplay --seconds 60 --store "$WORK/window.json" \
    --resources "$SRC/resources" >/dev/null 2>&1 &
  game=$!
  for _ in $(seq 1 600); do
    started "$WORK/window.json" && break
    kill -0 $game 2>/dev/null || break
    sleep 0.1
  done
  pkill -P $game 2>/dev/null  # the game and its display, then xvfb-run
  kill $game 2>/dev/null
  wait $game 2>/dev/null
  started "$WORK/window.json" || fail "in the window the player did not start the game from the title"
  own "$BIN" --seconds 8 --store "$WORK/idle.json" --resources "$SRC/resources" >/dev/null 2>&1
  python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert "Stage" not in d["int"], d
' "$WORK/idle.json" || fail "the window game left the title without a player"
fi

# The same seed, the same game.
run again 200 5
[ "$(tail -n 1 "$WORK/first.out")" = "$(tail -n 1 "$WORK/again.out")" ] || fail "the same seed played another game"

# A table the player cannot read: exit 2 with the reason, before any frame.
RES="$WORK/resources"
mkdir -p "$RES"
for entry in "$SRC"/resources/*; do
  [ "$(basename "$entry")" = autoplay.json ] || ln -s "$entry" "$RES/$(basename "$entry")"
done
echo '{"pictures": [{"kind": "dragon", "names": ["ship"]}]}' >"$RES/autoplay.json"
"$BIN" --headless --autoplay --seconds 5 --store "$WORK/bad.json" --resources "$RES" >"$WORK/bad.out" 2>"$WORK/bad.err"
rc=$?
[ $rc -eq 2 ] || fail "a broken autoplay.json gave exit $rc, not 2"
grep -q 'autoplay.json' "$WORK/bad.err" && grep -q 'dragon' "$WORK/bad.err" || fail "the message does not say what is wrong: $(cat "$WORK/bad.err")"
[ ! -s "$WORK/bad.out" ] || fail "the game ran with a broken player"
# Without --autoplay the table is not needed.
"$BIN" --headless --seconds 1 --store "$WORK/plain.json" --resources "$RES" >/dev/null 2>&1 || fail "a broken autoplay.json stops a game that does not use it"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "autoplay from the command line: all checks passed"

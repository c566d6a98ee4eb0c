#!/usr/bin/env bash
# The whole road of a game from the command line, played by the automatic
# player through the input path alone: the title (the program's first scene)
# → START → play → the results after the first stage → CONTINUE → the next
# stage → … → game over → the end scene → PLAY AGAIN → play again. The player
# is given a copy of its table that never steers (so the ship is lost in a
# few stages) but taps its way on from every screen as usual.
#
#   bash whole_road_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: whole_road_cli.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: whole_road_cli.sh STARVEIL SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# With nothing given the program starts on the title and stays there.
"$BIN" --headless --seconds 3 --seed 1 --store "$WORK/idle.json" --resources "$SRC/resources" --report >"$WORK/idle.txt"
tail -n 1 "$WORK/idle.txt" | python3 -c 'import json, sys; r = json.loads(sys.stdin.read()); assert r["scene"] == "Title", r["scene"]' ||
  fail "the program does not start on the title"

cp -r "$SRC/resources" "$WORK/res"
python3 - "$WORK/res/autoplay.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["play"]["maxSpeed"] = 0.001  # the thumb rests: the ship is not steered
json.dump(d, open(sys.argv[1], "w"))
PY

out="$WORK/road.txt"
"$BIN" --headless --autoplay --seconds 900 --seed 1 --store "$WORK/save.json" --resources "$WORK/res" --report >"$out"
rc=$?
[ $rc -eq 0 ] || fail "the run exited with $rc"
python3 - "$out" <<'PY' || fail "the road title → play → results → next stage → game over → end scene → play was not travelled"
import json, sys
lines = open(sys.argv[1]).read().splitlines()
report = json.loads(lines[-1])
log = lines[:-1]
starts = [i for i, l in enumerate(log) if l in ("Fixed Spawn!!!", "Random Spawn!!!")]
continued = [i for i, l in enumerate(log) if l == "CoroutinePop Start"]  # leaving the results
overs = [i for i, l in enumerate(log) if l.startswith("GAME OVER SCORE ")]
assert starts, "no stage started: START on the title was not taken"
assert continued and continued[0] > starts[0], "the first stage's results were never left"
assert any(s > continued[0] for s in starts), "no stage started after the results"
assert overs, "the game never ended"
assert any(s > overs[0] for s in starts), "the end scene did not lead back into play"
assert report["scene"] in ("GameScene", "EndScene"), report["scene"]
print("stages started %d, results left %d, game overs %d" % (len(starts), len(continued), len(overs)))
PY

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "the whole road from the command line: all checks passed"

#!/usr/bin/env bash
# A whole game from the command line with nobody steering: from a saved later
# stage the ship loses its three lives, the play scene hands over to the end
# scene, and the report and log say so. A short run reports the ship's state.
#
#   bash game_over_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: game_over_cli.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: game_over_cli.sh STARVEIL SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The ship's state while playing.
"$BIN" --headless --scene GameScene --seconds 5 --seed 3 --store "$WORK/short.json" --resources "$SRC/resources" --report >"$WORK/short.txt" 2>/dev/null
tail -n 1 "$WORK/short.txt" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
assert r["scene"] == "GameScene", r["scene"]
assert r["life"] == 3 and r["energy"] == 3, (r["life"], r["energy"])
assert r["protectCount"] == 20 and r["isRespawnTime"] is False, (r["protectCount"], r["isRespawnTime"])
' || fail "a 5 s run does not report a whole ship, past its safe window"

# A saved generated stage 16, played by nobody: too busy to sit out.
echo '{"int": {"Stage": 15, "Power": 1, "Boom": 3}, "float": {"Score": 2500}}' >"$WORK/save.json"
out="$WORK/out.txt"
"$BIN" --headless --scene GameScene --seconds 120 --seed 3 --store "$WORK/save.json" --resources "$SRC/resources" --report >"$out" 2>"$WORK/err.txt"
rc=$?
[ $rc -eq 0 ] || fail "the run exited with $rc"
grep -q "^GAME OVER SCORE " "$out" || fail "the end scene's log line is missing"
tail -n 1 "$out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
assert r["scene"] == "EndScene", r["scene"]
assert r["hitEnemyNum"] is not None
' || fail "the report does not show the end scene"
score=$(grep "^GAME OVER SCORE " "$out" | head -n 1 | sed "s/GAME OVER SCORE //; s/,//g")
[ "${score:-0}" -ge 2500 ] || fail "the final score $score is below the saved 2,500"
python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["int"]["Stage"] == 15, d
' "$WORK/save.json" || fail "the saved stage changed: a retry would not resume it"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "game over from the command line: all checks passed"

#!/usr/bin/env bash
# A stage played to its results from the command line, as a player would
# start it: a saved game at full power on a stage whose script sends the boss
# at once. The unsteered ship shoots it down, and the report shows the results
# panel with the advert offer, the stage cleared and the power-ups off. Before
# that, the report names no panel.
#
#   bash results_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: results_cli.sh STARVEIL SOURCE_DIR}
SRC=$(cd "${2:?usage: results_cli.sh STARVEIL SOURCE_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The game's resources with stage 1's script replaced: the boss comes first.
RES="$WORK/resources"
mkdir -p "$RES/text"
for entry in "$SRC"/resources/*; do
  [ "$(basename "$entry")" = text ] || ln -s "$entry" "$RES/$(basename "$entry")"
done
cp "$SRC"/resources/text/*.txt "$RES/text/"
printf '1,B,2\n' >"$RES/text/stage 0.txt"

run() {  # seconds store -> output file
  echo '{"int": {"Stage": 0, "Power": 6, "Boom": 3}, "float": {"Score": 0}}' >"$WORK/$2"
  "$BIN" --headless --scene GameScene --seconds "$1" --seed 3 --store "$WORK/$2" --resources "$RES" --report >"$WORK/$2.out" 2>"$WORK/$2.err"
  local rc=$?
  [ $rc -eq 0 ] || fail "a ${1} s run exited with $rc"
}

run 5 early.json
tail -n 1 "$WORK/early.json.out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
for k in ("panel", "flagLaserBlueTime", "flagLaserRedTime", "flagShieldTime"):
    assert k in r, "the report lacks " + k
assert r["panel"] is None, "a panel shows while the stage is played: %r" % r["panel"]
assert r["bossStat"] in (0, 1), r["bossStat"]
' || fail "the report of a stage being played is wrong"

run 40 late.json
grep -qx "Fixed Spawn!!!" "$WORK/late.json.out" || fail "stage 1 did not read its script"
tail -n 1 "$WORK/late.json.out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
assert r["bossStat"] == 3, "the stage was not cleared (boss state %r)" % r["bossStat"]
assert r["panel"] == "achieveMenu", "the results with the advert offer are not up: %r" % r["panel"]
assert r["hitEnemyNum"] == 1 and r["allEnemyNum"] == 1, (r["hitEnemyNum"], r["allEnemyNum"])
assert not (r["flagLaserBlueTime"] or r["flagLaserRedTime"] or r["flagShieldTime"]), "a power-up runs on"
assert r["stage"] == 0, r["stage"]
' || fail "the report after the boss is not the results panel"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "results from the command line: all checks passed"

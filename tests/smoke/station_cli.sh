#!/usr/bin/env bash
# The station's stage from the command line, started from a saved game on
# stage 21 (index 20, a generated stage whose boss is the station).
#
# First with the game's data changed so the generated stage holds nothing but
# its boss: the unsteered ship at full power shoots the station down and the
# report shows the stage cleared and its results. Then, when the build has the
# automatic player, the real stage 21 played through: it ends and stage 22
# begins.
#
#   bash station_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: station_cli.sh STARVEIL SOURCE_DIR}
SRC=$(cd "${2:?usage: station_cli.sh STARVEIL SOURCE_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

save() {  # file power
  echo "{\"version\": 1, \"int\": {\"Stage\": 20, \"Power\": $2, \"Boom\": 3}, \"float\": {\"Score\": 0}}" >"$1"
}

# The game's resources with generated stages cut down to their boss.
RES="$WORK/resources"
mkdir -p "$RES/scenes"
for entry in "$SRC"/resources/*; do
  [ "$(basename "$entry")" = scenes ] || ln -s "$entry" "$RES/$(basename "$entry")"
done
cp "$SRC"/resources/scenes/*.json "$RES/scenes/"
python3 - "$RES/scenes/game.json" <<'PY' || fail "the play scene has no generated-stage table to cut down"
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
for o in scene["objects"]:
    if o["name"] == "GameManager":
        o["components"]["GameManager"]["randomSpawn"]["entries"] = 0
        break
else:
    sys.exit(1)
json.dump(scene, open(path, "w"))
PY

save "$WORK/boss.json" 6
out="$WORK/boss.txt"
"$BIN" --headless --scene GameScene --seconds 40 --seed 3 --store "$WORK/boss.json" --resources "$RES" --report >"$out" 2>"$WORK/boss.err"
rc=$?
[ $rc -eq 0 ] || fail "the station-only run exited with $rc"
grep -qx "Random Spawn!!!" "$out" || fail "stage 21 was not generated"
tail -n 1 "$out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
assert r["scene"] == "GameScene", r["scene"]
assert r["stage"] == 20, r["stage"]
assert r["bossStat"] == 3, "the station stage did not end (boss state %r)" % r["bossStat"]
assert r["panel"] in ("achieveMenu", "achieveMenuNoAd"), "no results: %r" % r["panel"]
assert r["hitEnemyNum"] == 1 and r["allEnemyNum"] == 1, (r["hitEnemyNum"], r["allEnemyNum"])
assert r["score"] >= 5000, "the station paid %r" % r["score"]
' || fail "the report after the station is not the cleared stage"
grep -q "boss die check!!!" "$out" && fail "the end of the stage needed the watchdog"

if "$BIN" --help | grep -q -- "--autoplay"; then
  save "$WORK/real.json" 3
  out="$WORK/real.txt"
  "$BIN" --headless --scene GameScene --autoplay --seconds 240 --seed 3 --store "$WORK/real.json" --resources "$SRC/resources" \
    --report >"$out" 2>"$WORK/real.err"
  rc=$?
  [ $rc -eq 0 ] || fail "the played run exited with $rc"
  [ "$(grep -cx "Random Spawn!!!" "$out")" -ge 2 ] || fail "no second stage was generated after the station's"
  tail -n 1 "$out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
assert r["scene"] == "GameScene", r["scene"]
assert r["stage"] >= 21, "still on stage index %r" % r["stage"]
' || fail "the played station stage did not lead to the next stage"
else
  echo "this build has no automatic player: the played stage 21 is left out"
fi

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "the station's stage from the command line: all checks passed"

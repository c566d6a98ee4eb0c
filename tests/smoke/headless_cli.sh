#!/usr/bin/env bash
# The headless command line as a user meets it: a run prints its log and a
# JSON report as the last line, saved progress lands in the --store file, and
# a bad flag or value gives a clear message and exit status 2.
#
#   bash headless_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: headless_cli.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: headless_cli.sh STARVEIL SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Never the player's own saved data: a data folder and a store of this run's own.
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out="$WORK/out.txt"
"$BIN" --headless --scene GameScene --seconds 20 --seed 5 --store "$WORK/save.json" --resources "$SRC/resources" --report >"$out" 2>"$WORK/err.txt"
rc=$?
[ $rc -eq 0 ] || fail "a headless run exited with $rc"
grep -qx "Fixed Spawn!!!" "$out" || fail "the log line of the stage's script is missing from standard output"
tail -n 1 "$out" | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
need = ["frames", "seconds", "scene", "stage", "score", "life", "power", "boomCount", "bossStat",
        "allEnemyNum", "hitEnemyNum", "spawnIndex", "spawnEnd", "pooled", "active", "stateHash"]
missing = [k for k in need if k not in r]
assert not missing, "report lacks %s" % missing
assert r["frames"] == 1200 and r["seconds"] == 20, (r["frames"], r["seconds"])
assert r["scene"] == "GameScene" and r["pooled"] == 2078, (r["scene"], r["pooled"])
assert r["allEnemyNum"] > 0 and r["spawnIndex"] > 0, "no enemy entered in 20 s"
assert sum(r["active"].values()) > 0, "nothing pooled is in play"
h = r["stateHash"]
assert len(h) == 16 and all(c in "0123456789abcdef" for c in h), h
' || fail "the report is not what a 20 s run gives"
python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["int"]["Stage"] == 0 and d["int"]["Power"] == 1 and d["int"]["Boom"] == 3, d
' "$WORK/save.json" || fail "saved progress was not written to the --store file"

# Same seed, same game.
"$BIN" --headless --scene GameScene --seconds 20 --seed 5 --store "$WORK/save2.json" --resources "$SRC/resources" --report >"$WORK/out2.txt" 2>/dev/null
[ "$(tail -n 1 "$out")" = "$(tail -n 1 "$WORK/out2.txt")" ] || fail "two runs with the same seed differ"
"$BIN" --headless --scene GameScene --seconds 20 --seed 6 --store "$WORK/save3.json" --resources "$SRC/resources" --report >"$WORK/out3.txt" 2>/dev/null
hash() { tail -n 1 "$1" | python3 -c 'import json, sys; print(json.loads(sys.stdin.read())["stateHash"])'; }
[ "$(hash "$out")" != "$(hash "$WORK/out3.txt")" ] || fail "another seed gave the same state hash"

for bad in "--bogus" "--seconds" "--seconds abc" "--seconds -3" "--seed x" "--width 10" "--store"; do
  # shellcheck disable=SC2086
  "$BIN" --headless $bad >"$WORK/bad.txt" 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "\"$bad\" exited with $rc, not 2"
  grep -q "starveil:" "$WORK/bad.txt" || fail "\"$bad\" gave no message"
done
# What cannot be read as saved data is played past, said once, and left as it was
# (the game's last.replay is kept beside it, as beside any saved data).
mkdir -p "$WORK/odd/folder" && echo "the player's own" >"$WORK/odd/folder/mine.txt"
mkfifo "$WORK/odd/pipe"
for odd in folder pipe; do
  rm -f "$WORK/odd/last.replay"
  before=$(cd "$WORK/odd" && find . -printf '%p %y %s\n' | sort)
  timeout 60 "$BIN" --headless --scene GameScene --seconds 2 --seed 5 --store "$WORK/odd/$odd" --resources "$SRC/resources" >"$WORK/odd.txt" 2>&1
  rc=$?
  [ $rc -eq 0 ] || fail "a run with a $odd as its store exited with $rc"
  lines=$(grep -c "cannot be used" "$WORK/odd.txt")
  [ "$lines" -eq 1 ] || fail "a $odd as the store gave $lines lines saying so, not 1"
  after=$(cd "$WORK/odd" && find . ! -name last.replay -printf '%p %y %s\n' | sort)
  [ "$before" = "$after" ] || fail "a run changed the $odd at its store: $after"
done
# Numbers with blanks, signs, "nan" or beyond 64 bits are refused the same way.
check_refused() {
  "$BIN" --headless "$@" >"$WORK/bad.txt" 2>&1
  local rc=$?
  [ $rc -eq 2 ] || fail "$* exited with $rc, not 2"
  grep -q "^starveil: $1 must be" "$WORK/bad.txt" || fail "$* gave no message naming $1"
}
check_refused --seconds nan
check_refused --seconds " 5"
check_refused --seed " -1"
check_refused --seed 18446744073709551616
check_refused --width +600

# A resources folder the game cannot start from: one message, status 2, no report.
mkdir -p "$WORK/empty"
cp -r "$SRC/resources" "$WORK/noscene" && rm "$WORK/noscene/scenes/game.json"
for res in "$WORK/nothing-here" "$SRC/resources/scenes/game.json" "$WORK/empty" "$WORK/noscene"; do
  "$BIN" --headless --seconds 1 --report --store "$WORK/res.json" --resources "$res" >"$WORK/res.out" 2>"$WORK/res.err"
  rc=$?
  [ $rc -eq 2 ] || fail "--resources $res exited with $rc, not 2"
  [ "$(grep -c "^starveil: the resources folder \"$res\"" "$WORK/res.err")" -eq 1 ] ||
    fail "--resources $res: no one message naming the folder"
  [ ! -s "$WORK/res.out" ] || fail "--resources $res still ran the game"
done
grep -q "lacks the play scene scenes/game.json" "$WORK/res.err" || fail "a folder without the scene file does not say so"

"$BIN" --help >/dev/null || fail "--help failed"
"$BIN" --version | grep -q "starveil" || fail "--version printed no version"

[ -e "$XDG_DATA_HOME" ] && fail "something was written to the default data folder: $(find "$XDG_DATA_HOME")"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "headless command line: all checks passed"

#!/usr/bin/env bash
# The first scene from the command line: the title by default, or the one
# named by --scene; a name that is not a scene exits 2 with one message.
#
#   bash scenes_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: scenes_cli.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: scenes_cli.sh STARVEIL SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name, expected scene, then extra flags
run() {
  local name=$1 want=$2; shift 2
  "$BIN" --headless --seconds 2 --seed 4 --store "$WORK/$name.json" --resources "$SRC/resources" --report "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err"
  local rc=$?
  [ $rc -eq 0 ] || { fail "$name exited with $rc"; return; }
  local got
  got=$(tail -n 1 "$WORK/$name.out" | python3 -c 'import json, sys; print(json.loads(sys.stdin.read())["scene"])')
  [ "$got" = "$want" ] || fail "$name started in \"$got\", not \"$want\""
}

run default Title
run title Title --scene Title
run play GameScene --scene GameScene
run end EndScene --scene EndScene
grep -qx "Fixed Spawn!!!" "$WORK/play.out" || fail "--scene GameScene did not start the stage's script"
grep -q "Fixed Spawn" "$WORK/default.out" && fail "the title started a stage"
grep -qx "GAME OVER SCORE 0" "$WORK/end.out" || fail "--scene EndScene did not show a score"
# The title loads the settings: a first run writes them.
python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["int"]["BGM"] == 1 and d["int"]["Sound"] == 1 and d["int"]["Vib"] == 1, d
' "$WORK/default.json" || fail "the title did not write the first run's settings"

for bad in "--scene" "--scene title" "--scene Menu"; do
  # shellcheck disable=SC2086
  "$BIN" --headless $bad >"$WORK/bad.txt" 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "\"$bad\" exited with $rc, not 2"
  [ "$(grep -c "^starveil: --scene" "$WORK/bad.txt")" -eq 1 ] || fail "\"$bad\" gave no message naming --scene"
done

[ -e "$XDG_DATA_HOME" ] && fail "something was written to the default data folder: $(find "$XDG_DATA_HOME")"
if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "first scene from the command line: all checks passed"

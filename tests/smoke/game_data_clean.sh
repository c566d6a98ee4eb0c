#!/usr/bin/env bash
# The game's own scenes and templates read without a word from the reader: no
# wrong value, no key that nothing reads, no unknown name, over a minute of
# play and a few seconds of the title and the end scene.
#
#   bash game_data_clean.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: game_data_clean.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: game_data_clean.sh STARVEIL SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK"

# The play scene for a minute, the title and the end scene for a few seconds.
for run in "GameScene 60" "Title 5" "EndScene 5"; do
  set -- $run
  "$BIN" --headless --scene "$1" --seconds "$2" --seed 1 --store "$WORK/save.json" --resources "$SRC/resources" \
    >"$WORK/out.txt" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then echo "FAIL: the run of $1 exited with $rc"; cat "$WORK/out.txt"; exit 1; fi
  if grep -E 'unknown key|should be|nested deeper|based on templates|copy of itself|more than [0-9]+ objects|No picture named|No template named|unknown component|Scene data|Templates:|not valid JSON' "$WORK/out.txt"; then
    echo "FAIL: the reader had something to say about the game's own data in $1 (lines above)"
    exit 1
  fi
done
echo "game data: read cleanly"

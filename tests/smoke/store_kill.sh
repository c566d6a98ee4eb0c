#!/usr/bin/env bash
# Saves that are never lost: the headless game saves over and over
# (--store-churn, a save every frame) and is killed with SIGKILL at hundreds
# of random moments. After every kill the store's file is whole: the old file
# or one of the new ones, byte for byte as the game writes them, never cut,
# missing or mixed. A temporary file a kill leaves behind is never read: the
# next start clears it away and reads the store's own file.
#
#   bash store_kill.sh path/to/starveil SOURCE_DIR [KILLS]
set -uo pipefail
BIN=${1:?usage: store_kill.sh STARVEIL SOURCE_DIR [KILLS]}
SRC=${2:?usage: store_kill.sh STARVEIL SOURCE_DIR [KILLS]}
KILLS=${3:-320}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
LANES=4  # games killed side by side, each with its own store

# The store as the game writes it, with StoreChurn N; the old file is the same with N = -1.
store_text() {
  printf '{\n "version": 1,\n "int": {\n  "BGM": 1,\n  "Boom": 3,\n  "Power": 1,\n  "Sound": 1,\n  "Stage": 0,\n  "StoreChurn": %s,\n  "Vib": 1\n },\n "float": {\n  "Score": 0.0\n }\n}\n' "$1"
}

now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }
# How long this machine takes to start the game and make its first save: the
# kills come from half that to 40 ms past it, so most land among the saves.
start_us=999999
for try in 1 2 3; do
  mkdir -p "$WORK/probe"
  t=$(now_us)
  "$BIN" --headless --scene GameScene --seconds 0.016 --seed 1 --store-churn --store "$WORK/probe/save.json" \
    --resources "$SRC/resources" >/dev/null 2>&1
  t=$(($(now_us) - t))
  [ $t -lt $start_us ] && start_us=$t
done
[ $start_us -lt 900000 ] || { echo "FAIL: the game takes $start_us us to start and save once"; exit 1; }

lane() {
  local dir="$WORK/lane$1" i
  mkdir -p "$dir/seen"
  store_text -1 >"$dir/save.json"
  for ((i = 0; i < KILLS / LANES; i++)); do
    "$BIN" --headless --scene GameScene --seconds 30 --seed 1 --store-churn --store "$dir/save.json" \
      --resources "$SRC/resources" >/dev/null 2>&1 &
    local pid=$!
    sleep "$(printf '0.%06d' $((start_us / 2 + (RANDOM * 32768 + RANDOM) % (start_us / 2 + 40000))))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ -e "$dir/save.json" ]; then cp "$dir/save.json" "$dir/seen/$i"; else : >"$dir/seen/$i.missing"; fi
    ls "$dir" | grep -c "^save\.json\.tmp\.$pid\." >>"$dir/temporaries"
  done
}

for ((l = 0; l < LANES; l++)); do lane "$l" & done
wait

python3 - "$WORK" "$LANES" <<'PY'
import os, re, sys
work, lanes = sys.argv[1], int(sys.argv[2])
def text(n):
    return ('{\n "version": 1,\n "int": {\n  "BGM": 1,\n  "Boom": 3,\n  "Power": 1,\n  "Sound": 1,\n  "Stage": 0,\n'
            '  "StoreChurn": %d,\n  "Vib": 1\n },\n "float": {\n  "Score": 0.0\n }\n}\n' % n)
kills = old = new = left = 0
bad = []
for l in range(lanes):
    lane = os.path.join(work, "lane%d" % l)
    before = text(-1)
    seen = os.path.join(lane, "seen")
    for i in range(len(os.listdir(seen))):
        kills += 1
        if not os.path.exists(os.path.join(seen, str(i))):
            bad.append("lane %d, kill %d: the store's file is missing" % (l, i))
            continue
        data = open(os.path.join(seen, str(i)), "rb").read().decode("utf-8", "replace")
        m = re.search(r'"StoreChurn": (-?\d+),', data)
        if not m or data != text(int(m.group(1))):
            bad.append("lane %d, kill %d: not a whole store: %r" % (l, i, data[:200]))
        elif data == before:
            old += 1  # killed before its first save
        else:
            new += 1
        before = data
    # A temporary file of the killed game's own: the kill came in the middle of a save.
    left += sum(1 for n in open(os.path.join(lane, "temporaries")).read().split() if n != "0")
for b in bad[:10]:
    print("FAIL: " + b)
print("store kills: %d kills, each leaving a whole file: the old one %d times, a new one %d times; "
      "%d kills came in the middle of a save and left its temporary file" % (kills, old, new, left))
if new < kills // 4:
    print("FAIL: too few kills came while the game was saving (%d of %d): the moments are off" % (new, kills))
    sys.exit(1)
sys.exit(1 if bad else 0)
PY
status=$?

# The next start of each lane: what the kills left is cleared, and the store's own file is read.
for ((l = 0; l < LANES; l++)); do
  dir="$WORK/lane$l"
  before=$(cat "$dir/save.json")
  "$BIN" --headless --scene GameScene --seconds 0.1 --seed 1 --store "$dir/save.json" --resources "$SRC/resources" \
    >"$dir/after.txt" 2>&1 || { echo "FAIL: lane $l: the game after the kills exited with $?"; status=1; }
  grep -qi "saved data.*damaged\|cannot be used" "$dir/after.txt" &&
    { echo "FAIL: lane $l: the store after the kills was not read: $(grep -i 'saved data' "$dir/after.txt")"; status=1; }
  ls "$dir" | grep -q '\.tmp\.' && { echo "FAIL: lane $l: temporary files are left: $(ls "$dir")"; status=1; }
  # What it read is the store's own file: its replay keeps the saved data as read.
  churn=$(grep -o '"StoreChurn": -\?[0-9]*' <<<"$before" | tr -d ' ')
  grep -q "^store .*$churn[,}]" "$dir/last.replay" ||
    { echo "FAIL: lane $l: the saved data read was not the store's file ($churn): $(grep '^store' "$dir/last.replay")"; status=1; }
done
[ $status -eq 0 ] && echo "saves killed at random moments: all checks passed"
exit $status

#!/usr/bin/env bash
# Replays from the command line: a recorded game plays again to the same
# report and the same state hashes; the last game is kept beside the saved
# data; a replay never writes the saved data; a file that will not do is
# refused with one line and status 2, a game that goes another way stops with
# status 1 naming the frame; a window's recording plays the same headless and
# in a window of another size.
#
#   bash replay_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: replay_cli.sh STARVEIL SOURCE_DIR}
SRC=$(cd "${2:?usage: replay_cli.sh STARVEIL SOURCE_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
RES=(--resources "$SRC/resources")

# Recorded with the automatic player from the title, with saved data.
mkdir -p "$WORK/game"
echo '{"version": 1, "int": {"Stage": 2, "Power": 2, "Boom": 3}, "float": {"Score": 900}}' >"$WORK/game/save.json"
"$BIN" --headless --autoplay --seed 11 --seconds 40 --store "$WORK/game/save.json" --record "$WORK/a.replay" \
  --hash-every 30 --report "${RES[@]}" >"$WORK/rec.txt" 2>"$WORK/rec.err" || fail "the recording exited with $?"
cmp -s "$WORK/a.replay" "$WORK/game/last.replay" || fail "last.replay beside the saved data is not the recorded game"
ls "$WORK/game" | grep -q '\.tmp\.' && fail "a temporary file was left: $(ls "$WORK/game")"
cp "$WORK/game/save.json" "$WORK/saved.before"
cp "$WORK/game/last.replay" "$WORK/last.before"

"$BIN" --headless --replay "$WORK/a.replay" --hash-every 30 --report "${RES[@]}" >"$WORK/play.txt" 2>"$WORK/play.err"
rc=$?
[ $rc -eq 0 ] || fail "the replay exited with $rc: $(cat "$WORK/play.err")"
grep -q "^Replay $WORK/a.replay: played all 2400 frames as recorded$" "$WORK/play.txt" || fail "the replay does not say it played as recorded"
cmp -s <(tail -n 1 "$WORK/rec.txt") <(tail -n 1 "$WORK/play.txt") || fail "the replay's report is not the recorded game's"
cmp -s <(grep '^hash ' "$WORK/rec.txt") <(grep '^hash ' "$WORK/play.txt") || fail "the replay's state hashes are not the recorded game's"
[ "$(grep -c '^hash ' "$WORK/play.txt")" -eq 80 ] || fail "--hash-every 30 did not print 80 hashes over 2400 frames"
cmp -s "$WORK/game/save.json" "$WORK/saved.before" || fail "the replay wrote the saved data"
cmp -s "$WORK/game/last.replay" "$WORK/last.before" || fail "the replay wrote last.replay"
[ -e "$WORK/data" ] && fail "the replay wrote into the data folder: $(ls -R "$WORK/data")"

# --seconds cuts a replay short; the game is the same as far as it goes.
"$BIN" --headless --replay "$WORK/a.replay" --seconds 10 --hash-every 30 "${RES[@]}" >"$WORK/short.txt" 2>&1 ||
  fail "a replay cut short exited with $?"
cmp -s <(grep '^hash ' "$WORK/short.txt") <(grep '^hash ' "$WORK/rec.txt" | head -n 20) || fail "a replay cut short played another game"

# Files that will not do: one line on standard error, status 2, and nothing played.
head -c 2000 "$WORK/a.replay" >"$WORK/cut.replay"
sed '1s/.*/starveil-replay 7/' "$WORK/a.replay" >"$WORK/later.replay"
awk '!done && / m0:0\./ { sub(/ m0:0\./, " m0:0.9"); done = 1 } { print }' "$WORK/a.replay" >"$WORK/changed.replay"
mkdir "$WORK/folder.replay"
while IFS='|' read -r file says; do
  "$BIN" --headless --replay "$file" "${RES[@]}" >"$WORK/bad.out" 2>"$WORK/bad.err"
  rc=$?
  [ $rc -eq 2 ] || fail "$file: exited with $rc, not 2"
  [ "$(wc -l <"$WORK/bad.err")" -eq 1 ] || fail "$file: not one line: $(cat "$WORK/bad.err")"
  grep -q "^starveil: --replay: $file: .*$says" "$WORK/bad.err" || fail "$file: said: $(cat "$WORK/bad.err")"
  [ -s "$WORK/bad.out" ] && fail "$file: something was played: $(head -c 200 "$WORK/bad.out")"
done <<LIST
$WORK/cut.replay|cut short
$WORK/later.replay|made by a later version of the game
$WORK/changed.replay|the checksum does not match
$SRC/README.md|not a Starveil replay
$WORK/folder.replay|is a folder
$WORK/missing.replay|cannot be read
LIST

# Other rules, other game: the replay stops with status 1 where it tells.
RES2="$WORK/resources"
mkdir -p "$RES2/templates"
for entry in "$SRC"/resources/*; do
  [ "$(basename "$entry")" = templates ] || ln -s "$entry" "$RES2/$(basename "$entry")"
done
cp "$SRC"/resources/templates/* "$RES2/templates/"
python3 - "$RES2/templates/enemies.json" <<'PY' || fail "no enemy template to change"
import json, sys
path = sys.argv[1]
t = json.load(open(path))
for name, desc in t.items():
    enemy = desc.get("components", {}).get("Enemy", {}) if isinstance(desc, dict) else {}
    if "health" in enemy:
        enemy["health"] = enemy["health"] + 1  # every ship of this kind a little tougher
json.dump(t, open(path, "w"))
PY
"$BIN" --headless --replay "$WORK/a.replay" --resources "$RES2" >"$WORK/other.out" 2>"$WORK/other.err"
rc=$?
[ $rc -eq 1 ] || fail "a replay played with other rules exited with $rc, not 1: $(cat "$WORK/other.err")"
grep -q "the game went another way than recorded by frame [0-9]*:" "$WORK/other.err" ||
  fail "a replay played with other rules does not say where it parted: $(cat "$WORK/other.err")"

# --record never goes over the saved data; a last.replay that cannot be made costs one line.
"$BIN" --headless --seconds 1 --store "$WORK/game/save.json" --record "$WORK/game/save.json" "${RES[@]}" >/dev/null 2>"$WORK/rec2.err"
[ $? -eq 2 ] || fail "--record onto the saved data was not refused"
cmp -s "$WORK/game/save.json" "$WORK/saved.before" || fail "--record onto the saved data changed it"
mkdir -p "$WORK/blocked/last.replay/theirs"
"$BIN" --headless --autoplay --seconds 5 --store "$WORK/blocked/save.json" "${RES[@]}" >"$WORK/blocked.out" 2>&1 ||
  fail "a game whose last.replay cannot be kept exited with $?"
[ "$(grep -c "Could not keep the replay $WORK/blocked/last.replay" "$WORK/blocked.out")" -eq 1 ] ||
  fail "a last.replay that cannot be kept is not told in one line: $(grep -i replay "$WORK/blocked.out")"
[ -d "$WORK/blocked/last.replay/theirs" ] || fail "what stood at last.replay was touched"
[ -f "$WORK/blocked/save.json" ] || fail "the game did not save beside a last.replay it could not keep"

# A window's game: recorded at one size, the same hashes headless and in a window of another size.
# Each window gets a display of its own where it can: on a shared one another test's window may
# take the focus, and a game without it pauses.
window() { if command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x1280x24" "$@"; else "$@"; fi; }
if [ -n "${DISPLAY:-}" ] && "$BIN" --help | grep -q -- "--fullscreen"; then
  window "$BIN" --autoplay --seconds 6 --width 400 --height 900 --store "$WORK/win/save.json" --record "$WORK/win.replay" \
    --hash-every 30 "${RES[@]}" >"$WORK/winrec.txt" 2>&1 || fail "the window's recording exited with $?"
  [ "$(grep -c '^hash ' "$WORK/winrec.txt")" -ge 5 ] || fail "the window ran too few frames: $(cat "$WORK/winrec.txt")"
  "$BIN" --headless --replay "$WORK/win.replay" --hash-every 30 "${RES[@]}" >"$WORK/winplay.txt" 2>&1 ||
    fail "the window's game replayed headless exited with $?"
  cmp -s <(grep '^hash ' "$WORK/winrec.txt") <(grep '^hash ' "$WORK/winplay.txt") ||
    fail "the window's game replayed headless went another way"
  window "$BIN" --replay "$WORK/win.replay" --width 900 --height 500 --hash-every 30 "${RES[@]}" >"$WORK/winplay2.txt" 2>&1 ||
    fail "the window's game replayed in a window exited with $?: $(tail -n 2 "$WORK/winplay2.txt")"
  cmp -s <(grep '^hash ' "$WORK/winrec.txt") <(grep '^hash ' "$WORK/winplay2.txt") ||
    fail "the window's game replayed in a wide window went another way"
fi

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "replays from the command line: all checks passed"

#!/usr/bin/env bash
# Plays every committed replay (replays.txt) and checks it: it plays as
# recorded (its checkpoints every second and its final hash), its report is
# the one recorded with it (NAME.report), the state hash after every single
# frame is the same as in the build that recorded it (NAME.frames holds the
# SHA-256 of `--hash-every 1`'s lines), and its end still shows what it is
# kept for. Run by ctest in the release and the sanitizer builds alike.
#
#   bash check.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: check.sh STARVEIL SOURCE_DIR}
SRC=$(cd "${2:?usage: check.sh STARVEIL SOURCE_DIR}" && pwd)
HERE="$SRC/tests/replays"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

count=0
while read -r name scene seed seconds player save shows; do
  case $name in '' | '#'*) continue ;; esac
  count=$((count + 1))
  out="$WORK/$name.out"
  "$BIN" --headless --replay "$HERE/$name.replay" --report --hash-every 1 --resources "$SRC/resources" \
    >"$out" 2>"$WORK/$name.err"
  rc=$?
  if [ $rc -ne 0 ]; then
    fail "$name: the replay exited with $rc: $(head -c 600 "$WORK/$name.err")"
    continue
  fi
  tail -n 1 "$out" >"$WORK/$name.report"
  python3 -c '
import json, sys
a, b = (json.loads(open(f).read()) for f in sys.argv[1:3])
diff = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
if diff:
    sys.exit("report differs from the recorded one in: " + ", ".join("%s (%r, recorded %r)" % (k, a.get(k), b.get(k)) for k in diff))
' "$WORK/$name.report" "$HERE/$name.report" || fail "$name: its report is not the recorded one"
  frames=$(grep '^hash ' "$out" | sha256sum | cut -d' ' -f1)
  [ "$frames" = "$(cat "$HERE/$name.frames")" ] || fail "$name: the state hash of some frame differs from the recording build's"
  python3 "$HERE/shows.py" "$shows" "$WORK/$name.report" "$([ "$save" = - ] && echo - || echo "$HERE/$save")" ||
    fail "$name: no longer shows $shows"
  echo "replay $name: $(grep -c '^hash ' "$out") frames as recorded"
done <"$HERE/replays.txt"
[ $count -gt 0 ] || fail "no replays in $HERE/replays.txt"
[ -z "$(ls -A "$WORK/data" 2>/dev/null)" ] || fail "a replay wrote into the data folder: $(ls -R "$WORK/data")"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "the committed replays: all $count play as recorded"

#!/usr/bin/env bash
# Records every replay of replays.txt again (`make replays`), for when the
# game's rules change on purpose: each is played by its player from its seed,
# scene and saved data, and NAME.replay, NAME.report and NAME.frames are
# written anew. What changed in each report is printed, and shows in the diff.
#
#   bash record.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: record.sh STARVEIL SOURCE_DIR}
SRC=$(cd "${2:?usage: record.sh STARVEIL SOURCE_DIR}" && pwd)
HERE="$SRC/tests/replays"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0

while read -r name scene seed seconds player save shows; do
  case $name in '' | '#'*) continue ;; esac
  args=(--headless --scene "$scene" --seed "$seed" --seconds "$seconds" --resources "$SRC/resources" --report)
  [ "$player" = autoplay ] && args+=(--autoplay)
  mkdir -p "$WORK/$name"
  if [ "$save" != - ]; then cp "$HERE/$save" "$WORK/$name/save.json"; fi
  "$BIN" "${args[@]}" --store "$WORK/$name/save.json" --record "$WORK/$name.replay" >"$WORK/$name.out" 2>"$WORK/$name.err" ||
    { echo "FAIL: $name: recording exited with $?: $(head -c 600 "$WORK/$name.err")"; failures=$((failures + 1)); continue; }
  tail -n 1 "$WORK/$name.out" >"$WORK/$name.report"
  python3 "$HERE/shows.py" "$shows" "$WORK/$name.report" "$([ "$save" = - ] && echo - || echo "$HERE/$save")" ||
    { echo "FAIL: $name: the new recording does not show $shows; nothing of it is kept"; failures=$((failures + 1)); continue; }
  "$BIN" --headless --replay "$WORK/$name.replay" --hash-every 1 --resources "$SRC/resources" >"$WORK/$name.hashes" 2>&1 ||
    { echo "FAIL: $name: the new recording does not play back: $(tail -n 1 "$WORK/$name.hashes")"; failures=$((failures + 1)); continue; }
  if [ -f "$HERE/$name.report" ]; then
    python3 -c '
import json, sys
old, new = (json.loads(open(f).read()) for f in sys.argv[1:3])
diff = sorted(k for k in set(old) | set(new) if old.get(k) != new.get(k))
print("%s: %s" % (sys.argv[3], "; ".join("%s %r -> %r" % (k, old.get(k), new.get(k)) for k in diff) if diff else "the same end"))
' "$HERE/$name.report" "$WORK/$name.report" "$name"
  else
    echo "$name: new"
  fi
  cp "$WORK/$name.replay" "$HERE/$name.replay"
  cp "$WORK/$name.report" "$HERE/$name.report"
  grep '^hash ' "$WORK/$name.hashes" | sha256sum | cut -d' ' -f1 >"$HERE/$name.frames"
done <"$HERE/replays.txt"
exit $((failures > 0))

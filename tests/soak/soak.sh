#!/usr/bin/env bash
# The soak (`make soak`): the automatic player plays from the title through
# STAGES stages headless (the written stages, then the generated ones with the
# station), in the sanitizer build and in the release build side by side.
# The sanitizer build must end with no report at all (AddressSanitizer, leaks,
# UndefinedBehaviorSanitizer); the release build's resident memory as the last
# stage begins must be within 10 % of what it was as stage 10 began. Prints
# the figures for docs/benchmarks.md. Each game gets its own data folder.
#
#   bash soak.sh RELEASE_STARVEIL SANITIZER_STARVEIL SOURCE_DIR [STAGES] [SEED]
set -uo pipefail
REL=${1:?usage: soak.sh RELEASE_STARVEIL SANITIZER_STARVEIL SOURCE_DIR [STAGES] [SEED]}
ASAN=${2:?usage: soak.sh RELEASE_STARVEIL SANITIZER_STARVEIL SOURCE_DIR [STAGES] [SEED]}
SRC=${3:?usage: soak.sh RELEASE_STARVEIL SANITIZER_STARVEIL SOURCE_DIR [STAGES] [SEED]}
STAGES=${4:-200}
SEED=${5:-1}
BASE=10  # the stage whose memory the last one's is held to
[ "$STAGES" -gt "$BASE" ] || { echo "FAIL: STAGES must be above $BASE"; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One game: NAME BINARY [environment...]; its output, errors and wall time land in $WORK/NAME.*
play() {
  local name=$1 bin=$2
  shift 2
  mkdir -p "$WORK/$name"
  local start=$SECONDS
  env XDG_DATA_HOME="$WORK/$name" "$@" "$bin" --headless --autoplay --seed "$SEED" --until-stage "$STAGES" \
    --seconds 10000000 --store "$WORK/$name/save.json" --resources "$SRC/resources" --report \
    >"$WORK/$name.out" 2>"$WORK/$name.err"
  echo $? >"$WORK/$name.status"
  echo $((SECONDS - start)) >"$WORK/$name.wall"
}

echo "soak: seed $SEED, $STAGES stages, the release build ($REL) and the sanitizer build ($ASAN) side by side"
play release "$REL" &
play sanitizer "$ASAN" ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 &
wait

stage_line() { grep -m1 "^stage $2 begins at frame " "$WORK/$1.out"; }
rss_at() { stage_line "$1" "$2" | sed -n 's/.*resident memory \([0-9]*\) kB$/\1/p'; }
frames_at() { stage_line "$1" "$2" | sed -n 's/^stage [0-9]* begins at frame \([0-9]*\),.*/\1/p'; }

for name in release sanitizer; do
  status=$(cat "$WORK/$name.status")
  [ "$status" -eq 0 ] || fail "the $name game exited with $status: $(tail -n 5 "$WORK/$name.err")"
  if [ -z "$(stage_line "$name" "$STAGES")" ]; then
    fail "the $name game did not reach stage $STAGES: $(grep '^stage ' "$WORK/$name.out" | tail -n 1)"
    continue
  fi
  frames=$(frames_at "$name" "$STAGES")
  echo "$name: stage $STAGES began at frame $frames ($((frames / 60)) s of game time) after $(cat "$WORK/$name.wall") s of wall time"
done

reports=$(grep -c -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' \
  "$WORK/sanitizer.err" "$WORK/sanitizer.out" | awk -F: '{ n += $NF } END { print n + 0 }')
if [ "$reports" -ne 0 ]; then
  fail "the sanitizer build reported $reports problem(s):"
  grep -m 20 -E -A 12 'ERROR: |runtime error:' "$WORK/sanitizer.err" "$WORK/sanitizer.out" | sed 's/^/  | /'
else
  echo "sanitizer: no reports"
fi

base=$(rss_at release "$BASE") last=$(rss_at release "$STAGES")
if [ -n "$base" ] && [ -n "$last" ]; then
  growth=$(awk -v a="$base" -v b="$last" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }')
  echo "release: resident memory $base kB as stage $BASE began, $last kB as stage $STAGES began ($growth %)"
  awk -v a="$base" -v b="$last" 'BEGIN { d = b - a; if (d < 0) d = -d; exit !(d * 10 > a) }' &&
    fail "the release build's memory moved more than 10 % between stage $BASE and stage $STAGES"
  echo "release: resident memory by stage: $(for s in 1 $BASE 50 100 150 $STAGES; do r=$(rss_at release "$s"); [ -n "$r" ] && printf '%s:%s ' "$s" "$r"; done)kB"
fi
echo "release report: $(tail -n 1 "$WORK/release.out" | python3 -c 'import json, sys; r = json.loads(sys.stdin.read()); print("stage", r["stage"] + 1, "life", r["life"], "score", r["score"], "frames", r["frames"])' 2>/dev/null)"

if [ $failures -ne 0 ]; then echo "soak: $failures check(s) failed"; exit 1; fi
echo "soak: all checks passed"

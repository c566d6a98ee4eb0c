#!/usr/bin/env bash
# How far the automatic player gets: one headless game per seed from a fresh
# save, --autoplay for SECONDS of game time, and a Markdown table of what
# each game reached. A lost game goes on from the end scene (the player taps
# to play on) at the saved stage with three new lives, so a seed may show
# game overs and still a later stage.
#
#   bash tests/bench/autoplay_survival.sh [STARVEIL] [SECONDS] [FIRST_SEED] [LAST_SEED]
#
# Defaults: build/starveil, 1800 s, seeds 1 to 20. Runs four games at a time.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=${1:-$HERE/../../build/starveil}
SECONDS_PER_GAME=${2:-1800}
FIRST=${3:-1}
LAST=${4:-20}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"

play() {
  "$BIN" --headless --autoplay --seconds "$SECONDS_PER_GAME" --seed "$1" --store "$WORK/$1.json" --report \
    >"$WORK/$1.out" 2>"$WORK/$1.err" || echo "seed $1: exit $?" >>"$WORK/failed"
}
seeds=$(seq "$FIRST" "$LAST")
running=0
for s in $seeds; do
  play "$s" &
  running=$((running + 1))
  if [ $running -ge 4 ]; then wait -n; running=$((running - 1)); fi
done
wait
if [ -s "$WORK/failed" ]; then cat "$WORK/failed" >&2; exit 1; fi

python3 - "$WORK" "$SECONDS_PER_GAME" $seeds <<'EOF'
import json, statistics, sys
work, seconds, seeds = sys.argv[1], sys.argv[2], sys.argv[3:]
rows, reached, first_over = [], [], []
for s in seeds:
    lines = open(f"{work}/{s}.out").read().splitlines()
    report = json.loads(lines[-1])
    saved = json.load(open(f"{work}/{s}.json"))["int"].get("Stage", 0)
    # Every stage start names its script; the first game over comes after the
    # stage it happened on started (before it, no stage is started twice).
    starts, overs, first = 0, 0, None
    for line in lines[:-1]:
        if line in ("Fixed Spawn!!!", "Random Spawn!!!"):
            starts += 1
        elif line.startswith("GAME OVER SCORE "):
            overs += 1
            if first is None:
                first = starts
    playing = report["scene"] == "GameScene" and report["stage"] is not None
    stage = (report["stage"] if playing else saved) + 1
    life = report["life"] if playing else 0
    reached.append(stage)
    first_over.append(first)
    rows.append(f"| {s} | {stage} | {life} | {overs} | {first if first is not None else '-'} | "
                f"{report['scene']} | {int(report['score'] or 0):,} |")
print(f"Seeds {seeds[0]}-{seeds[-1]}, {seconds} s of game time each, from a fresh save.\n")
print("| Seed | Stage at the end | Lives left | Game overs | Stage of the first game over | Scene at the end | Score |")
print("|---|---|---|---|---|---|---|")
print("\n".join(rows))
print()
n = len(seeds)
print(f"Stage reached: lowest {min(reached)}, median {statistics.median(reached):g}, highest {max(reached)}.")
for k in (1, 2, 3, 5, 10):
    cleared = sum(1 for f, r in zip(first_over, reached) if (f is None or f > k) and r > k)
    print(f"- stage {k} cleared without a game over before it: {cleared} of {n} seeds")
print(f"- games never lost: {sum(1 for f in first_over if f is None)} of {n}")
EOF

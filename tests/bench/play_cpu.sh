#!/usr/bin/env bash
# CPU of the desktop game over a stretch of play under Xvfb (software GL:
# Mesa llvmpipe, its rasterizer threads counted: they are the game's).
#
#   tests/bench/play_cpu.sh BUILD_DIR [RUNS] [SECONDS] [EXTRA FLAGS...]
#
# Each run starts the game on its own virtual display with no sound device
# and a temporary store, lets it settle for 5 s, then reads utime + stime of
# the game's process from /proc/PID/stat at the start and the end of SECONDS
# (default 60) and prints the share of one core. Runs (default 3) follow
# one another; min / median / max close the output.
set -euo pipefail
build=${1:?build folder}; runs=${2:-3}; secs=${3:-60}; shift $(( $# < 3 ? $# : 3 ))
game="$build/starveil"
[ -x "$game" ] || { echo "no $game" >&2; exit 2; }
tck=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
results=()
for ((r = 1; r <= runs; ++r)); do
  tmp=$(mktemp -d)
  XDG_DATA_HOME="$tmp" ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1280x24" \
    bash -c 'echo $$ > "$0/pid"; exec "$1" --seconds "$2" --store "$0/store.json" "${@:3}"' \
    "$tmp" "$game" $((secs + 10)) "$@" >"$tmp/log" 2>&1 &
  runner=$!
  for _ in $(seq 50); do [ -s "$tmp/pid" ] && break; sleep 0.1; done
  pid=$(cat "$tmp/pid")
  sleep 5
  t0=$(ticks "$pid"); s0=$(date +%s.%N)
  sleep "$secs"
  t1=$(ticks "$pid"); s1=$(date +%s.%N)
  wait "$runner" || true
  pct=$(awk -v a="$t0" -v b="$t1" -v x="$s0" -v y="$s1" -v hz="$tck" 'BEGIN{printf "%.1f", 100*(b-a)/hz/(y-x)}')
  echo "run $r: $pct % of one core over ${secs} s"
  results+=("$pct")
  rm -rf "$tmp"
done
printf '%s\n' "${results[@]}" | sort -n | awk '{v[NR]=$1} END{m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "min %.1f  median %.1f  max %.1f  (%% of one core, %d runs)\n", v[1], m, v[NR], NR}'

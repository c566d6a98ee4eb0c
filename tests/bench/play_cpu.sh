#!/usr/bin/env bash
# CPU of the desktop game over a stretch of play under Xvfb (software GL:
# Mesa llvmpipe with its default threads, which count: they are the game's).
#
#   tests/bench/play_cpu.sh "GAME [GAME...]" [RUNS] [SECONDS] [EXTRA FLAGS...]
#
# GAME is a starveil binary (or a build folder holding one). Each run starts
# the game on its own virtual display with no sound device and a temporary
# store, lets it settle for 5 s, then reads utime + stime of the game's
# process from /proc/PID/stat at the start and the end of SECONDS (default
# 60) and prints the share of one core. With several games the runs take
# turns (A, B, A, B ...), so a busy machine weighs on all alike. Min / median
# / max per game close the output. The X server's share over the same
# stretch is printed beside it (it puts each presented frame on its screen:
# work a frame costs, though not in the game's process), and the two summed.
set -euo pipefail
games=(${1:?game binaries or build folders}); runs=${2:-3}; secs=${3:-60}; shift $(( $# < 3 ? $# : 3 ))
tck=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
declare -A results servers sums
for ((r = 1; r <= runs; ++r)); do
  for g in "${games[@]}"; do
    game=$g; [ -d "$g" ] && game="$g/starveil"
    [ -x "$game" ] || { echo "no $game" >&2; exit 2; }
    tmp=$(mktemp -d)
    XDG_DATA_HOME="$tmp" ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1280x24" \
      bash -c 'echo $$ > "$0/pid"; exec "$1" --seconds "$2" --store "$0/store.json" "${@:3}"' \
      "$tmp" "$game" $((secs + 10)) "$@" >"$tmp/log" 2>&1 &
    runner=$!
    for _ in $(seq 50); do [ -s "$tmp/pid" ] && break; sleep 0.1; done
    pid=$(cat "$tmp/pid")
    server=$(pgrep -P "$runner" Xvfb | head -1)
    sleep 5
    t0=$(ticks "$pid"); x0=$(ticks "$server"); s0=$(date +%s.%N)
    sleep "$secs"
    t1=$(ticks "$pid"); x1=$(ticks "$server"); s1=$(date +%s.%N)
    wait "$runner" || true
    share() { awk -v a="$1" -v b="$2" -v x="$s0" -v y="$s1" -v hz="$tck" 'BEGIN{printf "%.1f", 100*(b-a)/hz/(y-x)}'; }
    pct=$(share "$t0" "$t1"); xpct=$(share "$x0" "$x1"); sum=$(awk -v a="$pct" -v b="$xpct" 'BEGIN{printf "%.1f", a+b}')
    echo "run $r, $game: $pct % of one core over ${secs} s (X server $xpct %, both $sum %)"
    results[$g]+="$pct "; servers[$g]+="$xpct "; sums[$g]+="$sum "
    rm -rf "$tmp"
  done
done
summary() {
  printf '%s\n' $2 | sort -n | awk -v g="$1" -v what="$3" '{v[NR]=$1} END{m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "%s: min %.1f  median %.1f  max %.1f  (%% of one core%s, %d runs)\n", g, v[1], m, v[NR], what, NR}'
}
for g in "${games[@]}"; do
  summary "$g" "${results[$g]}" ""
  summary "$g" "${servers[$g]}" ", the X server"
  summary "$g" "${sums[$g]}" ", game and X server"
done

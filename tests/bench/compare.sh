#!/usr/bin/env bash
# Runs the same benchmarks of several starveil_bench binaries in turns
# (A, B, C, A, B, C ...) and prints, for each benchmark and binary, the
# min / median / max of its time over the rounds: on a shared machine the
# load then weighs on every binary alike, and the min is the least disturbed.
#
#   tests/bench/compare.sh FILTER ROUNDS BENCH [BENCH...] [-- EXTRA FLAGS]
#
# e.g. tests/bench/compare.sh 'BootGameScene|WorstCaseFrame' 10 old/starveil_bench build-bench/starveil_bench
set -euo pipefail
filter=${1:?benchmark filter}; rounds=${2:?rounds}; shift 2
benches=(); while [ $# -gt 0 ] && [ "$1" != "--" ]; do benches+=("$1"); shift; done
[ $# -gt 0 ] && shift
tmp=$(mktemp)
for ((i = 0; i < rounds; ++i)); do
  for b in "${benches[@]}"; do
    "$b" --benchmark_filter="$filter" --benchmark_min_time=0.2 --benchmark_format=csv "$@" 2>/dev/null |
      grep '^"' | awk -F, -v b="$b" '{print b "\t" $1 "\t" $3 "\t" $5}' >>"$tmp"
  done
done
python3 - "$tmp" <<'PY'
import sys, statistics, collections
d = collections.defaultdict(list)
unit = {}
for line in open(sys.argv[1]):
    b, name, t, u = line.rstrip("\n").split("\t")
    d[(name.strip('"'), b)].append(float(t))
    unit[(name.strip('"'), b)] = u
for (name, b), v in sorted(d.items()):
    v.sort()
    print(f"{name:42s} {b:48s} min {v[0]:10.3f}  median {statistics.median(v):10.3f}  max {v[-1]:10.3f} {unit[(name, b)]}  (n={len(v)})")
PY
rm -f "$tmp"

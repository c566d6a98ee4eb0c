#!/usr/bin/env bash
# Runs the same benchmarks of several starveil_bench binaries in turns
# (A, B, C, A, B, C ...) and prints, for each benchmark and binary, the
# min / median / max of its time over the rounds: on a shared machine the
# load then weighs on every binary alike, and the min is the least disturbed.
#
#   tests/bench/compare.sh FILTER ROUNDS BENCH [BENCH...] [-- EXTRA FLAGS]
#
# e.g. tests/bench/compare.sh 'BootGameScene|WorstCaseFrame' 10 old/starveil_bench build-bench/starveil_bench
# Counters named in COUNTERS (comma-separated) are summarised the same way.
set -euo pipefail
filter=${1:?benchmark filter}; rounds=${2:?rounds}; shift 2
benches=(); while [ $# -gt 0 ] && [ "$1" != "--" ]; do benches+=("$1"); shift; done
[ $# -gt 0 ] && shift
dir=$(mktemp -d)
for ((i = 0; i < rounds; ++i)); do
  for b in "${benches[@]}"; do
    "$b" --benchmark_filter="$filter" --benchmark_min_time=0.2 --benchmark_format=json "$@" \
      >"$dir/$i-$(echo "$b" | tr / _).json" 2>/dev/null || true
  done
done
python3 - "$dir" "${COUNTERS:-}" "${benches[@]}" <<'PY'
import sys, json, glob, os, statistics, collections
dir, counters, benches = sys.argv[1], [c for c in sys.argv[2].split(",") if c], sys.argv[3:]
d = collections.defaultdict(list)
unit = {}
for b in benches:
    for f in glob.glob(os.path.join(dir, "*-" + b.replace("/", "_") + ".json")):
        try:
            runs = json.load(open(f))["benchmarks"]
        except Exception:
            continue
        for r in runs:
            d[(r["name"], b, "time")].append(r["real_time"])
            unit[(r["name"], b, "time")] = r["time_unit"]
            for c in counters:
                if c in r:
                    d[(r["name"], b, c)].append(r[c])
                    unit[(r["name"], b, c)] = ""
for (name, b, what), v in sorted(d.items()):
    v.sort()
    label = name if what == "time" else name + " " + what
    print(f"{label:52s} {b:44s} min {v[0]:11.3f}  median {statistics.median(v):11.3f}  max {v[-1]:11.3f} {unit[(name, b, what)]}  (n={len(v)})")
PY
rm -rf "$dir"

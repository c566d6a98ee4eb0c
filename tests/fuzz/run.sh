#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (NAME_fuzz, from tests/fuzz/NAME_fuzz.cpp)
# for SECONDS each. Each starts from a copy of its committed corpus
# (tests/fuzz/corpus/NAME/), so a run never writes into the source tree, and
# uses tests/fuzz/NAME.dict when there is one. An input that crashes a target
# is kept in BUILD/fuzz-findings/NAME/ and fails the run; fix the fault and add
# the input to the corpus.
#
#   bash run.sh FUZZ_BUILD SECONDS
set -uo pipefail
BUILD=${1:?usage: run.sh FUZZ_BUILD SECONDS}
SECONDS_EACH=${2:?usage: run.sh FUZZ_BUILD SECONDS}
HERE=$(cd "$(dirname "$0")" && pwd)
case $SECONDS_EACH in '' | *[!0-9]* | 0) echo "FAIL: SECONDS must be a whole number from 1 up, not \"$SECONDS_EACH\""; exit 2 ;; esac

shopt -s nullglob
targets=()
for src in "$HERE"/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  [ -x "$BUILD/$name" ] || { echo "FAIL: $BUILD/$name is not built (make build-fuzz)"; exit 1; }
  targets+=("$BUILD/$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "FAIL: no fuzz targets in $HERE"; exit 1; }

failures=0
for bin in "${targets[@]}"; do
  name=$(basename "$bin" _fuzz)
  work=$(mktemp -d)
  mkdir -p "$work/corpus"
  if [ -d "$HERE/corpus/$name" ]; then cp -R "$HERE/corpus/$name/." "$work/corpus/"; fi
  seeds=$(find "$work/corpus" -type f | wc -l)
  findings="$BUILD/fuzz-findings/$name"
  mkdir -p "$findings"
  dict=()
  if [ -f "$HERE/$name.dict" ]; then dict=(-dict="$HERE/$name.dict"); fi
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${dict[@]}" "$work/corpus" >"$work/log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  grown=$(find "$work/corpus" -type f | wc -l)
  if [ $rc -ne 0 ]; then
    failures=$((failures + 1))
    echo "FAIL: fuzz $name exited with $rc; the input is in $findings/"
    tail -n 60 "$work/log" | sed 's/^/  | /'
  else
    echo "fuzz $name: ${runs:-?} inputs in ${SECONDS_EACH} s, no finding (corpus of $seeds grew to $grown)"
  fi
  rm -rf "$work"
done
exit $((failures > 0))

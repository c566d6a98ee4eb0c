#!/usr/bin/env bash
# The advert flags of the command line: the simulated service is the default
# and fills its adverts, "--ads none" never fills and the game goes on, a bad
# value or a missing --ad-config file exits 2, a broken one is one log line.
#
#   bash ads_cli.sh path/to/starveil SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: ads_cli.sh STARVEIL SOURCE_DIR}
SRC=${2:?usage: ads_cli.sh STARVEIL SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # name, then extra flags
  local name=$1; shift
  "$BIN" --headless --scene GameScene --seconds 3 --seed 2 --store "$WORK/$name.json" --resources "$SRC/resources" --report "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err"
}

run default
[ $? -eq 0 ] || fail "a default run exited with $?"
grep -qx "HandleAdLoaded event received" "$WORK/default.out" || fail "the simulated interstitial never loaded"
grep -q "^Ads:" "$WORK/default.out" && fail "the shipped advert configuration was reported as broken"

run none --ads none
[ $? -eq 0 ] || fail "--ads none exited with $?"
grep -qx "interstitial Failed : No fill" "$WORK/none.out" || fail "--ads none did not fail the interstitial"
grep -q "HandleAdLoaded" "$WORK/none.out" && fail "--ads none filled an advert"
tail -n 1 "$WORK/none.out" | grep -q '"frames":180' || fail "--ads none did not run the game on"

printf '{"interstitialId": 5}' >"$WORK/broken.json"
run broken --ad-config "$WORK/broken.json"
[ $? -eq 0 ] || fail "a broken --ad-config file stopped the game"
[ "$(grep -c "^Ads: .*broken.json" "$WORK/broken.out")" -eq 1 ] || fail "a broken --ad-config file did not give one log line"
grep -qx "HandleAdLoaded event received" "$WORK/broken.out" || fail "with a broken file the defaults were not used"

for bad in "--ads" "--ads real" "--ad-config" "--ad-config $WORK/nowhere.json"; do
  # shellcheck disable=SC2086
  "$BIN" --headless $bad >"$WORK/bad.txt" 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "\"$bad\" exited with $rc, not 2"
  grep -q "starveil:" "$WORK/bad.txt" || fail "\"$bad\" gave no message"
done

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "advert command line: all checks passed"

#!/usr/bin/env bash
# Runs every benchmark on the release build (each builds what it needs and
# makes its own inputs) and prints one table: each figure is a median over
# several runs, next to its baseline measured in the same run, with the goal.
# The wine row needs wine and Xvfb (scripts/test-all.sh installs them); set
# SKIP_WINE=1 to leave it out.
set -euo pipefail
cd "$(dirname "$0")/.."

rows=()
# row GOAL SCRIPT: the data rows of a benchmark script (its lines after the
# heading), each with the goal appended.
row() {
  local goal=$1
  shift
  while IFS= read -r line; do
    rows+=("$line"$'\t'"$goal")
  done < <("$@" | awk 'seen { print } /^benchmark/ { seen = 1 }' |
           awk -F '  +' '{ printf "%s\t%s\t%s\t%s\n", $1, $2, $3, $4 }')
}

row "kaldo <= 2x cp -r" bench/kaldo_throughput.sh
row "listing <= 50 ms; start ~ shell loop" bench/kit.sh
row "<= 1.1x shell loop" bench/drivers.sh
if [ "${SKIP_WINE:-0}" != 1 ]; then
  # Under wine a batch of 200 runs: each start costs tens of milliseconds
  # there, and the figure is a time per started program.
  RUNS=${WINE_RUNS:-200} row "no polling wait: ~ CreateProcess loop" bench/drivers_wine.sh
fi

printf '%-62s %12s %14s %7s  %s\n' "benchmark (medians)" "measured" "baseline" "ratio" "goal"
for r in "${rows[@]}"; do
  IFS=$'\t' read -r label measured baseline ratio goal <<<"$r"
  printf '%-62s %12s %14s %7s  %s\n' "$label" "$measured" "$baseline" "$ratio" "$goal"
done

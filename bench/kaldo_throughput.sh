#!/usr/bin/env bash
# Throughput of kaldo on the native release build: 1000 valid three-chemical,
# 60-year risk reports (about 55 MB), against copying the same folder with
# cp -r (the I/O floor), warm cache. Each kaldo run gets a fresh copy of the
# input (not timed); each cp -r a fresh destination; the file system is
# synced before each timed command. Prints the median of RUNS runs (default
# 11) of each and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target kaldo make_risk_reports >/dev/null

work=$(mktemp -d /tmp/torva-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
bin=$PWD/build/release
runs=${RUNS:-11}

"$bin/bench/make_risk_reports" "$work/input" 1000 3 60

now_us() { echo $(($(date +%s%N) / 1000)); }
median_ms() { sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'; }

kaldo_us=()
copy_us=()
for ((i = 0; i <= runs; i++)); do  # run 0 warms the cache and is not counted
  rm -rf "$work/run" "$work/copy"
  cp -r "$work/input" "$work/run"
  sync  # no writeback of the setup during the timed run
  start=$(now_us)
  (cd "$work/run" && "$bin/postproc/kaldo" </dev/null >/dev/null)
  end=$(now_us)
  if ((i > 0)); then kaldo_us+=($((end - start))); fi

  sync
  start=$(now_us)
  cp -r "$work/input" "$work/copy"
  end=$(now_us)
  if ((i > 0)); then copy_us+=($((end - start))); fi
done
reports=$(find "$work/run" -name '*.txt' | wc -l)

kaldo_ms=$(printf '%s\n' "${kaldo_us[@]}" | median_ms)
copy_ms=$(printf '%s\n' "${copy_us[@]}" | median_ms)
ratio=$(awk -v a="$kaldo_ms" -v b="$copy_ms" 'BEGIN { printf "%.2f", a / b }')

printf '%-52s %12s %12s %8s\n' "benchmark" "kaldo" "cp -r" "ratio"
printf '%-52s %9s ms %9s ms %8s\n' "1000 risk reports, 3 chemicals, 60 years ($reports reports out)" \
  "$kaldo_ms" "$copy_ms" "$ratio"

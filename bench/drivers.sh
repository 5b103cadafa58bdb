#!/usr/bin/env bash
# Benchmark of a whole batch of the SEDA chain on the native release build:
# sedarun on a run folder of RUNS scenario inputs (default 1000), with a
# water model that leaves "report.qzk" and exits at once and a first-stage
# model and post-processor that exit at once, against a plain shell loop that
# starts the same programs in the same order in a run folder of the same
# inputs. Each side is timed REPEATS times (default 5) on a fresh folder; the
# medians and their ratio are reported.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target sedarun noop quick_water_model >/dev/null
bin=$PWD/build/release
runs=${RUNS:-1000}
repeats=${REPEATS:-5}

work=$(mktemp -d /tmp/torva-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export TORVA_DRIVE_C="$work/drive-c"
install="$TORVA_DRIVE_C/TORVA/PROGS"
source bench/seda_batch.sh
install_quick_chain "$bin/bench/noop.exe" "$bin/bench/quick_water_model"

driver_ns=()
shell_ns=()
for ((i = 0; i < repeats; i++)); do
  run_driver "$work/driver" "$bin/batch/sedarun" "$work/driver"

  new_batch "$work/shell"
  stage_programs "$work/shell"
  start=$(now_ns)
  (
    cd "$work/shell"
    ./SOLVARN.exe
    for input in R*.RUN; do
      r6=${input:0:6}
      ./VELMO.exe "$r6.vlq" "$r6.tqv"
    done
    ./KALDO_SEDA.EXE
  )
  shell_ns+=($(($(now_ns) - start)))
done

driver_ms=$(printf '%s\n' "${driver_ns[@]}" | median | awk '{ printf "%.1f", $1 / 1e6 }')
shell_ms=$(printf '%s\n' "${shell_ns[@]}" | median | awk '{ printf "%.1f", $1 / 1e6 }')
ratio=$(awk -v a="$driver_ms" -v b="$shell_ms" 'BEGIN { printf "%.2f", a / b }')

printf '%-46s %12s %12s %8s\n' "benchmark (median of $repeats)" "sedarun" "shell loop" "ratio"
printf '%-46s %9s ms %9s ms %8s\n' "batch of $runs runs, programs exit at once" "$driver_ms" "$shell_ms" "$ratio"

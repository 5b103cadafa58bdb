#!/usr/bin/env bash
# Benchmark of a whole batch of the SEDA chain with the Windows build under
# wine: sedarun.exe on a run folder of RUNS scenario inputs (default 1000),
# with a water model that leaves "report.qzk" and exits at once and a
# first-stage model and post-processor that exit at once, against
# create_process_loop.exe, which starts the same programs with the same
# command lines in the same order with CreateProcess and waits for each with
# WaitForSingleObject. Both run in one fresh wine prefix on an Xvfb display,
# each timed REPEATS times (default 3) on a fresh folder from outside; the
# table gives the median time per started program (RUNS + 2 programs) and the
# ratio. A wait that slept on a polling interval would add its period to
# every start.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

cmake --preset windows >/dev/null
cmake --build --preset windows --target sedarun noop quick_water_model create_process_loop \
  >/dev/null
bin=$PWD/build/windows
runs=${RUNS:-1000}
repeats=${REPEATS:-3}

work=$(mktemp -d /tmp/torva-bench.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -p >/dev/null 2>&1 &  # one server for every program of the run

install="$WINEPREFIX/drive_c/TORVA/PROGS"
source bench/seda_batch.sh
install_quick_chain "$bin/bench/noop.exe" "$bin/bench/quick_water_model.exe"

# The command lines that sedarun starts for a batch of fresh runs.
{
  printf 'SOLVARN.EXE\r\n'
  seq -f 'R%05g' 1 "$runs" | awk '{ printf "VELMO %s.vlq %s.tqv\r\n", $1, $1 }'
  printf 'KALDO_SEDA.EXE\r\n'
} >"$work/commands.txt"

driver_ns=()
loop_ns=()
for ((i = 0; i < repeats; i++)); do
  run_driver "$work/driver" wine "$bin/batch/sedarun.exe" "$(winepath -w "$work/driver")"

  new_batch "$work/loop"
  stage_programs "$work/loop"
  start=$(now_ns)
  (cd "$work/loop" && wine "$bin/bench/create_process_loop.exe" "$(winepath -w "$work/commands.txt")")
  loop_ns+=($(($(now_ns) - start)))
  done_runs=$(find "$work/loop" -iname 'report.qzk' | wc -l)
  [ "$done_runs" -eq 1 ] || { echo "the water model did not run in the loop" >&2; exit 1; }
done

programs=$((runs + 2))
per_program() { median | awk -v n="$programs" '{ printf "%.2f", $1 / 1e6 / n }'; }
driver_ms=$(printf '%s\n' "${driver_ns[@]}" | per_program)
loop_ms=$(printf '%s\n' "${loop_ns[@]}" | per_program)
ratio=$(awk -v a="$driver_ms" -v b="$loop_ms" 'BEGIN { printf "%.2f", a / b }')

printf '%-46s %12s %12s %8s\n' "benchmark under wine (median of $repeats)" "sedarun.exe" \
  "CreateProcess" "ratio"
printf '%-46s %9s ms %10s ms %8s\n' "per started program, batch of $runs runs" "$driver_ms" \
  "$loop_ms" "$ratio"

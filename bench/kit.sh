#!/usr/bin/env bash
# Benchmarks of the platform layer on the native release build:
#  - the listing and sort of 30000 scenario input names (some differing only
#    in letter case, so that equal keys occur), median of 15 runs;
#  - starting and waiting for a program that exits at once, through the kit
#    and through a plain shell loop in the same run, mean per start.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target kit_bench noop >/dev/null

work=$(mktemp -d /tmp/torva-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
bin=$PWD/build/release/bench

mkdir "$work/listing"
(cd "$work/listing" && for i in $(seq 1 29000); do printf 'R%05d.RUN\n' "$i"; done | xargs touch &&
 for i in $(seq 1 1000); do printf 'r%05d.run\n' "$i"; done | xargs touch)
read -r names listing_ms < <("$bin/kit_bench" listing "$work/listing" 15)

starts=${STARTS:-500}
mkdir "$work/start"
cp "$bin/noop.exe" "$work/start/"
kit_ms=$("$bin/kit_bench" start "$work/start" "$starts")
shell_s=$( { cd "$work/start" && TIMEFORMAT=%R; time (for ((i = 0; i < starts; i++)); do ./noop.exe; done); } 2>&1 )
shell_ms=$(awk -v s="$shell_s" -v n="$starts" 'BEGIN { printf "%.3f", s * 1000 / n }')
ratio=$(awk -v a="$kit_ms" -v b="$shell_ms" 'BEGIN { printf "%.2f", a / b }')

printf '%-44s %12s %12s %8s\n' "benchmark" "kit" "baseline" "ratio"
printf '%-44s %10s ms %12s %8s\n' "listing + sort of $names names (median)" "$listing_ms" "-" "-"
printf '%-44s %10s ms %9s ms %8s\n' "start + wait, program exits at once (mean)" "$kit_ms" "$shell_ms" "$ratio"

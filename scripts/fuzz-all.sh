#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz preset for the given number of
# seconds (default 30) on a scratch copy of its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shopt -s nullglob
targets=(build/fuzz/fuzz/*_fuzzer)
if [ ${#targets[@]} -eq 0 ]; then
  echo "== no fuzz targets built"
  exit 0
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  # The whole post-processor run gets a longer turn than the small targets.
  [ "$name" = kaldo_run_fuzzer ] && [ "$seconds" -lt 60 ] && seconds_here=60 || seconds_here=$seconds
  work=$(mktemp -d /tmp/torva-fuzz.XXXXXX)
  seeds="fuzz/corpus/${name%_fuzzer}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  echo "== fuzz $name for ${seconds_here}s"
  # A target may change its current folder: findings go to the scratch folder
  # by its full path.
  (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds_here" -print_final_stats=0 \
      -artifact_prefix="$work/" . \
      > fuzz.log 2>&1) || { tail -40 "$work/fuzz.log"; echo "fuzz $name FAILED (inputs in $work)"; exit 1; }
  tail -1 "$work/fuzz.log"
  rm -rf "$work"
done

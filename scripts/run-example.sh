#!/usr/bin/env bash
# The main job: builds the programs, installs the stand-ins for the external
# programs and the post-processor into an install folder, runs a batch of the
# SEDA chain with sedarun on a copy of the example run folder (examples/seda:
# three scenario inputs) and shows what the batch started and the
# concentration reports it left. Then kaldo alone on a copy of examples/kaldo.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
bin="$PWD/build/release"

work=$(mktemp -d /tmp/torva-example.XXXXXX)
# The drive C: of the drivers' install folder C:\TORVA\PROGS\ (see README).
export TORVA_DRIVE_C="$work/drive-c"
scripts/install-standins.sh "$TORVA_DRIVE_C/TORVA/PROGS" "$bin"

run="$work/seda batch"
mkdir "$run"
cp examples/seda/* "$run"/
echo "== sedarun \"$run\""
"$bin/batch/sedarun" "$run"
echo "== programs started, in order (the stand-ins' record toolrun.log)"
cat "$run/toolrun.log"
echo "== files of the run folder"
ls -l "$run"
echo "== FIELD1_parent.txt (the parent chemical of run FIELD1)"
cat "$run/FIELD1_parent.txt"

kaldo_run="$work/kaldo alone"
mkdir "$kaldo_run"
cp examples/kaldo/* "$kaldo_run"/
echo "== kaldo alone in \"$kaldo_run\" (examples/kaldo: a 9-year one-chemical run and a 30-year two-chemical run)"
(cd "$kaldo_run" && "$bin/postproc/kaldo")
echo "== SCN002_parent.txt (two chemicals, 30 years: 90th percentile)"
cat "$kaldo_run/SCN002_parent.txt"
echo "== debug (percentile weights)"
cat "$kaldo_run/debug"
echo "== the folders stay for a look: $work"

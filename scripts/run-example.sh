#!/usr/bin/env bash
# The main job: installs what the build needs (scripts/setup.sh main), builds
# the programs without the tests (preset product), installs them with
# cmake --install and the stand-ins for the external programs beside the
# post-processor, runs a batch of the SEDA chain with the installed sedarun on
# a copy of the example run folder (examples/seda: three scenario inputs) and
# shows what the batch started and the concentration reports it left. Then
# kaldo alone on a copy of examples/kaldo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh main
cmake --preset product >/dev/null
cmake --build --preset product
build="$PWD/build/product"

work=$(mktemp -d /tmp/torva-example.XXXXXX)
# The drive C: of the drivers' install folder C:\TORVA\PROGS\ (see README).
export TORVA_DRIVE_C="$work/drive-c"
echo "== cmake --install into $TORVA_DRIVE_C/TORVA, the stand-ins into its PROGS"
cmake --install "$build" --prefix "$TORVA_DRIVE_C/TORVA"
scripts/install-standins.sh "$TORVA_DRIVE_C/TORVA/PROGS" "$build"

run="$work/seda batch"
mkdir "$run"
cp examples/seda/* "$run"/
echo "== sedarun \"$run\""
"$TORVA_DRIVE_C/TORVA/bin/sedarun" "$run"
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
(cd "$kaldo_run" && "$build/postproc/kaldo")
echo "== SCN002_parent.txt (two chemicals, 30 years: 90th percentile)"
cat "$kaldo_run/SCN002_parent.txt"
echo "== debug (percentile weights)"
cat "$kaldo_run/debug"
echo "== the folders stay for a look: $work"

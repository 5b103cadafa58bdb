#!/usr/bin/env bash
# The main job: builds the programs, runs the post-processor on a copy of the
# example run folder (examples/kaldo: the risk reports of a 9-year
# one-chemical run and a 30-year two-chemical run) and shows what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
kaldo="$PWD/build/release/postproc/kaldo"

run=$(mktemp -d /tmp/torva-example.XXXXXX)
cp examples/kaldo/* "$run"/
echo "== kaldo in $run"
(cd "$run" && "$kaldo")
echo "== files of the run folder"
ls -l "$run"
echo "== SCN002_parent.txt (two chemicals, 30 years: 90th percentile)"
cat "$run/SCN002_parent.txt"
echo "== debug (percentile weights)"
cat "$run/debug"
echo "== the run folder stays for a look: $run"

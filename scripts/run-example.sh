#!/usr/bin/env bash
# The main job: builds the programs and shows what is there.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
echo "Built programs:"
find build/release -maxdepth 2 -type f -perm -u+x -not -name '*.so' | sort

#!/usr/bin/env bash
# Installs what the builds and tests need (scripts/setup.sh tests), builds
# every preset and runs every test: native debug (AddressSanitizer +
# UndefinedBehaviorSanitizer), native release and the Windows programs under
# wine, in one ctest run; then the tests of kaldo's worker threads under
# ThreadSanitizer, and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests

echo "== format"
if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror; then
  echo "the files above differ from .clang-format; run clang-format -i on them" >&2
  exit 1
fi

for preset in windows release debug threads fuzz; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# One wine prefix for the whole run: set up once (about 10 s), shared by every
# Windows test through one persistent wineserver, removed at the end.
WINEPREFIX=$(mktemp -d /tmp/torva-wine.XXXXXX)
export WINEPREFIX WINEDEBUG=-all
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

echo "== tests (native and Windows)"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  wineboot -i >/dev/null 2>&1
  wineserver -p >/dev/null 2>&1 &
  ctest --preset debug "$@"
' ctest "$@"

# A run narrowed by ctest arguments ends here. Otherwise the tests that run
# kaldo's worker threads run again under ThreadSanitizer, and each fuzz target
# runs for a while on a copy of its seed corpus; a race, crash, leak or
# sanitizer report fails the run.
if [ $# -eq 0 ]; then
  echo "== tests under ThreadSanitizer"
  ctest --test-dir build/threads -j8 --output-on-failure -R '^(ReadAhead|RunLoop)[.]'
  scripts/fuzz-all.sh "${TORVA_FUZZ_SECONDS:-30}"
fi

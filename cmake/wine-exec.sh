#!/bin/sh
# Runs a Windows program under wine for CTest. The caller (scripts/test-all.sh)
# prepares one WINEPREFIX per test run and a display; without them wine would
# set up a prefix in the home folder on every first use.
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-exec.sh: WINEPREFIX is not set; run the tests through scripts/test-all.sh" >&2
  exit 1
fi
WINEDEBUG=${WINEDEBUG:--all}
export WINEDEBUG
exec wine "$@"

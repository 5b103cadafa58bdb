#!/bin/sh
# Runs a Windows program under wine for CTest. The caller (scripts/test-all.sh)
# prepares one WINEPREFIX per test run and a display; without them wine would
# set up a prefix in the home folder on every first use.
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-exec.sh: WINEPREFIX is not set; run the tests through scripts/test-all.sh" >&2
  exit 1
fi
WINEDEBUG=${WINEDEBUG:--all}
# Wine stores a Windows file name in the host's file system in the host
# locale's character set: under the C or POSIX locale it cannot create a name
# outside ASCII at all. A UTF-8 locale lets every name through, and its
# language gives the Windows programs the same ANSI code page (1252) on every
# host.
LC_ALL=C.UTF-8
export WINEDEBUG LC_ALL
exec wine "$@"

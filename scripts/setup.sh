#!/usr/bin/env bash
# Installs the Debian packages that a command of this project needs, those
# that are missing only (apt-get; through sudo when not run as root):
#   scripts/setup.sh main    CMake, Ninja, a C++20 compiler and the xxHash
#                            header: the programs and the main job
#                            (scripts/run-example.sh)
#   scripts/setup.sh tests   also GoogleTest, clang, mingw-w64, wine and the
#                            X tools: every preset and test (scripts/test-all.sh)
set -euo pipefail
main=(cmake ninja-build g++ libxxhash-dev)
tests=("${main[@]}" clang clang-format libclang-rt-14-dev libgtest-dev googletest libbenchmark-dev
       g++-mingw-w64-x86-64-posix wine64 xvfb xauth xdotool)
what=${1:-}
case "$what" in
  main) packages=("${main[@]}") ;;
  tests) packages=("${tests[@]}") ;;
  *) echo "usage: scripts/setup.sh main|tests" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "setup.sh: installing ${missing[*]} needs root, and sudo is not there;" \
         "run scripts/setup.sh $what as root" >&2
    exit 1
  fi
}
echo "== installing: ${missing[*]}"
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null

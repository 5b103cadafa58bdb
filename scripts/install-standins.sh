#!/usr/bin/env bash
# Fills an install folder with the stand-ins for the external programs and
# small data files in place of the water model's, under the names that
# sedarun and pelurun stage (the post-processor comes from cmake --install):
#   scripts/install-standins.sh INSTALL_FOLDER [BUILD_FOLDER]
# BUILD_FOLDER is a build tree, already built: native (default build/product,
# the main job's build) or Windows (build/windows-product, build/windows),
# whose stand-ins SOLVARN.exe, ... are installed as SOLVARN.EXE, ... alike.
# Natively the install folder is $TORVA_DRIVE_C/TORVA/PROGS; under wine it is
# $WINEPREFIX/drive_c/TORVA/PROGS.
set -euo pipefail
install=${1:?usage: install-standins.sh INSTALL_FOLDER [BUILD_FOLDER]}
build=${2:-build/product}
standins="$build/tools/standins"
programs=(SOLVARN VELMO QZVSCR GRANMOD_DBL QZVANN)
built=()
for name in "${programs[@]}"; do
  # A native build names a stand-in NAME, a Windows build NAME.exe.
  if [ -f "$standins/$name" ]; then
    built+=("$standins/$name")
  elif [ -f "$standins/$name.exe" ]; then
    built+=("$standins/$name.exe")
  else
    echo "install-standins.sh: $standins/$name is missing (nor is there $name.exe):" \
         "build $build first (scripts/run-example.sh builds build/product)" >&2
    exit 1
  fi
done
mkdir -p "$install"
for i in "${!programs[@]}"; do
  cp "${built[$i]}" "$install/${programs[$i]}.EXE"
done
# The water model's data files: the stand-in reads none of them.
for name in VELMO.DAF NIMBA.DAF LACU404.JQV; do
  printf 'stand-in data file %s\r\n' "$name" > "$install/$name"
done

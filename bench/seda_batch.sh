# Shared by the benchmarks of a sedarun batch (sourced, not run): the install
# folder of a SEDA chain whose programs exit at once, fresh run folders and
# medians. The caller sets runs (scenario inputs per batch) and install.

# install_quick_chain NOOP WATER_MODEL: the install folder with NOOP as the
# first-stage model and the post-processor, WATER_MODEL as the water model.
install_quick_chain() {
  mkdir -p "$install"
  cp "$1" "$install/SOLVARN.EXE"
  cp "$2" "$install/VELMO.EXE"
  cp "$1" "$install/KALDO_SEDA.EXE"
  touch "$install/VELMO.DAF" "$install/NIMBA.DAF" "$install/LACU404.JQV"
}

# new_batch FOLDER: a fresh folder of $runs scenario inputs R00001.RUN ...
new_batch() {
  rm -rf "$1"
  mkdir "$1"
  (cd "$1" && seq -f 'R%05g.RUN' 1 "$runs" | xargs touch)
}

# stage_programs FOLDER: the chain's programs copied in under the names that
# sedarun gives them, for a loop that starts them without the driver.
stage_programs() {
  cp "$install/SOLVARN.EXE" "$1/SOLVARN.exe"
  cp "$install/VELMO.EXE" "$1/VELMO.exe"
  cp "$install/KALDO_SEDA.EXE" "$1/KALDO_SEDA.EXE"
}

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# run_driver FOLDER COMMAND...: runs the driver's command line on a fresh
# batch in FOLDER, adds its time in nanoseconds to driver_ns, and fails
# unless every run of the batch was finished.
run_driver() {
  local folder=$1 start done_runs
  shift
  new_batch "$folder"
  start=$(now_ns)
  "$@"
  driver_ns+=($(($(now_ns) - start)))
  done_runs=$(find "$folder" -name '*.QZK' | wc -l)
  [ "$done_runs" -eq "$runs" ] || { echo "$* finished $done_runs of $runs runs" >&2; exit 1; }
}

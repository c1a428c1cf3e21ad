# Sourced by scripts/fuzz.sh and scripts/fuzz-night.sh: what both do around their own
# run_one TARGET.

# The targets named on the command line, or every target that has a seed corpus.
# Sets `targets`.
choose_targets() {
  targets=("$@")
  if [ ${#targets[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
  fi
}

# The sanitizers' settings: a finding stops the target; short allocation stacks and a
# smaller quarantine, since the readers allocate for every line and full stacks would take
# most of the time.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:malloc_context_size=8:quarantine_size_mb=16:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

# Runs run_one for every target of `targets`, JOBS at a time; status 1 when any failed.
run_targets() {
  local jobs_at_once=$1 failed=0 running=0 target
  for target in "${targets[@]}"; do
    [ -x "$build/bin/fuzz_$target" ] || { echo "no fuzz target $target" >&2; return 2; }
    run_one "$target" &
    running=$((running + 1))
    if [ $running -ge "$jobs_at_once" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
  while [ $running -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return $failed
}

#!/usr/bin/env bash
# Runs every fuzz target for hours (a night, a weekend), on corpora kept outside the
# repository that grow from run to run. See docs/fuzzing.md.
#   scripts/fuzz-night.sh [HOURS] [TARGET ...]   HOURS in all (default 8), shared out
#                                                equally, as many targets at a time as
#                                                the machine has cores
# MORVANTA_FUZZ_HOME (default ~/.cache/morvanta-fuzz) holds corpus/<target>/, started from
# the seeds of fuzz/corpus/<target>/, and findings/<target>/: every crash, leak, wrong
# answer, slow input (over 10 s) or input that takes more than 2 GB. A target goes on
# after a finding. The script ends with status 1 when this run found anything.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
home="${MORVANTA_FUZZ_HOME:-$HOME/.cache/morvanta-fuzz}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"

hours="${1:-8}"
[ $# -gt 0 ] && shift
source scripts/fuzz-targets.sh
choose_targets "$@"

./scripts/fuzz.sh --build
cores="$(nproc)"
seconds=$(awk -v h="$hours" -v c="$cores" -v n="${#targets[@]}" 'BEGIN { printf "%d", h * 3600 * c / n }')
[ "$seconds" -lt 60 ] && seconds=60
echo "fuzz-night: ${#targets[@]} targets, $seconds s each, $cores at a time; corpora and findings in $home"

run_one() {
  local target=$1 corpus="$home/corpus/$1" findings="$home/findings/$1" log="$home/logs/$1.log"
  mkdir -p "$corpus" "$findings" "$home/logs"
  local before
  before=$(find "$findings" -type f | wc -l)
  # Fork mode goes on after a finding and keeps every one; the seeds are only read.
  "$root/$build/bin/fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" -fork=1 -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || true
  local found=$(( $(find "$findings" -type f | wc -l) - before ))
  echo "fuzz_$target: corpus of $(find "$corpus" -type f | wc -l) inputs, $found new findings in $findings"
  [ "$found" -eq 0 ]
}

run_targets "$cores"

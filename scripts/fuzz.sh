#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs each for a short time on a copy of its seed corpus
# (fuzz/corpus/<target>/), two at a time: the fuzz step of scripts/test.sh.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]   SECONDS per target (default 20), all targets
#                                            unless some are named (data_file, ini_file ...)
#   scripts/fuzz.sh --build                  only build them
# A crash, a leak, a wrong answer, an input slower than 10 s or one that takes more than
# 2 GB fails the run: the input is kept in build-fuzz/findings/<target>/, and the target's
# output (build-fuzz/logs/<target>.log) is printed. The repository is not written.
# scripts/fuzz-night.sh runs the same targets for hours. See docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="${FUZZ_BUILD_DIR:-build-fuzz}"

BUILD_DIR=$build BUILD_TYPE=RelWithDebInfo \
  CMAKE_EXTRA="-DMORVANTA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ${CMAKE_EXTRA:-}" \
  BUILD_TARGET=morvanta_fuzz ./scripts/build.sh
[ "${1:-}" = "--build" ] && exit 0

seconds="${1:-20}"
[ $# -gt 0 ] && shift
source scripts/fuzz-targets.sh
choose_targets "$@"

work="$(mktemp -d /tmp/morvanta-fuzz.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/findings" "$build/logs"

# One target: new inputs go to a temporary corpus, the seeds are only read.
run_one() {
  local target=$1 corpus="$work/$1" findings="$root/$build/findings/$1" log="$root/$build/logs/$1.log"
  mkdir -p "$corpus" "$findings"
  if "$root/$build/bin/fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" >"$log" 2>&1; then
    echo "fuzz_$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no finding"
  else
    echo "fuzz_$target: FOUND A FAULT, input kept in $findings/" >&2
    tail -n 60 "$log" >&2
    return 1
  fi
}

run_targets "$(nproc)"

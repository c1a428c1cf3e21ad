#!/usr/bin/env bash
# Installs what is needed, checks the layout of the sources, builds, and runs every
# test: the ordinary build in build/
# (with the run against a real Firebird server and the check of the Debian package,
# which installs and removes it), then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/, then every fuzz
# target for a short time (clang and libFuzzer, build-fuzz/, scripts/fuzz.sh).
#   scripts/test.sh --plain     only the ordinary build
#   scripts/test.sh --sanitize  only the sanitizer build
#   scripts/test.sh --fuzz      only the fuzz targets
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  "$0" --plain
  "$0" --sanitize
  exec "$0" --fuzz
fi
if [ "${1:-}" = "--fuzz" ]; then
  ./scripts/install-deps.sh
  exec ./scripts/fuzz.sh
fi
sanitize=0
[ "${1:-}" = "--sanitize" ] && sanitize=1
./scripts/install-deps.sh
build=build
if [ $sanitize -eq 1 ]; then
  build=build-sanitize
  BUILD_DIR=$build BUILD_TYPE=Debug CMAKE_EXTRA="-DMORVANTA_SANITIZE=ON -DMORVANTA_BUILD_BENCHMARKS=OFF" ./scripts/build.sh
  # Leaks are not checked: Qt and the database engine keep memory until the process ends.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  # Every source file laid out as .clang-format says, before anything is built.
  ./scripts/format-check.sh
  ./scripts/build.sh
fi
# The embedded database engine keeps its lock files here; a folder of our own keeps
# the tests apart from any other program using the engine on this machine.
export FIREBIRD_LOCK="$(mktemp -d /tmp/morvanta-fblock.XXXXXX)"
trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
export QT_QPA_PLATFORM=offscreen
(cd $build && ctest --output-on-failure -j"$(nproc)" --timeout 900)
# Against a real Firebird server (a private one, started and stopped by the script).
[ $sanitize -eq 1 ] || ./scripts/server-test.sh
# The Debian package: built, checked, installed, run, removed (the machine as it was).
[ $sanitize -eq 1 ] || ./scripts/package-test.sh

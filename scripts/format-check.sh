#!/usr/bin/env bash
# Checks that every C and C++ file of the repository is laid out as .clang-format says;
# names the files that are not. With --fix, lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format
command -v clang-format-14 >/dev/null && format=clang-format-14
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
# Given no file, clang-format would wait for one on its standard input.
if [ ${#files[@]} -eq 0 ]; then
  echo "format-check: no source file found (is this a git checkout?)" >&2
  exit 1
fi
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
found="$(mktemp)"
trap 'rm -f "$found"' EXIT
if ! "$format" --dry-run --Werror "${files[@]}" 2>"$found"; then
  grep -o '^[^:]*\.\(cpp\|h\|c\):' "$found" | sort -u | sed 's/:$//; s/^/  /' >&2
  echo "format-check: these files are not laid out as .clang-format says; scripts/format-check.sh --fix lays them out" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files laid out as .clang-format says"

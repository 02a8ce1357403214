#!/usr/bin/env bash
# Formats the tracked C++ sources in place with the root .clang-format; with --check it changes nothing and
# fails listing the files that need formatting. Further arguments limit it to those files.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
if [ "$#" -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.h' '*.cpp'); fi
[ "${#files[@]}" -gt 0 ] || exit 0

if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 "$format" -i --style=file
  exit 0
fi

# --dry-run names each file once per misplaced line; keep each name once.
unformatted=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 "$format" --dry-run --style=file 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "These files need formatting (run tools/format.sh):" >&2
  echo "$unformatted" >&2
  exit 1
fi

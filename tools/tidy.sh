#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the game's own folders in BUILD_DIR's compile_commands.json and
# fails on any finding. Tests, benchmarks and fuzz targets are left out. ZAPKIN_TIDY_JOBS sets the parallel runs;
# a second argument, a regular expression on the source paths, narrows the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/tidy.sh BUILD_DIR [PATH_REGEX]}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tools/tidy.sh: $build/compile_commands.json is missing; configure that build first" >&2
  exit 2
fi
folders='platform|economy|services|customisation|shell|pinball|wheel|store|run|characterselect|credits|tutorial|app|tools'
# run-clang-tidy has no -warnings-as-errors of its own, so it runs clang-tidy through this wrapper.
wrapper=$(mktemp)
trap 'rm -f "$wrapper"' EXIT
printf '#!/bin/sh\nexec clang-tidy-14 -warnings-as-errors="*" "$@"\n' >"$wrapper"
chmod +x "$wrapper"
# The build's flags are GCC's; clang does not know a few of its warnings.
# Its echo of each file's command line is left out, so only findings reach the log.
run-clang-tidy-14 -clang-tidy-binary "$wrapper" -p "$build" -j "${ZAPKIN_TIDY_JOBS:-$(nproc)}" -quiet \
  -extra-arg=-Wno-unknown-warning-option "${2:-^$PWD/($folders)/}" 2> >(grep -v ' warnings\? generated\.$' >&2) |
  { grep -v "$wrapper " || true; }

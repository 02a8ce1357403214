#!/bin/bash
# Runs every fuzzer of BUILD_DIR for SECONDS each, starting from the seed corpus in fuzz/corpus/<name>.
# Usage: fuzz/run.sh BUILD_DIR SECONDS. Fails when a fuzzer finds a crash, a leak or a hang.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
found=0
for fuzzer in "$build"/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ -d "$here/corpus/$name" ]; then cp "$here/corpus/$name"/* "$work/corpus/" 2>/dev/null || true; fi
  echo "fuzzing $name for ${seconds}s"
  # Bounded inputs, memory and time per input: a hang or a runaway allocation is a finding too.
  "$fuzzer" "$work/corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$work/artifacts/" 2>"$work/log" || {
    tail -n 60 "$work/log" >&2
    mkdir -p "$build/fuzz-findings"
    cp "$work/artifacts"/* "$build/fuzz-findings/" 2>/dev/null || true
    echo "$name found a failure; inputs kept in $build/fuzz-findings" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|DONE" "$work/log" | tail -n 2
  rm -rf "$work"
  trap - EXIT
done
if [ "$found" -eq 0 ]; then
  echo "no fuzzers in $build/fuzz" >&2
  exit 1
fi

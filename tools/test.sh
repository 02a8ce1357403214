#!/usr/bin/env bash
# Installs what the game needs, then builds and runs every test: the source format check, the dev build and
# clang-tidy over it, the sanitizer build, the one-definition check of every program and a bounded
# fuzzing run of the file readers.
# Runs without a display or a sound card.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then sudo bash tools/setup.sh; else bash tools/setup.sh; fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
jobs=$(nproc)

# The sources keep the layout of the root .clang-format (tools/format.sh rewrites them so).
tools/format.sh --check

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ZAPKIN_TIDY_JOBS="$jobs" tools/tidy.sh build/dev
ctest --preset dev -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

# One definition per name across every program: a link-time-optimised build fails on any clash the linker would hide.
cmake --preset odr
cmake --build --preset odr -j "$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  # Twelve targets at 30 s each keep the fuzzing stage near six minutes.
  bash fuzz/run.sh build/fuzz "${ZAPKIN_FUZZ_SECONDS:-30}"
fi
echo "all test stages passed"

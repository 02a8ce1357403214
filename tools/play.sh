#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then sudo bash tools/setup.sh; else bash tools/setup.sh; fi
cmake --preset release
cmake --build --preset release
exec ./build/release/app/zapkin "$@"

#!/usr/bin/env bash
# Installs every Debian 12 package Zapkin needs to build, play and test. Idempotent; run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
  libsdl2-dev libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgles-dev
  libbullet-dev libopenal-dev libvorbis-dev libstb-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei
  libglm-dev nlohmann-json3-dev libcurl4-openssl-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  mono-mcs mono-runtime libmono-system-runtime-serialization4.0-cil
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"

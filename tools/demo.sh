#!/usr/bin/env bash
# Builds the editor and opens it on demo data. For a fresh Debian 12 machine,
# run as root (or with sudo at hand) from a desktop session.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev)
missing=()
for pkg in "${packages[@]}"; do
  [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
  sudo=""; ((EUID == 0)) || sudo=sudo
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMURRO_TESTS=OFF -DMURRO_BENCH=OFF
cmake --build build -j"$(nproc)" --target demo

# The editor finds 1.gen and s/ beside it; edits to build/demo/1.gen survive rebuilds.
cd build/demo
exec ./murro_open "$@"

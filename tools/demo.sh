#!/usr/bin/env bash
# Builds the editor and opens it on demo data. For a fresh Debian 12 machine,
# run as root (or with sudo at hand) from a desktop session.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

source tools/install_missing.sh
install_missing g++ cmake make pkg-config libsdl2-dev libpng-dev

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMURRO_TESTS=OFF -DMURRO_BENCH=OFF
cmake --build build -j"$(nproc)" --target demo

# The editor finds 1.gen and s/ beside it; edits to build/demo/1.gen survive rebuilds.
cd build/demo
exec ./murro_open

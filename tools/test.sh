#!/usr/bin/env bash
# Installs what is missing, builds everything with sanitizers and runs every test.
# For a fresh Debian 12 machine, run as root (or with sudo at hand).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

source tools/install_missing.sh
install_missing g++ cmake make pkg-config libsdl2-dev libpng-dev \
  libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-apps x11-utils x11-xserver-utils x11-xkb-utils imagemagick libx11-dev

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMURRO_SANITIZE=ON
cmake --build build-test -j"$(nproc)"
status=0
ctest --test-dir build-test --output-on-failure -j"$(nproc)" || status=$?
echo "test.sh: wall time ${SECONDS}s, ctest exit code ${status}"
exit "$status"

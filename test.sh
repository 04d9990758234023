#!/usr/bin/env bash
# Builds Zornik and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zornik_install "${ZORNIK_TEST_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

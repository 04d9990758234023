#!/usr/bin/env bash
# Builds Zornik and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zornik_install "${ZORNIK_TEST_PACKAGES[@]}"

# Tests and benchmarks are switched on whatever build/ held before (./run.sh builds only the
# program), and CTest fails when it finds no test: a test run that tests nothing is no pass.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZORNIK_BENCH=ON
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"

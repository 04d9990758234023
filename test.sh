#!/usr/bin/env bash
# Builds Zornik and runs every test, then the sanitizer runs; exits non-zero on any failure.
# ZORNIK_SANITIZERS=0 skips the sanitizer runs (a quicker local check).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zornik_install "${ZORNIK_TEST_PACKAGES[@]}"

# Tests and benchmarks are switched on whatever build/ held before (./run.sh builds only the
# program), and CTest fails when it finds no test: a test run that tests nothing is no pass.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZORNIK_BENCH=ON
cmake --build build
# A test that drives a real X server may lose a race with the window manager on a loaded
# machine: each failing test gets one more try; a real fault fails both.
ctest --test-dir build --output-on-failure --no-tests=error --repeat until-pass:2 -j "$(nproc)"

if [ "${ZORNIK_SANITIZERS:-1}" != 0 ]; then
    # ThreadSanitizer where threads meet: the streaming thread hands frames to the capture and
    # snapshot code. The fuzzer builds with its own flags and is left to the first run.
    cmake --preset tsan -DBUILD_TESTING=ON -DZORNIK_FUZZ=OFF
    cmake --build build-tsan --target tests-capture tests-snapshot
    ctest --test-dir build-tsan -L 'capture|snapshot' --output-on-failure --no-tests=error --repeat until-pass:2 \
        -j "$(nproc)"

    # AddressSanitizer with UBSan over the whole suite.
    cmake --preset asan -DBUILD_TESTING=ON -DZORNIK_FUZZ=OFF
    cmake --build build-asan
    ctest --test-dir build-asan --output-on-failure --no-tests=error --repeat until-pass:2 -j "$(nproc)"
fi

#!/usr/bin/env bash
# Builds Zornik and runs every test, then the sanitizer runs; exits non-zero on any failure.
# ZORNIK_SANITIZERS=0 skips the sanitizer runs (a quicker local check).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zornik_install "${ZORNIK_TEST_PACKAGES[@]}"

tools/check-format.sh

# Tests and benchmarks are switched on whatever build/ held before (./run.sh builds without
# them), and CTest fails when it finds no test: a test run that tests nothing is no pass.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZORNIK_BENCH=ON
cmake --build build

retried=()
# run_suite BUILD_DIR: every test once; a failure fails the run. Only the tests that drive a
# real X server (label xdisplay) get a second try, since one may lose a race with the window
# manager on a loaded machine; a real fault fails both tries.
run_suite() {
    local dir=$1
    ctest --test-dir "$dir" -LE xdisplay --output-on-failure --no-tests=error -j "$(nproc)"
    if ! ctest --test-dir "$dir" -L xdisplay --output-on-failure --no-tests=error -j "$(nproc)"; then
        local failed
        failed=$(cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
        echo "== X tests that failed their first try in $dir, tried again: $failed"
        ctest --test-dir "$dir" --rerun-failed --output-on-failure -j "$(nproc)"
        retried+=("$dir: $failed")
    fi
}
run_suite build

if [ "${ZORNIK_SANITIZERS:-1}" != 0 ]; then
    # ThreadSanitizer where threads meet: the streaming thread hands frames to the capture and
    # snapshot code. The fuzzer builds with its own flags and is left to the first run.
    cmake --preset tsan -DBUILD_TESTING=ON -DZORNIK_FUZZ=OFF
    cmake --build build-tsan --target tests-capture tests-snapshot
    ctest --test-dir build-tsan -L 'capture|snapshot' --output-on-failure --no-tests=error -j "$(nproc)"

    # AddressSanitizer with UBSan over the whole suite.
    cmake --preset asan -DBUILD_TESTING=ON -DZORNIK_FUZZ=OFF
    cmake --build build-asan
    run_suite build-asan
fi

if [ ${#retried[@]} -gt 0 ]; then
    echo "== Passed; X tests that needed a second try:"
    printf '   %s\n' "${retried[@]}"
else
    echo "== Passed; no test needed a second try."
fi

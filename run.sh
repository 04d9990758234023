#!/usr/bin/env bash
# Builds Zornik and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zornik_install "${ZORNIK_RUN_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DZORNIK_BENCH=OFF
cmake --build build --target zornik

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Zornik needs a display: no DISPLAY or WAYLAND_DISPLAY is set." >&2
    echo "Run it in a desktop session, under xvfb-run, or with QT_QPA_PLATFORM=offscreen;" >&2
    echo "without a window: ./build/zornik --headless" >&2
    exit 1
fi
exec ./build/zornik

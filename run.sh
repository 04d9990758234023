#!/usr/bin/env bash
# Builds Zornik and starts it: the window where there is a display, else the same program
# without a window (as a service runs it), until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
zornik_install "${ZORNIK_RUN_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DZORNIK_BENCH=OFF
# Everything the install and the package take (the man page too), not only the program.
cmake --build build

# The program runs in build/: with no snapshot folder set, its images and info file land
# there, beside its settings file, and never among the sources.
cd build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    exec ./zornik "$@"
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): Zornik runs without a window."
# Cameras are video devices; without one the program waits for a camera to come.
if [ -z "${ZORNIK_TEST_CAMERA:-}" ] && ! compgen -G '/dev/video*' >/dev/null; then
    echo "No camera is connected; Zornik waits for one. To try it with a synthetic camera:"
    echo "    ZORNIK_TEST_CAMERA=1 ./run.sh"
fi
exec ./zornik --headless "$@"

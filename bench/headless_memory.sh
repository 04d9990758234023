#!/usr/bin/env bash
# Resident memory of the program without a display after its first snapshot, on the synthetic
# camera (640 x 480): VmRSS of each of RUNS runs, and their median.
# Usage: bench/headless_memory.sh [PROGRAM] [RUNS]   (default build/zornik, 5 runs)
set -euo pipefail
program=$(realpath "${1:-build/zornik}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
values=()
for ((i = 1; i <= runs; i++)); do
    rm -rf "$work/snimky" && mkdir -p "$work/snimky"
    printf '[SNIMKY]\r\nCesta=%s\r\nInterval=600\r\nJedenSnimek=1\r\nSerieSnimku=0\r\n' \
        "$work/snimky" >"$work/setting.ini"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ZORNIK_TEST_CAMERA=1 HOME="$work" \
        "$program" --headless --settings "$work/setting.ini" 2>"$work/err" &
    pid=$!
    for _ in $(seq 300); do
        [ -s "$work/snimky/obrazek.jpg" ] && break
        sleep 0.1
    done
    [ -s "$work/snimky/obrazek.jpg" ] || { kill "$pid"; cat "$work/err" >&2; exit 1; }
    sleep 1  # the snapshot's own work is done
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    widgets=$(grep -c 'libQt6Widgets' "/proc/$pid/maps" || true)
    kill "$pid"
    wait "$pid" || true
    echo "run $i: VmRSS $rss kB, libQt6Widgets mappings: $widgets"
    values+=("$rss")
done
printf '%s\n' "${values[@]}" | sort -n | awk '{a[NR]=$1} END {print "median VmRSS: " a[int((NR+1)/2)] " kB"}'

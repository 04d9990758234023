#!/bin/sh
# The program headless taking a snapshot a second while its uploader drains a backlog of COUNT
# archive images to a local FTP server: the gaps between the snapshots saved meanwhile.
# Usage: bench/upload_snapshots_bench.sh [BUILD_DIR] [COUNT] [BYTES] (defaults: build 1000 400000)
set -eu
. "$(dirname "$0")/upload_bench_setup.sh"
mkdir -p "$work/snimky" "$work/program"
# The backlog: older archive images and the queue that names them, as an outage leaves them.
make_backlog "$work/snimky/obrazek-2026010100" 4 >> "$work/snimky/.zornik-upload-queue"
cp "$build/zornik" "$work/program/"
printf '[SNIMKY]\r\nCesta=%s\r\nInterval=1\r\nJedenSnimek=1\r\nSerieSnimku=1\r\n[ODESILANI]\r\nCil=ftp://127.0.0.1:%s/kam/\r\nUzivatel=bench\r\nHesloSoubor=%s\r\n' \
    "$work/snimky" "$port" "$work/secret" > "$work/program/setting.ini"
start=$(date +%s.%N)
ZORNIK_TEST_CAMERA=1 "$work/program/zornik" --headless 2>"$work/log" &
program=$!
# Until the backlog has gone, then five seconds more.
while [ "$(ls "$work/remote/kam" 2>/dev/null | grep -c '^obrazek-2026010100')" -lt "$count" ]; do
    sleep 0.5
    if [ "$(awk "BEGIN{print ($(date +%s.%N) - $start > 600)}")" = 1 ]; then echo "not drained in 600 s" >&2; exit 1; fi
done
drained=$(awk "BEGIN{print $(date +%s.%N) - $start}")
sleep 5
kill "$program"; wait "$program" || true; program=
ls "$work/snimky" | grep -v '^obrazek-2026010100' | grep '^obrazek-' >/dev/null || { echo "no snapshot saved" >&2; exit 1; }
for f in "$work"/snimky/obrazek-*.jpg; do
    case "$f" in *obrazek-2026010100*) continue ;; esac
    stat -c '%.9Y' "$f"
done | sort -n | awk -v d="$drained" -v n="$count" '
    NR > 1 { g = $1 - prev; if (g > max) max = g; sum += g; k++ }
    { prev = $1 }
    END { printf "backlog of %d drained %.1f s after the start; %d snapshots meanwhile and after, gap between them mean %.3f s, longest %.3f s (interval 1 s)\n", n, d, k + 1, sum / k, max }'

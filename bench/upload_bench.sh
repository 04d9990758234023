#!/bin/sh
# The uploader draining a backlog to a local FTP server (pyftpdlib), against curl sending the
# same files one by one, in one run: wall time and CPU per image of each, and their ratios.
# Usage: bench/upload_bench.sh [BUILD_DIR] [COUNT] [BYTES]  (defaults: build 1000 400000,
# about the size of a 1080p snapshot)
set -eu
. "$(dirname "$0")/upload_bench_setup.sh"
tool="$build/tests/upload/upload_tool"
[ -x "$tool" ] || { echo "build $tool first (cmake --build $build --target upload_tool)" >&2; exit 1; }
mkdir -p "$work/local" "$work/remote/curl" "$work/remote/up"
sleep 1
make_backlog "$work/local/cam-" 14 >/dev/null
now() { date +%s.%N; }

# curl, one process per file as a command after each snapshot would run it
t0=$(now)
ticks0=$(awk '{print $16+$17}' /proc/$$/stat)
for f in "$work"/local/cam-*.jpg; do
    curl -sS --user bench:heslo -T "$f" "ftp://127.0.0.1:$port/curl/"
done
t1=$(now)
ticks1=$(awk '{print $16+$17}' /proc/$$/stat)
curl_wall=$(awk "BEGIN{print $t1 - $t0}")
curl_ticks=$((ticks1 - ticks0))

# the uploader: the whole backlog queued at once, then drained
t2=$(now)
ticks2=$(awk '{print $16+$17}' /proc/$$/stat)
"$tool" "$work/local" "ftp://127.0.0.1:$port/up/" bench "$work/secret" "$work"/local/cam-*.jpg >/dev/null
t3=$(now)
ticks3=$(awk '{print $16+$17}' /proc/$$/stat)
up_wall=$(awk "BEGIN{print $t3 - $t2}")
up_ticks=$((ticks3 - ticks2))

sent=$(ls "$work/remote/up" | wc -l)
hz=$(getconf CLK_TCK)
echo "files: $count x $bytes bytes; uploader sent $sent"
awk -v n="$count" -v hz="$hz" -v cw="$curl_wall" -v ct="$curl_ticks" -v uw="$up_wall" -v ut="$up_ticks" 'BEGIN {
    printf "curl one by one: %.2f s, %.1f images/s, CPU %.2f ms/image\n", cw, n / cw, ct * 1000 / hz / n
    printf "uploader:        %.2f s, %.1f images/s, CPU %.2f ms/image\n", uw, n / uw, ut * 1000 / hz / n
    printf "rate ratio (uploader/curl, goal >= 0.5): %.2f\n", cw / uw
    printf "CPU ratio (uploader/curl, goal <= 1.2): %.2f\n", (ut + 0.0001) / (ct + 0.0001)
}'

#!/bin/bash
# The time-lapse of 1,000 archive images at 640 x 480 against gst-launch-1.0 running the same
# decode-encode chain (jpegdec ! vp8enc ! webmmux, the encoder set as the program sets it), in
# one run: wall time and processor time (user + system) of each, the program's speed against
# real time at 25 frames a second and its CPU against gst-launch's. Both run at nice 10, as
# the program puts itself. Rounds alternate the two; the figures are their sums.
# Usage: bench/timelapse_bench.sh [BUILD_DIR] [ROUNDS] [IMAGES]  (defaults: build 1 1000)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-1}
count=${3:-1000}
zornik="$build/zornik"
[ -x "$zornik" ] || { echo "build $zornik first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
mkdir "$work/archiv"
# A moving picture, as libjpeg-turbo writes it at quality 80 (4:2:0, as the program's images).
gst-launch-1.0 -q videotestsrc pattern=smpte horizontal-speed=4 num-buffers=$count \
    ! video/x-raw,format=I420,width=640,height=480 ! jpegenc quality=80 \
    ! multifilesink location="$work/archiv/obrazek-20261218%06d.jpg"
printf '[SNIMKY]\r\nCesta=%s/archiv\r\n' "$work" > "$work/setting.ini"
# WebmWriter::EncoderProperties at 640 x 480 and 25 frames a second.
props="deadline=1 cpu-used=8 threads=1 target-bitrate=768000"

# Runs the command: "wall cpu" seconds (cpu = user + system, the threads' included).
TIMEFORMAT='%R %U %S'
measure() {
    local t
    t=$({ time "$@" > /dev/null 2> "$work/err"; } 2>&1) || { cat "$work/err" >&2; exit 1; }
    echo "$t" | awk '{print $1, $2 + $3}'
}

zw=0 zc=0 gw=0 gc=0
for round in $(seq "$rounds"); do
    read -r w c < <(measure nice -n 10 gst-launch-1.0 -q multifilesrc \
        location="$work/archiv/obrazek-20261218%06d.jpg" index=0 stop-index=$((count - 1)) \
        caps=image/jpeg,framerate=25/1 ! jpegdec ! vp8enc $props ! webmmux \
        ! filesink location="$work/gst.webm")
    gw=$(awk "BEGIN{print $gw + $w}") gc=$(awk "BEGIN{print $gc + $c}")
    read -r w c < <(measure "$zornik" --timelapse "$work/zornik.webm" --settings "$work/setting.ini")
    zw=$(awk "BEGIN{print $zw + $w}") zc=$(awk "BEGIN{print $zc + $c}")
done
awk -v n="$count" -v r="$rounds" -v zw="$zw" -v zc="$zc" -v gw="$gw" -v gc="$gc" 'BEGIN {
    printf "%d images at 640x480, %d rounds (sums)\n", n, r
    printf "zornik --timelapse: wall %.2f s, CPU %.2f s (%.2f ms CPU an image)\n", zw, zc, 1000 * zc / (n * r)
    printf "gst-launch-1.0:     wall %.2f s, CPU %.2f s (%.2f ms CPU an image)\n", gw, gc, 1000 * gc / (n * r)
    speed = (n / 25.0) * r / zw
    ratio = zc / gc
    printf "speed: %.1fx real time at 25 fps (goal >= 10)\n", speed
    printf "CPU against gst-launch: %.2fx (goal <= 1.2)\n", ratio
    exit (speed >= 10 && ratio <= 1.2) ? 0 : 1
}'

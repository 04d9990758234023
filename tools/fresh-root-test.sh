#!/usr/bin/env bash
# Runs the README's two commands in a freshly made minimal Debian 12 root, where nothing was
# installed by hand: a package missing from tools/deps.sh fails here even when the machine
# running this script happens to have it. Needs root (debootstrap, mounts, chroot).
#
#   tools/fresh-root-test.sh [run-first|test-first]
#
# run-first (the default, what CI runs): a clean clone of HEAD, then `./run.sh` with no
# display and the synthetic camera (it must build, start headless and save a snapshot, then
# end on Ctrl+C), then `./test.sh`. test-first: `./test.sh`, then the same `./run.sh` check.
# Only committed work is tested. The pristine root is kept in $ZORNIK_CI_CACHE (default
# /var/cache/zornik-ci) and copied for each run; downloaded packages are kept there too.
set -euo pipefail

order=${1:-run-first}
case $order in run-first | test-first) ;; *)
    echo "usage: $0 [run-first|test-first]" >&2
    exit 2
    ;;
esac
[ "$(id -u)" -eq 0 ] || {
    echo "$0 needs root (debootstrap, mounts, chroot)" >&2
    exit 2
}

src=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZORNIK_CI_CACHE:-/var/cache/zornik-ci}
mirror=${ZORNIK_CI_MIRROR:-http://deb.debian.org/debian}
pristine=$cache/bookworm-minbase
archives=$cache/apt-archives
mkdir -p "$cache" "$archives/partial"

# What a new machine has beyond a minimal Debian: the means to clone and to reach package
# servers over TLS. Compilers, CMake and every library come from tools/deps.sh.
base_packages=git,ca-certificates

if [ ! -x "$pristine/bin/bash" ]; then
    command -v debootstrap >/dev/null || {
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
    }
    echo "== making a minimal Debian 12 root (once; kept in $pristine)"
    bootstrap_start=$SECONDS
    tmp=$(mktemp -d "$cache/bootstrap.XXXXXX")
    debootstrap --variant=minbase --include="$base_packages" --cache-dir="$archives" \
        bookworm "$tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 || {
        tail -20 "$cache/debootstrap.log" >&2
        rm -rf "$tmp"
        exit 1
    }
    security=${mirror%/debian}/debian-security
    cat >"$tmp/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
    rm -rf "$tmp/var/lib/apt/lists/"* "$tmp/var/cache/apt/archives/"*.deb
    chmod 755 "$tmp" # mktemp made it private; it is the root folder of every run
    # Renamed into place whole, so a bootstrap cut short is never taken for a pristine root.
    rm -rf "$pristine"
    mv "$tmp" "$pristine"
    echo "== the minimal root took $((SECONDS - bootstrap_start)) s"
fi

work=$(mktemp -d "$cache/run.XXXXXX")
root=$work/root
mounts=()
cleanup() {
    local status=$?
    # Anything the run left behind inside the root (a server, a stray program) ends first, by
    # its id, so that the mounts can go.
    local p
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then
            kill -KILL "${p#/proc/}" 2>/dev/null || true
        fi
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
    done
    if ! grep -q " $root" /proc/mounts; then
        rm -rf "$work"
    else
        echo "warning: $root still has mounts; left in place" >&2
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "== copying the pristine root"
cp -a "$pristine" "$root"
# "/" must be open to every user: the tests run the program as nobody too.
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The machine's network as a new machine on it would have it: its name servers, and the
# certificate authorities it trusts, since a network whose proxy signs TLS with an authority
# of its own is otherwise closed to the test set-up's npm install.
if [ -s /etc/ssl/certs/ca-certificates.crt ]; then
    cp /etc/ssl/certs/ca-certificates.crt "$root/usr/local/share/ca-certificates/host-network.crt"
    chroot "$root" /usr/sbin/update-ca-certificates >/dev/null 2>&1
fi

bind() { # bind SOURCE TARGET [mount options...]
    local src=$1 target=$root$2
    shift 2
    mkdir -p "$target"
    mount "$@" "$src" "$target"
    mounts+=("$target")
}
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind /dev /dev --bind
bind devpts /dev/pts -t devpts -o newinstance,ptmxmode=0666
bind tmpfs /dev/shm -t tmpfs -o mode=1777
bind "$archives" /var/cache/apt/archives --bind

# The clone may belong to another user when this runs through sudo.
git -c safe.directory="$src" -c safe.directory="$src/.git" clone -q "$src" "$root/work/zornik"
git -C "$root/work/zornik" log -1 --format='== testing %h %s'

inside() { # inside COMMAND: runs a command in the clone, with a user's plain environment
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI=true \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /work/zornik && $1"
}

# ./run.sh with no display: it must build, run the program headless with the synthetic camera,
# save a snapshot, and end cleanly on Ctrl+C (SIGINT to the program it started).
run_check() {
    echo "== ./run.sh (no display, synthetic camera)"
    local log=$work/run.log start=$SECONDS
    inside 'exec env ZORNIK_TEST_CAMERA=1 ./run.sh' >"$log" 2>&1 &
    local pid=$! image=""
    while kill -0 "$pid" 2>/dev/null; do
        image=$(find "$root/work/zornik" "$root/root" -name obrazek.jpg -size +1k 2>/dev/null | head -1)
        [ -n "$image" ] && break
        ((SECONDS - start < 1800)) || break
        sleep 2
    done
    if [ -z "$image" ]; then
        kill -INT "$pid" 2>/dev/null || true
        wait "$pid" || true
        tail -40 "$log" >&2
        echo "FAILED: ./run.sh saved no snapshot" >&2
        return 1
    fi
    # Ctrl+C as a user would press it: SIGINT to the program run.sh handed its process to.
    sleep 3
    local p
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] &&
            [ "$(cat "$p/comm" 2>/dev/null)" = zornik ]; then
            kill -INT "${p#/proc/}" 2>/dev/null || true
        fi
    done
    local status=0
    wait "$pid" || status=$?
    tail -5 "$log"
    echo "== ./run.sh saved $image after $((SECONDS - start)) s and ended with status $status"
    [ "$status" -eq 0 ] || [ "$status" -eq 130 ] || {
        tail -40 "$log" >&2
        return 1
    }
}

test_check() {
    echo "== ./test.sh"
    local start=$SECONDS
    inside './test.sh'
    echo "== ./test.sh passed in $((SECONDS - start)) s"
}

if [ "$order" = run-first ]; then
    run_check
    test_check
else
    test_check
    run_check
fi
echo "== fresh root: $order passed in $SECONDS s"

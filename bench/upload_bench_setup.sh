# Sourced by the upload benchmarks with their arguments [BUILD_DIR] [COUNT] [BYTES]: sets build,
# count, bytes, here and work (a folder removed at the end), writes the secret file
# $work/secret and starts a local FTP server (pyftpdlib) on $port serving $work/remote to user
# bench. The server, and $program once a benchmark sets it, are stopped at the end.
build=$(cd "${1:-build}" && pwd)
count=${2:-1000}
bytes=${3:-400000}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server=
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/remote"
printf 'heslo\n' > "$work/secret"; chmod 600 "$work/secret"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
/usr/bin/python3 "$here/tests/upload/ftp_server.py" "$port" "$work/remote" bench heslo >/dev/null 2>&1 &
server=$!

# make_backlog PREFIX DIGITS: COUNT files PREFIX<number>.jpg of BYTES random bytes, the number
# zero-padded to DIGITS; prints each path.
make_backlog() {
    i=0
    while [ $i -lt "$count" ]; do
        f="$1$(printf "%0${2}d" $i).jpg"
        head -c "$bytes" /dev/urandom > "$f"
        echo "$f"
        i=$((i + 1))
    done
}

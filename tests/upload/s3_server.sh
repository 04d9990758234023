#!/bin/sh
# Starts the S3 test server (s3_server.js), first installing its npm package once into
# NPM_DIR (the build folder's cache): s3_server.sh NPM_DIR PORT DIRECTORY BUCKET KEY SECRET.
# 4.0.2: the newest that checks SigV4 signatures and still runs on Debian 12's Node.js 18.
set -e
npm_dir=$1
shift
mkdir -p "$npm_dir"
flock "$npm_dir/.lock" sh -c '
    [ -f "$1/node_modules/@20minutes/s3rver/package.json" ] ||
        npm install --prefix "$1" --no-audit --no-fund --no-save --loglevel=error \
            @20minutes/s3rver@4.0.2 >&2' sh "$npm_dir"
NODE_PATH="$npm_dir/node_modules" exec node "$(dirname "$0")/s3_server.js" "$@"

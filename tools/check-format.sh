#!/usr/bin/env bash
# Fails when a C++ source file of the project differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || exit 0
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
    grep -o '^[^: ]*\.\(cpp\|h\)' <<<"$out" | sort -u | sed 's/^/  not formatted: /' >&2
    echo "Format them with: clang-format -i \$(git ls-files -- '*.cpp' '*.h')" >&2
    exit 1
fi

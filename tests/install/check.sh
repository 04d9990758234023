# Small helpers for the install and package tests (sourced).
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
expect_file() { [ -f "$1" ] || fail "missing $1"; }
expect_contains() { # file-or-text label, text, wanted
    grep -qF -- "$3" <<<"$2" || fail "$1 lacks '$3'"
}
# Runs a checker; any output (warnings included) fails, as does a non-zero status.
expect_silent() {
    local out
    out=$("$@" 2>&1) || fail "$* failed: $out"
    [ -z "$out" ] || fail "$* said: $out"
}
# A directory removed when the test ends.
scratch() {
    SCRATCH=$(mktemp -d)
    trap 'rm -rf "$SCRATCH"' EXIT
}

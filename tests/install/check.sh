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
# The installed program finds its window module: with a window, a folder as the settings file
# is refused (status 2) by the module's start; without the module it would end with status 1.
expect_window_module() { # program, scratch folder
    local status=0 out
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$2/home" \
        "$1" --settings "$2" 2>&1) || status=$?
    [ "$status" = 2 ] || fail "$1 with its window ended with $status: $out"
}

#!/usr/bin/env bash
# The install target into a prefix of its own: every file in place, one application id
# throughout, and the desktop entry, the metainfo, the units and the man page validate.
# Usage: install_test.sh BUILD_DIR APP_ID VERSION
source "$(dirname "$0")/check.sh"
build=$1 id=$2 version=$3
scratch
prefix=$SCRATCH/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

exe=$prefix/bin/zornik
desktop=$prefix/share/applications/$id.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
metainfo=$prefix/share/metainfo/$id.metainfo.xml
man=$prefix/share/man/man1/zornik.1.gz
doc=$prefix/share/doc/zornik
units=$prefix/lib/systemd/user
for f in "$exe" "$desktop" "$icon" "$metainfo" "$man" "$doc/copyright" "$doc/changelog.gz" "$units/zornik.service" "$units/zornik@.service"; do
    expect_file "$f"
done
[ -x "$exe" ] || fail "$exe is not executable"

# Desktop entry
expect_silent desktop-file-validate "$desktop"
entry=$(cat "$desktop")
for line in "Name=Zornik" "Name[cs]=" "GenericName=" "Comment=" "Icon=$id" "Exec=zornik" \
    "Categories=AudioVideo;Video;Recorder;" "StartupWMClass=Zornik"; do
    expect_contains "$desktop" "$entry" "$line"
done

# Icon: an SVG drawing of its own
expect_contains "$icon" "$(head -c 400 "$icon")" "<svg"

# Metainfo: the same id, the desktop entry as launchable, a screenshot and this release
appstreamcli validate --no-net "$metainfo" >/dev/null || appstreamcli validate --no-net "$metainfo" >&2 || fail "metainfo does not validate"
meta=$(cat "$metainfo")
expect_contains "$metainfo" "$meta" "<id>$id</id>"
expect_contains "$metainfo" "$meta" "<launchable type=\"desktop-id\">$id.desktop</launchable>"
expect_contains "$metainfo" "$meta" "<screenshot type=\"default\">"
expect_contains "$metainfo" "$meta" "<release version=\"$version\""
expect_contains "$metainfo" "$meta" "<project_license>MIT</project_license>"
expect_contains copyright "$(cat "$doc/copyright")" "License: MIT"
expect_contains changelog "$(zcat "$doc/changelog.gz")" "zornik ($version)"

# Man page: compressed alone (no plain copy), reproducibly (gzip -n: no name, no time), and
# groff reads it without a warning
[ ! -e "${man%.gz}" ] || fail "an uncompressed ${man%.gz} is installed too"
# The header: deflate, no flags (so no name), time 0, maximum compression, Unix.
header=$(od -An -tx1 -N10 "$man" | tr -d ' \n')
[ "$header" = 1f8b0800000000000203 ] || fail "$man is not gzip -9n: header $header"
page=$(zcat "$man")
expect_silent groff -man -ww -z <<<"$page"
expect_contains "$man" "$page" "B \\-\\-headless"

# Units: the installed program's full path, and systemd's own check (which also runs
# `man zornik` for Documentation= and needs a runtime folder for a user manager).
for unit in zornik.service zornik@.service; do
    expect_contains "$unit" "$(cat "$units/$unit")" "ExecStart=$exe --headless"
    expect_contains "$unit" "$(cat "$units/$unit")" "Restart=on-failure"
done
expect_contains zornik@.service "$(cat "$units/zornik@.service")" "--settings %E/zornik/%i.ini"
mkdir -m 700 "$SCRATCH/run"
cp "$units/zornik@.service" "$SCRATCH/zornik@kamera1.service"
MANPATH=$prefix/share/man XDG_RUNTIME_DIR=$SCRATCH/run \
    expect_silent systemd-analyze --user verify "$units/zornik.service" "$SCRATCH/zornik@kamera1.service"

# The installed program answers without a display and writes nothing
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$SCRATCH/home" "$exe" --version)
[ "$out" = "zornik $version"$'\n'"License: MIT" ] || fail "--version printed '$out'"
[ ! -e "$SCRATCH/home" ] || fail "--version wrote into HOME"
[ "$(ls "$prefix/bin")" = zornik ] || fail "--version wrote beside the program"
expect_window_module "$exe" "$SCRATCH"

# The installed program, run (as root, here) with no settings file yet: where it can write
# beside itself, it still keeps its settings in the user's configuration folder.
mkdir "$SCRATCH/work"
(cd "$SCRATCH/work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME \
    HOME="$SCRATCH/home" ZORNIK_TEST_CAMERA=1 "$exe" --headless 2>"$SCRATCH/run.log") &
pid=$!
for _ in $(seq 600); do
    [ -s "$SCRATCH/work/obrazek.jpg" ] && break
    sleep 0.1
done
kill -TERM "$pid"
wait "$pid" || fail "the installed program ended with status $?: $(cat "$SCRATCH/run.log")"
expect_file "$SCRATCH/work/obrazek.jpg"
expect_contains settings "$(cat "$SCRATCH/home/.config/zornik/setting.ini")" "windows_top="
[ "$(ls -A "$prefix/bin")" = zornik ] || fail "the installed program wrote beside itself: $(ls -A "$prefix/bin")"
echo "install tree and its files validate"

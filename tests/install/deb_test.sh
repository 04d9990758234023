#!/usr/bin/env bash
# The Debian package made by CPack: its dependencies (from the libraries, plus the GStreamer
# plugins and the stamp's font), its contents (the install target under /usr), and the
# program taken out of it answering --version.
# Usage: deb_test.sh BUILD_DIR APP_ID VERSION
source "$(dirname "$0")/check.sh"
build=$1 id=$2 version=$3
scratch

(cd "$build" && cpack -G DEB -B "$SCRATCH/out" >"$SCRATCH/cpack.log" 2>&1) || {
    cat "$SCRATCH/cpack.log" >&2
    fail "cpack failed"
}
deb=$(ls "$SCRATCH"/out/zornik_"$version"_*.deb) || fail "no package made"

info=$(dpkg-deb -I "$deb")
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 libqt6gui6 libqt6core6 libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 \
    libjpeg62-turbo gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-dejavu-core \
    qt6-translations-l10n libqt6svg6 glib-networking; do
    expect_contains Depends "$depends" "$wanted"
done
expect_contains "package info" "$info" "Package: zornik"
expect_contains "package info" "$info" "Version: $version"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/zornik ./usr/share/applications/$id.desktop \
    ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/man/man1/zornik.1.gz ./usr/lib/systemd/user/zornik.service \
    ./usr/lib/systemd/user/zornik@.service ./usr/share/doc/zornik/copyright \
    ./usr/share/doc/zornik/changelog.gz; do
    expect_contains contents "$contents" " $path"
done

# Debian's own checker finds no error.
lintian --fail-on error "$deb" >"$SCRATCH/lintian.log" 2>&1 || {
    cat "$SCRATCH/lintian.log" >&2
    fail "lintian reports errors"
}

# Removal takes the settings file that earlier versions left in /usr/bin, and nothing else:
# the package's own script, pointed at a folder of the test's.
dpkg-deb -e "$deb" "$SCRATCH/control"
[ -x "$SCRATCH/control/postrm" ] || fail "the package has no executable postrm"
mkdir -p "$SCRATCH/bin"
sed "s|/usr/bin/|$SCRATCH/bin/|g" "$SCRATCH/control/postrm" >"$SCRATCH/postrm"
put() { rm -f "$SCRATCH/bin/"*; echo x >"$SCRATCH/bin/setting.ini.bak"; echo x >"$SCRATCH/kept.ini"; }
left() { ls "$SCRATCH/bin" | tr '\n' ' '; }
put && echo x >"$SCRATCH/bin/Setting.ini" && sh "$SCRATCH/postrm" upgrade
[ "$(left)" = "Setting.ini setting.ini.bak " ] || fail "postrm upgrade left: $(left)"
for arg in remove purge; do
    put && echo x >"$SCRATCH/bin/Setting.ini" && sh "$SCRATCH/postrm" $arg
    [ "$(left)" = "setting.ini.bak " ] || fail "postrm $arg left: $(left)"
done
# A link of that name is not what an earlier version wrote: it stays, and what it points to.
put && ln -s "$SCRATCH/kept.ini" "$SCRATCH/bin/Setting.ini" && sh "$SCRATCH/postrm" remove
[ "$(left)" = "Setting.ini setting.ini.bak " ] && [ -f "$SCRATCH/kept.ini" ] ||
    fail "postrm removed a link: $(left)"

# Every dependency is a package this system's archive knows (nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" >"$SCRATCH/apt.log" 2>&1 || {
    cat "$SCRATCH/apt.log" >&2
    fail "the package's dependencies cannot be met"
}

dpkg -x "$deb" "$SCRATCH/root"
expect_contains zornik.service "$(cat "$SCRATCH/root/usr/lib/systemd/user/zornik.service")" \
    "ExecStart=/usr/bin/zornik --headless"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$SCRATCH/home" \
    "$SCRATCH/root/usr/bin/zornik" --version)
[ "$out" = "zornik $version"$'\n'"License: MIT" ] || fail "--version printed '$out'"
expect_window_module "$SCRATCH/root/usr/bin/zornik" "$SCRATCH"
echo "package $(basename "$deb") holds the install target; its program answers"

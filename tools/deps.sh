# Installs the Debian packages a command needs, only those that are missing.
# Sourced by run.sh and test.sh.

ZORNIK_RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
    libjpeg62-turbo-dev fonts-dejavu-core libqt6svg6
    libcurl4-openssl-dev
)
ZORNIK_TEST_PACKAGES=(
    "${ZORNIK_RUN_PACKAGES[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    libjpeg-turbo-progs desktop-file-utils appstream systemd dpkg-dev file
    xvfb xauth openbox xdotool x11-utils libglib2.0-bin groff-base man-db
    libfaketime lintian
    python3-pyftpdlib rclone openssh-client nodejs npm
)

zornik_install() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
        # Provided by another installed package (npm inside NodeSource's nodejs).
        dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null |
            grep '^install ok installed|' | grep -Eq "[|,] ?$p( |,|\$)" && continue
        missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

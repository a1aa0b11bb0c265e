#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vellumo needs.
# This is the one place that lists them; run.sh, test.sh and CI call it.
set -euo pipefail

PACKAGES=(
    # toolchain
    build-essential cmake ninja-build pkg-config git ccache
    clang-14 libclang-rt-14-dev clang-format-19
    # Qt 6
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    # previews of TIFF pages in the window
    qt6-image-formats-plugins
    # translations: lupdate and lrelease, their CMake package, Qt's own translations for the standard dialogs
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    # PDF engine: structure, rendering, codecs, fonts
    libqpdf-dev qpdf libpoppler-cpp-dev poppler-utils
    libpng-dev libgif-dev libtiff-dev libjpeg-dev zlib1g-dev
    libfontconfig-dev libfreetype-dev libharfbuzz-dev
    fonts-dejavu-core fonts-liberation2
    # profile files
    libsimpleini-dev
    # running the desktop program and its tests without a screen
    xvfb xauth
    # the Debian package: its dependencies (dpkg-shlibdeps), checks of the desktop entry and the AppStream file,
    # the manual pages and the shell completion it installs
    dpkg-dev desktop-file-utils appstream man-db bash-completion
    # benchmarks: generating their inputs, measuring time and memory
    ghostscript imagemagick time bc img2pdf
    # peer tools the benchmarks compare with: qpdf (above), mutool, pikepdf
    mupdf-tools python3-pikepdf
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
APT=(apt-get -o DPkg::Lock::Timeout=600 -y --no-install-recommends)
export DEBIAN_FRONTEND=noninteractive
$SUDO "${APT[@]}" update
$SUDO "${APT[@]}" install "${missing[@]}"

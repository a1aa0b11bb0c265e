#!/usr/bin/env bash
# Builds Vellumo for release and makes its Debian package: scripts/package.sh [build folder]
# The package, vellumo_<version>_<architecture>.deb, is left in the build folder (build-rel by default).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-rel}
./scripts/install-deps.sh
# Set every switch: a folder configured earlier for something else (no window, sanitizers) keeps its cache.
./scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DVELLUMO_BUILD_GUI=ON -DVELLUMO_SANITIZE=OFF -DVELLUMO_FUZZ=OFF
cd "$dir"
cpack -G DEB

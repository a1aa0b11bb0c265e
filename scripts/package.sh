#!/usr/bin/env bash
# Builds Vellumo for release and makes its Debian package: scripts/package.sh [build folder]
# The package, vellumo_<version>_<architecture>.deb, is left in the build folder (build-rel by default).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-rel}
./scripts/install-deps.sh
./scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release
cd "$dir"
cpack -G DEB

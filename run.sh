#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vellumo. Without a display it merges the bundled examples with
# the command-line program instead, so that the main job can be seen working on any machine.
set -euo pipefail
cd "$(dirname "$0")"
build=${VELLUMO_BUILD_DIR:-build}
./scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): merging the examples with vellumo-cli instead of starting the desktop program."
    ./scripts/build.sh "$build"
    builddir=$(cd "$build" && pwd)
    output="$builddir/examples-merged.pdf"
    status=0
    "$builddir/src/vellumo-cli" merge -o "$output" --list examples/report.lis examples/sketch.bmp || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
        echo "The merge of the examples failed (exit status $status)." >&2
        exit "$status"
    fi
    echo "The merged examples are in $output"
    exit "$status"
fi
./scripts/build.sh "$build"
exec "./$build/src/vellumo" "$@"

#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it. With --fix, reformats them.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then
    mode=(-i)
fi
git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format-19 "${mode[@]}"

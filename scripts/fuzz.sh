#!/usr/bin/env bash
# Builds every fuzz/fuzz_<name>.cpp target with clang and libFuzzer, then runs each for a bounded time.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target names...]
#
# Without target names, every fuzz/fuzz_*.cpp is built and run. Fails when a target does not build or when any
# run ends with a crash, a sanitizer report, a time-out or running out of memory; the input that did it is kept
# in <build>/fuzz-artifacts/<target>/ and the run's log in <build>/fuzz-logs/<target>.log.
#
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_MAX_LEN (default 4096 bytes), FUZZ_TIMEOUT (seconds
# for one input, default 10), FUZZ_RSS_MB (default 2048). A seed folder fuzz/corpus/<target>/ and a dictionary
# fuzz/<target>.dict are used when they exist.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if [ "$#" -gt 0 ]; then
    shift
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "fuzz.sh: the time per target must be a whole number of seconds, got '$seconds'" >&2
    exit 2
fi
build="${FUZZ_BUILD_DIR:-build-fuzz}"
max_len="${FUZZ_MAX_LEN:-4096}"
timeout="${FUZZ_TIMEOUT:-10}"
rss_mb="${FUZZ_RSS_MB:-2048}"

targets=()
if [ "$#" -gt 0 ]; then
    for name in "$@"; do
        if [ ! -f "fuzz/$name.cpp" ]; then
            echo "fuzz.sh: no fuzz/$name.cpp" >&2
            exit 2
        fi
        targets+=("$name")
    done
else
    for source in fuzz/fuzz_*.cpp; do
        [ -e "$source" ] || continue
        targets+=("$(basename "$source" .cpp)")
    done
fi
if [ "${#targets[@]}" -eq 0 ]; then
    echo "fuzz.sh: no fuzz targets in fuzz/" >&2
    exit 2
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DVELLUMO_FUZZ=ON -DVELLUMO_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

mkdir -p "$build/fuzz-logs"
failed=()
for target in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target"
    log="$build/fuzz-logs/$target.log"
    mkdir -p "$corpus" "$artifacts"
    args=(-max_total_time="$seconds" -max_len="$max_len" -timeout="$timeout" -rss_limit_mb="$rss_mb"
          -artifact_prefix="$artifacts/" -print_final_stats=1)
    if [ -f "fuzz/$target.dict" ]; then
        args+=(-dict="fuzz/$target.dict")
    fi
    dirs=("$corpus")
    if [ -d "fuzz/corpus/$target" ]; then
        dirs+=("fuzz/corpus/$target")
    fi
    echo "== $target: ${seconds}s"
    if "$build/fuzz/$target" "${args[@]}" "${dirs[@]}" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$log" | tail -2 || true
    else
        echo "!! $target failed; log: $log" >&2
        tail -n 40 "$log" >&2
        failed+=("$target")
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzz.sh: failing targets: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz.sh: ${#targets[@]} target(s) ran ${seconds}s each without a failure"

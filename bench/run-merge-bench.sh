#!/bin/bash
# run-merge-bench.sh [BUILD_DIR] [REPETITIONS]
#
# Merges the same inputs with the engine (merge_bench: LoadFromFile, CopyPageRanges, SaveToFile)
# and with `qpdf --empty --pages ... --`, side by side in one run, and prints wall time and peak
# memory of each repetition, the medians and their ratio (engine / qpdf; below 1 is better).
# The engine always writes object streams; qpdf by default writes none from --empty, so qpdf also
# runs with --object-streams=generate (tool "qpdf-os") for a like-for-like figure.
# Inputs are generated once into bench/out/ (git-ignored):
#   text    20 PDFs x 100 text pages          big     2 PDFs x 2,000 pages
#   scans   one PDF of 500 scanned-image pages photos  200 JPEG photos, one per PDF page file
#   many    5,000 one-page PDFs (more inputs than the process may open files)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${1:-$ROOT/build}
REPS=${2:-3}
BENCH=$(cd "$BUILD" && pwd)/bench/merge_bench
TIME=/usr/bin/time
export LC_ALL=C

[ -x "$BENCH" ] || { echo "missing $BENCH: cmake --build $BUILD --target merge_bench" >&2; exit 1; }
[ -x "$TIME" ] || { echo "missing $TIME: install package 'time' (scripts/install-deps.sh)" >&2; exit 1; }
command -v qpdf >/dev/null || { echo "missing qpdf" >&2; exit 1; }

# shellcheck source=bench-inputs.sh
source "$HERE/bench-inputs.sh"
ORDER="text big scans photos many"


run() { # tool set rep -> appends "seconds kilobytes" to $OUT/times-<tool>-<set>
    local tool=$1 set=$2 files result rc=0
    # shellcheck disable=SC2086
    files=(${SETS[$set]})
    result="$OUT/merged-$tool-$set.pdf"
    rm -f "$result"
    if [ "$tool" = engine ]; then
        "$TIME" -f "%e %M" -o "$OUT/time.txt" "$BENCH" "$result" "${files[@]}" >/dev/null || rc=$?
    else
        local extra=()
        [ "$tool" = qpdf-os ] && extra=(--object-streams=generate)
        "$TIME" -f "%e %M" -o "$OUT/time.txt" qpdf --empty --pages "${files[@]}" -- "$result" "${extra[@]}" || rc=$?
        [ "$rc" = 3 ] && rc=0 # qpdf: succeeded with warnings
    fi
    if [ "$rc" != 0 ]; then
        echo "$tool failed on $set (exit $rc)" >&2
        exit 1
    fi
    tail -n 1 "$OUT/time.txt" >> "$OUT/times-$tool-$set"
}

printf "%-7s %-7s %4s %9s %9s %7s\n" set tool rep seconds "peak MB" pages
for set in $ORDER; do
    rm -f "$OUT/times-engine-$set" "$OUT/times-qpdf-$set" "$OUT/times-qpdf-os-$set"
    for rep in $(seq 1 "$REPS"); do
        # Rotate which tool goes first so that none always finds the page cache warmer.
        case $((rep % 3)) in
            1) tools="engine qpdf qpdf-os" ;;
            2) tools="qpdf qpdf-os engine" ;;
            0) tools="qpdf-os engine qpdf" ;;
        esac
        for tool in $tools; do
            run "$tool" "$set"
            read -r s kb < <(tail -n 1 "$OUT/times-$tool-$set")
            printf "%-7s %-7s %4s %9s %9.1f %7s\n" "$set" "$tool" "$rep" "$s" "$(echo "$kb / 1024" | bc -l)" \
                "$(qpdf --show-npages "$OUT/merged-$tool-$set.pdf")"
        done
    done
done

echo
echo "medians; ratios are engine / qpdf and engine / qpdf-os (below 1: the engine is faster or smaller)"
printf "%-7s %9s %9s %9s %7s %7s %10s %10s %10s %7s %7s\n" set "engine s" "qpdf s" "qpdf-os s" ratio "r(os)" \
    "engine MB" "qpdf MB" "qpdf-os MB" ratio "r(os)"
for set in $ORDER; do
    es=$(cut -d' ' -f1 "$OUT/times-engine-$set" | median)
    qs=$(cut -d' ' -f1 "$OUT/times-qpdf-$set" | median)
    os=$(cut -d' ' -f1 "$OUT/times-qpdf-os-$set" | median)
    em=$(cut -d' ' -f2 "$OUT/times-engine-$set" | median)
    qm=$(cut -d' ' -f2 "$OUT/times-qpdf-$set" | median)
    om=$(cut -d' ' -f2 "$OUT/times-qpdf-os-$set" | median)
    printf "%-7s %9.2f %9.2f %9.2f %7.2f %7.2f %10.1f %10.1f %10.1f %7.2f %7.2f\n" "$set" "$es" "$qs" "$os" \
        "$(echo "$es / $qs" | bc -l)" "$(echo "$es / $os" | bc -l)" "$(echo "$em / 1024" | bc -l)" \
        "$(echo "$qm / 1024" | bc -l)" "$(echo "$om / 1024" | bc -l)" "$(echo "$em / $qm" | bc -l)" \
        "$(echo "$em / $om" | bc -l)"
done
echo "ulimit -n: $(ulimit -n); inputs: $IN"

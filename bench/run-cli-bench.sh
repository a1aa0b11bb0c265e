#!/bin/bash
# run-cli-bench.sh [BUILD_DIR] [REPETITIONS] [SETS...]
#
# Times `vellumo-cli merge` with default options, the whole program as a person runs it (probing every input,
# planning, merging, the output passes), against the peer tool that does the same job, on the same inputs in
# one run: `qpdf --empty --pages ... --` for PDF inputs, and `img2pdf` for the JPEG photos. Prints wall time,
# peak memory and output pages of each repetition, then the medians and their ratio (vellumo / peer; below 1
# is better).
#   text    20 PDFs x 100 text pages           big     2 PDFs x 2,000 pages
#   scans   one PDF of 500 scanned-image pages photos  200 one-page PDFs, each one JPEG photo
#   many    5,000 one-page PDFs (more inputs than the process may open files)
#   jpegs   200 JPEG photos (2000 x 1500), against img2pdf
# When the build folder also holds merge_bench (the engine alone: load, copy, save), it runs beside them on the
# PDF sets, so that what the program adds to the engine (probing, planning, the worker) shows apart.
# Inputs are made once into bench/out/ (git-ignored), shared with run-merge-bench.sh.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${1:-$ROOT/build}
REPS=${2:-3}
shift $(( $# < 2 ? $# : 2 ))
ORDER=${*:-text big scans photos many jpegs}
CLI=$(cd "$BUILD" && pwd)/src/vellumo-cli
ENGINE=$(cd "$BUILD" && pwd)/bench/merge_bench
TIME=/usr/bin/time
export LC_ALL=C

[ -x "$CLI" ] || { echo "missing $CLI: cmake --build $BUILD --target vellumo-cli" >&2; exit 1; }
[ -x "$TIME" ] || { echo "missing $TIME: install package 'time' (scripts/install-deps.sh)" >&2; exit 1; }
command -v qpdf >/dev/null || { echo "missing qpdf" >&2; exit 1; }
command -v img2pdf >/dev/null || { echo "missing img2pdf: scripts/install-deps.sh" >&2; exit 1; }

# shellcheck source=bench-inputs.sh
source "$HERE/bench-inputs.sh"

declare -A PEER
for set in text big scans photos many; do PEER[$set]=qpdf; done
PEER[jpegs]=img2pdf


run() { # tool set -> appends "seconds kilobytes" to $OUT/cli-times-<tool>-<set>
    local tool=$1 set=$2 files result rc=0
    # shellcheck disable=SC2086
    files=(${SETS[$set]})
    result="$OUT/cli-merged-$tool-$set.pdf"
    rm -f "$result"
    case $tool in
        engine)
            "$TIME" -f "%e %M" -o "$OUT/time.txt" "$ENGINE" "$result" "${files[@]}" >/dev/null || rc=$? ;;
        vellumo)
            "$TIME" -f "%e %M" -o "$OUT/time.txt" "$CLI" merge -o "$result" -- "${files[@]}" >/dev/null 2>>"$OUT/cli-stderr.txt" || rc=$? ;;
        qpdf)
            "$TIME" -f "%e %M" -o "$OUT/time.txt" qpdf --empty --pages "${files[@]}" -- "$result" || rc=$?
            [ "$rc" = 3 ] && rc=0 ;; # qpdf: succeeded with warnings
        img2pdf)
            "$TIME" -f "%e %M" -o "$OUT/time.txt" img2pdf -o "$result" "${files[@]}" || rc=$? ;;
    esac
    if [ "$rc" != 0 ]; then
        echo "$tool failed on $set (exit $rc)" >&2
        exit 1
    fi
    tail -n 1 "$OUT/time.txt" >> "$OUT/cli-times-$tool-$set"
}

printf "%-7s %-8s %4s %9s %9s %7s\n" set tool rep seconds "peak MB" pages
for set in $ORDER; do
    peer=${PEER[$set]}
    rm -f "$OUT/cli-times-vellumo-$set" "$OUT/cli-times-$peer-$set" "$OUT/cli-times-engine-$set"
    engine=
    [ -x "$ENGINE" ] && [ "$peer" = qpdf ] && engine=engine
    for rep in $(seq 1 "$REPS"); do
        # Rotate which tool goes first so that none always finds the page cache warmer.
        case $((rep % 3)) in
            1) tools="vellumo $engine $peer" ;;
            2) tools="$peer vellumo $engine" ;;
            0) tools="$engine $peer vellumo" ;;
        esac
        for tool in $tools; do
            run "$tool" "$set"
            read -r s kb < <(tail -n 1 "$OUT/cli-times-$tool-$set")
            printf "%-7s %-8s %4s %9s %9.1f %7s\n" "$set" "$tool" "$rep" "$s" "$(echo "$kb / 1024" | bc -l)" \
                "$(qpdf --show-npages "$OUT/cli-merged-$tool-$set.pdf")"
        done
    done
done

echo
echo "medians of $REPS; ratios are vellumo / peer (below 1: vellumo-cli is faster or smaller); engine: merge_bench"
printf "%-7s %-8s %10s %9s %7s %9s %11s %9s %7s %10s\n" set peer "vellumo s" "peer s" ratio "engine s" "vellumo MB" \
    "peer MB" ratio "engine MB"
for set in $ORDER; do
    peer=${PEER[$set]}
    vs=$(cut -d' ' -f1 "$OUT/cli-times-vellumo-$set" | median)
    ps=$(cut -d' ' -f1 "$OUT/cli-times-$peer-$set" | median)
    vm=$(cut -d' ' -f2 "$OUT/cli-times-vellumo-$set" | median)
    pm=$(cut -d' ' -f2 "$OUT/cli-times-$peer-$set" | median)
    es=-
    em=-
    if [ -s "$OUT/cli-times-engine-$set" ]; then
        es=$(printf "%.2f" "$(cut -d' ' -f1 "$OUT/cli-times-engine-$set" | median)")
        em=$(printf "%.1f" "$(echo "$(cut -d' ' -f2 "$OUT/cli-times-engine-$set" | median) / 1024" | bc -l)")
    fi
    printf "%-7s %-8s %10.2f %9.2f %7.2f %9s %11.1f %9.1f %7.2f %10s\n" "$set" "$peer" "$vs" "$ps" \
        "$(echo "$vs / $ps" | bc -l)" "$es" "$(echo "$vm / 1024" | bc -l)" "$(echo "$pm / 1024" | bc -l)" \
        "$(echo "$vm / $pm" | bc -l)" "$em"
done
echo "ulimit -n: $(ulimit -n); inputs: $IN"

#!/bin/bash
# run-options-bench.sh BEFORE_CLI AFTER_CLI [REPETITIONS] [SET]
#
# One merge with every output option on (bookmarks, properties, four pages to a sheet, viewer settings, page
# numbers, AES-256 protection), run by two builds of vellumo-cli side by side in one run: typically the commit
# before a change and the change itself, both Release builds. Prints wall time and peak memory of each
# repetition, the medians and their ratio (after / before; below 1 is better). The options file is written by
# write_options from AFTER_CLI's build folder. SET is one of the shared benchmark sets (default text).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BEFORE=${1:?usage: run-options-bench.sh BEFORE_CLI AFTER_CLI [REPETITIONS] [SET]}
AFTER=${2:?usage: run-options-bench.sh BEFORE_CLI AFTER_CLI [REPETITIONS] [SET]}
REPS=${3:-5}
SET=${4:-text}
WRITE_OPTIONS=$(dirname "$(dirname "$(readlink -f "$AFTER")")")/bench/write_options
TIME=/usr/bin/time
export LC_ALL=C

[ -x "$BEFORE" ] && [ -x "$AFTER" ] || { echo "missing $BEFORE or $AFTER" >&2; exit 1; }
[ -x "$WRITE_OPTIONS" ] || { echo "missing $WRITE_OPTIONS: build the bench targets" >&2; exit 1; }
[ -x "$TIME" ] || { echo "missing $TIME: install package 'time' (scripts/install-deps.sh)" >&2; exit 1; }

# shellcheck source=bench-inputs.sh
source "$HERE/bench-inputs.sh"
# shellcheck disable=SC2086
files=(${SETS[$SET]})
options="$OUT/all-options.ini"
"$WRITE_OPTIONS" "$options"

run() { # which -> appends "seconds kilobytes" to $OUT/options-times-<which>
    local which=$1 cli=$BEFORE result="$OUT/options-$1.pdf"
    [ "$which" = after ] && cli=$AFTER
    rm -f "$result"
    "$TIME" -f "%e %M" -o "$OUT/time.txt" "$cli" merge --options "$options" -o "$result" "${files[@]}" >/dev/null
    tail -n 1 "$OUT/time.txt" >> "$OUT/options-times-$which"
    qpdf --requires-password "$result" || { echo "$which wrote an output that opens without a password" >&2; exit 1; }
}

rm -f "$OUT/options-times-before" "$OUT/options-times-after"
printf "%-7s %4s %9s %9s\n" build rep seconds "peak MB"
for rep in $(seq 1 "$REPS"); do
    # Alternate which goes first so that neither always finds the page cache warmer.
    order="before after"
    [ $((rep % 2)) = 0 ] && order="after before"
    for which in $order; do
        run "$which"
        read -r s kb < <(tail -n 1 "$OUT/options-times-$which")
        printf "%-7s %4s %9s %9.1f\n" "$which" "$rep" "$s" "$(echo "$kb / 1024" | bc -l)"
    done
done

bs=$(cut -d' ' -f1 "$OUT/options-times-before" | median)
as=$(cut -d' ' -f1 "$OUT/options-times-after" | median)
bm=$(cut -d' ' -f2 "$OUT/options-times-before" | median)
am=$(cut -d' ' -f2 "$OUT/options-times-after" | median)
echo
echo "set $SET, ${#files[@]} inputs, every option on; medians of $REPS; ratio = after / before"
printf "%-10s %-10s %7s %11s %11s %7s\n" "before s" "after s" ratio "before MB" "after MB" ratio
printf "%-10s %-10s %7.3f %11.1f %11.1f %7.3f\n" "$bs" "$as" "$(echo "$as / $bs" | bc -l)" \
    "$(echo "$bm / 1024" | bc -l)" "$(echo "$am / 1024" | bc -l)" "$(echo "$am / $bm" | bc -l)"

#!/bin/bash
# run-stop-latency.sh CLI [PAGES] [DELAYS...]
#
# How long a merge takes to stop once asked: a PAGES-page input (default 10,000, made from the big set) is merged
# four pages to a sheet by CLI (vellumo-cli), and SIGINT is sent after each of DELAYS seconds (default: spread over
# the whole merge, found by timing one complete run first). For each delay it prints how long the program took to
# exit after the signal, its exit status (2: stopped, nothing written) and whether an output or a temporary file
# was left behind. Ends with the median and the largest latency.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
CLI=${1:?usage: run-stop-latency.sh CLI [PAGES] [DELAYS...]}
PAGES=${2:-10000}
shift $(($# >= 2 ? 2 : 1))
export LC_ALL=C

# shellcheck source=bench-inputs.sh
source "$HERE/bench-inputs.sh"
input="$OUT/stop-$PAGES.pdf"
if [ ! -f "$input" ]; then
    pages=()
    total=0
    while [ "$total" -lt "$PAGES" ]; do
        for big in "$IN"/big/b*.pdf; do
            n=$(qpdf --show-npages "$big")
            take=$((PAGES - total < n ? PAGES - total : n))
            [ "$take" -gt 0 ] && pages+=("$big" "1-$take")
            total=$((total + take))
        done
    done
    qpdf --empty --pages "${pages[@]}" -- "$input"
fi
options="$OUT/stop-4up.ini"
printf '[PageLayout]\nPageLayoutType=1\nNum/Pre Page=4\n' > "$options"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
output="$folder/out.pdf"

now() { date +%s.%N; }

if [ "$#" -eq 0 ]; then
    start=$(now)
    "$CLI" merge --options "$options" -o "$output" "$input" >/dev/null
    full=$(echo "$(now) - $start" | bc -l)
    rm -f "$output"
    printf "one complete run: %.2f s\n" "$full"
    set -- $(for f in 0.1 0.25 0.4 0.55 0.7 0.85 0.95; do echo "$f * $full" | bc -l; done)
fi

printf "%9s %10s %5s %s\n" "signal s" "latency s" exit "left in the folder"
latencies=()
for delay in "$@"; do
    "$CLI" merge --options "$options" -o "$output" "$input" >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    sent=$(now)
    kill -INT "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    latency=$(echo "$(now) - $sent" | bc -l)
    latencies+=("$latency")
    left=$(ls -A "$folder" | tr '\n' ' ')
    printf "%9.2f %10.3f %5s %s\n" "$delay" "$latency" "$status" "${left:-nothing}"
    rm -f "$folder"/* "$folder"/.[!.]* 2>/dev/null || true
done
med=$(printf '%s\n' "${latencies[@]}" | median)
max=$(printf '%s\n' "${latencies[@]}" | sort -g | tail -n 1)
printf "\n%d-page 4-up merge: stop latency median %.3f s, largest %.3f s\n" "$PAGES" "$med" "$max"

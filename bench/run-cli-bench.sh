#!/bin/bash
# run-cli-bench.sh [BUILD_DIR] [REPETITIONS] [JOBS...]
#
# Times `vellumo-cli merge`, the whole program as a person runs it (probing every input, planning, merging, the
# output options), against the tools people use for the same job, on the same inputs in one run: the tools take
# turns within each repetition, and which goes first rotates. Prints wall time, peak memory and output pages of
# every run, then a table of medians: vellumo-cli's seconds and MB, each peer's, and the ratios of vellumo-cli to
# the fastest peer (below 1: vellumo-cli is faster or smaller).
#   text        20 PDFs x 100 text pages                      mutool merge, qpdf --pages
#   big         2 PDFs x 2,000 pages                          qpdf --pages, mutool merge
#   scans       500 pages of scans (331 MB) + one text file   mutool merge, qpdf --pages
#   interleave  2 x 2,000 pages, "Mix every:1" both           qpdf --collate
#   jpegs       200 JPEG photos (2000 x 1500)                 img2pdf
#   4up         2,000 pages, four to a sheet                  pikepdf (fourup.py)
#   aes         2,000 pages encrypted with AES-256            mutool clean -E aes-256, qpdf --encrypt
#   many        5,000 one-page PDFs (more than the process may open)   mutool merge, qpdf --pages
#   photos      200 one-page PDFs, each one JPEG photo (not run unless named)   qpdf --pages
# Set WITH_ENGINE=1 to run the engine alone (merge_bench: load, copy, save) beside them on the plain merges, so
# that what the program adds to the engine shows apart.
# Inputs are made once into bench/out/ (git-ignored), shared with run-merge-bench.sh.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
BUILD=${1:-$ROOT/build}
REPS=${2:-5}
shift $(( $# < 2 ? $# : 2 ))
ORDER=${*:-text big scans interleave jpegs 4up aes many}
CLI=$(cd "$BUILD" && pwd)/src/vellumo-cli
ENGINE=$(cd "$BUILD" && pwd)/bench/merge_bench
TIME=/usr/bin/time
# Debian's own Python, where python3-pikepdf is installed, whatever else is first on PATH.
PYTHON=/usr/bin/python3
export LC_ALL=C

[ -x "$CLI" ] || { echo "missing $CLI: cmake --build $BUILD --target vellumo-cli" >&2; exit 1; }
[ -x "$TIME" ] || { echo "missing $TIME: install package 'time' (scripts/install-deps.sh)" >&2; exit 1; }
for tool in qpdf mutool img2pdf; do
    command -v $tool >/dev/null || { echo "missing $tool: scripts/install-deps.sh" >&2; exit 1; }
done
"$PYTHON" -c "import pikepdf" 2>/dev/null || { echo "missing python3-pikepdf: scripts/install-deps.sh" >&2; exit 1; }

# shellcheck source=bench-inputs.sh
source "$HERE/bench-inputs.sh"

# The options files of the option jobs. Passwords are stored scrambled, as the program writes them.
scramble() { # password start-key
    "$PYTHON" - "$1" "$2" <<'PYEOF'
import sys
key = int(sys.argv[2], 0)
out = ""
for ch in sys.argv[1]:
    cipher = (ord(ch) ^ (key >> 8)) & 0xFF
    key = ((cipher + key) * 52845 + 22719) & 0xFFFF
    out += chr(ord("A") + cipher // 26) + chr(ord("A") + cipher % 26)
print(out)
PYEOF
}
cat > "$OUT/aes.ini" <<EOF
[Security]
Adding Security=1
Require a password to open the doucumnet=1
Document open password=$(scramble user 0x2E59)
Use a password to restrict permissions=1
Permissions Password=$(scramble owner 0x6B1D)
Print Allowed=2
Changes Allowed=4
Enable copying of content=1
EOF
cat > "$OUT/4up.ini" <<EOF
[PageLayout]
PageLayoutType=1
Num/Pre Page=4
EOF

B1=$IN/big/b1.pdf
declare -A PEERS
PEERS[text]="mutool qpdf"
PEERS[big]="qpdf mutool"
PEERS[scans]="mutool qpdf"
PEERS[interleave]="qpdf-collate"
PEERS[jpegs]="img2pdf"
PEERS[4up]="pikepdf"
PEERS[aes]="mutool qpdf"
PEERS[many]="mutool qpdf"
PEERS[photos]="qpdf"

inputs() { # job -> the job's input files, one a line
    case $1 in
        text | big | many | photos | jpegs) echo "${SETS[$1]}" ;;
        scans) echo "${SETS[scans]}"; echo "$IN/text/t01.pdf" ;;
        interleave) echo "${SETS[big]}" ;;
        4up | aes) echo "$B1" ;;
    esac
}

run() { # tool job -> appends "seconds kilobytes" to $OUT/cli-times-<tool>-<job>
    local tool=$1 job=$2 result rc=0 files
    mapfile -t files < <(inputs "$job")
    result="$OUT/cli-merged-$tool-$job.pdf"
    rm -f "$result"
    local cmd=()
    case $tool/$job in
        vellumo/interleave) cmd=("$CLI" merge -o "$result" --method "Mix every:1" -- "${files[@]}") ;;
        vellumo/aes | vellumo/4up) cmd=("$CLI" merge -o "$result" --options "$OUT/$job.ini" -- "${files[@]}") ;;
        vellumo/*) cmd=("$CLI" merge -o "$result" -- "${files[@]}") ;;
        engine/*) cmd=("$ENGINE" "$result" "${files[@]}") ;;
        qpdf/aes) cmd=(qpdf --encrypt user owner 256 -- "${files[@]}" "$result") ;;
        qpdf/*) cmd=(qpdf --empty --pages "${files[@]}" -- "$result") ;;
        qpdf-collate/*) cmd=(qpdf --empty --collate --pages "${files[@]}" -- "$result") ;;
        mutool/aes) cmd=(mutool clean -E aes-256 -U user -O owner "${files[@]}" "$result") ;;
        mutool/*) cmd=(mutool merge -o "$result" "${files[@]}") ;;
        img2pdf/*) cmd=(img2pdf -o "$result" "${files[@]}") ;;
        pikepdf/*) cmd=("$PYTHON" "$HERE/fourup.py" "${files[@]}" "$result") ;;
    esac
    "$TIME" -f "%e %M" -o "$OUT/time.txt" "${cmd[@]}" >/dev/null 2>>"$OUT/cli-stderr.txt" || rc=$?
    case $tool in qpdf | qpdf-collate) [ "$rc" = 3 ] && rc=0 ;; esac # qpdf: succeeded with warnings
    if [ "$rc" != 0 ]; then
        echo "$tool failed on $job (exit $rc); see $OUT/cli-stderr.txt" >&2
        exit 1
    fi
    tail -n 1 "$OUT/time.txt" >> "$OUT/cli-times-$tool-$job"
}

pages() { # file [password]
    if [ -n "${2:-}" ]; then qpdf --password="$2" --show-npages "$1"; else qpdf --show-npages "$1"; fi
}

printf "%-10s %-12s %4s %9s %9s %7s\n" job tool rep seconds "peak MB" pages
for job in $ORDER; do
    [ -n "${PEERS[$job]:-}" ] || { echo "unknown job $job" >&2; exit 1; }
    tools="vellumo ${PEERS[$job]}"
    case $job in text | big | scans | many | photos) [ "${WITH_ENGINE:-0}" = 1 ] && [ -x "$ENGINE" ] && tools="$tools engine" ;; esac
    for tool in $tools; do rm -f "$OUT/cli-times-$tool-$job"; done
    read -r -a list <<< "$tools"
    for rep in $(seq 1 "$REPS"); do
        # Rotate which tool goes first so that none always finds the page cache warmer.
        for k in $(seq 0 $((${#list[@]} - 1))); do
            tool=${list[$(((k + rep) % ${#list[@]}))]}
            run "$tool" "$job"
            read -r s kb < <(tail -n 1 "$OUT/cli-times-$tool-$job")
            password=
            [ "$job" = aes ] && password=user
            printf "%-10s %-12s %4s %9s %9.1f %7s\n" "$job" "$tool" "$rep" "$s" "$(echo "$kb / 1024" | bc -l)" \
                "$(pages "$OUT/cli-merged-$tool-$job.pdf" "$password")"
        done
    done
done

echo
echo "medians of $REPS (seconds / peak MB); ratios are vellumo-cli / the fastest peer (below 1: vellumo-cli is"
echo "faster or smaller)"
printf "%-10s %-15s %-42s %7s %7s\n" job vellumo-cli peers "time" memory
for job in $ORDER; do
    median_of() { cut -d' ' -f"$2" "$OUT/cli-times-$1-$job" | median; }
    vs=$(median_of vellumo 1)
    vm=$(echo "$(median_of vellumo 2) / 1024" | bc -l)
    peers=""
    best=""
    for tool in ${PEERS[$job]} engine; do
        [ -s "$OUT/cli-times-$tool-$job" ] || continue
        ps=$(median_of "$tool" 1)
        pm=$(echo "$(median_of "$tool" 2) / 1024" | bc -l)
        peers="$peers$(printf "%s %.2f / %.0f  " "$tool" "$ps" "$pm")"
        if [ "$tool" != engine ] && { [ -z "$best" ] || [ "$(echo "$ps < $best_s" | bc -l)" = 1 ]; }; then
            best=$tool
            best_s=$ps
            best_m=$pm
        fi
    done
    printf "%-10s %-15s %-42s %7.2f %7.2f\n" "$job" "$(printf "%.2f / %.0f" "$vs" "$vm")" "$peers" \
        "$(echo "$vs / $best_s" | bc -l)" "$(echo "$vm / $best_m" | bc -l)"
done
echo "ulimit -n: $(ulimit -n); inputs: $IN"

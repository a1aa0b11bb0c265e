# Sourced by the benchmark scripts: makes the benchmark inputs once into bench/out/ (git-ignored),
# fills SETS with the input files of each set, and gives median (of the numbers on standard input). Needs HERE and ROOT set by the caller.
OUT=$HERE/out
IN=$OUT/inputs
GEN=$ROOT/../shared/bench/gen-inputs.sh
mkdir -p "$OUT"

if [ ! -f "$IN/SHA256SUMS" ]; then
    [ -f "$GEN" ] || { echo "missing input generator $GEN" >&2; exit 1; }
    echo "generating inputs into $IN (a few minutes)" >&2
    bash "$GEN" "$IN" >&2
fi

# 200 photos, each wrapped as it is (DCT pass-through) into a one-page PDF by the generator's own
# wrapper, so that every tool merges the same image-heavy files.
if [ ! -f "$OUT/photos/.done" ]; then
    rm -rf "$OUT/photos" && mkdir -p "$OUT/photos"
    sed -n "/^cat > \"\$T\/jpg2pdf.py\" <<'PYEOF'$/,/^PYEOF$/p" "$GEN" | sed '1d;$d' > "$OUT/photos/jpg2pdf.py"
    for jpg in "$IN"/images/photo-*.jpg; do
        python3 "$OUT/photos/jpg2pdf.py" 72 "$OUT/photos/$(basename "$jpg" .jpg).pdf" "$jpg"
    done
    rm "$OUT/photos/jpg2pdf.py"
    touch "$OUT/photos/.done"
fi

# 5,000 one-page PDFs split from the big and text inputs.
if [ ! -f "$OUT/many/.done" ]; then
    rm -rf "$OUT/many" && mkdir -p "$OUT/many"
    qpdf --split-pages "$IN/big/b1.pdf" "$OUT/many/b1-%d.pdf"
    qpdf --split-pages "$IN/big/b2.pdf" "$OUT/many/b2-%d.pdf"
    for n in 01 02 03 04 05 06 07 08 09 10; do
        qpdf --split-pages "$IN/text/t$n.pdf" "$OUT/many/t$n-%d.pdf"
    done
    touch "$OUT/many/.done"
fi

# The usual limit of a desktop session: the many-file set must get by with it.
ulimit -n 1024

declare -A SETS
SETS[text]=$(ls "$IN"/text/t*.pdf)
SETS[big]=$(ls "$IN"/big/b*.pdf)
SETS[scans]=$(ls "$IN"/scans/scans500.pdf)
SETS[photos]=$(ls "$OUT"/photos/*.pdf)
SETS[many]=$(ls "$OUT"/many/*.pdf)
SETS[jpegs]=$(ls "$IN"/images/photo-*.jpg)

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

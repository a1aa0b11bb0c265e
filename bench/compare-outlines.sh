#!/usr/bin/env bash
# Merges two inputs that carry their own bookmarks (nested, colour and style, named destinations, a go-to
# action, a web address) with vellumo-cli, qpdf and mutool, in the ways that move pages (whole, a range that
# drops targets, an interleaved pair, two pages to a sheet), and prints each output's outline as mutool reads it
# and whether `qpdf --check` passes. Usage: bench/compare-outlines.sh [build folder]   (default: build)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
CLI=$(cd "${1:-$ROOT/build}" && pwd)/src/vellumo-cli
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One input: N pages showing "<label> <n>", with the outline below.
make_input() { # label pages outline-kind
    python3 - "$WORK/$1-raw.pdf" "$1" "$2" "$3" <<'PYEOF'
import sys
path, label, count, kind = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
objs = {}
page_ids = [10 + i for i in range(count)]
objs[1] = "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R /Names << /Dests 4 0 R >> /Dests 5 0 R >>"
objs[2] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % p for p in page_ids), count)
objs[6] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
for i, p in enumerate(page_ids):
    text = "BT /F1 24 Tf 72 760 Td (%s %d) Tj ET" % (label, i + 1)
    objs[p] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 6 0 R >> >> /Contents %d 0 R >>" % (p + 100)
    objs[p + 100] = "<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text)
P = lambda n: "%d 0 R" % page_ids[n - 1]
if kind == "a":
    objs[4] = "<< /Names [(chap1-1) [%s /XYZ 0 700 null]] >>" % P(2)
    objs[5] = "<< /chap2 [%s /XYZ 0 700 null] >>" % P(4)
    objs[3] = "<< /Type /Outlines /First 20 0 R /Last 23 0 R /Count 2 >>"
    objs[20] = "<< /Title (%s1) /Parent 3 0 R /Next 23 0 R /First 21 0 R /Last 22 0 R /Count 2 /Dest [%s /XYZ 0 700 null] /C [1 0 0] /F 2 >>" % (label.upper(), P(1))
    objs[21] = "<< /Title (%s1.1) /Parent 20 0 R /Next 22 0 R /Dest (chap1-1) >>" % label.upper()
    objs[22] = "<< /Title (%s1.2) /Parent 20 0 R /Prev 21 0 R /A << /S /GoTo /D [%s /Fit] >> >>" % (label.upper(), P(3))
    objs[23] = "<< /Title (%s2) /Parent 3 0 R /Prev 20 0 R /First 24 0 R /Last 24 0 R /Count -1 /Dest /chap2 >>" % label.upper()
    objs[24] = "<< /Title (%s2 web) /Parent 23 0 R /A << /S /URI /URI (https://example.org/) >> >>" % label.upper()
else:
    objs[4] = "<< /Names [] >>"
    objs[5] = "<< >>"
    objs[3] = "<< /Type /Outlines /First 20 0 R /Last 20 0 R /Count 1 >>"
    objs[20] = "<< /Title (%s1) /Parent 3 0 R /Dest [%s /XYZ 0 700 null] >>" % (label.upper(), P(2))
out = b"%PDF-1.7\n"
offsets = {}
for n in sorted(objs):
    offsets[n] = len(out)
    out += ("%d 0 obj\n%s\nendobj\n" % (n, objs[n])).encode("latin-1")
size = max(objs) + 1
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % size
for n in range(1, size):
    out += b"%010d 00000 n \n" % offsets[n] if n in offsets else b"0000000000 65535 f \n"
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
open(path, "wb").write(out)
PYEOF
    qpdf --check "$WORK/$1-raw.pdf" >/dev/null
    mv "$WORK/$1-raw.pdf" "$WORK/$1.pdf"
}
make_input a 4 a
make_input b 2 b

show() { # title file
    local check="qpdf --check: ok"
    qpdf --check "$2" >/dev/null 2>&1 || check="qpdf --check: FAILED"
    echo "  $1: $(qpdf --show-npages "$2") pages, $check"
    echo "      $(python3 "$HERE/outline-report.py" "$2")"
    mutool show "$2" outline 2>/dev/null | sed 's/^/      /'
}

opts() { # ini text -> file
    printf '%b' "$1" > "$WORK/options.ini"
    echo "$WORK/options.ini"
}

echo "== whole files (Vellumo: bookmarks named after the files on, the files' own nested under them)"
"$CLI" merge -o "$WORK/v.pdf" --options "$(opts '[BookMark]\nBookmark=1\nPDF file with no bookmark=1\nRemove PDF Extension Name=1\n')" "$WORK/a.pdf" "$WORK/b.pdf" >/dev/null
show vellumo "$WORK/v.pdf"
qpdf --empty --pages "$WORK/a.pdf" "$WORK/b.pdf" -- "$WORK/q.pdf" 2>/dev/null
show "qpdf --empty --pages" "$WORK/q.pdf"
mutool merge -o "$WORK/m.pdf" "$WORK/a.pdf" "$WORK/b.pdf" 2>/dev/null
show "mutool merge" "$WORK/m.pdf"

echo "== a range that drops targets: a.pdf pages 2-3, b.pdf page 1"
"$CLI" merge -o "$WORK/v.pdf" --method "Range:2-3" "$WORK/a.pdf" --method "Range:1" "$WORK/b.pdf" >/dev/null
show vellumo "$WORK/v.pdf"
qpdf --empty --pages "$WORK/a.pdf" 2-3 "$WORK/b.pdf" 1 -- "$WORK/q.pdf" 2>/dev/null
show "qpdf --empty --pages" "$WORK/q.pdf"
mutool merge -o "$WORK/m.pdf" "$WORK/a.pdf" 2-3 "$WORK/b.pdf" 1 2>/dev/null
show "mutool merge" "$WORK/m.pdf"

echo "== an interleaved pair: a1 b1 a2 b2 a3 a4"
"$CLI" merge -o "$WORK/v.pdf" --method "Mix every:1" "$WORK/a.pdf" --method "Mix every:1" "$WORK/b.pdf" >/dev/null
show vellumo "$WORK/v.pdf"
qpdf --empty --pages "$WORK/a.pdf" 1 "$WORK/b.pdf" 1 "$WORK/a.pdf" 2 "$WORK/b.pdf" 2 "$WORK/a.pdf" 3-4 -- "$WORK/q.pdf" 2>/dev/null
show "qpdf --empty --pages (pages in that order)" "$WORK/q.pdf"
mutool merge -o "$WORK/m.pdf" "$WORK/a.pdf" 1 "$WORK/b.pdf" 1 "$WORK/a.pdf" 2 "$WORK/b.pdf" 2 "$WORK/a.pdf" 3-4 2>/dev/null
show "mutool merge (pages in that order)" "$WORK/m.pdf"

echo "== two pages to a sheet (Vellumo only: neither peer lays out pages)"
"$CLI" merge -o "$WORK/v.pdf" --options "$(opts '[PageLayout]\nPageLayoutType=1\nNum/Pre Page=2\n')" "$WORK/a.pdf" "$WORK/b.pdf" >/dev/null
show vellumo "$WORK/v.pdf"

echo "== a contents page (Vellumo only)"
"$CLI" merge -o "$WORK/v.pdf" --options "$(opts '[BookMark]\nAdd a contents page=1\n[Page Number]\nAdd page number to output file=1\nIsStanderFont=1\nFont=Helvetica\nColor=0\n')" "$WORK/a.pdf" "$WORK/b.pdf" >/dev/null
show vellumo "$WORK/v.pdf"
echo "      page 1 text: $(pdftotext -f 1 -l 1 -layout "$WORK/v.pdf" - | tr -s ' \n' ' ')"

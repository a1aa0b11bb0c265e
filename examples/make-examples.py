#!/usr/bin/env python3
"""Writes the example inputs of this folder: small PDFs and pictures, and a list file that merges them.

Only the Python standard library is used, and the output is byte-for-byte the same on every run, so the files
can be committed and checked against a fresh run. Usage: python3 make-examples.py [FOLDER]
"""
import math
import os
import struct
import sys
import zlib

A4 = (595, 842)


def pdf_escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def write_pdf(path, title, pages):
    """pages: list of (heading, body lines, (r, g, b) band colour)."""
    objects = []  # object bodies as bytes, numbered from 1

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    tree = add(None)
    font = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    bold = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    kids = []
    for heading, lines, (r, g, b) in pages:
        ops = ["%.3f %.3f %.3f rg 0 %d %d 90 re f" % (r, g, b, A4[1] - 90, A4[0])]
        ops.append("BT /F2 30 Tf 1 1 1 rg 56 %d Td (%s) Tj ET" % (A4[1] - 60, pdf_escape(heading)))
        y = A4[1] - 150
        for line in lines:
            ops.append("BT /F1 13 Tf 0 0 0 rg 56 %d Td (%s) Tj ET" % (y, pdf_escape(line)))
            y -= 20
        content = "\n".join(ops).encode("latin-1")
        stream = add(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        kids.append(add(b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] "
                        b"/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> /Contents %d 0 R >>"
                        % (tree, A4[0], A4[1], font, bold, stream)))
    objects[catalog - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % tree
    objects[tree - 1] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (
        len(kids), b" ".join(b"%d 0 R" % k for k in kids))
    info = add(b"<< /Title (%s) /Author (Vellumo examples) /Creator (make-examples.py) >>"
               % pdf_escape(title).encode("latin-1"))

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, catalog, info, xref)
    with open(path, "wb") as f:
        f.write(out)


def picture(width, height):
    """A landscape of flat colours: sky, sun, hills. Rows of (r, g, b) tuples, top row first."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            hill = height * (0.64 + 0.08 * math.sin(x / width * 2 * math.pi * 1.3) +
                             0.03 * math.sin(x / width * 2 * math.pi * 4.1))
            if (x - width * 0.75) ** 2 + (y - height * 0.28) ** 2 < (height * 0.12) ** 2:
                row.append((250, 200, 40))
            elif y > hill:
                row.append((40, 130 + (y * 60 // height), 60))
            else:
                row.append((90 + y * 80 // height, 150 + y * 60 // height, 230))
        rows.append(row)
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"pHYs", struct.pack(">IIB", 3780, 3780, 1))  # 96 dpi
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytes(c for (r, g, b) in row for c in (b, g, r))
        pixels += line + b"\x00" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def scramble(password):
    """The list file's password form: a byte cipher written as pairs of capital letters."""
    key, text = 0x2E59, ""
    for ch in password:
        s = (ord(ch) ^ (key >> 8)) & 0xFF
        key = ((s + key) * 52845 + 22719) % 65536
        text += chr(65 + s // 26) + chr(65 + s % 26)
    return text


def write_list(path, entries):
    """entries: (file name, merge method text). The paths are relative to this folder, where the list lies."""
    lines = ["[Main]", "FileCount=%d" % len(entries)]
    for index, (name, method) in enumerate(entries):
        lines += ["[FileList%d]" % index, "FileName=" + name, "FilePath=" + name, "FileSize=0",
                  "FilePageCount=-1", "FilePassword=" + scramble(""), "FileIsLock=1", "FileNote=", "Title=",
                  "Subject=", "Author=", "Keywords=", "Merge Method=" + method,
                  "Modified=01/01/2000 01:01:01 AM", "Comment="]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    blue, green, grey = (0.16, 0.32, 0.62), (0.18, 0.52, 0.33), (0.35, 0.35, 0.38)

    write_pdf(os.path.join(folder, "cover.pdf"), "Field trip report",
              [("Field trip report", ["A short report put together from scanned pages,",
                                      "a photo and an appendix.", "", "Cover page"], blue)])
    # A duplex scan done the usual way: the front sides in one pass, then the stack turned over, so the back
    # sides come out last page first. Mixing them page by page restores the order.
    write_pdf(os.path.join(folder, "front-sides.pdf"), "Scan, front sides",
              [("Page %d" % n, ["Front side of sheet %d." % ((n + 1) // 2)], grey) for n in (1, 3, 5)])
    write_pdf(os.path.join(folder, "back-sides.pdf"), "Scan, back sides",
              [("Page %d" % n, ["Back side of sheet %d." % (n // 2)], grey) for n in (6, 4, 2)])
    write_pdf(os.path.join(folder, "appendix.pdf"), "Appendix",
              [("Appendix %s" % letter, ["Appendix %s of five." % letter], green) for letter in "ABCDE"])
    rows = picture(160, 100)
    write_png(os.path.join(folder, "photo.png"), rows)
    write_bmp(os.path.join(folder, "sketch.bmp"), picture(48, 64))

    write_list(os.path.join(folder, "report.lis"), [
        ("cover.pdf", "Whole"),
        ("front-sides.pdf", "Mix every:1"),
        ("back-sides.pdf", "Reverse mix every:1"),
        ("photo.png", "Whole"),
        ("appendix.pdf", "Range:1-2,-1"),
    ])


if __name__ == "__main__":
    main()

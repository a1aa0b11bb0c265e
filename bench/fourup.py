# 4-up with pikepdf, the peer of vellumo-cli's "several pages per sheet" layout in run-cli-bench.sh: every four
# pages of INPUT become one sheet of twice their width and height, left to right, top to bottom.
#
# usage: python3 fourup.py INPUT.pdf OUTPUT.pdf
import sys

import pikepdf
from pikepdf import Page, Rectangle

source = pikepdf.open(sys.argv[1])
output = pikepdf.new()
pages = [Page(page) for page in source.pages]
for first in range(0, len(pages), 4):
    box = pages[first].mediabox
    width = float(box[2]) - float(box[0])
    height = float(box[3]) - float(box[1])
    sheet = Page(output.add_blank_page(page_size=(2 * width, 2 * height)))
    for k, page in enumerate(pages[first:first + 4]):
        x = (k % 2) * width
        y = (1 - k // 2) * height
        sheet.add_overlay(page, Rectangle(x, y, x + width, y + height))
output.save(sys.argv[2])

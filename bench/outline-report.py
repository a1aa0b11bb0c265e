#!/usr/bin/env python3
"""What an output of bench/compare-outlines.sh keeps of its inputs' bookmarks. Each bookmark of the inputs is
known by its title and leads to a page known by its text ("A1.2" to the page showing "a 3"); its page is either in
the output (then the bookmark should be there and lead to it) or left out (then it may stay only as the parent of
bookmarks that are kept). Usage: outline-report.py OUTPUT.pdf"""
import json
import subprocess
import sys

# The page each bookmark of the inputs leads to, by title; None for the web address.
EXPECTED = {"A1": "a1", "A1.1": "a2", "A1.2": "a3", "A2": "a4", "A2 web": None, "B1": "b2"}

path = sys.argv[1]
data = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=outlines", "--json-key=qpdf", path],
                                 capture_output=True, text=True).stdout)
objects = data["qpdf"][1]
pages = int(subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True).stdout)
texts = ["".join(subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), path, "-"], capture_output=True,
                                text=True).stdout.split()) for n in range(1, pages + 1)]


def shows(page, label):
    # The page's text starts with its label ("a2", and a page number after it on numbered outputs); sheets hold
    # several.
    return label in texts[page - 1]


in_output = {title for title, label in EXPECTED.items() if label and any(label in t for t in texts)}
count = {"right": 0, "wrong": 0, "none": 0, "web": 0, "gone": 0, "own": 0}
found = set()


def walk(nodes):
    for node in nodes:
        title = node["title"]
        walk(node["kids"])
        if title not in EXPECTED:
            count["own"] += 1  # a bookmark of the output's own (named after a file)
            continue
        label = EXPECTED[title]
        page = node.get("destpageposfrom1")
        if label is None:
            action = objects.get("obj:" + node["object"], {}).get("value", {}).get("/A", {})
            count["web" if action.get("/S") == "/URI" else "wrong"] += 1
        elif title not in in_output:
            count["gone"] += 1
        elif page is None:
            count["none"] += 1
        elif shows(page, label):
            count["right"] += 1
            found.add(title)
        else:
            count["wrong"] += 1


walk(data["outlines"])
missing = len(in_output - found)
print("of %d bookmarks whose page is in the output: %d lead to it, %d lead elsewhere, %d lead nowhere, %d missing;"
      " web address kept %d; kept though their page is gone: %d; bookmarks named after the files: %d"
      % (len(in_output), count["right"], count["wrong"], count["none"], missing, count["web"], count["gone"],
         count["own"]))

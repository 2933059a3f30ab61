#!/usr/bin/env python3
"""Writes app/VL.TXT, TALMOR's manual, from its source app/manual/VL.source.txt.

The source is UTF-8 with LF line ends. A line "@page TITLE" ends the page before it with a
page-break line (a form feed alone) and starts the next page with its header: the fixed header
text, TITLE and, from the first numbered page on, the page number. Every other line is copied.
The output is code page 437 with CR LF line ends. Usage: make_vl.py [SOURCE [OUTPUT]]
"""
import os
import sys

HEADER = "   VORNAX-LINE          "  # the 24 characters that make a line a page header
FIRST_NUMBERED_BREAK = 3  # the text after the third page break is page 1
HEADER_WIDTH = 78


def header_line(title, breaks):
    line = HEADER + title
    if breaks >= FIRST_NUMBERED_BREAK:
        number = "page %d" % (breaks - FIRST_NUMBERED_BREAK + 1)
        line = line + " " * max(1, HEADER_WIDTH - len(line) - len(number)) + number
    return line


def convert(source_text):
    out = []
    breaks = 0
    for line in source_text.split("\n")[:-1] if source_text.endswith("\n") else source_text.split("\n"):
        if line.startswith("@page "):
            out.append("\f")
            breaks += 1
            out.append(header_line(line[len("@page "):], breaks))
        else:
            out.append(line)
    return "".join(l + "\r\n" for l in out).encode("cp437")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "VL.source.txt")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "VL.TXT")
    with open(source, encoding="utf-8") as f:
        data = convert(f.read())
    with open(output, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()

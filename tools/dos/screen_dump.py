#!/usr/bin/env python3
"""Prints a DOS screen dump (SCREENnn.BIN: 4000 bytes, character then attribute, row by row) as
the headless runner prints its dumps: 25 lines of 80 glyphs in UTF-8 (--text, the default), 25
lines of 80 attributes as two hex digits each (--attr), or the text lines then the attribute
lines (--both). The glyphs are the toolkit's own table (src/base/base/cp437.h)."""

import argparse
import pathlib
import re
import sys

ROWS, COLUMNS = 25, 80
SCREEN_BYTES = ROWS * COLUMNS * 2


def glyphs():
    header = pathlib.Path(__file__).resolve().parents[2] / "src/base/base/cp437.h"
    text = header.read_text(encoding="utf-8")
    table = text[text.index("kGlyphs = {"):]
    table = table[:table.index("};")]
    codes = [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]{4})", table)]
    if len(codes) != 256:
        raise SystemExit(f"{header}: expected 256 glyphs, found {len(codes)}")
    return [chr(c) for c in codes]


def dump_lines(screen, mode, table):
    text = ["".join(table[screen[(r * COLUMNS + c) * 2]] for c in range(COLUMNS))
            for r in range(ROWS)]
    attr = ["".join(f"{screen[(r * COLUMNS + c) * 2 + 1]:02X}" for c in range(COLUMNS))
            for r in range(ROWS)]
    return {"text": text, "attr": attr, "both": text + attr}[mode]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dump", help="a SCREENnn.BIN file")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--attr", dest="mode", action="store_const", const="attr")
    group.add_argument("--both", dest="mode", action="store_const", const="both")
    args = parser.parse_args()
    screen = pathlib.Path(args.dump).read_bytes()
    if len(screen) != SCREEN_BYTES:
        print(f"{args.dump}: {len(screen)} bytes, not {SCREEN_BYTES}", file=sys.stderr)
        return 1
    out = "".join(line + "\n" for line in dump_lines(screen, args.mode or "text", glyphs()))
    sys.stdout.buffer.write(out.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())

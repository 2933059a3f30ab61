#!/usr/bin/env python3
"""Code and data sizes of real-mode objects, per folder and in all: each group is merged with
`ld -r` first, so that inline functions and constants that several sources share count once.

Usage: section_sizes.py OBJECT.o...
"""

import collections
import os
import subprocess
import sys
import tempfile

KINDS = (".text", ".rodata", ".data", ".bss")


def sizes(objects):
    with tempfile.TemporaryDirectory() as tmp:
        merged = os.path.join(tmp, "merged.o")
        subprocess.run(["ld", "-m", "elf_i386", "-r", "-o", merged] + objects, check=True)
        out = subprocess.run(["readelf", "-SW", merged], capture_output=True, text=True,
                             check=True).stdout
    total = collections.Counter()
    for line in out.splitlines():
        fields = line.replace("[ ", "[").split()
        if len(fields) < 6 or not fields[0].startswith("[") or fields[0] == "[Nr]":
            continue
        name, size = fields[1], int(fields[5], 16)
        for kind in KINDS:
            if name == kind or name.startswith(kind + "."):
                total[kind] += size
        if name.startswith(".init_array"):
            total[".data"] += size
    return total


def row(label, c):
    data = c[".rodata"] + c[".data"] + c[".bss"]
    return (f"{label:<28} {c['.text']:>7} {c['.rodata']:>7} {c['.data']:>6} {c['.bss']:>6} "
            f"{data:>7}")


def main(objects):
    if not objects:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    groups = collections.defaultdict(list)
    for o in objects:
        groups[os.path.basename(os.path.dirname(o))].append(o)
    print(f"{'folder':<28} {'.text':>7} {'.rodata':>7} {'.data':>6} {'.bss':>6} {'data':>7}")
    for folder in sorted(groups):
        print(row(folder, sizes(groups[folder])))
    print(row("all", sizes(objects)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

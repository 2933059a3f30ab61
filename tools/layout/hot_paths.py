#!/usr/bin/env python3
"""Writes tools/layout/hot_paths.ld: the functions a page turn of the manual viewer runs, in the
order it first runs them, for the link to place side by side.

  tools/layout/hot_paths.py BUILD_DIR

Between two keys the program sleeps and the machine's other work evicts its code from the caches
and the TLB; a page turn then fetches every line and page of code it runs again. Packed together,
those are a few pages instead of code scattered over the whole program.

BUILD_DIR/talmor pages a generated manual in a pseudo-terminal under valgrind's lackey tool,
which logs every instruction's address; the addresses of the screens after the first few are
mapped to functions with nm. Functions added or renamed since the script was made only fall
back to the ordinary order. Needs valgrind and nm.
"""
import bisect
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import manual_bench  # noqa: E402  (the manual generator and the pseudo-terminal driver)

SCREENS = 12
SKIPPED = 4  # the first screens also run what is done once (formatting cursor moves, caches)
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hot_paths.ld")


def functions_by_address(binary):
    symbols = []
    listing = subprocess.run(["nm", "--defined-only", "-S", binary], capture_output=True,
                             text=True, check=True).stdout
    for line in listing.splitlines():
        parts = line.split(None, 3)
        if len(parts) == 4 and parts[2] in "tTwW":
            symbols.append((int(parts[0], 16), int(parts[1], 16), parts[3]))
    symbols.sort()
    return symbols


def traced_functions(trace, symbols, load_base):
    """The C++ functions run after the first SKIPPED key waits, in the order first run."""
    starts = [s[0] for s in symbols]
    waits = 0
    order, seen, names = [], set(), {}
    with open(trace, errors="replace") as log:
        for line in log:
            if line.startswith("SYSCALL") and "sys_poll" in line:
                waits += 1
                continue
            if waits <= SKIPPED or not line.startswith("I "):
                continue
            address = int(line[3:].split(",")[0], 16)
            name = names.get(address)
            if name is None:
                offset = address - load_base
                i = bisect.bisect_right(starts, offset) - 1
                inside = i >= 0 and offset < symbols[i][0] + max(symbols[i][1], 1)
                name = symbols[i][2] if inside else ""
                names[address] = name
            if name.startswith("_Z") and name not in seen:
                seen.add(name)
                order.append(name)
    return order


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.abspath(os.path.join(sys.argv[1], "talmor"))
    with tempfile.TemporaryDirectory(dir=os.path.abspath(sys.argv[1])) as tmp:
        manual = os.path.join(tmp, "M1.TXT")
        manual_bench.generate(manual, 1024 * 1024)
        trace = os.path.join(tmp, "trace.txt")
        pid, fd = manual_bench.start_in_terminal(
            ["valgrind", "--tool=lackey", "--trace-mem=yes", "--trace-syscalls=yes",
             "--log-file=" + trace, binary, "--manual", manual])
        manual_bench.read_until_quiet(fd, 3.0)
        for key in [manual_bench.PGDN] * SCREENS + [manual_bench.PGUP] * SCREENS:
            os.write(fd, key)
            manual_bench.read_until_quiet(fd, 0.5)
        manual_bench.stop_in_terminal(pid, fd)
        # valgrind maps a position-independent program at this address.
        order = traced_functions(trace, functions_by_address(binary), 0x108000)
    # Clones made by the optimiser (.part.0, .constprop.0, .lto_priv.0) share the name's root.
    roots = list(dict.fromkeys(name.split(".")[0] for name in order))
    with open(OUTPUT, "w") as out:
        out.write("/* Made by tools/layout/hot_paths.py: the functions of a page turn, in the order\n"
                  "   it runs them, placed side by side before the rest of the code. */\n")
        out.write("SECTIONS\n{\n  .text.hot_paths :\n  {\n")
        for root in roots:
            out.write("    *(.text.%s .text.%s.*)\n" % (root, root))
        out.write("  }\n}\nINSERT BEFORE .text;\n")
    print("%d functions written to %s" % (len(roots), OUTPUT))


if __name__ == "__main__":
    main()

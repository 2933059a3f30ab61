#!/usr/bin/env python3
"""Terminal benchmark of the field editor: bytes a typed character and a cursor move send,
against the fewest the changed cells need, and host CPU and wake-ups while the field waits for
a key and while a mouse button is held inside it.

  bench/field_typing.py BUILD_DIR

TALMOR runs on a pseudo-terminal of 80 x 25 (as bench/terminal_bench.py runs it) and opens
Champs > Texte, a field of four lines. RUNS runs (default 5) of KEYS typed characters and KEYS
moves each (Right and Left in turn); medians over every key of every run. The minimum comes from
a headless run of the same keys: the cells that differ between the screens before and after a
key, each run of them reached by one cursor move (terminal_bench.minimum_bytes). IDLE_SECONDS
(default 5) of waiting, then as long with the left button held on the text.
"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bench import PtyProgram, headless_screens, minimum_bytes  # noqa: E402

RUNS = int(os.environ.get("RUNS", "5"))
KEYS = int(os.environ.get("KEYS", "40"))
IDLE_SECONDS = int(os.environ.get("IDLE_SECONDS", "5"))
RIGHT, LEFT = b"\x1b[C", b"\x1b[D"


def open_text_field(program):
    program.first_screen_ms()
    for key in (b"c", b"t", b"a"):  # the first character replaces the (blank) text
        program.send(key)
        program.read_answer(0.5, first_timeout=2.0)


def measure_load(program, seconds):
    ticks, wakeups = program.cpu_ticks(), program.wakeups()
    time.sleep(seconds)
    cpu = (program.cpu_ticks() - ticks) / os.sysconf("SC_CLK_TCK") / seconds * 100
    return cpu, (program.wakeups() - wakeups) / seconds


def main():
    talmor = os.path.abspath(os.path.join(sys.argv[1], "talmor"))
    screens = headless_screens(talmor, '"c" "t" "a" dump "a" dump Right dump Left dump')
    typed_min = minimum_bytes(screens[0], screens[1])
    right_min = minimum_bytes(screens[1], screens[2])
    left_min = minimum_bytes(screens[2], screens[3])

    typed, moved, idle, held = [], [], [], []
    work = tempfile.mkdtemp()
    os.chdir(work)
    for _ in range(RUNS):
        program = PtyProgram([talmor])
        open_text_field(program)
        for _ in range(KEYS):
            program.send(b"a")
            typed.append(len(program.read_answer(first_timeout=1.0)[0]))
        for i in range(KEYS):
            program.send(RIGHT if i % 2 == 0 else LEFT)
            moved.append(len(program.read_answer(first_timeout=1.0)[0]))
        program.read_answer(0.5)
        idle.append(measure_load(program, IDLE_SECONDS))
        program.send(b"\x1b[<0;20;8M")  # left button down on the text's second line
        program.read_answer(0.3)
        held.append(measure_load(program, IDLE_SECONDS))
        program.send(b"\x1b[<0;20;8m")
        program.read_answer(0.3)
        program.finish([b"\x1b"])

    print(f"runs {RUNS}, {KEYS} characters and {KEYS} moves each")
    print(f"typed character: median {statistics.median(typed)} bytes, worst {max(typed)}; "
          f"minimum {typed_min}: ratio {statistics.median(typed) / typed_min:.3f}")
    print(f"cursor move: median {statistics.median(moved)} bytes, worst {max(moved)}; "
          f"minimum {right_min} (Right), {left_min} (Left): "
          f"ratio {statistics.median(moved) / statistics.median([right_min, left_min]):.3f}")
    for name, figures in (("waiting for a key", idle), ("button held on the text", held)):
        cpu = statistics.median(f[0] for f in figures)
        wakeups = statistics.median(f[1] for f in figures)
        print(f"{name}: median CPU {cpu:.2f}%, {wakeups:.1f} wake-ups a second")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Terminal benchmarks of TALMOR, measured side by side with `dialog` in one run.

  bench/terminal_bench.py BUILD_DIR

Each program runs on a pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8):
  idle      CPU time and wake-ups (context switches) over 10 seconds without input, TALMOR at
            its main menu, the benchmark menu and dialog's menu side by side
  bytes     bytes written to the terminal for one selection move in a menu, against the fewest
            the changed cells need (reported by bench_menu_move; for TALMOR's main menu worked
            out from headless dumps of the same moves) and against dialog's menu
  latency   time from a key written to the terminal until the redrawn screen has been written
            (the last byte of the answer), median and worst of 200 moves
  memory    peak resident memory (VmHWM)
"""
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import sys
import termios
import time

# What xterm sends for the arrows in application cursor mode (which dialog asks for).
DOWN, UP = b"\x1bOB", b"\x1bOA"
QUIET = 0.05  # an answer is complete when the terminal has been quiet this long
MOVES = 200
IDLE_SECONDS = int(os.environ.get("IDLE_SECONDS", "10"))


class PtyProgram:
    def __init__(self, argv):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
            try:
                os.execvp(argv[0], argv)
            finally:
                os._exit(127)
        self.output = bytearray()

    def read_answer(self, timeout=QUIET):
        """Reads until the terminal is quiet; gives (bytes, time of the last byte)."""
        got = bytearray()
        last = None
        while True:
            ready, _, _ = select.select([self.fd], [], [], timeout)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            last = time.monotonic()
            got += chunk
        self.output += got
        return bytes(got), last

    def send(self, data):
        os.write(self.fd, data)

    def status(self, field):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return 0

    def cpu_ticks(self):
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def wakeups(self):
        return self.status("voluntary_ctxt_switches") + self.status("nonvoluntary_ctxt_switches")

    def finish(self, keys):
        self.send(keys)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            self.read_answer(0.05)
            pid, _ = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)


def idle(programs):
    """CPU and wake-ups a second of each program over the same IDLE_SECONDS without input."""
    for p in programs:
        p.read_answer(0.5)
    before = [(p.cpu_ticks(), p.wakeups()) for p in programs]
    time.sleep(IDLE_SECONDS)
    results = []
    for p, (ticks, wakeups) in zip(programs, before):
        cpu = (p.cpu_ticks() - ticks) / os.sysconf("SC_CLK_TCK") / IDLE_SECONDS * 100
        results.append((cpu, (p.wakeups() - wakeups) / IDLE_SECONDS))
    return results


def moves(programs):
    """MOVES moves down and up the menus' first lines, one program after the other for each move
    so that both meet the same load; bytes and latency of each move of each program."""
    sizes = [[] for _ in programs]
    latencies = [[] for _ in programs]
    for i in range(MOVES):
        key = DOWN if (i // 5) % 2 == 0 else UP
        for k, program in enumerate(programs):
            sent = time.monotonic()
            program.send(key)
            answer, last = program.read_answer()
            sizes[k].append(len(answer))
            latencies[k].append((last - sent) * 1000 if last else float("nan"))
    return sizes, latencies


def headless_screens(talmor, keys):
    """The screens (rows of (glyph, attribute)) of each dump of a headless run."""
    import subprocess
    out = subprocess.run([talmor, "--headless", "--dump", "both", "--keys", keys],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    screens = []
    for start in range(0, len(out) - 49, 50):
        text, attrs = out[start:start + 25], out[start + 25:start + 50]
        screens.append([[(text[r][c] if c < len(text[r]) else " ", int(attrs[r][2 * c:2 * c + 2], 16))
                         for c in range(80)] for r in range(25)])
    return screens


def minimum_bytes(before, after):
    """The fewest bytes an xterm with 16 colours needs to show the cells that changed: a cursor
    move per run of changed cells, the colours that change along it, the glyphs."""
    total = 0
    for r in range(25):
        previous, in_run = None, False
        for c in range(80):
            if before[r][c] == after[r][c]:
                in_run = False
                continue
            if not in_run:
                total += len(f"\x1b[{r + 1};{c + 1}H")
            in_run = True
            glyph, attr = after[r][c]
            if attr != previous:
                fg = previous is None or (attr & 0x0F) != (previous & 0x0F)
                bg = previous is None or (attr & 0xF0) != (previous & 0xF0)
                total += 3 + (2 if fg else 0) + (2 if bg else 0) + (1 if fg and bg else 0)
                previous = attr
            total += len(glyph.encode("utf-8"))
    return total


def talmor_main_menu(talmor):
    """Bytes of MOVES selection moves (Down, Up, Down ...) in TALMOR's main menu, and the
    minimum of a Down and of an Up there."""
    program = PtyProgram([talmor])
    program.read_answer(0.5)
    sizes = []
    for i in range(MOVES):
        program.send(DOWN if i % 2 == 0 else UP)
        answer, _ = program.read_answer()
        sizes.append(len(answer))
    program.finish(b"\x1b\r")
    screens = headless_screens(talmor, "dump Down dump Up dump")
    minimum = [minimum_bytes(screens[0], screens[1]), minimum_bytes(screens[1], screens[2])]
    return sizes, minimum


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    menu = os.path.join(build, "bench_menu_move")
    talmor = os.path.join(build, "talmor")
    if not shutil.which("dialog"):
        sys.exit("dialog is not installed (Debian package `dialog`)")

    items = ["Ouvrir un fichier", "Enregistrer", "Imprimer", "Rechercher", "Remplacer",
             "Options", "Unites de mesure", "Aide", "A propos", "Quitter"]
    dialog_argv = ["dialog", "--menu", "Choisir", "16", "40", "10"]
    for i, item in enumerate(items):
        dialog_argv += [str(i + 1), item]

    talmor_program = PtyProgram([talmor])
    menus = [PtyProgram([menu]), PtyProgram(dialog_argv)]
    (talmor_cpu, talmor_wakeups), *menu_idle = idle([talmor_program] + menus)
    talmor_peak = talmor_program.status("VmHWM")
    talmor_program.finish(b"\x1b")
    sizes, latencies = moves(menus)
    results = []
    for name, program, (cpu, wakeups), size, latency, quit_keys in zip(
            ["talmor menu", "dialog menu"], menus, menu_idle, sizes, latencies,
            [b"q", b"\x1b\x1b"]):
        peak_kb = program.status("VmHWM")
        program.finish(quit_keys)
        results.append({"name": name, "cpu": cpu, "wakeups": wakeups,
                        "bytes": statistics.median(size), "sizes": size,
                        "latency_median": statistics.median(latency),
                        "latency_worst": max(latency), "peak_kb": peak_kb,
                        "output": bytes(program.output)})
    ours, theirs = results

    minimum = [int(line.split()[1]) for line in ours["output"].decode("utf-8", "replace").splitlines()
               if line.startswith("minimum ")]
    ratio = [s / m for s, m in zip(ours["sizes"], minimum) if m]

    print(f"idle {IDLE_SECONDS} s, TALMOR at its main menu: {talmor_cpu:.2f} % of a core, "
          f"{talmor_wakeups:.1f} wake-ups a second, peak memory {talmor_peak} kB")
    for r in (ours, theirs):
        print(f"{r['name']}: idle {r['cpu']:.2f} % of a core, {r['wakeups']:.1f} wake-ups a second; "
              f"{r['bytes']:.0f} bytes a move (median); latency median {r['latency_median']:.2f} ms, "
              f"worst {r['latency_worst']:.2f} ms; peak memory {r['peak_kb']} kB")
    if minimum:
        print(f"talmor bytes a move / minimum: median {statistics.median(ratio):.3f}, "
              f"worst {max(ratio):.3f} (minimum median {statistics.median(minimum)} bytes)")
    else:
        print("bench_menu_move reported no minimum")
    main_sizes, main_minimum = talmor_main_menu(talmor)
    print(f"TALMOR main menu: {statistics.median(main_sizes):.0f} bytes a move (median, "
          f"worst {max(main_sizes)}); minimum {main_minimum[0]} (Down), {main_minimum[1]} (Up): "
          f"ratio {statistics.median(main_sizes) / statistics.median(main_minimum):.3f}; "
          f"against dialog's move {statistics.median(main_sizes) / theirs['bytes']:.2f}")
    print(f"talmor / dialog: bytes {ours['bytes'] / theirs['bytes']:.2f}, "
          f"latency median {ours['latency_median'] / theirs['latency_median']:.2f}, "
          f"worst {ours['latency_worst'] / theirs['latency_worst']:.2f}, "
          f"peak memory {ours['peak_kb'] / theirs['peak_kb']:.2f}; "
          f"TALMOR's peak memory / dialog's {talmor_peak / theirs['peak_kb']:.2f}")


if __name__ == "__main__":
    main()

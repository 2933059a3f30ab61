#!/usr/bin/env python3
"""Terminal benchmarks of TALMOR, measured side by side with `dialog` in one run.

  bench/terminal_bench.py BUILD_DIR [BASELINE_BUILD_DIR]

With a baseline (or BASELINE=dir), that build's TALMOR is measured too, in the same runs, so
that a change is seen against what it changed and against dialog at once. RUNS, STARTS,
MOVES_PER_RUN, IDLE_SECONDS and BENCH_PATH set the run's size and the search path.

Each program runs on a pseudo-terminal of 80 x 25 (TERM=xterm-256color, UTF-8), started from
the current directory with this process's environment and a user's default search path
(BENCH_PATH), as a user starts it.

  start-up and moves  TALMOR's own main menu against dialog's menu of the same lines, one
            program after the other (TALMOR, dialog, TALMOR, dialog ...), RUNS runs each: the
            time from the fork until the first screen has been written (its last byte; over
            STARTS start-ups, the runs' and more that end after the first screen), the
            time from a key written to the terminal until the redrawn screen has been written
            (MOVES_PER_RUN selection moves a run), the bytes a move takes, and the peak
            resident memory (VmHWM) read at the end of the run, after start-up and the moves;
            the resident memory just after the first screen shows the start-up transient
            (peak then minus resident then). Medians over the runs (over all moves for the
            moves), and TALMOR's figure divided by dialog's.
  system calls  the calls before the first screen (up to the last write before the first read
            of a key), counted under strace, with the most frequent ones
  idle      CPU time and wake-ups (context switches) over IDLE_SECONDS without input, TALMOR at
            its main menu, the benchmark menu and dialog's menu side by side
  bytes     bytes written for one selection move against the fewest the changed cells need:
            the benchmark menu (bench_menu_move, which reports its minimum) against dialog's
            menu of the same ten lines, and TALMOR's main menu (its minimum worked out from
            headless dumps of the same moves)
"""
import collections
import fcntl
import os
import pty
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

# What xterm sends for the arrows in application cursor mode (which dialog asks for).
DOWN, UP = b"\x1bOB", b"\x1bOA"
ESC = b"\x1b"
QUIET = 0.05  # an answer is complete when the terminal has been quiet this long
FIRST_SCREEN_QUIET = 0.2  # the first screen, which some programs write in several parts
MOVES = 200
RUNS = int(os.environ.get("RUNS", "5"))
MOVES_PER_RUN = int(os.environ.get("MOVES_PER_RUN", "40"))
STARTS = max(RUNS, int(os.environ.get("STARTS", "25")))  # first screens measured, runs included
IDLE_SECONDS = int(os.environ.get("IDLE_SECONDS", "10"))
# The search path both programs get: a user's default one on Debian, unless BENCH_PATH says
# otherwise. TALMOR looks for its overlay file along it at start-up; the path of the shell that
# runs the benchmark (with a tool manager's folders in front) would measure that shell instead.
SEARCH_PATH = os.environ.get("BENCH_PATH",
                             "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games")


class PtyProgram:
    def __init__(self, argv):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                              PATH=SEARCH_PATH)
            try:
                os.execvp(argv[0], argv)
            finally:
                os._exit(127)
        self.output = bytearray()

    def read_answer(self, timeout=QUIET, first_timeout=None):
        """Reads until the terminal is quiet for `timeout` (the first byte may take
        `first_timeout`); gives (bytes, time of the last byte)."""
        got = bytearray()
        last = None
        while True:
            wait = first_timeout if last is None and first_timeout is not None else timeout
            ready, _, _ = select.select([self.fd], [], [], wait)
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

    def first_screen_ms(self):
        """Milliseconds from the fork until the last byte of the first screen."""
        _, last = self.read_answer(FIRST_SCREEN_QUIET, first_timeout=10)
        return (last - self.started) * 1000 if last else float("nan")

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

    def exited(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.read_answer(0.05)
            pid, _ = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return True
        return False

    def finish(self, quit_keys):
        """Sends each of quit_keys in a write of its own, waiting for the answer in between (a
        lone Esc is told from an Alt key by the pause after it)."""
        for keys in quit_keys[:-1]:
            self.send(keys)
            self.read_answer(QUIET, first_timeout=1.0)
        self.send(quit_keys[-1])
        if not self.exited(2.0):
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)


def median(values):
    values = [v for v in values if v == v]  # without NaN
    return statistics.median(values) if values else float("nan")


def percentile(values, fraction):
    values = sorted(v for v in values if v == v)
    return values[min(len(values) - 1, int(fraction * len(values)))] if values else float("nan")


def ratio(ours, theirs):
    return ours / theirs if theirs else float("nan")


class Peer:
    """A program under test: how it is started and how it is left."""

    def __init__(self, name, argv, quit_keys):
        self.name, self.argv, self.quit_keys = name, argv, quit_keys
        self.first_screen, self.peak, self.resident_first, self.peak_first = [], [], [], []
        self.latencies, self.sizes = [], []
        self.calls = None

    def run(self):
        """One run: start-up, MOVES_PER_RUN moves, the peak memory at the end."""
        program = PtyProgram(self.argv)
        self.first_screen.append(program.first_screen_ms())
        self.resident_first.append(program.status("VmRSS"))
        self.peak_first.append(program.status("VmHWM"))
        for i in range(MOVES_PER_RUN):
            sent = time.monotonic()
            program.send(DOWN if i % 2 == 0 else UP)
            answer, last = program.read_answer()
            self.sizes.append(len(answer))
            self.latencies.append((last - sent) * 1000 if last else float("nan"))
        self.peak.append(program.status("VmHWM"))
        program.finish(self.quit_keys)


    def start_only(self):
        """A start-up alone, the program ended by a signal once its first screen is written."""
        program = PtyProgram(self.argv)
        self.first_screen.append(program.first_screen_ms())
        os.kill(program.pid, 9)
        os.waitpid(program.pid, 0)


def startup_and_moves(peers):
    for _ in range(RUNS):
        for peer in peers:
            peer.run()
    # Start-up times vary much more from one start to the next than moves do: more of them.
    for _ in range(STARTS - RUNS):
        for peer in peers:
            peer.start_only()


def syscalls_before_first_screen(argv, quit_keys):
    """System calls from the start until the last write before the first read of a key, and the
    most frequent of them; None without strace."""
    if not shutil.which("strace"):
        return None
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "trace")
        program = PtyProgram([shutil.which("strace"), "-f", "-qq", "-o", trace] + argv)
        program.first_screen_ms()
        program.finish(quit_keys)
        try:
            with open(trace, errors="replace") as f:
                lines = [line for line in f if not line.startswith(("---", "+++"))
                         and "resumed>" not in line]
        except OSError:  # strace could not trace here (no ptrace in a container, say)
            return None
    if not lines:
        return None
    calls = [re.match(r"(?:\[pid\s+\d+\]\s+|\d+\s+)?(\w+)\(", line) for line in lines]
    names = [c.group(1) if c else "?" for c in calls]
    first_read = next((i for i, (n, line) in enumerate(zip(names, lines))
                       if n == "read" and re.search(r"read\(0,", line)), len(names))
    last_write = max((i for i in range(first_read) if names[i] in ("write", "writev")),
                     default=first_read - 1)
    before = names[:last_write + 1]
    return len(before), collections.Counter(before).most_common(6)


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


def dialog_menu(title, items, height, width):
    # Found along this process's search path: the programs run with BENCH_PATH.
    argv = [shutil.which("dialog"), "--menu", title, str(height), str(width), str(len(items))]
    for i, item in enumerate(items):
        argv += [str(i + 1), item]
    return argv


def table(peers, dialog):
    """The figures of each TALMOR build and of dialog, with each build's ratio to dialog."""
    names = "".join(f"{p.name:>12}" for p in peers + [dialog])
    ratios = "".join(f"{'/ dialog':>10}" for _ in peers)
    print(f"  {'':<38}{names}{ratios}")

    def row(label, figures, form="{:.2f}"):
        values = [figures(p) for p in peers + [dialog]]
        print(f"  {label:<38}" + "".join(f"{form.format(v):>12}" for v in values)
              + "".join(f"{ratio(v, values[-1]):>10.2f}" for v in values[:-1]))

    row(f"first screen (ms), {STARTS} starts", lambda p: median(p.first_screen))
    row("  first quartile", lambda p: percentile(p.first_screen, 0.25))
    row("  third quartile", lambda p: percentile(p.first_screen, 0.75))
    row("key to screen, median (ms)", lambda p: median(p.latencies))
    row("key to screen, 90th percentile (ms)", lambda p: percentile(p.latencies, 0.9))
    row("bytes a move", lambda p: median(p.sizes), "{:.0f}")
    row("peak memory at the end, VmHWM (kB)", lambda p: median(p.peak), "{:.0f}")
    row("resident after the first screen (kB)", lambda p: median(p.resident_first), "{:.0f}")
    row("start-up transient above it (kB)",
        lambda p: median([h - r for h, r in zip(p.peak_first, p.resident_first)]), "{:.0f}")
    if all(p.calls for p in peers + [dialog]):
        row("system calls before the first screen", lambda p: p.calls[0], "{:.0f}")
        for p in peers + [dialog]:
            print(f"    {p.name}: " + ", ".join(f"{n} {c}" for n, c in p.calls[1]))
    else:
        print("  system calls before the first screen: not counted (no strace, or it cannot trace)")
    print("  peak memory (kB), each run: " + "; ".join(
        f"{p.name} " + " ".join(map(str, p.peak)) for p in peers + [dialog]))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    # Another build of TALMOR (the one before a change) measured in the same run, when given.
    baseline = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("BASELINE", "")
    menu = os.path.join(build, "bench_menu_move")
    talmor = os.path.join(build, "talmor")
    if not shutil.which("dialog"):
        sys.exit("dialog is not installed (Debian package `dialog`)")
    talmor_quit = [ESC, b"\r"]  # Esc opens the quit box, Enter answers its default Oui
    dialog_quit = [ESC, ESC]
    dialog_main = dialog_menu("Menu principal",
                              ["Système", "Informations", "Manuel", "Quitter"], 12, 40)

    # TALMOR's main menu against dialog's menu of the same lines.
    peers = [Peer("TALMOR", [talmor], talmor_quit)]
    if baseline:
        peers.append(Peer("baseline", [os.path.join(baseline, "talmor")], talmor_quit))
    dialog = Peer("dialog", dialog_main, dialog_quit)
    startup_and_moves(peers + [dialog])
    for p in peers + [dialog]:
        p.calls = syscalls_before_first_screen(p.argv, p.quit_keys)

    print(f"TALMOR's main menu against dialog's menu of the same lines: {RUNS} runs each, "
          f"one program after the other, {MOVES_PER_RUN} moves a run; medians")
    print(f"  (PATH={SEARCH_PATH}, current directory {os.getcwd()}"
          + (f"; baseline {baseline}" if baseline else "") + ")")
    table(peers, dialog)
    ours = peers[0]

    # Idle, then the benchmark menu's bytes against the minimum and against dialog.
    dialog_ten = dialog_menu("Choisir", ["Ouvrir un fichier", "Enregistrer", "Imprimer",
                                         "Rechercher", "Remplacer", "Options", "Unites de mesure",
                                         "Aide", "A propos", "Quitter"], 16, 40)
    talmor_program = PtyProgram([talmor])
    menus = [PtyProgram([menu]), PtyProgram(dialog_ten)]
    (talmor_cpu, talmor_wakeups), *menu_idle = idle([talmor_program] + menus)
    talmor_program.finish(talmor_quit)
    sizes, latencies = moves(menus)
    results = []
    for program, size, latency, quit_keys in zip(menus, sizes, latencies, [[b"q"], dialog_quit]):
        program.finish(quit_keys)
        results.append({"bytes": statistics.median(size), "sizes": size,
                        "latency": median(latency), "output": bytes(program.output)})
    bench_menu, dialog_ten_result = results
    minimum = [int(line.split()[1])
               for line in bench_menu["output"].decode("utf-8", "replace").splitlines()
               if line.startswith("minimum ")]
    over_minimum = [s / m for s, m in zip(bench_menu["sizes"], minimum) if m]

    print(f"idle {IDLE_SECONDS} s, side by side (% of a core, wake-ups a second):")
    print(f"  TALMOR main menu {talmor_cpu:.2f} %, {talmor_wakeups:.1f}; "
          f"benchmark menu {menu_idle[0][0]:.2f} %, {menu_idle[0][1]:.1f}; "
          f"dialog menu {menu_idle[1][0]:.2f} %, {menu_idle[1][1]:.1f}")
    print(f"benchmark menu (bench_menu_move) against dialog's menu of the same ten lines, "
          f"{MOVES} moves each, in turn:")
    print(f"  bytes a move {bench_menu['bytes']:.0f} against {dialog_ten_result['bytes']:.0f} "
          f"({ratio(bench_menu['bytes'], dialog_ten_result['bytes']):.2f}); key to screen "
          f"median {bench_menu['latency']:.2f} ms against {dialog_ten_result['latency']:.2f} ms "
          f"({ratio(bench_menu['latency'], dialog_ten_result['latency']):.2f})")
    if minimum:
        print(f"  bytes a move / minimum: median {statistics.median(over_minimum):.3f}, "
              f"worst {max(over_minimum):.3f} (minimum median {statistics.median(minimum)} bytes)")
    else:
        print("  bench_menu_move reported no minimum")
    screens = headless_screens(talmor, "dump Down dump Up dump")
    main_minimum = [minimum_bytes(screens[0], screens[1]), minimum_bytes(screens[1], screens[2])]
    print(f"TALMOR main menu: {median(ours.sizes):.0f} bytes a move (median, worst "
          f"{max(ours.sizes)}); minimum {main_minimum[0]} (Down), {main_minimum[1]} (Up): "
          f"ratio {median(ours.sizes) / statistics.median(main_minimum):.3f}")


if __name__ == "__main__":
    main()

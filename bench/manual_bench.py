#!/usr/bin/env python3
"""Benchmarks of the manual viewer (`talmor --manual`), side by side with `less` in one run.

  bench/manual_bench.py BUILD_DIR [BASELINE_BUILD_DIR]

With a baseline (or BASELINE=dir), that build's talmor pages too, in the same runs and turns.

RUNS (default 3), SCREENS (default 1000) and SIZES_MB (default "1 100") set the run's size.
The manuals are generated into a temporary folder of BUILD_DIR: the three front-matter pages,
then pages of about 60 lines (a page header, a topic start and end, example lines, text of 15 to
55 characters), CR LF line ends, CP437 bytes; the last line holds a text found nowhere else.

  paging    each program on a pseudo-terminal of 80 x 25 (TERM=xterm-256color): SCREENS times
            PgDn, then SCREENS times PgUp, one key at a time, each written when the answer to
            the one before is complete (the terminal quiet for QUIET seconds); the time of a
            screen is from the key written to the last byte of its answer. talmor and less are
            open at once and take turns key by key (a load that comes and goes on the machine
            falls on both). Median per screen over all screens of a run, then the median over
            the runs; likewise the bytes the terminal received for a screen.
  own time  one more paging run with the kernel's system-call tracepoints recorded (perf, when
            it may): per screen, from the program's wake on the key (its first system call
            returning) to the start of its last write of the answer, median over the screens.
            The part of a screen's time that is the program's own work; the rest is the pseudo-
            terminal's and the reader's wakes. Kept out of the paging runs: tracing slows each
            system call a little, and the programs make different numbers of them.
  memory    peak resident memory (VmHWM) of each program after its paging, median over the runs
  search    FindTextLine of the last line's text (bench_manual_scan: wall time of the call on
            the headless PC) against `grep -b -m1 -F` on the same file (wall time of the
            process), SEARCHES (default 5) of each a run taking turns; medians over all
  reads     the host reads the PC's kernel made per screen paged (bench_manual_scan's counter,
            headless, SCREENS forwards and back)
"""
import fcntl
import os
import pty
import re
import shutil
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

RUNS = int(os.environ.get("RUNS", "3"))
SCREENS = int(os.environ.get("SCREENS", "1000"))
SIZES_MB = [int(s) for s in os.environ.get("SIZES_MB", "1 100").split()]
QUIET = float(os.environ.get("QUIET", "0.02"))
SEARCHES = int(os.environ.get("SEARCHES", "5"))
PGDN, PGUP = b"\x1b[6~", b"\x1b[5~"
LAST_TEXT = "ENDMARKER-QZXV-LAST-LINE"

WORDS = ("le manuel montre les pages du programme avec ses touches et sa souris "
         "chaque ligne est lue par blocs de quatre-vingt-dix octets").split()


def generate(path, size):
    """Writes a manual of about `size` bytes."""
    crlf = b"\r\n"
    header = b"   VORNAX-LINE          Manuel de test" + b" " * 20
    with open(path, "wb") as out:
        for n in range(3):  # the front matter
            out.write(b"Page de garde %d" % n + crlf + b"texte" + crlf + b"\x0c" + crlf)
        written = out.tell()
        page = 0
        while written < size:
            page += 1
            lines = [header + b"page %d" % page, b""]
            lines.append(b"   \xf9TOPIC%d\xf9 Sujet de la page %d" % (page, page))
            for i in range(54):
                k = (page * 31 + i * 7) % len(WORDS)
                width = 15 + (page + i * 13) % 40
                text = " ".join(WORDS[k:] + WORDS[:k]).encode()[:width]
                lines.append((b"  \xfe " if i % 17 == 5 else b"") + text)
            lines.append(b"   \xadFIN TOPIC%d\xad" % page)
            lines.append(b"\x0c")
            block = crlf.join(lines) + crlf
            out.write(block)
            written += len(block)
        out.write(LAST_TEXT.encode() + crlf)


def set_size(fd):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))


def read_until_quiet(fd, quiet):
    """Reads until nothing comes for `quiet` seconds; the time of the last byte and the bytes
    read."""
    last = time.monotonic()
    received = 0
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return last, received
        try:
            data = os.read(fd, 65536)
        except OSError:
            return last, received
        if not data:
            return last, received
        last = time.monotonic()
        received += len(data)


def peak_memory_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def start_in_terminal(argv):
    """The program on a pseudo-terminal of its own, its first screen drawn: (pid, fd)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ["LANG"] = os.environ["LC_ALL"] = "C.UTF-8"
        os.environ["LESSCHARSET"] = "latin1"
        os.execvp(argv[0], argv)
    set_size(fd)
    read_until_quiet(fd, 0.5)
    return pid, fd


def stop_in_terminal(pid, fd):
    os.write(fd, b"q")
    time.sleep(0.1)
    os.write(fd, b"\x1b")
    read_until_quiet(fd, 0.2)
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def page_in_terminals(programs):
    """Pages SCREENS forwards and back in each program, all open at once and taking turns key
    by key, so that a change in the machine's load falls on all alike; per program the median
    seconds per screen, the median bytes per screen and the peak memory."""
    started = [start_in_terminal(argv) for argv in programs]
    times = [[] for _ in programs]
    sizes = [[] for _ in programs]
    for key in [PGDN] * SCREENS + [PGUP] * SCREENS:
        for (pid, fd), program_times, program_sizes in zip(started, times, sizes):
            sent = time.monotonic()
            os.write(fd, key)
            last, received = read_until_quiet(fd, QUIET)
            program_times.append(last - sent)
            program_sizes.append(received)
    memory = [peak_memory_kb(pid) for pid, _ in started]
    for pid, fd in started:
        stop_in_terminal(pid, fd)
    return [(statistics.median(t), statistics.median(b), m)
            for t, b, m in zip(times, sizes, memory)]


def traced_own_times(programs):
    """Pages once with each program's system calls recorded: per program the median time from
    its wake on a key to the start of its last write of the answer (seconds), or None when perf
    cannot record tracepoints here."""
    if shutil.which("perf") is None or os.uname().machine != "x86_64":
        return None
    started = [start_in_terminal(argv) for argv in programs]
    with tempfile.TemporaryDirectory() as tmp:
        records = [os.path.join(tmp, "%d.data" % i) for i in range(len(programs))]
        recorders = [subprocess.Popen(["perf", "record", "-q", "-o", record,
                                       "-e", "raw_syscalls:sys_enter",
                                       "-e", "raw_syscalls:sys_exit", "-p", str(pid)],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                     for record, (pid, _) in zip(records, started)]
        time.sleep(1.0)  # perf attached
        for key in [PGDN] * SCREENS + [PGUP] * SCREENS:
            for _, fd in started:
                os.write(fd, key)
                read_until_quiet(fd, QUIET)
        for recorder in recorders:
            recorder.send_signal(2)
        for recorder in recorders:
            recorder.wait()
        for pid, fd in started:
            stop_in_terminal(pid, fd)
        return [own_time_of_record(record) for record in records]


def own_time_of_record(record):
    script = subprocess.run(["perf", "script", "-i", record], capture_output=True, text=True)
    events = []
    for line in script.stdout.splitlines():
        m = re.search(r" (\d+\.\d+):\s+raw_syscalls:sys_(enter|exit): NR (-?\d+)", line)
        if m:
            events.append((float(m.group(1)), m.group(2), int(m.group(3))))
    if not events:
        return None
    # Screens are answered QUIET seconds apart: a gap of half that starts the next one.
    bursts, burst = [], [events[0]]
    for event in events[1:]:
        if event[0] - burst[-1][0] > QUIET / 2:
            bursts.append(burst)
            burst = []
        burst.append(event)
    bursts.append(burst)
    write = 1  # write's number on x86-64
    times = []
    for burst in bursts[1:-1]:
        writes = [t for t, kind, number in burst if kind == "enter" and number == write]
        wake = next((t for t, kind, _ in burst if kind == "exit"), None)
        if writes and wake is not None and writes[-1] >= wake:
            times.append(writes[-1] - wake)
    return statistics.median(times) if times else None


def wall(argv):
    start = time.monotonic()
    subprocess.run(argv, stdout=subprocess.DEVNULL, check=False)
    return time.monotonic() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    talmor = os.path.abspath(os.path.join(build, "talmor"))
    baseline_dir = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("BASELINE", "")
    baseline = os.path.abspath(os.path.join(baseline_dir, "talmor")) if baseline_dir else None
    scan = os.path.abspath(os.path.join(build, "bench_manual_scan"))
    print("manual viewer: %d runs, %d screens forwards then back, quiet %.3f s" %
          (RUNS, SCREENS, QUIET))
    # The manuals go into a folder of the build directory, not the host's temporary directory:
    # the emulated DOS lists every folder on a file's path (its short names), so a crowded /tmp
    # (thousands of entries left by other programs) would be measured, not the viewer.
    with tempfile.TemporaryDirectory(dir=os.path.abspath(build)) as tmp:
        for mb in SIZES_MB:
            path = os.path.join(tmp, "M%d.TXT" % mb)
            generate(path, mb * 1024 * 1024)
            size = os.path.getsize(path)
            subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)  # page cache
            t_screen, t_mem, l_screen, l_mem, finds, greps = [], [], [], [], [], []
            t_bytes, l_bytes, b_screen, b_bytes = [], [], [], []
            reads = None
            for _ in range(RUNS):
                programs = [[talmor, "--manual", path], ["less", path]]
                if baseline:
                    programs.append([baseline, "--manual", path])
                results = page_in_terminals(programs)
                (s, sb, m), (ls_, lb, lm_) = results[0], results[1]
                t_screen.append(s)
                t_bytes.append(sb)
                t_mem.append(m)
                l_screen.append(ls_)
                l_bytes.append(lb)
                l_mem.append(lm_)
                if baseline:
                    b_screen.append(results[2][0])
                    b_bytes.append(results[2][1])
                # The searches take turns, SEARCHES of each a run: a load that comes and goes
                # falls on both. The file is put back in the page cache before each: the paging
                # or the machine's other work may have pushed it out, and the one run second
                # would find it brought back by the first.
                for i in range(SEARCHES):
                    subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)
                    out = subprocess.run([scan, path, LAST_TEXT, str(SCREENS if i == 0 else 0)],
                                         capture_output=True, text=True, check=True).stdout
                    figures = dict(line.split() for line in out.splitlines())
                    finds.append(float(figures["find_seconds"]))
                    if i == 0:
                        reads = int(figures["page_host_reads"]) / int(figures["page_screens"])
                    subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)
                    greps.append(wall(["grep", "-b", "-m1", "-F", LAST_TEXT, path]))
            ts, ls = statistics.median(t_screen), statistics.median(l_screen)
            tm, lm = statistics.median(t_mem), statistics.median(l_mem)
            tf, gf = statistics.median(finds), statistics.median(greps)
            print("%d MB (%d bytes):" % (mb, size))
            print("  paging   talmor %.3f ms/screen  less %.3f ms/screen  ratio %.2f" %
                  (ts * 1e3, ls * 1e3, ts / ls))
            print("  bytes    talmor %d bytes/screen  less %d bytes/screen" %
                  (statistics.median(t_bytes), statistics.median(l_bytes)))
            if baseline:
                bs = statistics.median(b_screen)
                print("  baseline %.3f ms/screen (ratio to less %.2f, talmor/baseline %.2f), "
                      "%d bytes/screen" % (bs * 1e3, bs / ls, ts / bs, statistics.median(b_bytes)))
            own = traced_own_times([[talmor, "--manual", path], ["less", path]])
            if own is None or None in own:
                print("  own time skipped (perf cannot record system-call tracepoints here)")
            else:
                print("  own time talmor %.0f us/screen  less %.0f us/screen  ratio %.2f" %
                      (own[0] * 1e6, own[1] * 1e6, own[0] / own[1]))
            print("  memory   talmor %d KB  less %d KB  ratio %.2f" % (tm, lm, tm / lm))
            print("  search   FindTextLine %.1f ms  grep %.1f ms  ratio %.2f" %
                  (tf * 1e3, gf * 1e3, tf / gf))
            print("  reads    %.3f host reads per screen" % reads)


if __name__ == "__main__":
    main()

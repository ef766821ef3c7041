#!/usr/bin/env python3
"""How long the interactive program takes from the Enter that answers the
level prompt to the last byte of the picture, measured on a pseudo-terminal
as a terminal would see it. The tool plays the terminal: it answers the
program's start-up queries as a sixel terminal, a kitty graphics terminal or
a plain one would, so that the program chooses its picture method itself and
never waits for a reply that does not come. For each kind: RUNS runs of
`landscape` with seed 1 and LEVELS levels, sixel and kitty in a 128 x 48
window, characters in a 300 x 90 one, of 10 x 20 pixel cells; the picture
has ended when nothing more comes for a quarter of a second. Prints the
minimum and median in milliseconds, and with --memory the peak memory of
one more run (/usr/bin/time -v around the program); --window CxR gives
every kind a window of C x R cells.
    bench/tools/picture_latency.py [--memory] [--window CxR] build/landscape [RUNS] [LEVELS]"""
import fcntl
import os
import pty
import re
import select
import statistics
import struct
import sys
import tempfile
import termios
import time

QUIET = 0.25  # seconds of silence that end the picture
CELL = (10, 20)  # pixels of a cell, wide and high

# kind: (columns, rows, the picture's first bytes)
KINDS = {
    "sixel": (128, 48, b"\x1bP"),
    "kitty": (128, 48, b"\x1b_G"),
    "plain": (300, 90, None),
}

# The queries the program may send, each as one pattern.
QUERY = re.compile(
    rb"\x1b\[>c"                   # secondary device attributes
    rb"|\x1b\[c"                   # primary device attributes
    rb"|\x1b_G(?P<kitty>[^\x1b]*)\x1b\\"  # a kitty graphics command
    rb"|\x1b\[14t|\x1b\[16t"       # window and cell size in pixels
    rb"|\x1b\[\?2;4;0S")           # the largest sixel image


class Terminal:
    """The answers one kind of terminal gives to the program's queries."""

    def __init__(self, kind, columns, rows):
        self.kind = kind
        self.size = (columns * CELL[0], rows * CELL[1])
        self.pending = b""

    def answer(self, query, match):
        width, height = self.size
        if query == b"\x1b[>c":
            return b"\x1b[>41;367;0c"
        if query == b"\x1b[c":
            return b"\x1b[?62;4;22c" if self.kind == "sixel" else b"\x1b[?62;22c"
        if match.group("kitty") is not None:
            if self.kind != "kitty":
                return b""
            image = match.group("kitty").split(b",", 1)[0]  # i=N
            return b"\x1b_G" + image + b";OK\x1b\\"
        if query == b"\x1b[14t":
            return b"\x1b[4;%d;%dt" % (height, width)
        if query == b"\x1b[16t":
            return b"\x1b[6;%d;%dt" % (CELL[1], CELL[0])
        if query.endswith(b"S"):
            return b"\x1b[?2;0;%d;%dS" % (4096, 4096) if self.kind == "sixel" else b""
        return b""

    def replies(self, data):
        """The answers to the queries in data (a query split between two
        reads is answered once it is whole)."""
        self.pending = (self.pending + data)[-256:]
        answers = b""
        end = 0
        for match in QUERY.finditer(self.pending):
            answers += self.answer(match.group(0), match)
            end = match.end()
        self.pending = self.pending[end:]
        return answers


def read_until(fd, terminal, marker, timeout=5.0):
    seen = b""
    deadline = time.monotonic() + timeout
    while marker not in seen:
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            raise SystemExit(f"no {marker!r} within {timeout} s")
        data = os.read(fd, 65536)
        seen += data
        answers = terminal.replies(data)
        if answers:
            os.write(fd, answers)
    return seen


def one_run(program, kind, levels, memory_file=None):
    columns, rows, picture_start = KINDS[kind]
    terminal = Terminal(kind, columns, rows)
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color")
        os.environ.pop("LANDSCAPE_GRAPHICS", None)
        if memory_file:
            os.execv("/usr/bin/time", ["/usr/bin/time", "-v", "-o", memory_file, program])
        os.execv(program, [program])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, columns * CELL[0], rows * CELL[1]))
    try:
        asked = time.monotonic()
        read_until(fd, terminal, b"Seed? ")
        waited = time.monotonic() - asked
        os.write(fd, b"1\r")
        read_until(fd, terminal, b"LEVELS? ")
        start = time.monotonic()
        os.write(fd, levels.encode() + b"\r")
        last = start
        picture = b""
        while True:
            ready, _, _ = select.select([fd], [], [], QUIET)
            if not ready:
                break
            data = os.read(fd, 65536)
            if not data:
                break
            last = time.monotonic()
            if len(picture) < 1 << 20:
                picture += data
        os.write(fd, b"q")
        if picture_start and picture_start not in picture:
            raise SystemExit(f"{kind}: the program did not draw the picture as {kind}")
        if waited > 0.9:
            raise SystemExit(f"{kind}: the program waited {waited:.1f} s for replies")
        return (last - start) * 1000
    finally:
        os.waitpid(pid, 0)
        os.close(fd)


def peak_kilobytes(report):
    with open(report) as lines:
        for line in lines:
            if "Maximum resident set size" in line:
                return int(line.split(":")[1])
    raise SystemExit("no peak memory in the report of /usr/bin/time")


def main():
    arguments = sys.argv[1:]
    memory = "--memory" in arguments
    arguments = [a for a in arguments if a != "--memory"]
    if "--window" in arguments:
        at = arguments.index("--window")
        columns, rows = (int(n) for n in arguments[at + 1].split("x"))
        for kind, (_, _, start) in list(KINDS.items()):
            KINDS[kind] = (columns, rows, start)
        del arguments[at:at + 2]
    program = arguments[0]
    runs = int(arguments[1]) if len(arguments) > 1 else 20
    levels = arguments[2] if len(arguments) > 2 else "7"
    for kind, (columns, rows, _) in KINDS.items():
        times = [one_run(program, kind, levels) for _ in range(runs)]
        line = (f"{kind:6} {columns} x {rows}  min {min(times):6.2f} ms   "
                f"median {statistics.median(times):6.2f} ms   ({runs} runs)")
        if memory:
            with tempfile.NamedTemporaryFile(suffix=".time") as report:
                one_run(program, kind, levels, report.name)
                line += f"   peak {peak_kilobytes(report.name) / 1024:.2f} MB"
        print(line)


if __name__ == "__main__":
    main()

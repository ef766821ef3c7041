#!/usr/bin/env python3
"""How long the interactive program takes from the Enter that answers the
level prompt to the last byte of the picture, measured on a pseudo-terminal
as a terminal would see it. For each picture method: RUNS runs of
`landscape` with seed 1 and LEVELS levels in a 128 x 48 window of 10 x 20
pixel cells; the picture has ended when nothing more comes for a quarter of
a second. Prints the minimum and median in milliseconds.
    bench/tools/picture_latency.py build/landscape [RUNS] [LEVELS]"""
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import termios
import time

QUIET = 0.25  # seconds of silence that end the picture


def read_until(fd, marker, timeout=5.0):
    seen = b""
    deadline = time.monotonic() + timeout
    while marker not in seen:
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            raise SystemExit(f"no {marker!r} within {timeout} s")
        seen += os.read(fd, 65536)
    return seen


def one_run(program, method, levels):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANDSCAPE_GRAPHICS=method)
        os.execv(program, [program])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 48, 128, 1280, 960))
    try:
        read_until(fd, b"Seed? ")
        os.write(fd, b"1\r")
        read_until(fd, b"LEVELS? ")
        start = time.monotonic()
        os.write(fd, levels.encode() + b"\r")
        last = start
        while True:
            ready, _, _ = select.select([fd], [], [], QUIET)
            if not ready:
                break
            if not os.read(fd, 65536):
                break
            last = time.monotonic()
        os.write(fd, b"q")
        return (last - start) * 1000
    finally:
        os.waitpid(pid, 0)
        os.close(fd)


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    levels = sys.argv[3] if len(sys.argv) > 3 else "7"
    for method in ("unicode", "sixel", "kitty"):
        times = [one_run(program, method, levels) for _ in range(runs)]
        print(f"{method:8} min {min(times):6.2f} ms   median {statistics.median(times):6.2f} ms   ({runs} runs)")


if __name__ == "__main__":
    main()

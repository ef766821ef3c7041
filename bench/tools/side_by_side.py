#!/usr/bin/env python3
"""Commands that measure themselves, side by side: RUNS rounds, each running
every command once in turn (so that a change in the machine's speed touches
them alike), after one round not counted. Each command prints its own
figures, either as Google Benchmark's JSON (--benchmark_format=json; a
benchmark's real time where it asks for real or manual time, else its CPU
time) or as lines `NAME: NUMBER ms ...` (landscape-core-timing). Prints
each figure's median for every command and, for every command after the
first, the median of its round-by-round ratios to the first.
    bench/tools/side_by_side.py RUNS 'COMMAND ARG...' 'COMMAND ARG...' ...
e.g. bench/tools/side_by_side.py 10 build/landscape-core-timing \\
         'node --no-experimental-fetch build-wasm/landscape-core-timing.js'
     bench/tools/side_by_side.py 10 \\
         "build/landscape-bench --benchmark_format=json --benchmark_filter=growAndDraw(Seeds|First|Prepared)/7" \\
         "build-software/landscape-bench --benchmark_format=json --benchmark_filter=growAndDraw(Seeds|First|Prepared)/7"
"""
import json
import re
import shlex
import statistics
import subprocess
import sys

WARM_UP = 1
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
LINE = re.compile(r"^([^:]+): ([0-9.]+) ms\b")


def benchmark_figures(report):
    figures = {}
    for benchmark in report["benchmarks"]:
        name = benchmark["name"]
        wall = name.endswith(("/real_time", "/manual_time"))
        for suffix in ("/real_time", "/manual_time", "/process_time"):
            name = name.removesuffix(suffix)
        time = benchmark["real_time" if wall else "cpu_time"]
        figures[name] = time * TO_MS[benchmark["time_unit"]]
    return figures


def figures_of(command):
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    except OSError as error:
        raise SystemExit(f"side_by_side: cannot run {shlex.join(command)}: {error.strerror}")
    if done.returncode != 0:
        raise SystemExit(f"side_by_side: {shlex.join(command)} exited with status {done.returncode}")
    if done.stdout.lstrip().startswith("{"):
        return benchmark_figures(json.loads(done.stdout))
    return {m.group(1): float(m.group(2)) for m in map(LINE.match, done.stdout.splitlines()) if m}


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    rounds = int(sys.argv[1])
    commands = [shlex.split(text) for text in sys.argv[2:]]
    runs = [[] for _ in commands]
    for round_number in range(WARM_UP + rounds):
        for k, command in enumerate(commands):
            figures = figures_of(command)
            if round_number >= WARM_UP:
                runs[k].append(figures)
    for k, command in enumerate(commands):
        print(f"[{k}] {shlex.join(command)}")
    names = [name for name in runs[0][0] if all(name in run[0] for run in runs)]
    heading = f"median of {rounds} rounds, ms"
    width = max(len(name) for name in names + [heading])
    print(f"{heading:{width + 2}}"
          + "".join(f"{'[' + str(k) + ']':>10}" for k in range(len(commands)))
          + "".join(f"{'[' + str(k) + ']/[0]':>10}" for k in range(1, len(commands))))
    for name in names:
        values = [[run[name] for run in command_runs] for command_runs in runs]
        medians = "".join(f"{statistics.median(v):10.4g}" for v in values)
        ratios = "".join(f"{statistics.median(b / a for a, b in zip(values[0], v)):10.2f}" for v in values[1:])
        print(f"{name:{width + 2}}{medians}{ratios}")


if __name__ == "__main__":
    main()

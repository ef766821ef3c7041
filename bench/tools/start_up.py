#!/usr/bin/env python3
"""Whole runs of short commands, side by side: RUNS rounds, each starting
every command once in turn (so that a change in the machine's speed touches
them alike), after 20 rounds not counted. Prints each command's median wall
time (from its start to its exit being reaped) and CPU time (user + system,
as the kernel counted it), in microseconds and as a ratio to the first
command's. The commands' output is thrown away.
    bench/tools/start_up.py RUNS 'COMMAND ARG...' 'COMMAND ARG...' ...
e.g. bench/tools/start_up.py 2000 'build/landscape-baseline 1 0' \\
         'build/landscape-render --seed 1 --levels 0'"""
import os
import shlex
import statistics
import sys
import time

WARM_UP = 20


def one_run(command, quiet):
    started = time.perf_counter_ns()
    pid = os.posix_spawn(command[0], command, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, quiet, 1), (os.POSIX_SPAWN_DUP2, quiet, 2)])
    _, _, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - started) / 1000
    return wall, (usage.ru_utime + usage.ru_stime) * 1e6


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    rounds = int(sys.argv[1])
    commands = [shlex.split(text) for text in sys.argv[2:]]
    quiet = os.open(os.devnull, os.O_WRONLY)
    walls = [[] for _ in commands]
    cpus = [[] for _ in commands]
    for round_number in range(WARM_UP + rounds):
        for k, command in enumerate(commands):
            wall, cpu = one_run(command, quiet)
            if round_number >= WARM_UP:
                walls[k].append(wall)
                cpus[k].append(cpu)
    first_wall, first_cpu = statistics.median(walls[0]), statistics.median(cpus[0])
    for k, command in enumerate(commands):
        wall, cpu = statistics.median(walls[k]), statistics.median(cpus[k])
        print(f"{shlex.join(command)[:60]:60}  wall {wall:8.1f} us ({wall / first_wall:.3f})"
              f"  cpu {cpu:8.1f} us ({cpu / first_cpu:.3f})")


if __name__ == "__main__":
    main()

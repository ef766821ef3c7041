#!/usr/bin/env python3
"""Runs two landscape-render binaries on the same typed seeds and levels and
reports every run whose picture (PNG bytes), heights, text screen or exit
status differ.

usage: tools/compare_renders.py [--power-order] REFERENCE CANDIDATE [COUNT] [JOBS]
  --power-order         REFERENCE formed a typed seed's power of ten from the
                        lowest bit up; runs whose seed that changes are
                        counted apart, not as differences
  REFERENCE, CANDIDATE  landscape-render binaries (a command with arguments,
                        such as "qemu-aarch64 -L /usr/aarch64-linux-gnu
                        build-aarch64/landscape-render", may be quoted)
  COUNT                 runs (default 2000), seeds of every number form
  JOBS                  runs at a time (default 4)
Exit status 0 when all agree, 1 otherwise."""
import concurrent.futures
import os
import re
import random
import shlex
import subprocess
import sys
import tempfile
from fractions import Fraction


def seeds(count):
    """Typed seed lines of every form the reader takes, and some it does not."""
    rng = random.Random(8)
    fixed = ["", "0", "-0", "1", "-1", "59", "7640", "16777217", "16777216", "1.00000005960464478",
             "3.4028235677973366E38", "3.4028234663852886E38", "1E-40", "1E-45", "545532108639E-31",
             "&HFFFF", "&H7", "&O17", "&B101", "&17", "abc", " 7", "3.7", "1E39", "9.99D37", ".5", "5.",
             "123456789012345678", "1E306", "1E-306"]
    out = list(fixed)
    forms = [
        lambda: str(rng.randint(-40000, 40000)),
        lambda: str(rng.randint(0, 2**32)),
        lambda: f"{rng.uniform(-1000, 1000):.{rng.randint(1, 12)}f}",
        lambda: f"{rng.uniform(1, 10):.{rng.randint(1, 15)}f}{rng.choice('EeDd')}{rng.randint(-45, 38)}",
        lambda: f"{rng.randint(1, 10**12)}E-{rng.randint(0, 70)}",
        lambda: f"{rng.choice('-+')}{rng.randint(1, 10**17)}",
        lambda: "&H" + format(rng.randint(0, 0xFFFF), "X"),
        lambda: "&O" + format(rng.randint(0, 0xFFFF), "o"),
        lambda: "&B" + format(rng.randint(0, 0xFFFF), "b"),
        lambda: "." + str(rng.randint(0, 10**15)),
        lambda: repr(rng.uniform(-3.5e38, 3.5e38)),
        lambda: repr(rng.uniform(0, 1e-37)),
    ]
    while len(out) < count:
        out.append(rng.choice(forms)())
    return out[:count]


def rounded(x, bits, lowest_exponent=None):
    """x rounded to `bits` significant bits, ties to even; no step below
    2^lowest_exponent (the subnormal range)."""
    if x == 0:
        return x
    sign, x = (-1 if x < 0 else 1), abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    while Fraction(2) ** e > x:
        e -= 1
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    step = e - bits + 1
    if lowest_exponent is not None:
        step = max(step, lowest_exponent)
    q = x / Fraction(2) ** step
    n = q.numerator // q.denominator
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2):
        n += 1
    return sign * n * Fraction(2) ** step


def power_of_ten(p, leading_bit_first):
    if p == 0:
        return Fraction(1)
    if leading_bit_first:
        result = Fraction(10)
        for bit in bin(p)[3:]:
            result = rounded(result * result, 64)
            if bit == "1":
                result = rounded(result * 10, 64)
        return result
    result, square = Fraction(1), Fraction(10)
    while p:
        if p & 1:
            result = rounded(result * square, 64)
        square = rounded(square * square, 64)
        p >>= 1
    return result


def seed_real(text, leading_bit_first):
    """The Real a decimal seed line becomes (None when it is not one of the
    forms whose power of ten matters)."""
    m = re.match(r"([+-]?)(\d*)(?:\.(\d*))?(?:[EeDd]([+-]?\d+))?", text)
    if not m or not (m.group(2) or m.group(3)):
        return None
    digits = (m.group(2) or "") + (m.group(3) or "")
    if len(digits) > 18:
        return None
    p = int(m.group(4) or 0) - len(m.group(3) or "")
    if abs(p) > 306:
        return None
    whole, power = Fraction(int(digits)), power_of_ten(abs(p), leading_bit_first)
    value = rounded(whole * power if p >= 0 else whole / power, 64)
    return rounded(value, 24, -149)


def power_order_changes(seed):
    return seed_real(seed, True) != seed_real(seed, False)


def levels(i):
    return "7" if i % 4 else str(i % 9)  # mostly 7; also 0..8 (8 stops)


def run(binary, seed, level, directory, tag):
    png, heights = os.path.join(directory, tag + ".png"), os.path.join(directory, tag + ".heights")
    for path in (png, heights):
        if os.path.exists(path):
            os.remove(path)
    result = subprocess.run(shlex.split(binary) + ["--seed", seed, "--levels", level, "--screen",
                                                   "--heights", heights, "--png", png],
                            capture_output=True, timeout=600)
    files = []
    for path in (png, heights):
        files.append(open(path, "rb").read() if os.path.exists(path) else None)
    return (result.returncode, result.stdout, result.stderr, *files)


def compare(args):
    reference, candidate, i, seed, level, directory = args
    a = run(reference, seed, level, directory, f"r{i}")
    b = run(candidate, seed, level, directory, f"c{i}")
    names = ["exit status", "screen", "stop line", "PNG", "heights"]
    return seed, level, [name for name, x, y in zip(names, a, b) if x != y]


def main():
    arguments = sys.argv[1:]
    power_order = "--power-order" in arguments
    arguments = [a for a in arguments if a != "--power-order"]
    if len(arguments) < 2:
        sys.exit(__doc__)
    reference, candidate = arguments[0], arguments[1]
    count = int(arguments[2]) if len(arguments) > 2 else 2000
    jobs = int(arguments[3]) if len(arguments) > 3 else 4
    differing = explained = 0
    with tempfile.TemporaryDirectory() as directory, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        tasks = [(reference, candidate, i, s, levels(i), directory) for i, s in enumerate(seeds(count))]
        for seed, level, differences in pool.map(compare, tasks):
            if power_order and power_order_changes(seed):
                explained += 1
                print(f"power order: seed {seed!r} levels {level}: {', '.join(differences) or 'no difference'}")
            elif differences:
                differing += 1
                print(f"differ: seed {seed!r} levels {level}: {', '.join(differences)}")
    note = f" ({explained} whose seed the power order changes counted apart)" if power_order else ""
    print(f"compared {count} runs (PNG, heights, screen, exit status): {differing} differ{note}")
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()

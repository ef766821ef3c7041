#!/usr/bin/env python3
"""Prints the constants of numbers/elementary.h: each value rounded to
nearest (ties to even) to a 64-bit significand, as X::fromParts(negative,
significand, exponent) with value = significand x 2^exponent."""
import mpmath

mpmath.mp.prec = 300


def held(value):
    value = mpmath.mpf(value)
    if value == 0:
        return "X::fromParts(false, 0, 0)"
    negative = value < 0
    magnitude = abs(value)
    exponent = int(mpmath.floor(mpmath.log(magnitude, 2))) - 63
    scaled = magnitude / mpmath.mpf(2) ** exponent
    if scaled >= 2**64:
        exponent += 1
        scaled /= 2
    significand = int(mpmath.nint(scaled))  # mpmath rounds ties to even
    if significand == 2**64:
        significand //= 2
        exponent += 1
    return f"X::fromParts({'true' if negative else 'false'}, 0x{significand:016X}u, {exponent})"


def table(name, values):
    print(f"// {name}")
    for v in values:
        print(f"    {held(v)},")


print("quarterPi:", held(mpmath.pi / 4))
print("log2e:", held(1 / mpmath.log(2)))
print("ln2:", held(mpmath.log(2)))
print("sqrtHalf:", held(mpmath.sqrt(2) / 2))
table("sine: (-1)^k / (2k+1)!, k = 1..9", [(-1) ** k / mpmath.factorial(2 * k + 1) for k in range(1, 10)])
table("cosine: (-1)^k / (2k)!, k = 2..10", [(-1) ** k / mpmath.factorial(2 * k) for k in range(2, 11)])
table("arctangent: (-1)^j / (2j+1), j = 1..5", [mpmath.mpf((-1) ** j) / (2 * j + 1) for j in range(1, 6)])
table("atanh: 1 / (2j+1), j = 1..12", [mpmath.mpf(1) / (2 * j + 1) for j in range(1, 13)])
table("exp: 1 / k!, k = 2..15", [1 / mpmath.factorial(k) for k in range(2, 16)])
table("atan(k/64), k = 0..64", [mpmath.atan(mpmath.mpf(k) / 64) for k in range(0, 65)])

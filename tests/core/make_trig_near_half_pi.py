#!/usr/bin/python3
"""Writes trig_near_half_pi.inc, the table test_trig.cpp holds RoundedSin and
RoundedCos against near multiples of pi/2, where the sine or the cosine is
tiny and every bit of the argument's reduction counts:

    /usr/bin/python3 tests/core/make_trig_near_half_pi.py > tests/core/trig_near_half_pi.inc

The exact values come from bc (Debian package bc), an arbitrary-precision
calculator, at 120 decimal places; Python only picks the arguments and
rounds bc's decimals to the nearest double (float() rounds correctly), after
checking that the truncated decimal and the one a last place above it round
to the same double.

The arguments: the double nearest k * pi/2 and the doubles up to two units
in the last place either side, positive and negative, for k = 1 to 8, for
the 30 k up to 10^6 whose nearest double lies closest to k * pi/2 (found
over every k with pi/2 to 300 bits from bc), for 20 more k up to 10^6 drawn
with a fixed seed, and for the largest k whose multiple lies below 2^26,
the end of the domain RoundedSin and RoundedCos promise, and for the 10 k
whose nearest double lies closest to k * pi/2 between 2^25 and that end.
"""
import heapq
import math
import os
import random
import subprocess
from decimal import Decimal

SCALE = 120
BITS = 300


def bc(program):
    env = dict(os.environ, BC_LINE_LENGTH="0")
    out = subprocess.run(["bc", "-l"], input=program, capture_output=True, text=True,
                         env=env, check=True).stdout
    return out.split()


# pi/2 as an integer scaled by 2^BITS, from bc.
half_pi_text = bc(f"scale={SCALE}; a(1)*2\n")[0]
HALF_PI = int(Decimal(half_pi_text).scaleb(0) * (Decimal(2) ** BITS))


def nearest(k):
    """The double nearest k * pi/2, and how far it lies from it in units in
    its last place."""
    n = k * HALF_PI
    shift = n.bit_length() - 53
    mantissa = (n + (1 << (shift - 1))) >> shift
    x = math.ldexp(mantissa, shift - BITS)
    return x, abs((mantissa << shift) - n) / (1 << shift)


def chosen_ks():
    ks = set(range(1, 9))
    closest = heapq.nsmallest(30, range(1, 10 ** 6 + 1), key=lambda k: nearest(k)[1])
    ks.update(closest)
    draw = random.Random(20261215)
    ks.update(draw.randrange(9, 10 ** 6) for _ in range(20))
    limit = 2 ** 26
    last = int(limit / (math.pi / 2)) + 2
    while nearest(last)[0] >= limit:
        last -= 1
    ks.add(last)
    top = range(int(limit / 2 / (math.pi / 2)), last + 1)
    ks.update(heapq.nsmallest(10, top, key=lambda k: nearest(k)[1]))
    return sorted(ks)


def arguments():
    xs = []
    for k in chosen_ks():
        x0 = nearest(k)[0]
        row = [x0]
        for direction in (-math.inf, math.inf):
            x = x0
            for _ in range(2):
                x = math.nextafter(x, direction)
                row.append(x)
        for x in sorted(row):
            xs.append((k, x))
            xs.append((-k, -x))
    return xs


def rounded(text):
    """The double nearest the exact value bc truncated to text."""
    low = Decimal(text)
    high = low + (Decimal(1).scaleb(-SCALE) if low >= 0 else -Decimal(1).scaleb(-SCALE))
    a, b = float(low), float(high)
    if a != b:
        raise SystemExit(f"{text} is too close to a rounding boundary to decide")
    return a


def main():
    xs = arguments()
    program = [f"scale={SCALE}"]
    for _, x in xs:
        d = str(Decimal(x))  # exact
        program.append(f"s({d})")
        program.append(f"c({d})")
    values = bc("\n".join(program) + "\n")
    assert len(values) == 2 * len(xs)
    print("// Made by tests/core/make_trig_near_half_pi.py with bc at 120 decimal")
    print("// places; do not edit. K, then the argument near K * pi/2, and its sine")
    print("// and cosine rounded to the nearest double.")
    for i, (k, x) in enumerate(xs):
        s, c = rounded(values[2 * i]), rounded(values[2 * i + 1])
        print(f"{{{k}, {x.hex()}, {s.hex()}, {c.hex()}}},")


main()

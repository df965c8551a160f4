#!/usr/bin/env python3
"""Prints random long-integer cases with their results from Python's own integers.

One case a line: operation, operands and expected result, each integer in the key-text form
(four upper-case hexadecimal digits per 16-bit digit, most significant first, "-" for zero).
"""
import random
import sys

N = 0x0001026DD85081B82314691CED9BBEC30547840E4BF72D8B5E0D258442BBCD31


def text(value):
    if value == 0:
        return "-"
    digits = (value.bit_length() + 15) // 16
    return format(value, "0%dX" % (4 * digits))


def rand_bits(rng, max_bits):
    return rng.getrandbits(rng.randint(0, max_bits))


def main():
    rng = random.Random(int(sys.argv[1]) if len(sys.argv) > 1 else 1)
    out = []
    for _ in range(300):
        a = rand_bits(rng, 300)
        v = rand_bits(rng, 290) or 1
        out.append("remainder %s %s %s" % (text(a), text(v), text(a % v)))
        x, y = rand_bits(rng, 273), rand_bits(rng, 273)
        out.append("mulMod %s %s %s %s" % (text(x), text(y), text(N), text(x * y % N)))
        m = rand_bits(rng, 280) or 1
        out.append("mulMod %s %s %s %s" % (text(x), text(y), text(m), text(x * y % m)))
        k = rng.randint(1, 16)
        b = rand_bits(rng, 304 - k)
        out.append("shiftLeft %s %d %s" % (text(b), k, text(b << k)))
        k = rng.randint(1, 15)
        out.append("shiftRight %s %d %s" % (text(a), k, text(a >> k)))
        s = rng.randint(0, 0xFFFF)
        c = rand_bits(rng, 287)
        out.append("shortMultiply %s %d %s" % (text(c), s, text(c * s)))
        d, e = rand_bits(rng, 300), rand_bits(rng, 300)
        out.append("add %s %s %s" % (text(d), text(e), text(d + e)))
        hi, lo = max(d, e), min(d, e)
        out.append("subtract %s %s %s" % (text(hi), text(lo), text(hi - lo)))
    print("\n".join(out))


if __name__ == "__main__":
    main()

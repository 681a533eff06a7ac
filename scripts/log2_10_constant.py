#!/usr/bin/env python3
"""Derives the two constants of the wide intermediate's power-of-two method.

- log2(10) rounded to nearest (ties to even) to a 64-bit significand, as significand and binary
  exponent (value = significand * 2^exponent), and as a C hexadecimal floating literal;
- ln(2) rounded to nearest to 128 bits after the binary point, as two 64-bit words.

Both come from Python's decimal module at 100 significant digits, far more than the 20 and 39
digits the two roundings need. Run: python3 scripts/log2_10_constant.py
"""
from decimal import Decimal, ROUND_HALF_EVEN, getcontext

getcontext().prec = 100


def round_to_integer(value: Decimal) -> int:
    return int(value.to_integral_value(rounding=ROUND_HALF_EVEN))


def log2_of_ten():
    value = Decimal(10).ln() / Decimal(2).ln()
    exponent = -62  # 2 <= log2(10) < 4: the top bit of 64 is worth 2^1
    significand = round_to_integer(value * (Decimal(2) ** -exponent))
    assert 2**63 <= significand < 2**64
    return significand, exponent


def ln_2_fraction():
    fraction = round_to_integer(Decimal(2).ln() * (Decimal(2) ** 128))
    assert fraction < 2**128
    return fraction >> 64, fraction & (2**64 - 1)


def main():
    significand, exponent = log2_of_ten()
    # As a hexadecimal literal 0x1.<63 bits>p+1: shift the 63 fraction bits up to 64 (16 digits).
    literal = "0x1.%016xp+1L" % ((significand - 2**63) << 1)
    print("log2(10): significand 0x%016x, exponent %d, literal %s" % (significand, exponent, literal))
    high, low = ln_2_fraction()
    print("ln(2) * 2^128: 0x%016x 0x%016x" % (high, low))


if __name__ == "__main__":
    main()

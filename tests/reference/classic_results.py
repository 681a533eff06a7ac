#!/usr/bin/env python3
"""An independent reference for the results table of a well-formed classic print-out.

It reads the print-out by the classic rules and writes every number in the number text form,
computing in exact rational arithmetic: a decoded field is its exact value rounded once to a
64-bit significand and then to single precision; a number text is the single value times a
power of ten from the exact table (10^0 to 10^18), rounded to a 64-bit significand, brought into
the window 10^15..10^16 and rounded to a whole number of 16 digits. Only print-outs whose values
need nothing beyond that (no exponent beyond the table, no subnormal values) are accepted; the
script refuses anything else rather than guess.

Usage: classic_results.py PRINT.TXT   (the expected TORNEVIX.TXT goes to standard output)
"""
import sys
from fractions import Fraction

FIXED_HEADINGS = (
    ["DENSITY LB/CU-IN", "DENSITY GM/CC"]
    + [h + "CHAMBER" for h in ["T(K)", "T(F)", "P(ATM)", "P(PSI)", "ENTHALPY", "ENTROPY", "CP/CV", "GAS", "RT/V", "MOLWEIGHT"]]
    + [h + "EXHAUST" for h in ["T(K)", "T(F)", "P(ATM)", "P(PSI)", "ENTHALPY", "ENTROPY", "CP/CV", "GAS", "RT/V", "MOLWEIGHT"]]
    + [h + "FROZEN" for h in ["IMPULSE", "IS EX", "T*", "P*", "C*", "OPT-EX", "D-ISP", "A*M", "EX-T"]]
    + [h + "SHIFTING" for h in ["IMPULSE", "IS EX", "T*", "P*", "C*", "ISP*", "OPT-EX", "D-ISP", "A*M", "EX-T"]]
)
assert len(FIXED_HEADINGS) == 41


def binary_exponent(x):
    """floor(log2(x)) for a positive rational."""
    e = x.numerator.bit_length() - x.denominator.bit_length()
    while Fraction(2) ** e > x:
        e -= 1
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    return e


def round_half_even(x):
    floor = x.numerator // x.denominator
    rest = x - floor
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and floor % 2 == 1):
        return floor + 1
    return floor


def round_to_bits(x, bits):
    """x rounded to nearest (ties to even) with a significand of `bits` bits."""
    if x == 0:
        return x
    sign = -1 if x < 0 else 1
    x = abs(x)
    unit = Fraction(2) ** (binary_exponent(x) - bits + 1)
    return sign * round_half_even(x / unit) * unit


def decode(field):
    """A decimal field as the tool stores it; only the forms the reference needs."""
    field = field.lstrip(" \t\n")
    at = 0
    negative = False
    if at < len(field) and field[at] in "+-":
        negative = field[at] == "-"
        at += 1
    digits, fraction = "", 0
    while at < len(field) and field[at].isdigit():
        digits += field[at]
        at += 1
    if at < len(field) and field[at] == ".":
        at += 1
        while at < len(field) and field[at].isdigit():
            digits += field[at]
            fraction += 1
            at += 1
    if not digits or len(digits) > 18:
        return Fraction(0)
    n = -fraction
    if at < len(field) and field[at] in "EeDd":
        at += 1
        exponent_negative = False
        if at < len(field) and field[at] in "+-":
            exponent_negative = field[at] == "-"
            at += 1
        exponent = ""
        while at < len(field) and field[at].isdigit():
            exponent += field[at]
            at += 1
        if not exponent:
            return Fraction(0)
        n += -int(exponent) if exponent_negative else int(exponent)
    if abs(n) > 18:
        sys.exit(f"refused: field {field!r} needs a power of ten beyond the exact table")
    value = round_to_bits(Fraction(int(digits)) * Fraction(10) ** n, 64)
    value = round_to_bits(value, 24)
    if value != 0 and binary_exponent(abs(value)) < -126:
        sys.exit(f"refused: field {field!r} is below the normal single range")
    return -value if negative else value


def number_text(x):
    a = abs(x)
    sign = "-" if x < 0 else " "
    if a == 0:
        digits, e = "0", 0
    else:
        b = binary_exponent(a)
        # round(b * log10(2)); b * log10(2) is never near halfway for the b met here.
        d = round_half_even(Fraction(b) * Fraction(30102999566398119521373889472449, 10**32))
        if 0 <= d <= 15 and a.denominator == 1:
            digits, e = str(a.numerator), 0
        else:
            k = 15 - d
            if not 0 <= k <= 18:
                sys.exit(f"refused: {float(x)!r} needs a power of ten beyond the exact table")
            v = round_to_bits(a * Fraction(10) ** k, 64)
            e = -k
            if v < 10**15:
                v = round_to_bits(v * 10, 64)
                e -= 1
            digits = str(round_half_even(v))
    count = len(digits)
    if e == 0:
        body = digits
    elif e > 0 or e < -16:
        power = count + e - 1 if e > 0 else -e - count + 1
        rest = digits[1:].rstrip("0")
        body = digits[0] + ("." + rest if rest else "") + "E" + ("+" if e > 0 else "-") + f"{power:03d}"
    else:
        places = -e
        whole = digits[:-places] if places < count else ""
        after = ("0" * (places - count) + digits)[-places:] if places > count else digits[-places:]
        after = after.rstrip("0")
        body = whole + ("." + after if after else "")
    return sign + body + " "


def values(line, count):
    return [decode(token) for token in line.split(" ") if token][:count]


def main(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    at = 1  # the first line is discarded
    out = []
    first = True

    def take():
        nonlocal at
        if at >= len(lines):
            sys.exit("refused: the print-out ends inside a case block")
        at += 1
        return lines[at - 1]

    def search(marker):
        while True:
            line = take()
            if line[: len(marker)] == marker:
                return line

    while at < len(lines):
        for _ in range(4):
            take()
        ingredients = []
        while True:
            line = take()
            if line == "":
                break
            ingredients.append(line)
        if len(ingredients) > 10:
            sys.exit("refused: more than 10 ingredients")
        names = [line[:40].lstrip(" ") for line in ingredients]
        amounts = [decode(line[40:]) for line in ingredients]
        density = take()
        row = amounts + [decode(density[26:]), decode(density[46:])]
        search("***")
        for _ in range(3):
            line = take()
        chamber = values(line, 9)
        chamber_weight = decode(search("THE MOL")[38:])
        for _ in range(5):
            line = take()
        exhaust = values(line, 9)
        exhaust_weight = decode(search("THE MOL")[38:])
        for _ in range(5):
            line = take()
        frozen = values(line, 9)
        shifting = values(take(), 10)
        if [len(chamber), len(exhaust), len(frozen), len(shifting)] != [9, 9, 9, 10]:
            sys.exit("refused: a value line without all its values")
        row += chamber + [chamber_weight] + exhaust + [exhaust_weight] + frozen + shifting
        if first:
            out.append("\t".join(names + FIXED_HEADINGS))
            first = False
        out.append("\t".join(number_text(v) for v in row))
    sys.stdout.buffer.write("".join(line + "\r\n" for line in out).encode("latin-1"))


if __name__ == "__main__":
    main(sys.argv[1])

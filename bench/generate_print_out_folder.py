#!/usr/bin/env python3
"""Writes a folder of print-outs as users keep them, for timing the tool on many files in one run.

Usage: bench/generate_print_out_folder.py SEED [COUNT [DIR]]     (COUNT default 10000, DIR default
print-outs)

Writes COUNT print-outs of about 2 to 250 KB each into DIR (made if missing), sizes spread evenly
on a log scale. Nine in ten are in the modern layout (bench/generate_modern_print_out.py; some with
decimal commas, some with CR LF), the others in the classic one (bench/generate_print_out.py). A
print-out holds at least one case, so the smallest classic ones are about 5 KB. The names vary as
users' names do: blanks, letter case, extensions, digits in front, a few letters outside ASCII
(UTF-8), for example '02 KNSB.txt' or 'data15bar.txt'; no two are equal in any letter case.

The same SEED and COUNT always give the same files. Standard output has one line per file,
'LAYOUT CASES NAME' (LAYOUT is modern or classic), in the order the files are named when sorted
as bytes, then a last line 'FILES CASES BYTES'.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_modern_print_out as modern  # noqa: E402
import generate_print_out as classic  # noqa: E402

STEMS = ["KNSB", "data", "run", "Run", "motor", "Motor Test", "AP-HTPB", "ap htpb", "baseline", "BOOSTER",
         "sustainer", "igniter", "gas gen", "GasGen", "sweep", "Sweep", "study", "aging", "low smoke",
         "HighBurn", "tactical", "grain", "ciąg", "Próba", "mezcla", "Düse", "case", "CASE", "formulation",
         "propellant", "Treibstoff", "komora"]
SUFFIXES = ["bar", " bar", "psi", " psia", " atm", "", "", "", "_final", " v2", "-rev", " (copy)", "_old", " new"]
EXTENSIONS = [".txt", ".txt", ".txt", ".TXT", ".out", ".OUT", ".prt", ".lst", ".dat", ""]


def file_name(rng, index):
    """A varied name; `index` makes it unique."""
    stem = rng.choice(STEMS)
    number = str(index) if rng.random() < 0.5 else f"{index:05d}"
    form = rng.randrange(5)
    if form == 0:
        base = f"{number} {stem}"  # 02 KNSB
    elif form == 1:
        base = f"{stem}{number}{rng.choice(SUFFIXES)}"  # data15bar
    elif form == 2:
        base = f"{stem} {number}{rng.choice(SUFFIXES)}"
    elif form == 3:
        base = f"{stem}_{rng.randint(1, 99):02d}_{number}"
    else:
        base = f"{number}-{stem.upper() if rng.random() < 0.5 else stem.lower()}"
    return base + rng.choice(EXTENSIONS)


def write_classic(rng, out, want_bytes):
    """A classic print-out as bench/generate_print_out.py writes it, up to `want_bytes`."""
    first = b" THERMOCHEMICAL EVALUATION OF PROPELLANT FORMULATIONS          RUN %04d\r\n" % rng.randint(1, 9999)
    out.write(first)
    written, cases = len(first), 0
    while cases == 0 or written < want_bytes:
        cases += 1
        block = ("\r\n".join(classic.case_lines(rng, cases)) + "\r\n").encode("ascii")
        out.write(block)
        written += len(block)
    return cases, written


def main(argv):
    if not 2 <= len(argv) <= 4:
        sys.exit("usage: generate_print_out_folder.py SEED [COUNT [DIR]]")
    seed = int(argv[1])
    count = int(argv[2]) if len(argv) > 2 else 10000
    folder = argv[3] if len(argv) > 3 else "print-outs"
    os.makedirs(folder, exist_ok=True)
    names = random.Random(f"names {seed}")
    listing, total_cases, total_bytes, taken = [], 0, 0, set()
    for index in range(1, count + 1):
        name = file_name(names, index)
        while name.lower() in taken:
            name = "_" + name
        taken.add(name.lower())
        # Each file has its own generator: a file's bytes do not depend on the files before it.
        rng = random.Random(f"file {seed} {index}")
        want_bytes = int(2000 * math.exp(rng.uniform(0.0, math.log(125.0))))
        with open(os.path.join(folder, name), "wb") as out:
            if rng.random() < 0.1:
                layout = "classic"
                cases, written = write_classic(rng, out, want_bytes)
            else:
                layout = "modern"
                comma, newline = rng.random() < 0.15, "\r\n" if rng.random() < 0.3 else "\n"
                cases, written = modern.write_print_out(rng, out, None, want_bytes, comma, newline)
        listing.append((name.encode("utf-8"), layout, cases))
        total_cases += cases
        total_bytes += written
    report = b"".join(b"%s %d %s\n" % (layout.encode("ascii"), cases, name) for name, layout, cases in sorted(listing))
    sys.stdout.buffer.write(report + b"%d %d %d\n" % (count, total_cases, total_bytes))


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Runs two builds of the tool on the same print-outs and compares every byte they give.

Usage: scripts/differential_run.py [--mutated N] [--seed S] [--keep DIR] OLD NEW [FOLDER...]

OLD and NEW are two tornevix executables (say, the build of a commit and the build of the work
after it). The print-outs are the repository's examples and test fixtures, the print-outs of each
FOLDER given, two sweeps of several MB (so that the readings in batches are cut many times), and N
mutated print-outs made from all of those (300 by default; the same SEED gives the same bytes): cut
short, with a 1Ah byte and bytes after it, CR and LF line ends mixed, lines of many KiB, fields of 19
digits or more, lines and blocks left out, a heading made the line of the case before it, NUL
bytes, a UTF-8 byte-order mark, UTF-16 in either byte order (some of it no UTF-16), copied after
themselves until they hold several batches.

Each print-out is read by both executables with several option sets (-j 1, 3 and 8, every column
group, CSV and JSON Lines, the report page, the motor file, a forced layout, a decimal comma),
from a file and piped on standard input, and by the classic run (PRINT.TXT, no arguments). The
standard output, standard error, exit status and every file written must be the same. Prints the
figures and each difference; exits 1 when there is one.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent

# Option sets for the file mode; each runs in a fresh folder with the print-out as in.txt.
FILE_MODE_SETS = [
    ["-j", "1"],
    ["-j", "3"],
    ["-j", "8"],
    ["-j", "8", "--columns=all"],
    ["-j", "3", "--format=csv", "--columns=all"],
    ["-j", "8", "--format=jsonl", "--columns=all"],
    ["-j", "1", "--format=jsonl", "--columns=all"],
    ["-j", "8", "--report=page.html", "-o", "table.tsv"],
    ["-j", "3", "--openmotor=motor.ric", "--burn-rate=5e-5,0.35", "--columns=motor"],
    ["-j", "8", "--layout=modern", "--decimal-comma", "--numbers=wide"],
    ["-j", "3", "--layout=classic"],
    ["-j", "8", "--cases=2-5,9"],
]
# Read from standard input through a pipe.
PIPE_SETS = [["-", "-j", "1"], ["-", "-j", "8"], ["-", "-j", "3", "--columns=all", "--format=jsonl"]]
# The classic run, PRINT.TXT in the folder.
CLASSIC_SETS = [[], ["--layout=modern"], ["-j", "8", "--decimal-comma"]]
TIMEOUT = 120


def seed_print_outs(folders):
    """The print-outs the mutations start from, and the files the runs read as they are."""
    found = []
    roots = [TOP / "examples", TOP / "tests" / "fixtures"] + [Path(f) for f in folders]
    for root in roots:
        for path in sorted(root.rglob("*")):
            if path.is_file() and path.suffix.lower() in (".txt", ".out", ".prt", "") and path.stat().st_size < 64 << 20:
                data = path.read_bytes()
                if b"THE MOL" in data or b"Code" in data:
                    found.append((str(path.relative_to(root.parent)), data))
    return found


def generated_sweeps(scratch):
    """Two sweeps of several MB: one of the modern layout (CR LF line ends), one made of the classic
    example's cases."""
    out = []
    modern = scratch / "sweep.txt"
    subprocess.run([sys.executable, str(TOP / "bench" / "generate_modern_print_out.py"), "--crlf", "7", "3MB",
                    str(modern)], check=True, stdout=subprocess.DEVNULL)
    out.append(("generated modern sweep", modern.read_bytes()))
    example = (TOP / "examples" / "PRINT.TXT").read_bytes()
    first_end = example.index(b"\r\n") + 2
    blocks = example[first_end:]
    classic = bytearray(example[:first_end])
    while len(classic) < (3 << 20):
        classic += blocks
    out.append(("generated classic sweep", bytes(classic)))
    return out


def lines_of(data):
    return data.splitlines(keepends=True)


def mutate(data, rng):
    """One to three mutations of a print-out's bytes."""
    names = []
    for _ in range(rng.randint(1, 3)):
        kind = rng.choice(["cut", "mark", "line_ends", "long_line", "long_field", "leave_out", "eat_heading",
                           "nul", "copies", "copies"])
        names.append(kind)
        lines = lines_of(data)
        if not lines:
            break
        if kind == "cut":
            data = data[: rng.randrange(len(data) + 1)] if rng.random() < 0.5 else b"".join(
                lines[: rng.randrange(len(lines) + 1)])
        elif kind == "mark":
            at = rng.randrange(len(data) + 1)
            data = data[:at] + b"\x1a" + bytes(rng.randrange(256) for _ in range(rng.randint(0, 300))) + data[at:]
        elif kind == "line_ends":
            ends = rng.choice([[b"\n"], [b"\r"], [b"\r\n"], [b"\n", b"\r\n", b"\r", b"\r\n\n"]])
            data = b"".join(line.rstrip(b"\r\n") + rng.choice(ends) for line in lines)
        elif kind == "long_line":
            k = rng.randrange(len(lines))
            size = rng.choice([300, 70 * 1024, 200 * 1024, 600 * 1024])
            filler = rng.choice([b" ", b"x", b"1 2 3 "])
            body = lines[k].rstrip(b"\r\n")
            end = lines[k][len(body):]
            lines[k] = body + (filler * (size // len(filler) + 1))[:size] + end
            data = b"".join(lines)
        elif kind == "long_field":
            k = rng.randrange(len(lines))
            words = lines[k].split(b" ")
            spots = [i for i, w in enumerate(words) if any(c in b"0123456789" for c in w)]
            if spots:
                i = rng.choice(spots)
                digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(19, 40)))
                forms = [digits, digits[:1] + "." + digits[1:], "-" + digits + "E-25", "1E400", "0." + digits + "e399"]
                words[i] = rng.choice(forms).encode()
                lines[k] = b" ".join(words)
                data = b"".join(lines)
        elif kind == "leave_out":
            markers = [b"THE MOL", b"***", b"IMPULSE", b"Code", b"T(K)", b"THE PROPELLANT DENSITY"]
            if rng.random() < 0.5:
                marker = rng.choice(markers)
                hits = [i for i, line in enumerate(lines) if marker in line]
                if hits:
                    del lines[rng.choice(hits)]
            else:
                k = rng.randrange(len(lines))
                del lines[k: k + rng.randint(1, 40)]
            data = b"".join(lines)
        elif kind == "eat_heading":
            # A case without its shifting line: the next heading is read as that line.
            hits = [i for i, line in enumerate(lines) if b"IMPULSE" in line and i + 2 < len(lines)]
            if hits:
                del lines[rng.choice(hits) + 2]
            data = b"".join(lines)
        elif kind == "nul":
            at = rng.randrange(len(data) + 1)
            data = data[:at] + b"\0" + data[at:]
        elif kind == "copies":
            target = rng.choice([600 << 10, 1300 << 10, 2600 << 10])
            if data:
                data = data * (target // len(data) + 1)
                data = data[: target + rng.randrange(1 << 16)]
    encoding = rng.random()
    if encoding < 0.06:
        names.append("utf-8 mark")
        data = b"\xef\xbb\xbf" + data
    elif encoding < 0.14:
        order = rng.choice(["utf-16-le", "utf-16-be"])
        names.append(order)
        text = data.decode("latin-1").encode(order)
        data = (b"\xff\xfe" if order == "utf-16-le" else b"\xfe\xff") + text
        if rng.random() < 0.3:  # no UTF-16 all through: an odd byte, or a surrogate alone
            at = rng.randrange(2, len(data) + 1)
            data = data[:at] + rng.choice([b"\x00", b"\x00\xd8" if order == "utf-16-le" else b"\xd8\x00"]) + data[at:]
    return data, "+".join(names)


def run(tool, folder, arguments, stdin_file=None):
    stdin = open(stdin_file, "rb") if stdin_file else subprocess.DEVNULL
    try:
        done = subprocess.run([tool] + arguments, cwd=folder, stdin=stdin, capture_output=True, timeout=TIMEOUT)
        status = done.returncode
        out, err = done.stdout, done.stderr
    except subprocess.TimeoutExpired:
        status, out, err = "timeout", b"", b""
    finally:
        if stdin_file:
            stdin.close()
    files = {}
    for path in sorted(Path(folder).iterdir()):
        if path.is_file() and path.name not in ("in.txt", "PRINT.TXT"):
            files[path.name] = path.read_bytes()
    return status, out, err, files


def fresh(folder, name, data):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    (folder / name).write_bytes(data)


def compare(old, new, folder, label, data, name, arguments, piped, differences, keep):
    """One run by each build, in a fresh `folder` with the print-out as `name`: a difference is
    added to `differences`. The print-out is an argument in.txt, or standard input when `piped`
    (arguments then name it -); as PRINT.TXT the classic run reads it."""
    results = []
    named = arguments + ["in.txt"] if name == "in.txt" and not piped else arguments
    for tool in (old, new):
        fresh(folder, name, data)
        results.append(run(tool, folder, named, str(folder / name) if piped else None))
    if results[0] != results[1]:
        what = []
        for part, a, b in zip(("exit status", "standard output", "standard error", "files"), results[0], results[1]):
            if a != b:
                what.append(part)
        differences.append(f"{label}: {' '.join(arguments)}{' (piped)' if piped else ''}: {', '.join(what)} differ")
        if keep:
            where = Path(keep) / f"{folder.name}-{len(differences)}"
            where.mkdir(parents=True, exist_ok=True)
            (where / name).write_bytes(data)
            (where / "arguments").write_text(" ".join(arguments) + (" (piped)" if piped else "") + "\n")
            for tag, result in zip(("old", "new"), results):
                (where / f"{tag}.stdout").write_bytes(result[1])
                (where / f"{tag}.stderr").write_bytes(result[2])
                (where / f"{tag}.status").write_text(str(result[0]) + "\n")


def compare_all(old, new, folder, label, data, keep):
    """Every option set on one print-out: the number of runs, and the differences."""
    differences = []
    runs = 0
    for sets, name, piped in ((FILE_MODE_SETS, "in.txt", False), (PIPE_SETS, "in.txt", True),
                              (CLASSIC_SETS, "PRINT.TXT", False)):
        for arguments in sets:
            compare(old, new, folder, label, data, name, arguments, piped, differences, keep)
            runs += 1
    shutil.rmtree(folder, ignore_errors=True)
    return runs, differences


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--mutated", type=int, default=300)
    parser.add_argument("--seed", type=int, default=30)
    parser.add_argument("--keep", help="a folder where each difference's input and outputs are kept")
    parser.add_argument("--jobs", type=int, default=3, help="print-outs compared at once")
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("folders", nargs="*")
    options = parser.parse_args()
    old, new = (str(Path(tool).resolve()) for tool in (options.old, options.new))
    rng = random.Random(options.seed)
    counts = {"runs": 0}
    differences = []
    with tempfile.TemporaryDirectory(prefix="tornevix-differential-") as scratch_name:
        scratch = Path(scratch_name)
        seeds = seed_print_outs(options.folders) + generated_sweeps(scratch)
        inputs = [(label, data) for label, data in seeds]
        for n in range(options.mutated):
            label, data = rng.choice(seeds)
            mutated, how = mutate(data, rng)
            inputs.append((f"mutated {n} of {label} ({how})", mutated))
        bytes_read = sum(len(data) for _, data in inputs)
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            work = [pool.submit(compare_all, old, new, scratch / f"run-{n}", label, data, options.keep)
                    for n, (label, data) in enumerate(inputs)]
            for done in work:
                runs, found = done.result()
                counts["runs"] += runs
                differences.extend(found)
    print(f"print-outs: {len(inputs)} ({len(seeds)} as they are, {options.mutated} mutated), "
          f"{bytes_read / 1e6:.1f} MB; runs compared: {counts['runs']} (each by both builds); "
          f"differences: {len(differences)}")
    for line in differences:
        print("  " + line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())

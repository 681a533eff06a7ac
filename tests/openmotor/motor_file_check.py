#!/usr/bin/env python3
"""The motor file (--openmotor=FILE.ric) read back as openMotor reads it: with a YAML parser.

openMotor 0.6 opens a motor file with PyYAML's loader, which builds the version tuple and the file
type (uilib.fileIO.fileTypes(3), a motor) from their tags. This check reads the tool's file with a
safe loader that takes those two tags and nothing else, and holds what it finds to what openMotor
takes: every key, each value's type (an int where openMotor's defaults are ints, a float
elsewhere) and value, the tabs in the order of their pressures, meeting end to start without a gap
or an overlap (openMotor's own check of a propellant), within openMotor's ranges, and their values
those of the motor group's columns of the same run, the case of each tab the one whose chamber
pressure is nearest. Then it runs the README's example of "Into openMotor" and holds the file and
the messages to what the README shows.

Usage: motor_file_check.py TOOL FIXTURES_DIR SOURCE_DIR
Exit status 77 (a skipped test for CTest) when Python has no yaml module (Debian: python3-yaml).
"""
import csv
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
try:
    import yaml
except ImportError:
    print("SKIPPED: no yaml module (python3-yaml)")
    sys.exit(SKIPPED)

PASCALS_PER_PSI = 6894.757293168361
NAKKA_KNSB = ["10.708,0.625,0,0.807", "8.763,-0.314,0.807,1.503", "7.852,-0.013,1.503,3.792",
              "3.907,0.535,3.792,8.259", "9.653,0.187,8.259,11.205"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


class Apply:
    """A python/object/apply tag: the callable's name and its arguments."""

    def __init__(self, name, arguments):
        self.name, self.arguments = name, arguments

    def __eq__(self, other):
        return isinstance(other, Apply) and (self.name, self.arguments) == (other.name, other.arguments)

    def __repr__(self):
        return f"Apply({self.name!r}, {self.arguments!r})"


class MotorFileLoader(yaml.SafeLoader):
    """The safe loader, with the two tags of openMotor's files."""


MotorFileLoader.add_constructor("tag:yaml.org,2002:python/tuple",
                                lambda loader, node: tuple(loader.construct_sequence(node)))


def construct_apply(loader, suffix, node):
    if suffix != "uilib.fileIO.fileTypes":
        raise yaml.constructor.ConstructorError(None, None, "an object of " + suffix, node.start_mark)
    return Apply(suffix, loader.construct_sequence(node))


MotorFileLoader.add_multi_constructor("tag:yaml.org,2002:python/object/apply:", construct_apply)


def single(value):
    """A value rounded to single precision, as the tool reads a print-out's field."""
    return struct.unpack("f", struct.pack("f", value))[0]


def exact(mapping, expected, where):
    """`mapping` holds exactly the keys of `expected`, each value of its type and equal."""
    check(isinstance(mapping, dict), f"{where} is not a mapping: {mapping!r}")
    if not isinstance(mapping, dict):
        return
    check(sorted(mapping) == sorted(expected), f"{where}: keys {sorted(mapping)}, not {sorted(expected)}")
    for key, value in expected.items():
        got = mapping.get(key)
        check(type(got) is type(value) and got == value, f"{where}.{key}: {got!r}, not {value!r}")


def run_tool(tool, folder, arguments):
    return subprocess.run([tool] + arguments, cwd=folder, capture_output=True, timeout=120)


def openmotor_tab_faults(tabs):
    """openMotor's check of a propellant's tabs: a range of no width, reversed, or overlapping another."""
    faults = []
    for i, tab in enumerate(tabs):
        if tab["maxPressure"] == tab["minPressure"]:
            faults.append(f"tab {i + 1} has the same minimum and maximum pressures")
        if tab["maxPressure"] < tab["minPressure"]:
            faults.append(f"tab {i + 1} has reversed pressure limits")
        for j, other in enumerate(tabs):
            if i != j and other["minPressure"] < tab["maxPressure"] < other["maxPressure"]:
                faults.append(f"tabs {i + 1} and {j + 1} have overlapping ranges")
    return faults


def check_pressure_study(tool, fixtures, work):
    """The study of eleven print-outs, their sixth runs, in Nakka's five bands."""
    folder = os.path.join(work, "study")
    shutil.copytree(os.path.join(fixtures, "motor", "pressure study"), os.path.join(folder, "pressure study"))
    arguments = ["--cases=6", "--columns=performance,motor", "-o", "table.tsv", "--openmotor=KNSB.ric",
                 "--density=POTASSIUM NITRATE=2.109", "--density=SORBITOL=1.489", "--burn-rate-units=mm-mpa"]
    arguments += ["--burn-rate=" + band for band in NAKKA_KNSB] + ["pressure study"]
    run = run_tool(tool, folder, arguments)
    check(run.returncode == 0, f"the study's run exited with {run.returncode}: {run.stderr!r}")
    if run.returncode != 0:
        return
    with open(os.path.join(folder, "KNSB.ric"), encoding="ascii") as motor_file:
        data = yaml.load(motor_file, Loader=MotorFileLoader)
    with open(os.path.join(folder, "table.tsv"), encoding="utf-8", newline="") as table:
        rows = list(csv.DictReader(table, delimiter="\t"))
    check(len(rows) == 11, f"{len(rows)} rows, not 11")

    check(sorted(data) == ["data", "type", "version"], f"top keys {sorted(data)}")
    check(type(data["version"]) is tuple and data["version"] == (0, 6, 0), f"version {data['version']!r}")
    check(data["type"] == Apply("uilib.fileIO.fileTypes", [3]), f"type {data['type']!r}")
    body = data["data"]
    check(sorted(body) == ["config", "grains", "nozzle", "propellant"], f"data keys {sorted(body)}")
    exact(body["config"], {"maxPressure": 10342500, "maxMassFlux": 1406.47, "minPortThroat": 2,
                           "burnoutWebThres": 2.54e-05, "burnoutThrustThres": 0.1, "timestep": 0.03,
                           "ambPressure": 101325, "mapDim": 750, "sepPressureRatio": 0.4,
                           "flowSeparationWarnPercent": 0.05}, "config")
    check(body["grains"] == [], f"grains {body['grains']!r}")
    exact(body["nozzle"], {"throat": 0.0, "exit": 0.0, "efficiency": 1.0, "divAngle": 0.0, "convAngle": 0.0,
                           "throatLength": 0.0, "slagCoeff": 0.0, "erosionCoeff": 0.0}, "nozzle")
    propellant = body["propellant"]
    check(sorted(propellant) == ["density", "name", "tabs"], f"propellant keys {sorted(propellant)}")
    check(propellant["name"] == "POTASSIUM NITRATE 65, SORBITOL 35", f"name {propellant['name']!r}")
    density = propellant["density"]
    check(type(density) is float and 1 <= density <= 10000, f"density {density!r}")
    for row in rows:
        check(float(row["DENSITY KG/M3"]) == density, f"density {density} against {row['DENSITY KG/M3']}")
    # 100 g over 65 g at 2.109 g/cc and 35 g at 1.489 g/cc, to 5 digits.
    check(density == float(f"{100 / (65 / 2.109 + 35 / 1.489) * 1000:.5g}"), f"density {density}")

    # What the tabs must be, worked out here: each case at its P(PSI), the cases meeting halfway
    # (as written, 9 digits), the bands' edges, a piece for each band and case.
    cases = sorted(((single(float(row["P(PSI)CHAMBER"])) * PASCALS_PER_PSI, row) for row in rows),
                   key=lambda case: case[0])
    ends = [float(f"{(a[0] + b[0]) / 2:.9g}") for a, b in zip(cases, cases[1:])]
    bands = []
    for band in NAKKA_KNSB:
        a, n, low, high = (float(number) for number in band.split(","))
        bands.append((float(f"{a * 1e-3 * 1e6 ** -n:.9g}"), n, float(f"{low * 1e6:.9g}"), float(f"{high * 1e6:.9g}")))
    edges = sorted(set([edge for band in bands for edge in band[2:]] +
                       [end for end in ends if bands[0][2] < end < bands[-1][3]]))
    expected_tabs = []
    for low, high in zip(edges, edges[1:]):
        a, n = next((band[0], band[1]) for band in bands if band[2] <= low and high <= band[3])
        row = cases[sum(1 for end in ends if end <= low)][1]
        expected_tabs.append({"minPressure": low, "maxPressure": high, "a": a, "n": n,
                              "k": float(row["K CHAMBER"]), "t": float(row["T CHAMBER K"]),
                              "m": float(row["EXHAUST MOLAR MASS G/MOL"])})
    tabs = propellant["tabs"]
    check(isinstance(tabs, list) and len(tabs) == 15, f"{len(tabs)} tabs, not 15")
    check(len(tabs) == len(expected_tabs), f"{len(tabs)} tabs, {len(expected_tabs)} worked out")
    for i, (tab, expected) in enumerate(zip(tabs, expected_tabs)):
        exact(tab, expected, f"tab {i + 1}")
        check(list(tab) == ["minPressure", "maxPressure", "a", "n", "k", "t", "m"], f"tab {i + 1}'s key order")
        check(0 <= tab["minPressure"] < tab["maxPressure"] <= 7e7, f"tab {i + 1}'s pressures")
        check(1e-8 <= tab["a"] <= 2 and -0.99 <= tab["n"] <= 0.99, f"tab {i + 1}'s a and n")
        check(1 < tab["k"] <= 10 and 1 <= tab["t"] <= 10000 and 0 < tab["m"] <= 100, f"tab {i + 1}'s k, t, m")
    for before, after in zip(tabs, tabs[1:]):
        check(before["maxPressure"] == after["minPressure"], f"tabs do not meet: {before} then {after}")
    check(tabs[0]["minPressure"] == 0.0 and tabs[-1]["maxPressure"] == 11205000.0, "the tabs' ends")
    for fault in openmotor_tab_faults(tabs):
        failures.append("openMotor's check: " + fault)


def readme_section(source):
    with open(os.path.join(source, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    section = text[text.index("## Into openMotor"):]
    return section[:section.index("\n## ", 1)]


def code_blocks(section):
    blocks, inside, lines = [], False, []
    for line in section.split("\n"):
        if line.startswith("```"):
            if inside:
                blocks.append(lines)
            inside, lines = not inside, []
        elif inside:
            lines.append(line)
    return blocks


def check_readme_example(tool, fixtures, source, work):
    """The README's example of "Into openMotor": its messages and its file are the tool's."""
    folder = os.path.join(work, "readme")
    os.makedirs(folder)
    shutil.copy(os.path.join(fixtures, "modern", "published", "02 KNSB.txt"), folder)
    blocks = code_blocks(readme_section(source))
    check(len(blocks) >= 2, "the README's section has fewer than two code blocks")
    if len(blocks) < 2:
        return
    command, *messages = blocks[0]
    check(command.startswith("$ tornevix "), f"the README's command: {command!r}")
    run = run_tool(tool, folder, shlex.split(command[len("$ tornevix "):]))
    check(run.returncode == 0, f"the README's example exited with {run.returncode}: {run.stderr!r}")
    got = run.stderr.decode("utf-8").replace("\r\n", "\n").splitlines()
    check(got == messages, f"the README's messages {messages!r}, the tool's {got!r}")
    with open(os.path.join(folder, "KNSB.ric"), encoding="ascii") as motor_file:
        written = motor_file.read().split("\n")
    shown = blocks[1]
    check(written[:len(shown)] == shown, "the README's KNSB.ric is not the start of the tool's: " +
          "\n".join(line for line in written[:len(shown) + 1]))


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    tool, fixtures, source = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="tornevix-motor-file-")
    try:
        check_pressure_study(tool, fixtures, work)
        check_readme_example(tool, fixtures, source, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if not failures:
        print("the motor files read back as openMotor reads them")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes a sweep print-out in the modern layout (the tool's --layout=modern), for timing the tool.

Usage: bench/generate_modern_print_out.py [--decimal-comma] [--crlf] SEED CASES OUT

CASES is a number of cases, or a size such as 250MB (10^6 bytes each): cases are then written
until the file holds at least that many bytes. The same SEED, CASES and options always give the
same bytes. The last line of standard output is 'CASES BYTES': how many cases the file holds and
its size. --decimal-comma writes every number with a decimal comma (as the program does under a
comma locale); --crlf ends lines with CR LF instead of LF.

The print-out is a series of sweeps. A sweep is one formulation run 5 to 41 times ('Run N of M'
lines, dashed separators between the runs) while one ingredient's share goes step by step through
a range (for example the oxidizer from 50 to 60) and the others make up the rest. The results
follow the shares smoothly. Each run is laid out as the tool reads it:
- the ingredient heading line (blanks, then 'Code ... WEIGHT D-H DENS COMPOSITION');
- 2 to 10 ingredient lines: the code in columns 1-7, the name in 9-40, the weight from column 41;
  a longer name goes on in the next line after 8 blanks; a blank line ends the list;
- 'THE PROPELLANT DENSITY IS' with its values at columns 27 and 47, then the heat figures;
- for the chamber and the exhaust: a '****...RESULTS FOLLOW...****' line, the 'T(K)' heading and
  its 9 values, other figures, the species list, and 'THE MOLECULAR WEIGHT OF THE MIXTURE IS'
  (value from column 39; 'OF THE EXHAUST IS' for the exhaust);
- the 'PERFORMANCE: FROZEN ON FIRST LINE, SHIFTING ON SECOND LINE' line, the 'IMPULSE' heading,
  the frozen line (9 values) and the shifting line (10 values);
- optional sections the sweep asks for (boost velocity, nozzle design, expansion table).
About 2.5 KB per run on average (250 MB hold about 100,000 runs); lines stay far below the tool's
255-byte limit and no 1Ah byte is written. Only the standard library is used.
"""

import math
import random
import sys

# Code, name (names longer than 32 characters go on in a second line), heat of formation (cal/g),
# density (lb/cu-in), the composition column, gram atoms per 100 g, and the role.
INGREDIENTS = [
    (139, "AMMONIUM PERCHLORATE", -602.0, 0.07040, "1CL 4H 1N 4O", {"CL": 0.85, "H": 3.40, "N": 0.85, "O": 3.40}, "oxidizer"),
    (140, "AMMONIUM PERCHLORATE, 200 MICRON UNGROUND", -602.0, 0.07040, "1CL 4H 1N 4O", {"CL": 0.85, "H": 3.40, "N": 0.85, "O": 3.40}, "oxidizer"),
    (141, "AMMONIUM PERCHLORATE, 6 MICRON GROUND", -602.0, 0.07040, "1CL 4H 1N 4O", {"CL": 0.85, "H": 3.40, "N": 0.85, "O": 3.40}, "oxidizer"),
    (133, "AMMONIUM NITRATE", -1098.0, 0.06232, "4H 2N 3O", {"H": 5.00, "N": 2.50, "O": 3.75}, "oxidizer"),
    (701, "POTASSIUM PERCHLORATE", -745.0, 0.09104, "1CL 1K 4O", {"CL": 0.72, "K": 0.72, "O": 2.89}, "oxidizer"),
    (135, "AMMONIUM DINITRAMIDE", -288.0, 0.06539, "4H 4N 4O", {"H": 3.22, "N": 3.22, "O": 3.22}, "oxidizer"),
    (465, "HMX (CYCLOTETRAMETHYLENE TETRANITRAMINE)", 61.0, 0.06872, "4C 8H 8N 8O", {"C": 1.35, "H": 2.70, "N": 2.70, "O": 2.70}, "oxidizer"),
    (550, "RDX", 72.0, 0.06561, "3C 6H 6N 6O", {"C": 1.35, "H": 2.70, "N": 2.70, "O": 2.70}, "oxidizer"),
    (232, "CL-20", 230.0, 0.07370, "6C 6H 12N 12O", {"C": 1.37, "H": 1.37, "N": 2.74, "O": 2.74}, "oxidizer"),
    (12, "ALUMINUM", 0.0, 0.09760, "1AL", {"AL": 3.71}, "metal"),
    (13, "ALUMINUM, ULTRAFINE 100 NM", 0.0, 0.09760, "1AL", {"AL": 3.71}, "metal"),
    (390, "MAGNESIUM", 0.0, 0.06286, "1MG", {"MG": 4.11}, "metal"),
    (76, "BORON, AMORPHOUS", 0.0, 0.08454, "1B", {"B": 9.25}, "metal"),
    (770, "ZIRCONIUM", 0.0, 0.23447, "1ZR", {"ZR": 1.10}, "metal"),
    (457, "HTPB BINDER, HYDROXYL-TERMINATED POLYBUTADIENE", -13.0, 0.03320, "10C 15H 1O", {"C": 7.33, "H": 11.0, "O": 0.07}, "binder"),
    (184, "CTPB BINDER", -80.0, 0.03360, "10C 15H 1O", {"C": 7.20, "H": 10.6, "O": 0.40}, "binder"),
    (480, "PBAN BINDER", -35.0, 0.03360, "10C 15H 1N", {"C": 7.10, "H": 10.2, "N": 0.30}, "binder"),
    (298, "GLYCIDYL AZIDE POLYMER (GAP)", 280.0, 0.04660, "3C 5H 3N 1O", {"C": 3.03, "H": 5.05, "N": 3.03, "O": 1.01}, "binder"),
    (415, "NITROCELLULOSE (12.6 PCT N)", -620.0, 0.05961, "6C 7H 2N 10O", {"C": 2.21, "H": 2.77, "N": 0.90, "O": 3.61}, "binder"),
    (436, "NITROGLYCERIN", -390.0, 0.05755, "3C 5H 3N 9O", {"C": 1.32, "H": 2.20, "N": 1.32, "O": 3.96}, "plasticizer"),
    (612, "TRIMETHYLOLETHANE TRINITRATE (TMETN)", -420.0, 0.05376, "5C 9H 3N 9O", {"C": 1.96, "H": 3.53, "N": 1.18, "O": 3.53}, "plasticizer"),
    (86, "BUTANETRIOL TRINITRATE", -400.0, 0.05491, "4C 7H 3N 9O", {"C": 1.66, "H": 2.90, "N": 1.24, "O": 3.73}, "plasticizer"),
    (219, "DIOCTYL ADIPATE", -733.0, 0.03342, "22C 42H 4O", {"C": 5.94, "H": 11.3, "O": 1.08}, "plasticizer"),
    (220, "DIBUTYL PHTHALATE", -725.0, 0.03768, "16C 22H 4O", {"C": 5.75, "H": 7.90, "O": 1.44}, "plasticizer"),
    (613, "TRIACETIN", -1250.0, 0.04191, "9C 14H 6O", {"C": 4.13, "H": 6.42, "O": 2.75}, "plasticizer"),
    (340, "ISOPHORONE DIISOCYANATE", -435.0, 0.03837, "12C 18H 2N 2O", {"C": 5.40, "H": 8.10, "N": 0.90, "O": 0.90}, "additive"),
    (350, "IRON OXIDE (FE2O3)", -1295.0, 0.18931, "2FE 3O", {"FE": 1.25, "O": 1.88}, "additive"),
    (200, "COPPER CHROMITE", -780.0, 0.19509, "1CU 2CR 4O", {"CU": 0.65, "CR": 1.30, "O": 2.60}, "additive"),
    (110, "CARBON BLACK", 0.0, 0.06503, "1C", {"C": 8.33}, "additive"),
    (428, "2-NITRODIPHENYLAMINE", 60.0, 0.04935, "12C 10H 2N 2O", {"C": 5.60, "H": 4.67, "N": 0.93, "O": 0.93}, "additive"),
    (250, "ETHYL CENTRALITE", -360.0, 0.04119, "17C 20H 2N 1O", {"C": 6.34, "H": 7.46, "N": 0.75, "O": 0.37}, "additive"),
    (377, "LECITHIN", -1400.0, 0.03721, "42C 80H 1N 8O 1P", {"C": 5.60, "H": 10.2, "N": 0.13, "O": 1.17, "P": 0.13}, "additive"),
    (388, "MAPO, TRIS(2-METHYLAZIRIDINYL) PHOSPHINE OXIDE", -420.0, 0.03902, "9C 18H 3N 1O 1P", {"C": 5.20, "H": 9.50, "N": 1.30, "O": 0.43, "P": 0.43}, "additive"),
]
# How many ingredients of each role a formulation takes, and their parts before scaling to 100.
ROLES = [("oxidizer", (1, 3), (40.0, 75.0)), ("metal", (0, 2), (2.0, 20.0)), ("binder", (1, 2), (8.0, 16.0)),
         ("plasticizer", (0, 2), (1.0, 6.0)), ("additive", (0, 3), (0.05, 1.5))]

# Gas species by the elements they need; those of C, H, N and O come with every mixture.
SPECIES = [
    ("", "CO CO2 H2 H2O N2 OH H O O2 NO NH3 HCN CH4 HCO HO2 N2O NO2 HNO CN"),
    ("CL", "HCL CL CL2 CLO NOCL"),
    ("AL", "AL ALO ALO2 AL2O ALOH ALO2H AL(OH)2 ALH"),
    ("AL CL", "ALCL ALCL2 ALCL3 ALOCL"),
    ("MG", "MG MGO MGOH MG(OH)2"),
    ("MG CL", "MGCL MGCL2"),
    ("B", "B BO BO2 B2O2 B2O3 HBO HBO2"),
    ("K", "K KOH KO K+"),
    ("K CL", "KCL K2CL2"),
    ("FE", "FE FEO FE(OH)2"),
    ("CU", "CU CUO"),
    ("CR", "CR CRO CRO2"),
    ("ZR", "ZR ZRO ZRO2"),
    ("P", "PO PO2 HPO"),
]
CONDENSED = [("AL", "AL2O3*"), ("MG", "MGO*"), ("B", "B2O3*"), ("K", "KCL*"), ("FE", "FEO*"), ("ZR", "ZRO2*"),
             ("CR", "CR2O3*")]
TITLES = ["BASELINE MOTOR", "REDUCED SMOKE", "HIGH BURN RATE", "LOW SIGNATURE", "GAS GENERATOR",
          "BOOSTER GRAIN", "SUSTAINER GRAIN", "IGNITER PELLET", "TACTICAL MOTOR", "AGING STUDY"]

NAME_WIDTH = 32  # columns 9 to 40
SEPARATOR = " " + "-" * 78


class Numbers:
    """Number texts with the decimal mark of the print-out."""

    def __init__(self, comma):
        self.comma = comma

    def f(self, value, decimals, width=0):
        t = f"{value:{width}.{decimals}f}"
        return t.replace(".", ",") if self.comma else t

    def e(self, value, width=0):
        t = f"{value:{width}.4E}"  # 3.2145E-02
        return t.replace(".", ",") if self.comma else t

    def amount(self, value):
        """A species amount in the program's short form: 0.83521, or 2.1034-3 below 0.01."""
        if value >= 0.01:
            return self.f(value, 5, 9)
        exponent = math.floor(math.log10(value))
        mantissa = value / 10.0 ** exponent
        if mantissa >= 9.99995:
            mantissa, exponent = mantissa / 10.0, exponent + 1
        return (self.f(mantissa, 4) + f"{exponent:d}").rjust(9)


def split_name(name):
    """The name as the print-out shows it: up to 32 characters, the rest on continuation lines."""
    parts = []
    while len(name) > NAME_WIDTH:
        cut = name.rfind(" ", 0, NAME_WIDTH + 1)
        if cut <= 0:
            cut = NAME_WIDTH
        parts.append(name[:cut].rstrip())
        name = name[cut:].lstrip()
    parts.append(name)
    return parts


def row(values, width=9):
    """Values right-aligned in fields of `width`, at least two blanks apart."""
    return " " + "".join(" " + v.rjust(width - 1) if len(v) < width - 1 else "  " + v for v in values)


class Sweep:
    """One formulation and the smooth results model of its runs."""

    def __init__(self, rng):
        while True:
            chosen, parts = [], []
            for role, (least, most), (low, high) in ROLES:
                pool = [ingredient for ingredient in INGREDIENTS if ingredient[6] == role]
                for ingredient in rng.sample(pool, rng.randint(least, most)):
                    chosen.append(ingredient)
                    parts.append(rng.uniform(low, high))
            if 2 <= len(chosen) <= 10:
                break
        total = sum(parts)
        self.ingredients = chosen
        self.base = [100.0 * p / total for p in parts]
        self.runs = rng.choice([5, 6, 8, 10, 11, 11, 11, 16, 20, 21, 21, 26, 31, 41])
        # The swept ingredient's share goes from `low` to `high`; the others keep their proportions.
        self.swept = 0
        width = rng.choice([4.0, 6.0, 10.0, 10.0, 16.0])
        self.low = max(1.0, min(self.base[0] - width / 2, 96.0 - width))
        self.high = self.low + width
        self.title = rng.choice(TITLES)
        self.psi = rng.choice([300.0, 500.0, 750.0, 1000.0, 1000.0, 1500.0, 2000.0])
        self.optimum = self.low + width * rng.uniform(0.2, 1.1)
        self.t_peak = rng.uniform(2600.0, 3700.0)
        self.curvature = rng.uniform(1.5, 6.0)
        self.exhaust_ratio = rng.uniform(0.50, 0.65)
        self.gas_weight = rng.uniform(21.0, 29.0)
        self.entropy = rng.uniform(2.0, 2.5)
        self.gamma = rng.uniform(1.13, 1.22)
        self.options = [name for name in ("boost", "nozzle", "expansion") if rng.random() < 0.3]

        elements = {}
        for ingredient in chosen:
            for element in ingredient[5]:
                elements[element] = True
        present = set(elements)
        gases = [s for needs, names in SPECIES if set(needs.split()) <= present for s in names.split()]
        gases += [s for needs, s in CONDENSED if needs in present]
        # Which species the program lists in each section (those above its threshold), each with
        # an amount at the sweep's middle and how fast it changes along the sweep.
        self.chamber_species = self.species_model(rng, gases, rng.randint(8, 14))
        self.exhaust_species = self.species_model(rng, gases, rng.randint(4, 8))

    @staticmethod
    def species_model(rng, gases, most):
        listed = gases[:2] + rng.sample(gases[2:], min(len(gases) - 2, most - 2))
        return [(name, 10.0 ** rng.uniform(-4.5, 0.1), rng.uniform(-0.15, 0.15)) for name in listed]

    def shares(self, step):
        x = self.low + (self.high - self.low) * step / (self.runs - 1)
        rest = 100.0 - self.base[self.swept]
        shares = [b * (100.0 - x) / rest for b in self.base]
        shares[self.swept] = x
        return x, shares


def ingredient_lines(sweep, shares, n):
    lines = []
    for (code, name, heat, density, composition, _, _), share in zip(sweep.ingredients, shares):
        first, *more = split_name(name)
        lines.append(f"{code:>7} {first:<{NAME_WIDTH}}{n.f(share, 3, 7)}{n.f(heat, 1, 9)}{n.f(density, 5, 9)}"
                     f"  {composition}")
        lines += ["        " + part for part in more]
    return lines


def species_lines(species, x, n):
    cells = [f"{n.amount(amount * math.exp(slope * (x - 50.0)))} {name:<9}" for name, amount, slope in species]
    return [" " + " ".join(cells[i:i + 4]).rstrip() for i in range(0, len(cells), 4)]


def run_lines(sweep, step, n):
    x, shares = sweep.shares(step)
    d = x - sweep.optimum
    t_chamber = sweep.t_peak - sweep.curvature * d * d
    t_exhaust = t_chamber * (sweep.exhaust_ratio + 0.002 * d)
    weights = zip(sweep.ingredients, shares)
    density_lb = 100.0 / sum(share / ingredient[3] for ingredient, share in weights)
    heat = sum(ingredient[2] * share / 100.0 for ingredient, share in zip(sweep.ingredients, shares))
    atm = sweep.psi / 14.696
    gas = sweep.gas_weight + 0.08 * d
    entropy = sweep.entropy + 0.004 * d
    enthalpy = heat / 10.0
    gamma = sweep.gamma - 0.0015 * d
    impulse = 21.5 * math.sqrt(t_chamber / gas)
    c_star = impulse * 20.4
    weight = gas * (1.0 + 0.001 * d)

    lines = [f" Run {step + 1} of {sweep.runs}", SEPARATOR,
             "    Code Name                              WEIGHT    D-H     DENS  COMPOSITION"]
    lines += ingredient_lines(sweep, shares, n)
    lines += ["", f"THE PROPELLANT DENSITY IS {n.f(density_lb, 5, 7)} LB/CU-IN OR {n.f(density_lb * 27.679905, 5, 7)} GM/CC",
              f"TOTAL HEAT OF FORMATION OF THE MIXTURE IS {n.f(heat, 2, 12)} CAL/GM",
              f"ENTHALPY OF THE REACTANTS IS {n.f(heat * 0.001, 5, 10)} KCAL/GM   CASE {sweep.title}",
              "",
              "*" * 30 + " CHAMBER RESULTS FOLLOW " + "*" * 30,
              "     T(K)     T(F)   P(ATM)   P(PSI) ENTHALPY ENTROPY  CP/CV    GAS    RT/V",
              row([n.f(t_chamber, 2), n.f((t_chamber - 273.15) * 1.8 + 32.0, 2), n.f(atm, 2), n.f(sweep.psi, 2),
                   n.f(enthalpy, 2), n.f(entropy, 4), n.f(gamma, 4), n.f(gas / 6.0, 3),
                   n.e(0.0821 * t_chamber / atm * 1e-4)]),
              f" SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL= {n.f(9.5 + 0.01 * d, 4, 8)} {n.f(11.0 + 0.02 * d, 4, 8)}",
              f" NUMBER MOLS GAS AND CONDENSED= {n.f(3.6 + 0.01 * d, 4, 8)} {n.f(0.33 - 0.002 * d, 4, 8)}",
              ""]
    lines += species_lines(sweep.chamber_species, x, n)
    lines += ["", f"THE MOLECULAR WEIGHT OF THE MIXTURE IS {n.f(weight, 3, 9)}",
              "",
              "*" * 30 + " EXHAUST RESULTS FOLLOW " + "*" * 30,
              "     T(K)     T(F)   P(ATM)   P(PSI) ENTHALPY ENTROPY  CP/CV    GAS    RT/V",
              row([n.f(t_exhaust, 2), n.f((t_exhaust - 273.15) * 1.8 + 32.0, 2), n.f(1.0, 2), n.f(14.7, 2),
                   n.f(enthalpy - 0.09 * t_chamber, 2), n.f(entropy, 4), n.f(gamma + 0.05, 4), n.f(gas / 6.0, 3),
                   n.e(0.0821 * t_exhaust * 1e-5)]),
              ""]
    lines += species_lines(sweep.exhaust_species, x, n)
    lines += ["", f"THE MOLECULAR WEIGHT OF THE EXHAUST IS {n.f(weight * 1.02, 3, 9)}",
              "",
              " " + "*" * 14 + " PERFORMANCE: FROZEN ON FIRST LINE, SHIFTING ON SECOND LINE " + "*" * 14,
              "   IMPULSE  IS EX   T*     P*      C*    ISP*  OPT-EX  D-ISP   A*M    EX-T"]
    for shifting in (False, True):
        i = impulse * (1.025 if shifting else 1.0)
        values = [n.f(i, 2), n.f(i / 38.0, 4), n.f(t_chamber * 0.905, 2), n.f(atm * 0.578, 3), n.f(c_star, 1)]
        if shifting:
            values.append(n.f(i * 0.64, 2))
        values += [n.f(atm / 1.0 * 0.18, 3), n.f(i * density_lb * 27.68, 2), n.e(0.0102 - 0.00001 * d),
                   n.f(t_exhaust * (1.02 if shifting else 1.0), 1)]
        lines.append(row(values, 8))
    if "boost" in sweep.options:
        lines += ["", " ***** BOOST VELOCITY *****", "   MASS FRACTION  " + " ".join(n.f(m, 2, 6) for m in (0.5, 0.75, 0.9)),
                  "   DELTA V (FT/S) " + " ".join(n.f(impulse * 32.174 * math.log(1 / (1 - m)), 1, 8) for m in (0.5, 0.75, 0.9))]
    if "nozzle" in sweep.options:
        lines += ["", " ***** NOZZLE DESIGN DATA *****", "   EXPANSION RATIO   T(K)     P(ATM)",
                  f"   {n.f(8.0, 3, 12)}   {n.f(t_exhaust, 2, 9)}   {n.f(1.0, 2, 6)}"]
    if "expansion" in sweep.options:
        lines += ["", " ***** EXPANSION TABLE *****", "    PE/PC      AE/AT     ISP(VAC)  CF"]
        for ratio in (0.1, 0.05, 0.01):
            lines.append(f"   {n.f(ratio, 4, 8)}   {n.f(1.0 / ratio ** 0.7, 3, 8)}   {n.f(impulse * (1.1 - ratio), 2, 8)}"
                         f"   {n.f(1.4 + 0.3 * (1 - ratio), 4, 7)}")
    lines += ["", SEPARATOR]
    return lines


def write_print_out(rng, out, want_cases=None, want_bytes=None, comma=False, newline="\n"):
    """Writes sweeps to the binary file `out` until it holds `want_cases` runs or `want_bytes`
    bytes; returns (cases, bytes)."""
    n = Numbers(comma)
    banner = [" TODAY'S PROPELLANT EVALUATION PROGRAM        VERSION 7.3", f" JOB {rng.randint(1, 99999):05d}", ""]
    head = (newline.join(banner) + newline).encode("ascii")
    out.write(head)
    written, cases = len(head), 0

    def more():
        return cases < want_cases if want_cases is not None else written < want_bytes

    while more():
        sweep = Sweep(rng)
        for step in range(sweep.runs):
            if not more():
                break
            lines = run_lines(sweep, step, n)
            block = (newline.join(lines) + newline).encode("ascii")
            out.write(block)
            written += len(block)
            cases += 1
    return cases, written


def parse_amount(text):
    """A count of cases, or a size such as 250MB: (cases, bytes) with one of them None."""
    upper = text.upper()
    if upper.endswith("MB"):
        return None, int(float(upper[:-2]) * 1_000_000)
    if upper.endswith("KB"):
        return None, int(float(upper[:-2]) * 1_000)
    return int(text), None


def main(argv):
    options = [a for a in argv[1:] if a.startswith("--")]
    arguments = [a for a in argv[1:] if not a.startswith("--")]
    if len(arguments) != 3 or any(o not in ("--decimal-comma", "--crlf") for o in options):
        sys.exit("usage: generate_modern_print_out.py [--decimal-comma] [--crlf] SEED CASES OUT"
                 "  (CASES: a count, or a size like 250MB)")
    want_cases, want_bytes = parse_amount(arguments[1])
    rng = random.Random(int(arguments[0]))
    with open(arguments[2], "wb") as out:
        cases, written = write_print_out(rng, out, want_cases, want_bytes, "--decimal-comma" in options,
                                         "\r\n" if "--crlf" in options else "\n")
    print(cases, written)


if __name__ == "__main__":
    main(sys.argv)

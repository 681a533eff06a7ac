#!/usr/bin/env python3
"""Writes a large print-out in the classic layout, for timing the tool on realistic data.

Usage: bench/generate_print_out.py [--dense] SEED CASES OUT

CASES is a number of case blocks, or a size such as 200MB (10^6 bytes each): blocks are then
written until the file holds at least that many bytes. The same SEED and CASES always give the
same bytes. The last line of standard output is 'CASES BYTES': how many case blocks the file
holds and its size.

Each case block is laid out as the tool reads it: four heading lines, 2 to 10 ingredient lines
(name in columns 1-40, parts by weight from column 41), an empty line, the density line (values
at columns 27 and 47), a varying number of lines of other output, the "***" line, the chamber
values three lines below it, a species list, the "THE MOL" weight line (value at column 39), the
exhaust values five lines below it, another species list and weight line, and five lines below
that the frozen and the shifting performance lines. Lines end with CR LF and stay far below the
tool's 255-byte line limit. --dense writes short blocks (about 1.6 KB: no iteration lines, three
species in each list and at most one condensed one), so that the values the tool reads weigh more than the lines it
passes over. Only the standard library is used.
"""

import random
import sys

# Role, name, heat of formation (cal/g), density (g/cc), gram atoms per 100 g (for the element list).
INGREDIENTS = [
    ("oxidizer", "AMMONIUM PERCHLORATE", -602.0, 1.950, {"H": 3.40, "N": 0.85, "O": 3.40, "CL": 0.85}),
    ("oxidizer", "AMMONIUM PERCHLORATE (200 MICRON)", -602.0, 1.950, {"H": 3.40, "N": 0.85, "O": 3.40, "CL": 0.85}),
    ("oxidizer", "AMMONIUM PERCHLORATE (6 MICRON)", -602.0, 1.950, {"H": 3.40, "N": 0.85, "O": 3.40, "CL": 0.85}),
    ("oxidizer", "AMMONIUM NITRATE", -1098.0, 1.725, {"H": 5.00, "N": 2.50, "O": 3.75}),
    ("oxidizer", "POTASSIUM PERCHLORATE", -745.0, 2.520, {"K": 0.72, "CL": 0.72, "O": 2.89}),
    ("oxidizer", "AMMONIUM DINITRAMIDE", -288.0, 1.810, {"H": 3.22, "N": 3.22, "O": 3.22}),
    ("oxidizer", "HMX", 61.0, 1.902, {"C": 1.35, "H": 2.70, "N": 2.70, "O": 2.70}),
    ("oxidizer", "RDX", 72.0, 1.816, {"C": 1.35, "H": 2.70, "N": 2.70, "O": 2.70}),
    ("oxidizer", "CL-20", 230.0, 2.040, {"C": 1.37, "H": 1.37, "N": 2.74, "O": 2.74}),
    ("plasticizer", "NITROGLYCERIN", -390.0, 1.593, {"C": 1.32, "H": 2.20, "N": 1.32, "O": 3.96}),
    ("binder", "NITROCELLULOSE (12.6 PCT N)", -620.0, 1.650, {"C": 2.21, "H": 2.77, "N": 0.90, "O": 3.61}),
    ("plasticizer", "TRIMETHYLOLETHANE TRINITRATE", -420.0, 1.488, {"C": 1.96, "H": 3.53, "N": 1.18, "O": 3.53}),
    ("plasticizer", "BUTANETRIOL TRINITRATE", -400.0, 1.520, {"C": 1.66, "H": 2.90, "N": 1.24, "O": 3.73}),
    ("metal", "ALUMINUM", 0.0, 2.700, {"AL": 3.71}),
    ("metal", "ALUMINUM (ULTRAFINE)", 0.0, 2.700, {"AL": 3.71}),
    ("metal", "MAGNESIUM", 0.0, 1.740, {"MG": 4.11}),
    ("metal", "BORON", 0.0, 2.340, {"B": 9.25}),
    ("metal", "ZIRCONIUM", 0.0, 6.490, {"ZR": 1.10}),
    ("binder", "HTPB BINDER R-45M", -12.0, 0.901, {"C": 7.33, "H": 11.0, "O": 0.07}),
    ("binder", "CTPB BINDER", -80.0, 0.930, {"C": 7.20, "H": 10.6, "O": 0.40}),
    ("binder", "PBAN BINDER", -35.0, 0.930, {"C": 7.10, "H": 10.2, "N": 0.30}),
    ("binder", "GLYCIDYL AZIDE POLYMER", 280.0, 1.290, {"C": 3.03, "H": 5.05, "N": 3.03, "O": 1.01}),
    ("binder", "POLYETHYLENE GLYCOL 4500", -1140.0, 1.210, {"C": 4.54, "H": 9.10, "O": 2.30}),
    ("additive", "ISOPHORONE DIISOCYANATE", -435.0, 1.062, {"C": 5.40, "H": 8.10, "N": 0.90, "O": 0.90}),
    ("plasticizer", "DIOCTYL ADIPATE", -733.0, 0.925, {"C": 5.94, "H": 11.3, "O": 1.08}),
    ("plasticizer", "DIBUTYL PHTHALATE", -725.0, 1.043, {"C": 5.75, "H": 7.90, "O": 1.44}),
    ("plasticizer", "TRIACETIN", -1250.0, 1.160, {"C": 4.13, "H": 6.42, "O": 2.75}),
    ("additive", "IRON OXIDE", -1295.0, 5.240, {"FE": 1.25, "O": 1.88}),
    ("additive", "COPPER CHROMITE", -780.0, 5.400, {"CU": 0.65, "CR": 1.30, "O": 2.60}),
    ("additive", "CARBON BLACK", 0.0, 1.800, {"C": 8.33}),
    ("additive", "2-NITRODIPHENYLAMINE", 60.0, 1.366, {"C": 5.60, "H": 4.67, "N": 0.93, "O": 0.93}),
    ("additive", "ETHYL CENTRALITE", -360.0, 1.140, {"C": 6.34, "H": 7.46, "N": 0.75, "O": 0.37}),
    ("additive", "LEAD SALICYLATE", -900.0, 2.400, {"C": 2.90, "H": 2.10, "O": 1.24, "PB": 0.21}),
    ("additive", "LECITHIN", -1400.0, 1.030, {"C": 5.60, "H": 10.2, "N": 0.13, "O": 1.17, "P": 0.13}),
    ("additive", "MAPO BONDING AGENT", -420.0, 1.080, {"C": 5.20, "H": 9.50, "N": 1.30, "O": 0.43, "P": 0.43}),
    ("additive", "TEPANOL", -300.0, 1.100, {"C": 5.00, "H": 7.90, "N": 1.70, "O": 1.10}),
]
# How many of each role a formulation takes, and the range of parts each one gets before the
# amounts are scaled to 100.
ROLES = {"oxidizer": ((1, 3), (20.0, 70.0)), "metal": ((0, 2), (2.0, 20.0)), "binder": ((1, 2), (6.0, 16.0)),
         "plasticizer": ((0, 2), (1.0, 8.0)), "additive": ((0, 4), (0.02, 2.0))}

# Gas species by the element that brings them in; those of C, H, N and O are always present.
SPECIES = {
    "": "CO CO2 H2 H2O N2 OH H O O2 NO N NH3 HCN CH4 C2H2 HCO HO2 N2O NO2 HNO C CH CH2 CH3 C2H "
        "C2H4 CN C2N2 NCO HNCO H+ E- OH- O- H3O+ NO+",
    "CL": "HCL CL CL2 CL+ CL- CLO NOCL",
    "AL": "AL ALO ALO2 AL2O AL2O2 ALOH ALO2H AL(OH)2 AL(OH)3 ALH ALN ALC AL+ ALO+ ALO2-",
    "AL CL": "ALCL ALCL2 ALCL3 ALOCL ALCL2+",
    "MG": "MG MGO MGOH MG(OH)2 MGH MGN MG+",
    "MG CL": "MGCL MGCL2",
    "B": "B BO BO2 B2O2 B2O3 HBO HBO2 BH BN",
    "B CL": "BCL BCL2 BCL3",
    "K": "K KOH KO K2 K2O KH K+",
    "K CL": "KCL K2CL2",
    "FE": "FE FEO FE(OH)2",
    "FE CL": "FECL FECL2",
    "CU": "CU CUO CUH",
    "CU CL": "CUCL",
    "CR": "CR CRO CRO2",
    "PB": "PB PBO",
    "PB CL": "PBCL",
    "ZR": "ZR ZRO ZRO2",
    "ZR CL": "ZRCL ZRCL2 ZRCL4",
    "P": "P PO PO2 PH PN HPO",
}
CONDENSED = {"AL": ["AL2O3(L)", "AL2O3(S)", "ALN(S)"], "MG": ["MGO(L)", "MGO(S)"], "B": ["B2O3(L)", "BN(S)"],
             "K": ["KCL(L)", "K2CO3(L)"], "FE": ["FE(L)", "FEO(L)"], "ZR": ["ZRO2(L)"], "CU": ["CU(L)"],
             "CR": ["CR2O3(L)"], "PB": ["PBO(L)"], "": ["C(S)"]}

TITLES = ["BASELINE MOTOR", "REDUCED SMOKE", "HIGH BURN RATE", "LOW SIGNATURE", "GAS GENERATOR",
          "BOOSTER GRAIN", "SUSTAINER GRAIN", "IGNITER PELLET", "TACTICAL MOTOR", "AGING STUDY"]


def fixed(value, decimals):
    return f"{value:.{decimals}f}"


def exponent(value):
    return f"{value:.4E}"  # 3.2145E-02


def row(values, width=9):
    """Values right-aligned in fields of `width`, at least two blanks apart."""
    return " " + "".join(" " + v.rjust(width - 1) if len(v) < width - 1 else "  " + v for v in values)


def choose_formulation(rng):
    """2 to 10 ingredients, each with a share in a range fitting its role."""
    while True:
        chosen, shares = [], []
        for role, ((least, most), (low, high)) in ROLES.items():
            pool = [ingredient for ingredient in INGREDIENTS if ingredient[0] == role]
            for ingredient in rng.sample(pool, rng.randint(least, most)):
                chosen.append(ingredient)
                shares.append(rng.uniform(low, high))
        if 2 <= len(chosen) <= 10:
            return chosen, shares


def gram_atoms(chosen, parts):
    atoms = {}
    for (_, _, _, _, elements), amount in zip(chosen, parts):
        for element, per in elements.items():
            atoms[element] = atoms.get(element, 0.0) + per * amount / 100.0
    return atoms


def heats_and_atoms(lines, heat, atoms):
    """The heats and the element list before the iteration record."""
    lines.append(f" HEAT OF FORMATION OF THE MIXTURE          {heat:9.2f} CAL/GM")
    lines.append(f" TOTAL ENTHALPY OF THE REACTANTS           {heat * 0.001:9.5f} KCAL/GM")
    lines.append(" ")
    lines.append(" NUMBER OF GRAM ATOMS OF EACH ELEMENT PER 100 GRAMS OF MIXTURE")
    cells = [f"{e:<3}{a:9.5f}" for e, a in sorted(atoms.items())]
    for i in range(0, len(cells), 5):
        lines.append("    " + "   ".join(cells[i:i + 5]))
    lines.append(" ")


def pressures_and_iterations(rng, lines, psi, heat):
    """The pressures and the iteration record: tens of lines before the marker. The chamber
    temperature it converges to."""
    lines.append(f" CHAMBER PRESSURE {psi:9.2f} PSIA    EXHAUST PRESSURE     14.70 PSIA")
    lines.append(f" OXIDIZER TO FUEL RATIO {rng.uniform(1.5, 9.0):8.4f}    EQUIVALENCE RATIO {rng.uniform(0.6, 1.4):7.4f}")
    lines.append(" ")
    lines.append(" ITERATION      T(K)     ENTHALPY    ENTROPY   LAMBDA      RESIDUAL")
    t_chamber = rng.uniform(2300.0, 3750.0)
    for step in range(1, rng.randint(6, 22)):
        t = t_chamber * (1.0 + rng.uniform(-0.2, 0.2) / step)
        lines.append(f"   {step:5d}   {t:9.2f}   {heat * 0.12:9.3f}   {rng.uniform(1.8, 2.7):8.4f}"
                     f"   {rng.uniform(0.1, 1.0):6.4f}   {exponent(rng.uniform(1e-9, 1e-1) / step)}")
    lines.append(" CONVERGED")
    lines.append(" ")
    return t_chamber


def case_lines(rng, number, dense=False):
    lines = []
    title = rng.choice(TITLES)
    lines.append(f" CASE {number:5d}      {title}   SERIES {rng.randint(1, 99):02d}-{rng.randint(1, 999):03d}")
    lines.append(" ")
    lines.append("    INGREDIENT                          PARTS BY WEIGHT   HEAT OF FORM   DENSITY")
    lines.append("    ----------                          ---------------   ------------   -------")

    chosen, shares = choose_formulation(rng)
    parts = [round(100.0 * share / sum(shares), 3) for share in shares]
    parts[0] = round(parts[0] + 100.0 - sum(parts), 3)
    for (_, name, heat, density, _), amount in zip(chosen, parts):
        lines.append(f"   {name}".ljust(40) + f"{amount:8.3f}".ljust(18) + f"{heat:9.2f}".ljust(15) + f"{density:7.4f}")
    lines.append("")

    density = 1.0 / sum(a / 100.0 / d for (_, _, _, d, _), a in zip(chosen, parts))
    density_line = " DENSITY  LB/CU-IN".ljust(26) + fixed(density * 0.0361273, 5) + "   GM/CC"
    lines.append(density_line.ljust(46) + fixed(density, 5))

    # Heats and the element list, then the iteration record: tens of lines before the marker.
    heat = sum(h * a / 100.0 for (_, _, h, _, _), a in zip(chosen, parts))
    atoms = gram_atoms(chosen, parts)
    if not dense:
        heats_and_atoms(lines, heat, atoms)
    psi = rng.choice([300.0, 500.0, 750.0, 1000.0, 1000.0, 1500.0, 2000.0, 3000.0]) * rng.uniform(0.95, 1.05)
    t_chamber = rng.uniform(2300.0, 3750.0) if dense else pressures_and_iterations(rng, lines, psi, heat)
    lines.append("*** CHAMBER AND EXHAUST PROPERTIES ***")
    lines.append(" ")
    lines.append("     T(K)     T(F)   P(ATM)   P(PSI) ENTHALPY ENTROPY  CP/CV    GAS    RT/V")
    entropy = rng.uniform(1.8, 2.7)
    gas = rng.uniform(2.5, 5.2)
    enthalpy = heat * 0.125 + rng.uniform(-20.0, 20.0)
    lines.append(row([fixed(t_chamber, 2), fixed((t_chamber - 273.15) * 1.8 + 32.0, 2), fixed(psi / 14.696, 2),
                      fixed(psi, 2), fixed(enthalpy, 2), fixed(entropy, 4), fixed(rng.uniform(1.12, 1.26), 4),
                      fixed(gas, 3), exponent(rng.uniform(0.8e-2, 9.9e-2))]))

    present = set(atoms)
    gases = [name for needs, names in SPECIES.items() if set(needs.split()) <= present for name in names.split()]
    solids = [name for needs, names in CONDENSED.items() if set(needs.split()) <= present for name in names]

    def species_list(heading, temperature):
        # Every species the mixture can form, with its amount (most of them traces).
        lines.append(heading)
        names = gases[:]
        rng.shuffle(names)
        if dense:
            names = names[:3]
        cells = [f"{s:<9}{exponent(rng.uniform(0.05, 1.0) ** 4 * 10.0 ** -rng.randint(0, 9))}" for s in names]
        for i in range(0, len(cells), 3):
            lines.append("   " + "   ".join(cells[i:i + 3]))
        condensed = rng.sample(solids, rng.randint(0, min(1 if dense else 3, len(solids))))
        if condensed:
            lines.append(" CONDENSED SPECIES")
            for s in condensed:
                lines.append(f"   {s:<9}{exponent(rng.uniform(0.01, 0.6))}   T = {temperature:8.2f}")
        lines.append(" ")

    species_list(" SPECIES IN THE CHAMBER  (MOLES PER 100 GRAMS)", t_chamber)
    lines.append(" THERMODYNAMIC DERIVATIVES")
    lines.append(f"   (DLV/DLP)T {rng.uniform(-1.1, -1.0):9.5f}   (DLV/DLT)P {rng.uniform(1.0, 1.6):9.5f}"
                 f"   CP {rng.uniform(0.4, 2.5):8.4f}   GAMMA S {rng.uniform(1.1, 1.25):7.4f}")
    weight = rng.uniform(19.0, 32.0)
    lines.append("THE MOL WT OF THE GAS IS".ljust(38) + fixed(weight, 3))
    lines.append(" ")
    lines.append(" EXHAUST")
    lines.append(" ")
    lines.append("     T(K)     T(F)   P(ATM)   P(PSI) ENTHALPY ENTROPY  CP/CV    GAS    RT/V")
    t_exhaust = t_chamber * rng.uniform(0.45, 0.7)
    lines.append(row([fixed(t_exhaust, 2), fixed((t_exhaust - 273.15) * 1.8 + 32.0, 2), "1.00", "14.70",
                      fixed(enthalpy - rng.uniform(150.0, 300.0), 2), fixed(entropy, 4),
                      fixed(rng.uniform(1.15, 1.30), 4), fixed(gas * rng.uniform(0.97, 1.03), 3),
                      exponent(rng.uniform(1e-4, 9.9e-4))]))
    species_list(" SPECIES IN THE EXHAUST  (MOLES PER 100 GRAMS)", t_exhaust)
    lines.append("THE MOL WT OF THE EXHAUST IS".ljust(38) + fixed(weight * rng.uniform(1.0, 1.05), 3))
    lines.append(" ")
    lines.append(" PERFORMANCE  (FROZEN, THEN SHIFTING EQUILIBRIUM)")
    lines.append(" ")
    lines.append("   IMPULSE  IS EX   T*     P*      C*    OPT-EX  D-ISP   A*M    EX-T")
    for shifting in (False, True):
        impulse = rng.uniform(200.0, 275.0)
        values = [fixed(impulse, 2), fixed(rng.uniform(5.5, 7.5), 4), fixed(t_chamber * 0.9, 2),
                  fixed(psi / 14.696 * 0.57, 3), fixed(rng.uniform(4400.0, 5400.0), 1)]
        if shifting:
            values.append(fixed(impulse * rng.uniform(0.6, 0.7), 2))
        values += [fixed(rng.uniform(5.0, 20.0), 3), fixed(impulse * density, 2),
                   exponent(rng.uniform(0.8e-2, 1.2e-2)), fixed(t_exhaust, 1)]
        lines.append(row(values, 8))
    return lines


def main(argv):
    dense = "--dense" in argv[1:]
    argv = [a for a in argv if a != "--dense"]
    if len(argv) != 4:
        sys.exit("usage: generate_print_out.py [--dense] SEED CASES OUT  (CASES: a count, or a size like 200MB)")
    rng = random.Random(int(argv[1]))
    target = argv[2].upper()
    if target.endswith("MB"):
        want_bytes, want_cases = int(float(target[:-2]) * 1_000_000), None
    else:
        want_bytes, want_cases = None, int(target)
    written = 0
    cases = 0
    with open(argv[3], "wb") as out:
        first = b" THERMOCHEMICAL EVALUATION OF PROPELLANT FORMULATIONS          RUN %04d\r\n" % rng.randint(1, 9999)
        out.write(first)
        written += len(first)
        while (cases < want_cases) if want_cases is not None else (written < want_bytes):
            cases += 1
            block = ("\r\n".join(case_lines(rng, cases, dense)) + "\r\n").encode("ascii")
            out.write(block)
            written += len(block)
    print(cases, written)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""The file mode's table as the spreadsheet users open it in reads it: LibreOffice Calc, headless.

The tool writes one table from a few print-outs; Calc imports it with the text import filter
(tab-separated under an English locale; the --decimal-comma CSV, ';'-separated, under a German
one) and saves it as flat ODF, whose XML says each cell's type. Every number field must be a
number cell holding the table's number; SOURCE and the heading row must be text; an empty
ingredient field must stay empty.

Usage: spreadsheet_import.py TOOL EXAMPLES_DIR FIXTURES_DIR
Exit status 77 (a skipped test for CTest) when no soffice is installed.
"""
import csv
import decimal
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

SKIPPED = 77
FIXED_COLUMNS = 41
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"

# The import runs: the tool's options, the file's extension, the field separator and the locale
# the numbers are read under. Calc's import takes the locale as a Windows language number (1033:
# en-US, 1031: de-DE); a language tag there is ignored without a word, and the numbers are then
# read under the machine's locale.
RUNS = [
    ("TSV, English locale", [], "tsv", "\t", 1033),
    ("CSV with decimal commas, German locale", ["--format=csv", "--decimal-comma"], "csv", ";", 1031),
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def edge_values_print_out(fixtures, folder):
    """A print-out of the modern layout whose values lie at both ends of the plain decimals of the
    shortest texts and beyond: plain with many zeros (0.000014, 0.00001, 120000000000000), and in
    the exponent form (9.9e-06, 2.5e-07, 1.5e+16), the form a spreadsheet is most likely to take
    for text."""
    with open(os.path.join(fixtures, "modern", "several_cases_lf.txt"), "rb") as source:
        bytes_ = source.read()
    for old, new in ((b"6.0021E-04", b"1.4000E-05"), (b"1.0115E-02", b"1.0000E-05"),
                     (b"3.2145E-02", b"9.9000E-06"), (b"1.0021E-02", b"2.5000E-07"),
                     (b"5012.3", b"1.2E14"), (b"5105.2", b"1.5E16")):
        if old not in bytes_:
            fail("the fixture several_cases_lf.txt no longer holds " + old.decode())
        bytes_ = bytes_.replace(old, new)
    path = os.path.join(folder, "edge values.txt")
    with open(path, "wb") as target:
        target.write(bytes_)
    return path


def table_rows(text, separator):
    """The table's rows as lists of fields (CSV by RFC 4180, TSV split at tabs)."""
    if separator == "\t":
        if not text.endswith("\n"):
            fail("the TSV table does not end with a line end")
        return [line.split("\t") for line in text[:-1].split("\n")]
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=separator, strict=True))


def sheet_cells(fods_path):
    """The first sheet's rows, each a list of (value type, value, text) with repeats expanded;
    an empty cell is (None, None, "")."""
    sheet = ElementTree.parse(fods_path).getroot().find(".//{%s}table" % TABLE)
    if sheet is None:
        fail(fods_path + " holds no sheet")
    rows = []
    for row in sheet.iter("{%s}table-row" % TABLE):
        cells = []
        for cell in row:
            if cell.tag not in ("{%s}table-cell" % TABLE, "{%s}covered-table-cell" % TABLE):
                continue
            repeat = int(cell.get("{%s}number-columns-repeated" % TABLE, "1"))
            paragraphs = ["".join(p.itertext()) for p in cell.iter("{%s}p" % TEXT)]
            entry = (cell.get("{%s}value-type" % OFFICE), cell.get("{%s}value" % OFFICE), "\n".join(paragraphs))
            # A long run of repeated empty cells fills the sheet to its last column: not needed.
            cells.extend([entry] * min(repeat, 4096))
        rows.extend([cells] * min(int(row.get("{%s}number-rows-repeated" % TABLE, "1")), 4096))
    return rows


def rounded_to_15_digits(text):
    number = decimal.Decimal(text)
    if number == 0:
        return 0.0
    last_place = decimal.Decimal(1).scaleb(number.adjusted() - 14)
    return float(number.quantize(last_place, rounding=decimal.ROUND_HALF_UP))


def check_number(where, cell, field, decimal_mark):
    value_type, value, _ = cell
    if value_type != "float":
        fail("%s: %r became a %s cell, not a number" % (where, field, value_type))
    text = field.strip()
    if decimal_mark == ",":
        if "." in text:
            fail("%s: %r has a point though the table has decimal commas" % (where, field))
        text = text.replace(",", ".")
    # Calc saves a cell's number with 15 significant digits at most, a tie rounded away from
    # zero: the table's number, so rounded, must be the cell's.
    if float(value) not in (float(text), rounded_to_15_digits(text)):
        fail("%s: %r became the number %s" % (where, field, value))


def check_text(where, cell, field):
    value_type, _, text = cell
    if value_type not in ("string", None) or (value_type is None and field != ""):
        fail("%s: %r became a %s cell, not text" % (where, field, value_type))
    if text != field:
        fail("%s: the text %r became %r" % (where, field, text))


def check_sheet(label, table, sheet, decimal_mark):
    if len(sheet) < len(table):
        fail("%s: %d rows in the sheet, %d in the table" % (label, len(sheet), len(table)))
    width = len(table[0])
    if width < 2 + FIXED_COLUMNS:
        fail("%s: only %d columns in the heading" % (label, width))
    ingredient_end = width - FIXED_COLUMNS
    checked_numbers = 0
    for r, fields in enumerate(table):
        if len(fields) != width:
            fail("%s: row %d has %d fields, the heading %d" % (label, r + 1, len(fields), width))
        cells = sheet[r] + [(None, None, "")] * max(0, width - len(sheet[r]))
        for c, field in enumerate(fields):
            where = "%s, row %d, column %d (%s)" % (label, r + 1, c + 1, table[0][c])
            if r == 0 or c == 0:
                check_text(where, cells[c], field)
            elif c < ingredient_end and c >= 2 and field == "":
                if cells[c][0] is not None:
                    fail("%s: an empty ingredient field became a %s cell" % (where, cells[c][0]))
            else:
                check_number(where, cells[c], field, decimal_mark)
                checked_numbers += 1
        for c in range(width, len(sheet[r])):
            if sheet[r][c][0] is not None:
                fail("%s, row %d: a cell beyond the table's last column" % (label, r + 1))
    for r in range(len(table), len(sheet)):
        if any(cell[0] is not None for cell in sheet[r]):
            fail("%s: a row beyond the table's last" % label)
    return checked_numbers


def convert(soffice, folder, source, separator, language):
    """Calc's import of `source` under `language`, saved as flat ODF; the path of that file."""
    profile = os.path.join(folder, "profile")
    out = os.path.join(folder, "converted")
    # Text import options: field separator, text delimiter ("), character set (76: UTF-8), first
    # line, column types (all standard), locale, quoted field as text (no), detect special
    # numbers (no: plain numbers only, as a user's default import does).
    options = "%d,34,76,1,,%d,false,false" % (ord(separator), language)
    command = [soffice, "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
               "--nologo", "--nolockcheck", "--infilter=Text - txt - csv (StarCalc):" + options,
               "--convert-to", "fods", "--outdir", out, source]
    environment = dict(os.environ, HOME=folder)
    target = os.path.join(out, os.path.splitext(os.path.basename(source))[0] + ".fods")
    # The first start of a fresh profile is slow and has been seen to end without converting:
    # one more try before giving up.
    for attempt in (1, 2):
        try:
            finished = subprocess.run(command, env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=240)
        except subprocess.TimeoutExpired:
            fail("soffice did not end within 240 s")
        if os.path.exists(target):
            return target
    fail("soffice made no %s (status %d): %s %s" % (target, finished.returncode,
                                                     finished.stdout.decode(errors="replace"),
                                                     finished.stderr.decode(errors="replace")))


def main():
    if len(sys.argv) != 4:
        fail("usage: spreadsheet_import.py TOOL EXAMPLES_DIR FIXTURES_DIR")
    tool, examples, fixtures = sys.argv[1:]
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if soffice is None:
        print("no soffice installed: skipped")
        return SKIPPED
    folder = tempfile.mkdtemp(prefix="tornevix-spreadsheet-")
    try:
        inputs = [os.path.join(examples, "PRINT.TXT"),
                  os.path.join(fixtures, "modern", "decimal_commas.txt"),
                  os.path.join(fixtures, "modern", "continued_name.txt"),
                  edge_values_print_out(fixtures, folder)]
        for label, options, extension, separator, language in RUNS:
            path = os.path.join(folder, "table." + extension)
            run = subprocess.run([tool] + options + ["-o", path] + inputs, capture_output=True)
            if run.returncode != 0 or run.stderr:
                fail("%s: the tool ended with status %d: %s" % (label, run.returncode, run.stderr.decode()))
            with open(path, encoding="utf-8", newline="") as written:
                table = table_rows(written.read(), separator)
            started = time.monotonic()
            sheet = sheet_cells(convert(soffice, folder, path, separator, language))
            numbers = check_sheet(label, table, sheet, "," if "--decimal-comma" in options else ".")
            print("%s: %d rows, %d number cells checked, imported in %.1f s"
                  % (label, len(table), numbers, time.monotonic() - started))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

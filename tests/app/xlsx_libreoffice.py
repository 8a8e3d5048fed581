#!/usr/bin/python3
"""The workbook of -o xlsx opened by LibreOffice, headless, where it is
installed: its sheets saved again as CSV against the program's own CSV of
the same run, and as a workbook of LibreOffice's own, whose outline is the
one the program wrote. Skipped (exit 77) where LibreOffice is not there.

    xlsx_libreoffice.py PROGRAM OUTLINE NAMES
"""
import csv
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM, OUTLINE, NAMES = sys.argv[1], sys.argv[2], sys.argv[3]
ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "Europe/Berlin"}
OPTIONS = ["--all", "--history=week"]
TEXTS = {"name", "notes", "period"}
# Comma, quote, UTF-8, from the first line, no quotes added, every sheet.
CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"
SOFFICE = shutil.which("soffice", path=ENV["PATH"])


def run(outline, *args):
    done = subprocess.run([PROGRAM, "-f", outline, *OPTIONS, *args], env=ENV, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def tables(text):
    return [list(csv.reader(io.StringIO(table, newline=""))) for table in text.split("\r\n\r\n")]


class LibreOffice(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def convert(self, workbook, to):
        # A profile of its own, so that no other instance's is touched or waited on.
        profile = "file://" + os.path.join(self.folder, "profile")
        out = os.path.join(self.folder, "out")
        subprocess.run([SOFFICE, "-env:UserInstallation=" + profile, "--headless", "--convert-to", to, "--outdir",
                        out, workbook], env={**ENV, "HOME": self.folder}, capture_output=True, check=True,
                       timeout=90)
        return out

    def workbook_of(self, outline):
        path = os.path.join(self.folder, "report.xlsx")
        with open(path, "wb") as workbook:
            workbook.write(run(outline, "-o", "xlsx"))
        return path

    def check_as_csv(self, outline):
        out = self.convert(self.workbook_of(outline), CSV_FILTER)
        ours = tables(run(outline, "-o", "csv").decode("utf-8"))
        for sheet, expected in zip(("Tasks", "Totals", "History"), ours):
            with open(os.path.join(out, "report-%s.csv" % sheet), encoding="utf-8", newline="") as saved:
                rows = list(csv.reader(saved))
            self.assertEqual(rows[0], expected[0])
            self.assertEqual(len(rows), len(expected))
            for row, wanted in zip(rows[1:], expected[1:]):
                for column, value, want in zip(rows[0], row, wanted):
                    with self.subTest(sheet=sheet, column=column, value=want):
                        self.check_value(column, value, want)

    def check_value(self, column, value, want):
        if column in TEXTS or not want:
            self.assertEqual(value, want)
        elif column.startswith("completed_at"):
            # The local time, without the offset that a sheet has no place for.
            self.assertEqual(value, want[:19].replace("T", " "))
        elif "_on" in column or column == "first_day":
            self.assertEqual(value, want)
        else:
            # LibreOffice writes 15 significant digits.
            self.assertTrue(math.isclose(float(value), float(want), rel_tol=1e-14), (value, want))

    def test_example_as_csv(self):
        self.check_as_csv(OUTLINE)

    def test_names_stay_text(self):
        self.check_as_csv(NAMES)

    def test_outline_is_kept(self):
        import openpyxl

        out = self.convert(self.workbook_of(NAMES), "xlsx:Calc MS Excel 2007 XML")
        sheet = openpyxl.load_workbook(os.path.join(out, "report.xlsx"))["Tasks"]
        levels = [sheet.row_dimensions[number].outline_level for number in range(2, sheet.max_row + 1)]
        self.assertEqual(levels, [0] + [1] * 7 + [2, 3, 4, 5, 6, 7, 7, 7, 7])


if __name__ == "__main__":
    if SOFFICE is None:
        print("LibreOffice (soffice) is not installed: the workbook is not opened in it, skipped")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)

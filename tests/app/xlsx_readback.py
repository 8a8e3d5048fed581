#!/usr/bin/python3
"""The workbook of -o xlsx, read back by openpyxl, against the JSON and CSV
reports of the same command line; the guarantees of standard output kept.

    xlsx_readback.py PROGRAM OUTLINE NAMES [TEST_CLASS...]

OUTLINE is the example outline; NAMES has names that a spreadsheet would
take for formulas, numbers or codes, and a chain of tasks deeper than a
sheet's outline goes.
"""
import csv
import datetime
import io
import json
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import openpyxl

PROGRAM, OUTLINE, NAMES = sys.argv[1], sys.argv[2], sys.argv[3]
ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "Europe/Berlin"}
PERIOD = ["-s", "08/10/2026", "-e", "10/21/2026"]
FIGURES = ("hours_needed", "importance", "total", "spent", "remaining", "percent_completed")
DEEPEST_OUTLINE_LEVEL = 7


def run(*args, outline=OUTLINE, env=None, **options):
    done = subprocess.run([PROGRAM, "-f", outline, *args], env=env or ENV, capture_output=True, check=False,
                          **options)
    assert done.returncode == 0, done.stderr
    return done.stdout


def workbook(*args, outline=OUTLINE):
    return openpyxl.load_workbook(io.BytesIO(run("-o", "xlsx", *args, outline=outline)))


def csv_header(*args, outline=OUTLINE):
    """The header row of the one table that the CSV of these options holds."""
    return run("-o", "csv", *args, outline=outline).decode("utf-8").split("\r\n")[0]


def unescaped(text):
    """A cell's text as a spreadsheet shows it: each "_xHHHH_" is the
    character of that code (openpyxl leaves them as written)."""
    return None if text is None else re.sub(r"_x([0-9A-Fa-f]{4})_", lambda code: chr(int(code.group(1), 16)), text)


def held(figure):
    """What the workbook holds of a double: its 16 significant digits."""
    return float("%.16g" % figure)


def pre_order(tasks):
    for task in tasks:
        yield task
        yield from pre_order(task.get("sub_tasks", []))


def local_time(instant):
    """The local time of an ISO 8601 instant with its offset, as a sheet holds it."""
    return datetime.datetime.fromisoformat(instant).replace(tzinfo=None)


class Sheets(unittest.TestCase):
    """What every sheet's cells and header are checked by."""

    def check_text(self, cell, text):
        if text == "":
            self.assertIsNone(cell.value)
        else:
            self.assertEqual(cell.data_type, "s")
            self.assertEqual(unescaped(cell.value), text)

    def check_figure(self, cell, figure):
        if figure is None:
            self.assertIsNone(cell.value)
        else:
            self.assertEqual(cell.data_type, "n")
            self.assertEqual(cell.value, held(figure))

    def check_time(self, cell, expected, number_format):
        if expected is None:
            self.assertIsNone(cell.value)
        else:
            self.assertTrue(cell.is_date)
            self.assertEqual(cell.number_format, number_format)
            self.assertEqual(cell.value, expected)

    def check_header(self, sheet, csv_header):
        self.assertEqual([cell.value for cell in sheet[1]], csv_header.split(","))
        self.assertTrue(all(cell.font.b for cell in sheet[1]))
        self.assertEqual(sheet.freeze_panes, "A2")
        self.assertEqual(sheet.auto_filter.ref, "A1:%s%d" % (chr(ord("A") + sheet.max_column - 1), sheet.max_row))


class Workbook(Sheets):
    def check_tasks(self, *args, outline=OUTLINE):
        """The Tasks sheet of a run against the JSON and CSV of the same run."""
        book = workbook(*args, outline=outline)
        document = json.loads(run("-o", "json", *args, outline=outline))
        csv_tasks = csv_header("--table=tasks", *args, outline=outline)
        flat = document["form"] == "flat"
        tasks = document["tasks"] if flat else list(pre_order(document["tasks"]))
        sheet = book["Tasks"]
        self.check_header(sheet, csv_tasks)
        header = [cell.value for cell in sheet[1]]
        rows = list(sheet.iter_rows(min_row=2))
        self.assertEqual(len(rows), len(tasks))
        for number, (row, task) in enumerate(zip(rows, tasks), start=2):
            with self.subTest(row=number, name=task["name"]):
                cells = dict(zip(header, row))
                self.check_figure(cells["level"], task["level"])
                self.check_text(cells["name"], task["name"])
                self.check_text(cells["notes"], "\n".join(task["notes"]))
                for key in FIGURES:
                    self.check_figure(cells[key], task[key])
                at, on = task["completed_at"], task["completed_on"]
                self.check_time(cells["completed_at"], at and local_time(at), "yyyy-mm-dd hh:mm:ss")
                self.check_time(cells["completed_on"], on and datetime.datetime.fromisoformat(on), "yyyy-mm-dd")
                self.check_figure(cells["id"], task["id"])
                self.check_figure(cells["parent"], task["parent"])
                self.check_text(cells["path"], " / ".join(task["path"]))
                level = 0 if flat else min(task["level"], DEEPEST_OUTLINE_LEVEL)
                self.assertEqual(sheet.row_dimensions[number].outline_level, level)
        # The button that folds a task's sub-tasks is on the task's own row.
        self.assertFalse(sheet.sheet_properties.outlinePr.summaryBelow)
        return book, document

    def test_example(self):
        book, document = self.check_tasks()
        self.assertEqual(book.sheetnames, ["Tasks"])
        levels = [task["level"] for task in pre_order(document["tasks"])]
        self.assertGreater(max(levels), 2)

    def test_every_top_task(self):
        book, document = self.check_tasks("--all")
        self.assertEqual(book.sheetnames, ["Tasks", "Totals"])
        sheet = book["Totals"]
        header = csv_header("--all", "--table=totals")
        self.check_header(sheet, header)
        self.assertEqual(sheet.max_row, 2)
        cells = dict(zip(header.split(","), sheet[2]))
        self.check_figure(cells["top_level_tasks"], len(document["tasks"]))
        for key in ("total", "spent", "remaining", "percent_completed"):
            self.check_figure(cells[key], document["totals"][key])

    def test_history(self):
        for unit in ("week", "month"):
            with self.subTest(unit=unit):
                book, document = self.check_tasks("--history=" + unit)
                self.assertEqual(book.sheetnames, ["Tasks", "History"])
                sheet = book["History"]
                header = csv_header("--history=" + unit, "--table=history")
                self.check_header(sheet, header)
                rows = list(sheet.iter_rows(min_row=2))
                self.assertEqual(len(rows), len(document["history"]))
                self.assertGreater(len(rows), 2)
                for row, period in zip(rows, document["history"]):
                    cells = dict(zip(header.split(","), row))
                    self.check_text(cells["period"], period["period"])
                    self.check_time(cells["first_day"], datetime.datetime.fromisoformat(period["first_day"]),
                                    "yyyy-mm-dd")
                    for key in ("tasks", "hours", "cumulative_hours"):
                        self.check_figure(cells[key], period[key])

    def test_forecast(self):
        """The sheet holds the CSV's one row of the forecast: days as date
        cells, or none where the JSON has none."""
        runs = (["--forecast", "--as-of=11/20/2026"], ["--forecast", "--as-of=01/05/2026", "--pace-weeks=2"])
        states = set()
        for args in runs:
            with self.subTest(args=args):
                book, document = self.check_tasks(*args)
                self.assertEqual(book.sheetnames, ["Tasks", "Forecast"])
                forecast = document["forecast"]
                sheet = book["Forecast"]
                header = csv_header(*args, "--table=forecast")
                self.check_header(sheet, header)
                self.assertEqual(sheet.max_row, 2)
                cells = dict(zip(header.split(","), sheet[2]))
                self.check_text(cells["state"], forecast["state"])
                for key in ("remaining_hours", "pace_weeks", "pace_hours_a_week", "runs"):
                    self.check_figure(cells[key], forecast[key])
                days = {key: forecast[key] for key in ("as_of", "last_completion", "date_at_pace")}
                days.update(("done_%d" % odds["percent"], odds["date"]) for odds in forecast["done_by"])
                self.assertEqual(len(days) + 5, len(cells))
                for key, day in days.items():
                    self.check_time(cells[key], day and datetime.datetime.fromisoformat(day), "yyyy-mm-dd")
                states.add(forecast["state"])
        self.assertEqual(states, {"dated", "no_pace"})

    def test_period(self):
        for period in (PERIOD, ["--period=2026-09"]):
            with self.subTest(period=period):
                _, document = self.check_tasks(*period)
                self.assertEqual(document["form"], "flat")
                self.assertGreater(len(document["tasks"]), 1)

    def test_names_that_look_like_formulas_stay_text(self):
        book, _ = self.check_tasks(outline=NAMES)
        sheet = book["Tasks"]
        names = [cell.value for cell in sheet["B"][1:]]
        for name in ("=1+2", "+41", "@SUM(A1)", "-3", '=HYPERLINK("x")'):
            self.assertIn(name, names)
        self.assertEqual(sheet["C2"].value, '=HYPERLINK("http://example.invalid/","click")')
        # No cell of the sheet is a formula.
        self.assertEqual({cell.data_type for row in sheet.iter_rows() for cell in row} - {"n", "s", "d"}, set())
        # Read by a spreadsheet, the written codes give back the text.
        self.assertIn("_x0041_ stays, CR\rand tab\ttoo", [unescaped(name) for name in names])
        self.assertIn("noncharacter \uffff kept", [unescaped(name) for name in names])
        levels = [sheet.row_dimensions[number].outline_level for number in range(2, sheet.max_row + 1)]
        self.assertEqual(levels[-4:], [7, 7, 7, 7])
        # Either side of the night the clocks go forward.
        self.assertEqual(sheet["F3"].value, datetime.datetime(2026, 3, 29, 1, 30))
        self.assertEqual(sheet["F4"].value, datetime.datetime(2026, 3, 29, 3, 30))


class Summary(Sheets):
    """The sheet of the table of hours by project against its CSV and JSON."""

    def check_summary(self, *args, outline=OUTLINE):
        book = workbook("--summary", *args, outline=outline)
        self.assertEqual(book.sheetnames, ["Summary"])
        document = json.loads(run("-o", "json", "--summary", *args, outline=outline))
        table = list(csv.reader(io.StringIO(run("-o", "csv", "--summary", *args, outline=outline).decode("utf-8"),
                                            newline="")))
        sheet = book["Summary"]
        self.check_header(sheet, ",".join(table[0]))
        rows = list(sheet.iter_rows(min_row=2))
        self.assertEqual(len(rows), len(table) - 1)
        self.assertEqual(len(rows), len(document["rows"]) + 1)
        for number, (row, fields) in enumerate(zip(rows, table[1:]), start=2):
            with self.subTest(row=number, name=fields[1]):
                self.assertEqual(len(row), len(fields))
                for column, (cell, field) in enumerate(zip(row, fields)):
                    if column == 1:
                        self.check_text(cell, field)
                    else:
                        self.check_figure(cell, float(field) if field else None)
        # The levels as the outline's, the sums last and outside it.
        levels = [sheet.row_dimensions[number].outline_level for number in range(2, sheet.max_row + 1)]
        self.assertEqual(levels, [min(row["level"], DEEPEST_OUTLINE_LEVEL) for row in document["rows"]] + [0])
        self.assertFalse(sheet.sheet_properties.outlinePr.summaryBelow)
        last = dict(zip(table[0], rows[-1]))
        self.assertIsNone(last["level"].value)
        self.assertEqual(last["name"].value, "Sum")
        for key in ("done_hours", "done_tasks", "total", "spent", "remaining", "percent_completed"):
            self.check_figure(last[key], document["totals"][key])
        self.assertEqual({cell.data_type for row in sheet.iter_rows() for cell in row} - {"n", "s"}, set())
        return document

    def test_example(self):
        for args in ([], ["--depth=3"], ["--history=week"], ["--history=month", *PERIOD], PERIOD):
            with self.subTest(args=args):
                document = self.check_summary(*args)
                self.assertGreater(len(document["rows"]), 1)
                if "--history=week" in args:
                    self.assertGreater(len(document["totals"]["periods"]), 2)

    def test_forecasts(self):
        """The sheet Forecast holds the rows of the CSV's table of forecasts:
        the tops' first, then each row one level below its top."""
        args = ("--summary", "--forecast", "--as-of=10/01/2026")
        book = workbook(*args)
        self.assertEqual(book.sheetnames, ["Summary", "Forecast"])
        table = list(csv.reader(io.StringIO(run("-o", "csv", "--table=forecast", *args).decode("utf-8"),
                                            newline="")))
        document = json.loads(run("-o", "json", *args))
        sheet = book["Forecast"]
        self.check_header(sheet, ",".join(table[0]))
        rows = list(sheet.iter_rows(min_row=2))
        self.assertEqual(len(rows), len(table) - 1)
        self.assertEqual(len(rows), 1 + sum(1 for row in document["rows"] if row["level"] == 1))
        days = {"as_of", "last_completion", "date_at_pace", "done_50", "done_85", "done_95"}
        for row, fields in zip(rows, table[1:]):
            with self.subTest(path=fields[1]):
                for key, cell, field in zip(table[0], row, fields):
                    if key in ("path", "state"):
                        self.check_text(cell, field)
                    elif key in days:
                        self.check_time(cell, datetime.datetime.fromisoformat(field) if field else None, "yyyy-mm-dd")
                    else:
                        self.check_figure(cell, float(field) if field else None)
        self.assertEqual([row[3].value for row in rows], [line[3] for line in table[1:]])

    def test_names_and_a_chain_deeper_than_the_outline(self):
        document = self.check_summary("--depth=12", outline=NAMES)
        names = [row["name"] for row in document["rows"]]
        self.assertIn("=1+2", names)
        self.assertGreater(max(row["level"] for row in document["rows"]), DEEPEST_OUTLINE_LEVEL)


class StandardOutput(unittest.TestCase):
    def test_terminal_is_refused(self):
        main, terminal = pty.openpty()
        try:
            done = subprocess.run([PROGRAM, "-f", OUTLINE, "-o", "xlsx"], env=ENV, stdout=terminal,
                                  stderr=subprocess.PIPE, check=False)
            os.set_blocking(main, False)
            try:
                shown = os.read(main, 65536)
            except BlockingIOError:
                shown = b""
        finally:
            os.close(main)
            os.close(terminal)
        self.assertEqual(done.returncode, 4)
        self.assertEqual(shown, b"")
        lines = done.stderr.decode("utf-8").splitlines()
        self.assertRegex(lines[-1], r"^\d\d:\d\d:\d\d: Error: Won't write a workbook to a terminal: "
                                    r"redirect standard output to a file, terminating$")

    def test_temporary_folder_is_left_as_it_was(self):
        with tempfile.TemporaryDirectory() as folder:
            out = run("-o", "xlsx", env={**ENV, "TMPDIR": folder})
            self.assertEqual(os.listdir(folder), [])
            self.assertEqual(openpyxl.load_workbook(io.BytesIO(out)).sheetnames, ["Tasks"])

    def test_missing_temporary_folder_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "gone")
            done = subprocess.run([PROGRAM, "-f", OUTLINE, "-o", "xlsx"], env={**ENV, "TMPDIR": missing},
                                  capture_output=True, check=False)
        self.assertEqual(done.returncode, 4)
        self.assertEqual(done.stdout, b"")
        self.assertRegex(done.stderr.decode("utf-8").splitlines()[-1],
                         r": Error: Can't make a temporary file in '%s', terminating$" % re.escape(missing))

    def test_report_going_to_the_input_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            outline = os.path.join(folder, "outline.xml")
            shutil.copy(OUTLINE, outline)
            with open(outline, "ab") as output:
                done = subprocess.run([PROGRAM, "-f", outline, "-o", "xlsx"], env=ENV, stdout=output,
                                      stderr=subprocess.PIPE, check=False)
            with open(outline, "rb") as copy, open(OUTLINE, "rb") as original:
                self.assertEqual(copy.read(), original.read())
        self.assertEqual(done.returncode, 4)

    def test_closed_standard_output_fails_the_run(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run([PROGRAM, "-f", OUTLINE, "-o", "xlsx"], env=ENV, stdout=full,
                                  stderr=subprocess.PIPE, check=False)
        self.assertEqual(done.returncode, 4)
        self.assertTrue(done.stderr.decode("utf-8").splitlines()[-1].endswith(
            ": Error: Can't write the report to standard output, terminating"))


class RowLimit(unittest.TestCase):
    # A sheet's rows, the header row among them.
    SHEET_ROWS = 1048576

    def test_more_tasks_than_a_sheet_holds_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            outline = os.path.join(folder, "outline.xml")
            with open(outline, "w", encoding="ascii") as out:
                # The top task and its sub-tasks: one row more than the sheet has below its header.
                out.write("<varnolt-exchange><outline><task>")
                out.write("<task/>" * (self.SHEET_ROWS - 1))
                out.write("</task></outline></varnolt-exchange>")
            spool = os.path.join(folder, "spool")
            os.mkdir(spool)
            done = subprocess.run([PROGRAM, "-f", outline, "-o", "xlsx"], env={**ENV, "TMPDIR": spool},
                                  capture_output=True, check=False)
            self.assertEqual(os.listdir(spool), [])
        self.assertEqual(done.returncode, 4)
        self.assertEqual(done.stdout, b"")
        self.assertTrue(done.stderr.decode("utf-8").splitlines()[-1].endswith(
            ": Error: Can't write the workbook: a sheet holds 1048575 rows below its header, terminating"))


if __name__ == "__main__":
    # The names of the test classes to run may follow the files; all of them when none do.
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)

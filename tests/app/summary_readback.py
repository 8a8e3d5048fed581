#!/usr/bin/python3
"""The table of hours by project (--summary) in every format, each read back
by its real client: Python's csv and json modules (the JSON lines as well) and jq, the page in
headless chromium, and the text form taken apart into its bands at several
console widths, all against one another for the same run.

    summary_readback.py PROGRAM EXAMPLE THREE_TOPS
"""
import csv
import datetime
import html.parser
import io
import json
import re
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM, EXAMPLE, THREE_TOPS = sys.argv[1], sys.argv[2], sys.argv[3]
ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "Europe/Berlin"}
FIGURES = ["Done", "Tasks", "Total", "Remaining", "Completed"]


def run(outline, *args):
    done = subprocess.run([PROGRAM, "-f", outline, "--summary", *args], env=ENV, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout.decode("utf-8")


def rounded(value):
    """A figure as the text form writes it: 6 significant digits."""
    return "%g" % float(value)


def bands_of(text):
    """The bands of the text table: each its headings and its rows, every
    row a name and its cells."""
    bands = []
    for block in text.rstrip("\n").split("\n\n"):
        lines = block.split("\n")
        bands.append(lines)
    return bands


def split_row(line, name_width):
    return line[:name_width].rstrip(" "), line[name_width:].split()


def reassemble(text, columns):
    """The whole table from its bands: the headings in order, and for each
    row its name as shown and all its cells. Checks that every line fits
    the columns and that every band has the same names."""
    bands = bands_of(text)
    names, headings, cells = None, [], None
    for band in bands:
        assert band[0].startswith("Task"), band[0]
        for line in band:
            assert len(line) <= columns, "%d > %d: %r" % (len(line), columns, line)
        # The first column ends with its heading and its cells; the name
        # column ends two spaces before the widest of them.
        heading = band[0][4:].split()[0]
        edge = band[0].index(heading, 4) + len(heading)
        width = max(len(line[:edge].split()[-1]) for line in band)
        name_width = edge - width - 2
        band_names = [split_row(line, name_width)[0] for line in band[1:]]
        band_cells = [split_row(line, name_width)[1] for line in band[1:]]
        if names is None:
            names, cells = band_names, band_cells
        else:
            assert band_names == names, (band_names, names)
            for row, more in zip(cells, band_cells):
                row.extend(more)
        headings.extend(band[0][name_width:].split())
    return names, headings, cells


class TextForm(unittest.TestCase):
    def check_against_csv(self, outline, columns, *args):
        text = run(outline, "-c", str(columns), *args)
        rows = list(csv.DictReader(io.StringIO(run(outline, "-o", "csv", *args), newline="")))
        names, headings, cells = reassemble(text, columns)
        self.assertEqual(len(names), len(rows))
        for name, row in zip(names, rows):
            if row["level"]:
                indent = 3 * int(row["level"])
                self.assertTrue(name.startswith(" " * indent), name)
                # A cut name is the whole name's beginning.
                self.assertTrue(row["name"].startswith(name[indent:]), (name, row["name"]))
            else:
                self.assertEqual(name, "Sum")
        return text, headings, cells, rows

    def test_example_at_three_widths(self):
        for columns in (40, 75, 200):
            with self.subTest(columns=columns):
                text, headings, cells, rows = self.check_against_csv(EXAMPLE, columns)
                self.assertEqual(headings, FIGURES)
                for row, shown in zip(rows, cells):
                    self.assertEqual(shown, [rounded(row["done_hours"]), row["done_tasks"], rounded(row["total"]),
                                             rounded(row["remaining"]), rounded(row["percent_completed"]) + "%"])
                # One band where the names fit beside all the figures, more
                # where they do not.
                self.assertEqual(len(bands_of(text)), {40: 3, 75: 1, 200: 1}[columns])
                if columns == 200:
                    self.assertIn("Move the workshop to the new building  ", text)

    def test_a_year_of_weeks(self):
        with tempfile.TemporaryDirectory(prefix="summary-year-") as work:
            outline = os.path.join(work, "year.xml")
            with open(outline, "w", encoding="utf-8") as out:
                out.write(year_outline())
            for columns in (75, 200):
                with self.subTest(columns=columns):
                    text, headings, cells, rows = self.check_against_csv(outline, columns, "--history=week")
                    weeks = ["2025-W%02d" % week for week in range(1, 53)]
                    self.assertEqual(headings, weeks + ["Total", "Average"])
                    self.assertGreater(len(bands_of(text)), 1)
                    for row, shown in zip(rows, cells):
                        self.assertEqual(shown, [rounded(row[week]) for week in weeks] +
                                         [rounded(row["done_hours"]), rounded(row["average_hours"])])
                    # Every week has work in the sums' row.
                    self.assertTrue(all(float(rows[-1][week]) > 0 for week in weeks))

    def test_names_cut_at_a_character(self):
        with tempfile.TemporaryDirectory(prefix="summary-utf8-") as work:
            outline = os.path.join(work, "names.xml")
            with open(outline, "w", encoding="utf-8") as out:
                out.write("<?xml version='1.0' encoding='utf-8'?><varnolt-exchange><outline>"
                          "<task><name>Überprüfung der Geräte – Ölwechsel</name>"
                          "<task effort='1' completed='2026-03-02T10:00:00'><name>日本語の名前がとても長いです</name></task>"
                          "</task></outline></varnolt-exchange>")
            done = subprocess.run([PROGRAM, "-f", outline, "--summary", "-c", "40"], env=ENV, capture_output=True)
            text = done.stdout.decode("utf-8")  # fails on a name cut inside a character
            for line in text.split("\n"):
                self.assertLessEqual(len(line), 40, line)
            self.assertIn("Überprüfung", text)


def year_outline():
    """A top with a project a quarter, a task completed every week of the
    ISO year 2025, which has 52 weeks from Monday 30 December 2024."""
    first = datetime.date(2024, 12, 30)
    parts = ["<?xml version='1.0' encoding='utf-8'?><varnolt-exchange><outline><task><name>Year</name>"]
    for quarter in range(4):
        parts.append("<task><name>Quarter %d project</name>" % (quarter + 1))
        for week in range(13 * quarter, 13 * quarter + 13):
            day = first + datetime.timedelta(days=7 * week + week % 5)
            parts.append("<task effort='%d.25' completed='%sT10:00:00'><name>w%d</name></task>"
                         % (week % 4 + 1, day.isoformat(), week + 1))
        parts.append("</task>")
    parts.append("</task></outline></varnolt-exchange>")
    return "".join(parts)


class DataForms(unittest.TestCase):
    """CSV and JSON of the same run agree, and their sums' row adds up the tops."""

    def test_csv_and_json_agree(self):
        for args in ([], ["--history=month"], ["--history=week", "--period=2026-10"], ["--depth=2"]):
            with self.subTest(args=args):
                rows = list(csv.DictReader(io.StringIO(run(EXAMPLE, "-o", "csv", *args), newline="")))
                document = json.loads(run(EXAMPLE, "-o", "json", *args))
                self.assertEqual(document["form"], "summary")
                self.assertEqual(len(rows), len(document["rows"]) + 1)
                for row, item in zip(rows, document["rows"]):
                    self.assertEqual(int(row["level"]), item["level"])
                    self.assertEqual(row["name"], item["name"])
                    self.assertEqual(item["path"][-1], item["name"])
                    self.assertEqual(len(item["path"]), item["level"] + 1)
                    self.assertEqual(float(row["done_hours"]), item["done_hours"])
                    self.assertEqual(int(row["done_tasks"]), item["done_tasks"])
                    self.assertEqual(float(row["total"]), item["total"])
                    for period in item.get("periods", []):
                        self.assertEqual(float(row[period["period"]]), period["hours"])
                    if "periods" in item:
                        # The periods add up to the row's hours done.
                        self.assertAlmostEqual(sum(p["hours"] for p in item["periods"]), item["done_hours"])
                        self.assertEqual(sum(p["tasks"] for p in item["periods"]), item["done_tasks"])
                tops = [item for item in document["rows"] if item["level"] == 0]
                self.assertEqual(document["totals"]["done_hours"], sum(item["done_hours"] for item in tops))
                self.assertEqual(rows[-1]["name"], "Sum")
                self.assertEqual(float(rows[-1]["done_hours"]), document["totals"]["done_hours"])

    def test_lines_hold_the_document(self):
        """One object a line: the rows in order, then the document's other members."""
        for outline, args in ((EXAMPLE, ["--history=week", "--forecast", "--as-of=11/20/2026"]),
                              (THREE_TOPS, ["--all", "--depth=2", "--period=2026"])):
            with self.subTest(outline=outline, args=args):
                document = json.loads(run(outline, "-o", "json", *args))
                lines = [json.loads(line) for line in run(outline, "-o", "jsonl", *args).splitlines()]
                self.assertEqual([line.pop("type") for line in lines], ["row"] * len(document["rows"]) + ["totals"])
                self.assertEqual(lines[:-1], document.pop("rows"))
                self.assertEqual(lines[-1], document)

    def test_three_tops_sums(self):
        document = json.loads(run(THREE_TOPS, "-o", "json", "--all", "--depth=0"))
        self.assertEqual(document["totals"]["top_level_tasks"], 3)
        self.assertEqual([item["level"] for item in document["rows"]], [0, 0, 0])
        self.assertEqual(document["totals"]["done_tasks"], sum(item["done_tasks"] for item in document["rows"]))

    def test_jq_reads_the_rows(self):
        if shutil.which("jq") is None:
            self.skipTest("jq is not installed")
        output = run(EXAMPLE, "-o", "json", "--history=week")
        done = subprocess.run(["jq", "-r", "[.rows[] | .periods | map(.hours) | add] | add"],
                              input=output.encode(), capture_output=True, check=True)
        document = json.loads(output)
        self.assertEqual(float(done.stdout), sum(sum(p["hours"] for p in item["periods"]) for item in document["rows"]))

    def test_period_without_summary(self):
        """A period's sums beside the whole outline's in the JSON report."""
        env = dict(ENV)
        done = subprocess.run([PROGRAM, "-f", EXAMPLE, "-o", "json", "--period=2026-10"], env=env, capture_output=True)
        document = json.loads(done.stdout)
        self.assertEqual(document["period_totals"]["tasks"], len(document["tasks"]))
        self.assertEqual(document["period_totals"]["hours"], sum(task["hours_needed"] for task in document["tasks"]))
        # The page's head says the same beside the outline's figures.
        page = subprocess.run([PROGRAM, "-f", EXAMPLE, "-o", "html", "--period=2026-10"], env=env,
                              capture_output=True).stdout.decode("utf-8")
        head = re.search(r'<p class="period-totals">(.*?)</p>', page).group(1)
        self.assertEqual(re.sub(r"<[^>]*>", "", head),
                         "Done in the period: %g h in %d tasks" % (document["period_totals"]["hours"],
                                                                  document["period_totals"]["tasks"]))


class Dom(html.parser.HTMLParser):
    """The rows of the table and the bars of the chart, as the browser has them."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.rows, self.bars, self.cell = [], [], None
        self.in_tbody = self.in_tfoot = False
        self.feed(text)

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag in ("tbody", "tfoot"):
            setattr(self, "in_" + tag, True)
        elif tag == "tr" and (self.in_tbody or self.in_tfoot):
            self.rows.append([])
        elif tag in ("th", "td") and self.rows and (self.in_tbody or self.in_tfoot):
            self.cell = ""
            self.cell_valued = False
        elif tag == "data" and self.cell is not None:
            self.rows[-1].append(("value", attributes["value"]))
            self.cell_valued = True
        elif tag == "rect" and "data-hours" in attributes:
            self.bars.append((int(attributes["data-series"]), attributes["data-period"],
                              float(attributes["data-hours"]), float(attributes["height"])))

    def handle_endtag(self, tag):
        if tag in ("tbody", "tfoot"):
            setattr(self, "in_" + tag, False)
        elif tag in ("th", "td") and self.cell is not None:
            # A figure whose text is exact carries no <data>: its text is its value.
            if not self.cell_valued and re.fullmatch(r"-?[0-9.]+(e[-+]?[0-9]+)?", self.cell.strip()):
                self.rows[-1].append(("value", self.cell.strip()))
            self.rows[-1].append(("text", self.cell.strip()))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def chromium_dom(path, work):
    profile = tempfile.mkdtemp(dir=work)
    command = ["chromium", "--headless", "--disable-gpu", "--disable-background-networking", "--no-first-run",
               "--user-data-dir=" + profile, "--dump-dom", "file://" + path]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    done = subprocess.run(command, capture_output=True, timeout=60, check=True)
    return Dom(done.stdout.decode("utf-8"))


class Page(unittest.TestCase):
    def test_rows_and_chart_in_the_browser(self):
        if shutil.which("chromium") is None:
            self.skipTest("chromium is not installed: scripts/install-deps.sh installs it")
        args = ["--history=week", "--period=2026-08-01..2026-10-31"]
        document = json.loads(run(EXAMPLE, "-o", "json", *args))
        with tempfile.TemporaryDirectory(prefix="summary-page-") as work:
            path = os.path.join(work, "summary.html")
            with open(path, "w", encoding="utf-8") as page:
                page.write(run(EXAMPLE, "-o", "html", *args))
            dom = chromium_dom(path, work)
        # One table row a summary row, and the sums' row.
        self.assertEqual(len(dom.rows), len(document["rows"]) + 1)
        for cells, item in zip(dom.rows, document["rows"]):
            self.assertEqual(cells[0], ("text", item["name"]))
            values = [float(value) for kind, value in cells if kind == "value"]
            self.assertEqual(values[0], item["done_hours"])
            self.assertEqual(values[-len(item["periods"]) - 1:-1], [p["hours"] for p in item["periods"]])
        # The chart stacks the rows below the top: each piece is a row's
        # week, and a piece's height is its hours on one scale.
        series = [item for item in document["rows"] if item["level"] == 1]
        expected = {(index, period["period"]): period["hours"]
                    for index, item in enumerate(series) for period in item["periods"] if period["hours"] > 0}
        self.assertEqual({(s, p): h for s, p, h, _ in dom.bars}, expected)
        # Heights are written to a hundredth of a unit.
        _, _, most, tallest = max(dom.bars, key=lambda bar: bar[2])
        for _, label, hours, height in dom.bars:
            self.assertAlmostEqual(height, hours * tallest / most, delta=0.01, msg=label)
        self.assertTrue(all(label.startswith("2026-W") for _, label, _, _ in dom.bars))

    def test_forecast_days_beside_the_first_level_rows(self):
        """With a forecast, the rows one level below the top end with their
        days by which 50, 85 and 95 % of the runs are done, or why there
        are none; the other rows with empty cells; the tops' forecast
        follows the table."""
        args = ["--forecast", "--as-of=10/01/2026", "--depth=2"]
        document = json.loads(run(EXAMPLE, "-o", "json", *args))
        page = run(EXAMPLE, "-o", "html", *args)
        dom = Dom(page)
        reasons = {"nothing_remaining": ["nothing remaining"], "no_pace": ["no pace yet"]}
        states = set()
        for cells, item in zip(dom.rows, document["rows"]):
            texts = [value for kind, value in cells if kind == "text"]
            if item["level"] != 1:
                self.assertEqual(texts[-3:], ["", "", ""], item["name"])
                continue
            forecast = item["forecast"]
            states.add(forecast["state"])
            expected = reasons.get(forecast["state"]) or [odds["date"] for odds in forecast["done_by"]]
            self.assertEqual(texts[-len(expected):], expected, item["name"])
        self.assertEqual(states, {"nothing_remaining", "dated", "no_pace"})
        self.assertEqual([value for kind, value in dom.rows[-1] if kind == "text"][-3:], ["", "", ""])
        self.assertIn("<h2>Forecast</h2>", page)
        self.assertIn(html.escape(document["forecast"]["text"], quote=False), page)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

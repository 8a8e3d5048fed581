#!/usr/bin/python3
"""The forecast of the JSON report read back by Python's json module: its
weeks against the history of the same run, its days by datetime; and the
forecasts of the summary's rows one level below their tops, in its JSON
against its CSV table by Python's csv module, its text lines and the
forecast of each row's task reported alone.

    forecast_readback.py PROGRAM OUTLINE THREE_TOPS
"""
import csv
import datetime
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM, OUTLINE, THREE_TOPS = sys.argv[1], sys.argv[2], sys.argv[3]
ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "America/New_York"}


def output(path, *args):
    done = subprocess.run([PROGRAM, "-f", path, *args], env=ENV, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout.decode("utf-8")


def report(path, *args):
    return json.loads(output(path, "-o", "json", *args))


def day(text):
    return datetime.date.fromisoformat(text)


class ForecastReadBack(unittest.TestCase):
    def test_weeks_are_the_historys_and_the_days_sundays(self):
        document = report(OUTLINE, "--forecast", "--as-of=11/20/2026", "--history=week")
        forecast = document["forecast"]
        self.assertEqual(forecast["as_of"], "2026-11-20")
        self.assertEqual(forecast["state"], "dated")
        self.assertEqual(forecast["pace_weeks"], 12)
        self.assertEqual(forecast["runs"], 10000)
        weeks = forecast["weeks"]
        self.assertEqual(len(weeks), 12)
        history = {row["period"]: row["hours"] for row in document["history"]}
        first = day(weeks[0]["first_day"])
        # Twelve whole weeks, the last the one before the week of 20 November.
        self.assertEqual(first, datetime.date(2026, 11, 16) - datetime.timedelta(weeks=12))
        for index, week in enumerate(weeks):
            monday = first + datetime.timedelta(weeks=index)
            self.assertEqual(day(week["first_day"]), monday)
            year, number, _ = monday.isocalendar()
            self.assertEqual(week["week"], "%04d-W%02d" % (year, number))
            self.assertEqual(week["hours"], history.get(week["week"], 0))
        self.assertAlmostEqual(forecast["pace_hours_a_week"], sum(week["hours"] for week in weeks) / 12)
        # Every task is completed by 20 November or not at all.
        self.assertEqual(forecast["remaining_hours"], document["tasks"][0]["remaining"])
        self.assertEqual(forecast["last_completion"], "2026-11-05")
        days = [day(odds["date"]) for odds in forecast["done_by"]]
        self.assertEqual([odds["percent"] for odds in forecast["done_by"]], [50, 85, 95])
        self.assertEqual(days, sorted(days))
        for done in days + [day(forecast["date_at_pace"])]:
            self.assertEqual(done.isoweekday(), 7)
            self.assertIn(done.isoformat(), forecast["text"])

    def test_nothing_remaining_has_no_days(self):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as outline:
            outline.write("<varnolt-exchange><outline><task effort='1' completed='2026-10-07T10:00:00'>"
                          "<task effort='2' completed='2026-10-09T18:00:00'/></task></outline></varnolt-exchange>")
        try:
            forecast = report(outline.name, "--forecast", "--as-of=2026-11-01", "--pace-weeks=520")["forecast"]
        finally:
            os.unlink(outline.name)
        self.assertEqual(forecast["state"], "nothing_remaining")
        self.assertEqual(forecast["remaining_hours"], 0)
        self.assertEqual(forecast["last_completion"], "2026-10-09")
        self.assertEqual(len(forecast["weeks"]), 520)
        self.assertIsNone(forecast["date_at_pace"])
        self.assertEqual([odds["date"] for odds in forecast["done_by"]], [None, None, None])
        self.assertEqual(forecast["text"], "nothing remaining; done on 2026-10-09, the day of the last completion")


def csv_day(forecast, key):
    """A day of the JSON's forecast as the CSV writes it: empty for null."""
    return forecast[key] or ""


def row_days(forecast):
    return [odds["date"] for odds in forecast["done_by"]]


class SummaryForecasts(unittest.TestCase):
    AS_OF = "--as-of=10/01/2026"

    def first_level_rows(self, document):
        rows = [row for row in document["rows"] if row["level"] == 1]
        self.assertTrue(rows)
        for row in document["rows"]:
            self.assertEqual("forecast" in row, row["level"] == 1, row["name"])
        return rows

    def test_json_and_csv_agree_and_the_tops_forecast_stays(self):
        for path, args in ((OUTLINE, ["--depth=2"]), (THREE_TOPS, ["--all"])):
            with self.subTest(path=path):
                options = ["--summary", "--forecast", self.AS_OF, *args]
                document = report(path, *options)
                self.assertEqual(document["forecast"], report(path, "--forecast", self.AS_OF, *args)["forecast"])
                table = list(csv.DictReader(io.StringIO(output(path, "-o", "csv", "--table=forecast", *options),
                                                        newline="")))
                rows = self.first_level_rows(document)
                self.assertEqual(len(table), len(rows) + 1)
                tops = [row for row in document["rows"] if row["level"] == 0]
                self.assertEqual(table[0]["level"], "0" if len(tops) == 1 else "")
                self.assertEqual(table[0]["path"], tops[0]["name"] if len(tops) == 1 else "")
                for line, forecast in zip(table, [document["forecast"]] + [row["forecast"] for row in rows]):
                    self.assertEqual(line["state"], forecast["state"])
                    self.assertEqual(float(line["remaining_hours"]), forecast["remaining_hours"])
                    self.assertEqual(float(line["pace_hours_a_week"]), forecast["pace_hours_a_week"])
                    for key in ("as_of", "last_completion", "date_at_pace"):
                        self.assertEqual(line[key], csv_day(forecast, key))
                    self.assertEqual([line["done_50"], line["done_85"], line["done_95"]],
                                     [day or "" for day in row_days(forecast)])
                for line, row in zip(table[1:], rows):
                    self.assertEqual(line["level"], "1")
                    self.assertEqual(line["path"], " / ".join(row["path"]))
                    # A row's remaining hours are its own, with those done after the as-of day.
                    self.assertGreaterEqual(row["forecast"]["remaining_hours"], row["remaining"])
                self.assertEqual({row["forecast"]["state"] for row in rows} & {"dated", "no_pace"},
                                 {"dated", "no_pace"} if path == OUTLINE else {"dated"})

    def test_a_rows_forecast_is_that_of_its_task_alone(self):
        document = report(OUTLINE, "--summary", "--forecast", self.AS_OF)
        for row in self.first_level_rows(document):
            with self.subTest(row=row["name"]):
                path = "/".join(name.replace("\\", "\\\\").replace("/", "\\/") for name in row["path"])
                alone = report(OUTLINE, "--forecast", self.AS_OF, "--task=" + path)["forecast"]
                self.assertEqual(row["forecast"], alone)

    def test_text_lines_name_each_row_beside_its_days(self):
        document = report(OUTLINE, "--summary", "--forecast", self.AS_OF)
        rows = self.first_level_rows(document)
        reasons = {"nothing_remaining": "nothing remaining", "no_pace": "no pace yet"}
        for columns in (200, 80, 40):
            with self.subTest(columns=columns):
                text = output(OUTLINE, "--summary", "--forecast", self.AS_OF, "-c", str(columns))
                blocks = text.rstrip("\n").split("\n\n")
                self.assertEqual(blocks[-2], "Forecast: " + document["forecast"]["text"])
                lines = blocks[-1].split("\n")
                self.assertTrue(lines[0].startswith("Forecast by task"))
                for line in lines[1:]:
                    self.assertLessEqual(len(line), columns, line)
                side_by_side = len(lines) == len(rows) + 1
                if not side_by_side:
                    # A name on a line of its own, its days indented below it.
                    self.assertEqual(len(lines), 2 * len(rows) + 2)
                    lines = [lines[0] + lines[1]] + [lines[i] + lines[i + 1] for i in range(2, len(lines), 2)]
                self.assertEqual(lines[0].split()[3:], ["50", "%", "85", "%", "95", "%"])
                for line, row in zip(lines[1:], rows):
                    forecast = row["forecast"]
                    cells = reasons.get(forecast["state"]) or "  ".join(row_days(forecast))
                    self.assertTrue(line.endswith(cells), (line, cells))
                    self.assertTrue(row["name"].startswith(line[:-len(cells)].strip()), (line, row["name"]))
                    self.assertEqual(side_by_side, columns >= 80)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

#!/usr/bin/python3
"""Every table that the CSV report can hold, read by pandas and by Python's
csv module: one table a document, each field with the type of its column,
every row as long as the header, the values those of the JSON report of the
same run.

    csv_tables_readback.py PROGRAM OUTLINE THREE_TOPS

OUTLINE has notes and completions in summer and in winter time; THREE_TOPS
has three top-level tasks.
"""
import csv
import datetime
import io
import json
import subprocess
import sys
import unittest

import pandas
from pandas.api import types

PROGRAM, OUTLINE, THREE_TOPS = sys.argv[1:4]
ZONE = "Europe/Berlin"

# The runs of each table: its outline and the options beside -o.
TASK_RUNS = [
    (OUTLINE, []),
    (OUTLINE, ["--period=2026-09"]),
    # The other tables that the run makes stay out of the tasks' table.
    (THREE_TOPS, ["--all", "--history=week"]),
    (OUTLINE, ["--all", "--history=month", "--table=tasks"]),
]
HISTORY_RUNS = [
    (OUTLINE, ["--history=week", "--table=history"]),
    (OUTLINE, ["--history=month", "--period=2026", "--table=history"]),
    (THREE_TOPS, ["--all", "--depth=1", "--history=week", "--table=history"]),
]
TOTALS_RUNS = [
    (THREE_TOPS, ["--all", "--table=totals"]),
    (OUTLINE, ["--all", "--history=week", "--depth=0", "--table=totals"]),
]
# A forecast with its dates, and one before any week with hours done: no
# pace, so its columns of dates hold gaps alone.
FORECAST_RUNS = [
    (OUTLINE, ["--forecast", "--as-of=11/20/2026", "--history=week", "--table=forecast"]),
    (OUTLINE, ["--forecast", "--as-of=01/05/2026", "--pace-weeks=2", "--table=forecast"]),
]
FORECAST_HEADER = ("as_of,state,remaining_hours,last_completion,pace_weeks,pace_hours_a_week,runs,date_at_pace,"
                   "done_50,done_85,done_95")
FIGURES = ["total", "spent", "remaining", "percent_completed"]


def run(outline, *args):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": ZONE}
    done = subprocess.run([PROGRAM, "-f", outline, *args], env=env, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def json_of(outline, args):
    """The JSON report of the same run: --table is the CSV's alone."""
    return json.loads(run(outline, "-o", "json", *[arg for arg in args if not arg.startswith("--table")]))


def pre_order(tasks):
    for task in tasks:
        yield task
        yield from pre_order(task.get("sub_tasks", []))


def instant(text):
    return None if text is None else datetime.datetime.fromisoformat(text).astimezone(datetime.timezone.utc)


class CsvTables(unittest.TestCase):
    def read(self, outline, args, header):
        """The CSV of the run, checked as one table of `header`, as pandas
        reads it."""
        out = run(outline, "-o", "csv", *args)
        # No byte-order mark: the header's first name comes first.
        self.assertTrue(out.startswith(header.encode() + b"\r\n"), out[:200])
        self.assertTrue(out.endswith(b"\r\n"))
        rows = list(csv.reader(io.StringIO(out.decode("utf-8"), newline="")))
        self.assertEqual(rows[0], header.split(","))
        for row in rows:
            self.assertEqual(len(row), len(rows[0]), row)
        # Its default reading of a float may miss the last bit.
        frame = pandas.read_csv(io.BytesIO(out), encoding="utf-8", float_precision="round_trip")
        self.assertEqual(list(frame.columns), rows[0])
        self.assertEqual(len(frame), len(rows) - 1)
        return frame

    def assert_numbers(self, frame, columns):
        for column in columns:
            self.assertTrue(types.is_numeric_dtype(frame[column]) and not types.is_bool_dtype(frame[column]),
                            "%s is %s" % (column, frame[column].dtype))

    def test_tasks(self):
        header = ("level,name,notes,hours_needed,importance,completed_at,completed_on,total,spent,remaining,"
                  "percent_completed,id,parent,path")
        # Completions in summer and in winter time, whose offsets differ:
        # only as instants do they make one column of one type.
        offsets = {at.utcoffset() for at in map(datetime.datetime.fromisoformat, (
            task["completed_at"] for task in pre_order(json_of(OUTLINE, [])["tasks"]) if task["completed_at"]))}
        self.assertEqual(len(offsets), 2)
        for outline, args in TASK_RUNS:
            with self.subTest(args=args):
                frame = self.read(outline, args, header)
                document = json_of(outline, args)
                tasks = document["tasks"] if document["form"] == "flat" else list(pre_order(document["tasks"]))
                self.assertEqual(len(frame), len(tasks))
                self.assertEqual(frame["level"].dtype, "int64")
                self.assertEqual(frame["name"].dtype, object)
                if any(task["notes"] for task in tasks):
                    self.assertEqual(frame["notes"].dtype, object)
                self.assert_numbers(frame, ["hours_needed", "importance", *FIGURES])
                # A top-level task has no parent: the column of ids holds a gap.
                self.assertEqual(frame["id"].dtype, "int64")
                self.assertEqual(frame["path"].dtype, object)
                # Offsets of summer and winter time alike, read as instants.
                completed = pandas.to_datetime(frame["completed_at"], utc=True)
                self.assertEqual(str(completed.dtype), "datetime64[ns, UTC]")
                on = pandas.to_datetime(frame["completed_on"], format="%Y-%m-%d")
                self.assertTrue(types.is_datetime64_dtype(on))
                for at, day, (_, row), task in zip(completed, on, frame.iterrows(), tasks):
                    self.assertEqual(row["level"], task["level"])
                    self.assertEqual(row["name"], task["name"])
                    expected = instant(task["completed_at"])
                    self.assertEqual(None if pandas.isna(at) else at.to_pydatetime(), expected)
                    self.assertEqual(None if pandas.isna(day) else day.date().isoformat(), task["completed_on"])
                    for key in ["hours_needed", "importance", *FIGURES, "id", "parent"]:
                        self.assertEqual(None if pandas.isna(row[key]) else row[key], task[key], key)
                    self.assertEqual(row["path"], " / ".join(task["path"]))

    def test_history(self):
        for outline, args in HISTORY_RUNS:
            with self.subTest(args=args):
                frame = self.read(outline, args, "period,first_day,tasks,hours,cumulative_hours")
                history = json_of(outline, args)["history"]
                self.assertGreater(len(history), 1)
                self.assertEqual(frame["period"].dtype, object)
                self.assertEqual(frame["tasks"].dtype, "int64")
                self.assert_numbers(frame, ["hours", "cumulative_hours"])
                first = pandas.to_datetime(frame["first_day"], format="%Y-%m-%d")
                self.assertEqual([day.date().isoformat() for day in first], [row["first_day"] for row in history])
                self.assertEqual(frame[["period", "tasks", "hours", "cumulative_hours"]].to_dict("records"),
                                 [{key: row[key] for key in ("period", "tasks", "hours", "cumulative_hours")}
                                  for row in history])

    def test_totals(self):
        for outline, args in TOTALS_RUNS:
            with self.subTest(args=args):
                frame = self.read(outline, args, "top_level_tasks,total,spent,remaining,percent_completed")
                document = json_of(outline, args)
                self.assertEqual(frame["top_level_tasks"].dtype, "int64")
                self.assert_numbers(frame, FIGURES)
                self.assertEqual(frame.to_dict("records"),
                                 [{"top_level_tasks": len(document["tasks"]), **document["totals"]}])

    def test_forecast(self):
        states = set()
        for outline, args in FORECAST_RUNS:
            with self.subTest(args=args):
                frame = self.read(outline, args, FORECAST_HEADER)
                forecast = json_of(outline, args)["forecast"]
                self.assertEqual(len(frame), 1)
                self.assertEqual(frame["state"].dtype, object)
                self.assertEqual(frame["pace_weeks"].dtype, "int64")
                self.assertEqual(frame["runs"].dtype, "int64")
                self.assert_numbers(frame, ["remaining_hours", "pace_hours_a_week"])
                row = frame.iloc[0]
                for key in ("state", "remaining_hours", "pace_weeks", "pace_hours_a_week", "runs"):
                    self.assertEqual(row[key], forecast[key], key)
                days = {key: forecast[key] for key in ("as_of", "last_completion", "date_at_pace")}
                days.update(("done_%d" % odds["percent"], odds["date"]) for odds in forecast["done_by"])
                self.assertEqual(set(days), set(FORECAST_HEADER.split(",")) - {
                    "state", "remaining_hours", "pace_weeks", "pace_hours_a_week", "runs"})
                for key, expected in days.items():
                    column = pandas.to_datetime(frame[key], format="%Y-%m-%d")
                    self.assertTrue(types.is_datetime64_dtype(column), key)
                    self.assertEqual(None if pandas.isna(column[0]) else column[0].date().isoformat(), expected, key)
                states.add(forecast["state"])
        self.assertEqual(states, {"dated", "no_pace"})

    def test_tasks_table_is_the_default(self):
        for outline, args in TASK_RUNS:
            with self.subTest(args=args):
                self.assertEqual(run(outline, "-o", "csv", *args, "--table=tasks"), run(outline, "-o", "csv", *args))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

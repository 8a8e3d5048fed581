#!/usr/bin/python3
"""The forecast of the JSON report read back by Python's json module: its
weeks against the history of the same run, its days by datetime.

    forecast_readback.py PROGRAM OUTLINE
"""
import datetime
import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM, OUTLINE = sys.argv[1], sys.argv[2]


def report(path, *args):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "America/New_York"}
    done = subprocess.run([PROGRAM, "-f", path, "-o", "json", *args], env=env, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

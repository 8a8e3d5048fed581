#!/usr/bin/python3
"""The instants written for the first and the last days that dates and
periods may name, in CSV and JSON, read back by Python's
datetime.fromisoformat in zones east and west of UTC.

    date_range_readback.py PROGRAM OUTLINE

OUTLINE has tasks completed at 0001-01-01T00:00:00 and 12:00:00, at
9999-12-30T12:00:00 and at 9999-12-31T23:59:59.
"""
import csv
import io
import json
import subprocess
import sys
import unittest
from datetime import date, datetime

PROGRAM, OUTLINE = sys.argv[1], sys.argv[2]
# +14:00 and -11:00 in the year 9999; in the year 1 the local mean times
# of their places.
ZONES = ["Pacific/Kiritimati", "America/New_York", "Pacific/Pago_Pago"]
# The command lines, the local times of the period's bounds, the completion
# times of the tasks reported and the history's first and last rows.
RUNS = [
    (["--period=0001", "--history=week"], ("0001-01-01T00:00:00", "0001-12-31T23:59:59"),
     ["0001-01-01T00:00:00", "0001-01-01T12:00:00"], [("0001-W01", "0001-01-01")] * 2),
    (["--period=9999", "--history=month"], ("9999-01-01T00:00:00", "9999-12-31T23:59:59"),
     ["9999-12-30T12:00:00", "9999-12-31T23:59:59"], [("9999-12", "9999-12-01")] * 2),
    (["--period=9999-W51"], ("9999-12-20T00:00:00", "9999-12-26T23:59:59"), [], None),
    # Every week from the first to the last, a week apart.
    (["-s", "1/1/1", "-e", "12/31/9999", "--history=week"], ("0001-01-01T00:00:00", "9999-12-31T00:00:00"),
     ["0001-01-01T12:00:00", "9999-12-30T12:00:00"], [("0001-W01", "0001-01-01"), ("9999-W52", "9999-12-27")]),
]


def run(zone, *args):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": zone}
    done = subprocess.run([PROGRAM, "-f", OUTLINE, *args], env=env, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout.decode("utf-8")


def local_time(text):
    """The local time that an instant's text writes, its offset read but set aside."""
    instant = datetime.fromisoformat(text)
    assert instant.utcoffset() is not None, text
    return instant.replace(tzinfo=None).isoformat()


class ReadBack(unittest.TestCase):
    def check_history(self, rows, ends):
        """Rows of (period, first day): the first and the last as given, the
        first days readable dates, a week apart where there are more."""
        if ends is None:
            self.assertEqual(rows, [])
            return
        self.assertEqual([rows[0], rows[-1]], ends)
        days = [date.fromisoformat(day) for _, day in rows]
        self.assertTrue(all((later - earlier).days == 7 for earlier, later in zip(days, days[1:])))

    def test_json(self):
        for zone in ZONES:
            for args, bounds, reported, history in RUNS:
                with self.subTest(zone=zone, args=args):
                    report = json.loads(run(zone, "-o", "json", *args))
                    period = report["period"]
                    self.assertEqual((local_time(period["start"]), local_time(period["end"])), bounds)
                    self.assertEqual([local_time(task["completed_at"]) for task in report["tasks"]], reported)
                    self.assertEqual([date.fromisoformat(task["completed_on"]).isoformat()
                                      for task in report["tasks"]], [stamp[:10] for stamp in reported])
                    self.check_history([(row["period"], row["first_day"]) for row in report.get("history") or []],
                                       history)

    def test_csv(self):
        for zone in ZONES:
            for args, _, reported, history in RUNS:
                with self.subTest(zone=zone, args=args):
                    rows = list(csv.DictReader(io.StringIO(run(zone, "-o", "csv", *args), newline="")))
                    self.assertEqual([local_time(row["completed_at"]) for row in rows], reported)
                    self.assertEqual([date.fromisoformat(row["completed_on"]).isoformat() for row in rows],
                                     [stamp[:10] for stamp in reported])
                    if history is None:
                        continue
                    rows = csv.DictReader(io.StringIO(run(zone, "-o", "csv", "--table=history", *args), newline=""))
                    self.check_history([(row["period"], row["first_day"]) for row in rows], history)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""Every top-level task, a depth and a history in CSV and JSON, read back by
Python's csv and json modules and by jq.

    report_options_readback.py PROGRAM OUTLINE

OUTLINE has three top-level tasks; the figures below are summed by hand.
"""
import csv
import io
import json
import subprocess
import sys
import unittest

PROGRAM, OUTLINE = sys.argv[1], sys.argv[2]
OPTIONS = ["--all", "--depth=1", "--history=week"]

# Pre-order, levels 0 and 1 only: "Clear the room" is two levels down.
TASKS = [(0, "Kitchen"), (1, "Order the units"), (1, "Fit the units"), (0, "Garden"), (1, "Cut the hedge"),
         (0, "Garage")]
# 13 + 7 + 1 hours, 5 + 7 + 0 of them spent.
TOTALS = {"total": 21, "spent": 12, "remaining": 9}
# The reported tasks completed: 4 hours in week 37, none in week 38, 4 + 3
# in week 39.
HISTORY = [("2026-W37", "2026-09-07", 1, 4, 4), ("2026-W38", "2026-09-14", 0, 0, 4),
           ("2026-W39", "2026-09-21", 2, 7, 11)]


def run(*args):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "America/New_York"}
    done = subprocess.run([PROGRAM, "-f", OUTLINE, *OPTIONS, *args], env=env, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def pre_order(tasks):
    for task in tasks:
        yield task
        yield from pre_order(task["sub_tasks"])


class ReadBack(unittest.TestCase):
    def test_json(self):
        report = json.loads(run("-o", "json"))
        self.assertEqual([(task["level"], task["name"]) for task in pre_order(report["tasks"])], TASKS)
        self.assertEqual({key: report["totals"][key] for key in TOTALS}, TOTALS)
        self.assertAlmostEqual(report["totals"]["percent_completed"], 100 * 12 / 21)
        self.assertEqual([(row["period"], row["first_day"], row["tasks"], row["hours"], row["cumulative_hours"])
                          for row in report["history"]], HISTORY)

    def test_json_through_jq(self):
        done = subprocess.run(["jq", "-c", "[.totals.total, [.history[].tasks], [.tasks[].name]]"],
                              input=run("-o", "json"), capture_output=True, check=True)
        self.assertEqual(json.loads(done.stdout), [21, [1, 0, 2], ["Kitchen", "Garden", "Garage"]])

    def test_csv(self):
        def table(name):
            return io.StringIO(run("-o", "csv", "--table=" + name).decode("utf-8"), newline="")

        rows = list(csv.DictReader(table("tasks")))
        self.assertEqual([(int(row["level"]), row["name"]) for row in rows], TASKS)
        self.assertEqual(sum(float(row["total"]) for row in rows if row["level"] == "0"), TOTALS["total"])
        (sums,) = list(csv.DictReader(table("totals")))
        self.assertEqual(int(sums["top_level_tasks"]), 3)
        self.assertEqual({key: float(sums[key]) for key in TOTALS}, TOTALS)
        self.assertAlmostEqual(float(sums["percent_completed"]), 100 * 12 / 21)
        self.assertEqual([(row["period"], row["first_day"], int(row["tasks"]), float(row["hours"]),
                           float(row["cumulative_hours"])) for row in csv.DictReader(table("history"))],
                         HISTORY)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

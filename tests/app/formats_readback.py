#!/usr/bin/python3
"""The example outline in CSV and JSON, read back by Python's csv and json
modules and by jq, against the text report of the same run.

    formats_readback.py PROGRAM OUTLINE
"""
import csv
import datetime
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zoneinfo

PROGRAM, OUTLINE = sys.argv[1], sys.argv[2]
ZONE = "Europe/Berlin"
# Wide enough that the text report cuts no line: its names are then cut
# only at their 60 bytes.
COLUMNS = "1000"
PERIOD = ["-s", "08/10/2026", "-e", "10/21/2026"]


def run(*args):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": ZONE}
    done = subprocess.run([PROGRAM, "-f", OUTLINE, "-c", COLUMNS, *args], env=env, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done


def text_blocks(report):
    """The tasks of the text report: level, name, hours, date, figures, notes."""
    blocks = []
    lines = report.split("\n")
    at = 0
    while at < len(lines) and lines[at].strip():
        indent = len(lines[at]) - len(lines[at].lstrip(" "))
        body = []
        at += 1
        while lines[at].strip(" ") != "---------------------------":
            body.append(lines[at][indent + 1 :])
            at += 1
        at += 1
        own = re.fullmatch(r" - Hr needed: (\S+?)(?:, Completed on: (\d\d/\d\d/\d\d))?", body[1])
        shares = re.fullmatch(r"Completed: (\S+)%; Hours: total (\S+), spent (\S+), remaining (\S+)", body[2])
        blocks.append({
            "level": indent // 3,
            "name": body[0],
            "hours_needed": own.group(1),
            "date": own.group(2),
            "figures": list(shares.groups()),
            "notes": body[4:] if len(body) > 3 else [],
        })
    return blocks


def rounded(value):
    """A figure as the text report writes it: 6 significant digits."""
    return "nan" if value is None else "%g" % value


def text_name(name):
    """A name as the text report shows it: 60 bytes, no carriage return."""
    return name.encode("utf-8")[:60].decode("utf-8", "replace").replace("\r", "-")


def pre_order(tasks):
    for task in tasks:
        yield task
        yield from pre_order(task.get("sub_tasks", []))


class ReadBack(unittest.TestCase):
    def check_against_text(self, tasks, blocks, flat):
        self.assertEqual(len(tasks), len(blocks))
        for task, block in zip(tasks, blocks):
            with self.subTest(name=task["name"]):
                self.assertEqual(text_name(task["name"]), block["name"])
                if not flat:
                    self.assertEqual(task["level"], block["level"])
                self.assertEqual(rounded(task["hours_needed"]), block["hours_needed"])
                figures = [task[key] for key in ("percent_completed", "total", "spent", "remaining")]
                self.assertEqual([rounded(value) for value in figures], block["figures"])
                if block["date"] is None:
                    self.assertIsNone(task["completed_at"])
                    self.assertIsNone(task["completed_on"])
                else:
                    on = datetime.date.fromisoformat(task["completed_on"])
                    self.assertEqual(on.strftime("%m/%d/%y"), block["date"])
                    at = datetime.datetime.fromisoformat(task["completed_at"])
                    # The offset is the zone's own at that instant.
                    self.assertEqual(at.utcoffset(), at.replace(tzinfo=zoneinfo.ZoneInfo(ZONE)).utcoffset())
                    self.assertEqual(at.date(), on)
                if flat:
                    self.assertEqual(task["notes"], block["notes"])

    def json_tasks(self, *args):
        document = json.loads(run("-o", "json", *args).stdout.decode("utf-8"))
        flat = bool(args)
        self.assertEqual(document["form"], "flat" if flat else "indented")
        tasks = document["tasks"] if flat else list(pre_order(document["tasks"]))
        return document, tasks

    def csv_rows(self, *args):
        out = run("-o", "csv", *args).stdout
        self.assertTrue(out.endswith(b"\r\n"))
        rows = list(csv.DictReader(io.StringIO(out.decode("utf-8"), newline="")))
        return rows

    def test_json_indented(self):
        document, tasks = self.json_tasks()
        self.check_against_text(tasks, text_blocks(run().stdout.decode("utf-8")), flat=False)
        self.assertEqual(document["file"], OUTLINE)
        self.assertIsNone(document["period"])
        top = document["tasks"][0]
        self.assertEqual(len(document["tasks"]), 1)
        self.assertEqual(document["totals"], {key: top[key] for key in ("total", "spent", "remaining", "percent_completed")})
        # Notes come whole in every form; the text report shows them only flat.
        self.assertEqual(top["notes"], ["Target: open doors on 1 December.", "Budget agreed with the board in August."])
        self.assertTrue(all(task["level"] == parent["level"] + 1 for parent in tasks for task in parent["sub_tasks"]))

    def test_json_flat(self):
        document, tasks = self.json_tasks(*PERIOD)
        self.check_against_text(tasks, text_blocks(run(*PERIOD).stdout.decode("utf-8")), flat=True)
        start = datetime.datetime.fromisoformat(document["period"]["start"])
        self.assertEqual(start, datetime.datetime(2026, 8, 10, tzinfo=zoneinfo.ZoneInfo(ZONE)))
        self.assertFalse(any("sub_tasks" in task for task in tasks))

    def check_csv_against_json(self, *args):
        rows = self.csv_rows(*args)
        _, tasks = self.json_tasks(*args)
        self.assertEqual(len(rows), len(tasks))
        for row, task in zip(rows, tasks):
            with self.subTest(name=task["name"]):
                self.assertEqual(int(row["level"]), task["level"])
                self.assertEqual(row["name"], task["name"])
                self.assertEqual(row["notes"], "\n".join(task["notes"]))
                for key in ("completed_at", "completed_on"):
                    self.assertEqual(row[key] or None, task[key])
                for key in ("hours_needed", "importance", "total", "spent", "remaining", "percent_completed"):
                    self.assertEqual(float(row[key]) if row[key] else None, task[key])
        return rows

    def test_csv_indented(self):
        rows = self.check_csv_against_json()
        # Fields that had to be quoted came back whole.
        self.assertTrue(any("\n" in row["notes"] for row in rows))
        self.assertTrue(any("," in row["name"] for row in rows))

    def test_csv_flat(self):
        rows = self.check_csv_against_json(*PERIOD)
        self.assertEqual([row["name"] for row in rows][:2], ["Measure every room and draw the plan",
                                                             "Agree bench positions with the team"])

    def test_csv_sums_over_all_top_tasks(self):
        # The outline has one top task: every one is the first alone.
        self.assertEqual(run("-o", "csv", "--all").stdout, run("-o", "csv").stdout)
        totals = run("-o", "csv", "--all", "--table=totals").stdout.decode("utf-8")
        (row,) = list(csv.DictReader(io.StringIO(totals, newline="")))
        document = json.loads(run("-o", "json", "--all").stdout)
        self.assertEqual(int(row["top_level_tasks"]), len(document["tasks"]))
        for key in ("total", "spent", "remaining", "percent_completed"):
            self.assertEqual(float(row[key]), document["totals"][key])
        last = run("--all").stdout.decode("utf-8").splitlines()[-1]
        self.assertEqual(last, "Top-level tasks: %s; Completed: %s%%; Hours: total %s, spent %s, remaining %s" % (
            row["top_level_tasks"], *(rounded(float(row[key])) for key in ("percent_completed", "total", "spent",
                                                                             "remaining"))))

    def jq(self, program, *args):
        out = run("-o", "json", *args).stdout
        return subprocess.run(["jq", "-r", program], input=out, capture_output=True, check=True).stdout.decode()

    # The one-liners that the README shows.
    OPEN_TASKS = '.tasks[] | recurse(.sub_tasks[]?) | select(.completed_at == null) | "\\(.remaining)\\t\\(.name)"'

    def test_jq_open_tasks(self):
        lines = self.jq(self.OPEN_TASKS)
        _, tasks = self.json_tasks()
        expected = ["%s\t%s" % (json.dumps(task["remaining"]), task["name"]) for task in tasks if task["completed_at"] is None]
        self.assertEqual(lines.splitlines(), expected)
        self.assertIn("7\tPlan the floor layout", lines.splitlines())

    def test_jq_open_tasks_of_a_flat_report(self):
        # A flat report's tasks have no sub-task lists to walk, and none is open.
        self.assertEqual(self.jq(self.OPEN_TASKS, *PERIOD), "")

    def test_jq_hours_done_in_the_period(self):
        blocks = text_blocks(run(*PERIOD).stdout.decode("utf-8"))
        self.assertEqual(float(self.jq("[.tasks[].hours_needed] | add", *PERIOD)),
                         sum(float(block["hours_needed"]) for block in blocks))

    def test_text_format_is_the_default(self):
        plain = run()
        for args in (["-o", "text"], ["--format=text"]):
            chosen = run(*args)
            self.assertEqual(chosen.stdout, plain.stdout)
            self.assertEqual(re.sub(rb"\d\d:\d\d:\d\d: ", b"", chosen.stderr),
                             re.sub(rb"\d\d:\d\d:\d\d: ", b"", plain.stderr))

    def test_json_of_an_outline_in_either_encoding(self):
        """The table that the load read the document with decides how its texts
        are written: the same name in a single-byte and in a UTF-8 file."""
        name = "Caf\u00e9 \u201c\u00d6lm\u00fchle\u201d"
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": ZONE}
        for encoding, declared in (("cp1252", "ISO-8859-1"), ("utf-8", "UTF-8")):
            with tempfile.NamedTemporaryFile(suffix=".xml") as outline:
                outline.write(('<?xml version="1.0" encoding="%s"?>\n<varnolt-exchange><outline>'
                               '<task effort="1"><name>%s</name></task></outline></varnolt-exchange>\n'
                               % (declared, name)).encode(encoding))
                outline.flush()
                done = subprocess.run([PROGRAM, "-f", outline.name, "-o", "json"], env=env, capture_output=True,
                                      check=True)
                self.assertEqual(json.loads(done.stdout)["tasks"][0]["name"], name, declared)

    def test_rejected_format(self):
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": ZONE}
        done = subprocess.run([PROGRAM, "-f", OUTLINE, "--format=yaml"], env=env, capture_output=True, check=False)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, b"")
        lines = done.stderr.decode("utf-8").splitlines()
        self.assertTrue(lines[0].startswith("Usage: "))
        self.assertEqual(lines[-2], "'yaml' is not a format for option 'format': use text, csv, json, html, xlsx or jsonl.")
        self.assertTrue(lines[-1].endswith(": Error: Incorrect command line syntax, aborting"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""Completion instants and a period's bounds in zones and years whose offset
from UTC is not a whole number of minutes, read back by Python's
datetime.fromisoformat from CSV, JSON and the page, against zoneinfo's
instant of the same local time.

    exact_instants_readback.py PROGRAM
"""
import csv
import datetime
import html.parser
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
import zoneinfo

PROGRAM = sys.argv[1]

# The zones, each with local times of the tasks' completions, at noon, when
# the clocks neither skip nor repeat one. Their offsets are local mean times
# or a zone's first offsets after them, with seconds, but for the last of
# each zone, which is of whole minutes and so keeps its form of today.
CASES = {
    "Europe/Berlin": ["1890-06-01", "1892-12-01", "1893-06-01"],
    "America/New_York": ["1880-06-01", "1883-11-17", "1884-06-01"],
    "Africa/Monrovia": ["1900-06-01", "1930-06-01", "1971-06-01", "1973-06-01"],
    "Europe/Dublin": ["1916-03-01", "1916-06-01", "1917-06-01"],
    "America/St_Johns": ["1910-06-01", "1930-03-01", "1934-06-01", "1936-06-01"],
    "Asia/Kolkata": ["1870-06-01", "1900-06-01", "1950-06-01"],
    "Pacific/Apia": ["1880-06-01", "1900-06-01", "1920-06-01"],
    "America/Sao_Paulo": ["1900-06-01", "1913-06-01", "1920-06-01"],
    "Africa/Casablanca": ["1900-06-01", "1912-06-01", "1920-06-01"],
}


def outline_of(days):
    tasks = "".join('<task effort="1" completed="%sT12:00:00"><name>%s</name></task>' % (day, day) for day in days)
    return ('<?xml version="1.0" encoding="utf-8"?>\n<varnolt-exchange><outline><task><name>top</name>%s</task>'
            '</outline></varnolt-exchange>\n' % tasks)


class TimeElements(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.instants = []

    def handle_starttag(self, tag, attrs):
        if tag == "time":
            self.instants.append(dict(attrs)["datetime"])


class ExactInstants(unittest.TestCase):
    def run_in(self, zone, outline, *args):
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": zone}
        done = subprocess.run([PROGRAM, "-f", outline, *args], env=env, capture_output=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode("utf-8")

    def check_instant(self, text, expected):
        """`text` is the instant `expected` as isoformat writes it: to the
        minute where the offset is whole minutes, to the second where not."""
        self.assertEqual(datetime.datetime.fromisoformat(text), expected, text)
        self.assertEqual(text, expected.isoformat())

    def test_completions(self):
        for zone, days in CASES.items():
            with self.subTest(zone=zone), tempfile.TemporaryDirectory() as folder:
                outline = os.path.join(folder, "outline.xml")
                with open(outline, "w", encoding="utf-8") as file:
                    file.write(outline_of(days))
                expected = [datetime.datetime.fromisoformat(day + "T12:00:00").replace(tzinfo=zoneinfo.ZoneInfo(zone))
                            for day in days]
                # The cases hold what they say: seconds in every offset but
                # the last, none in the last.
                self.assertTrue(all(at.utcoffset().seconds % 60 for at in expected[:-1]), zone)
                self.assertEqual(expected[-1].utcoffset().seconds % 60, 0, zone)

                rows = list(csv.DictReader(io.StringIO(self.run_in(zone, outline, "-o", "csv"), newline="")))
                tasks = json.loads(self.run_in(zone, outline, "-o", "json"))["tasks"][0]["sub_tasks"]
                page = TimeElements()
                page.feed(self.run_in(zone, outline, "-o", "html"))
                for written in ([row["completed_at"] for row in rows[1:]], [task["completed_at"] for task in tasks],
                                page.instants):
                    self.assertEqual(len(written), len(expected))
                    for text, at in zip(written, expected):
                        self.check_instant(text, at)
                self.assertEqual([row["completed_on"] for row in rows[1:]], days)

    def test_period_bounds(self):
        """Monrovia's period of a month in 1971: its first midnight and its
        last second, at -00:44:30."""
        zone = zoneinfo.ZoneInfo("Africa/Monrovia")
        with tempfile.TemporaryDirectory() as folder:
            outline = os.path.join(folder, "outline.xml")
            with open(outline, "w", encoding="utf-8") as file:
                file.write(outline_of(["1971-06-01"]))
            for args in (["--period=1971-06"], ["-s", "06/01/1971", "-e", "07/01/1971"]):
                with self.subTest(args=args):
                    period = json.loads(self.run_in("Africa/Monrovia", outline, "-o", "json", *args))["period"]
                    self.check_instant(period["start"], datetime.datetime(1971, 6, 1, tzinfo=zone))
                    end = datetime.datetime(1971, 6, 30, 23, 59, 59) if period["inclusive"] else datetime.datetime(
                        1971, 7, 1)
                    self.check_instant(period["end"], end.replace(tzinfo=zone))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""Each task's id, parent and path in CSV, JSON, JSON lines and the page,
read back by Python's csv and json modules and by jq: they rebuild the
outline that the document holds, as the JSON form nests it.

    task_places_readback.py PROGRAM OUTLINE THREE_TOPS
"""
import csv
import io
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM, OUTLINE, THREE_TOPS = sys.argv[1], sys.argv[2], sys.argv[3]
ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "UTC"}
# Within the generated outline's completions: some of them, not all.
MARCH = ["-s", "03/01/2026", "-e", "04/01/2026"]


def run(path, *args, stdin=None):
    done = subprocess.run([PROGRAM, "-f", path, *args], env=ENV, stdin=stdin, capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


class Task:
    """One task of an outline as a report places it."""

    def __init__(self, ident, parent, path, level):
        self.ident, self.parent, self.path, self.level = ident, parent, tuple(path), level

    def key(self):
        return (self.ident, self.parent, self.path, self.level)


def json_tasks(report):
    """The tasks of the JSON form in pre-order, each with the parent that its
    nesting gives, beside the one it names."""
    nested = []

    def visit(objects, parent):
        for task in objects:
            nested.append((Task(task["id"], task["parent"], task["path"], task["level"]), parent))
            visit(task.get("sub_tasks", []), task["id"])

    visit(json.loads(report)["tasks"], None)
    return nested


def csv_tasks(report):
    rows = list(csv.DictReader(io.StringIO(report.decode("utf-8"), newline="")))
    rows = rows[: next((i for i, row in enumerate(rows) if row["level"] in ("", "top_level_tasks")), len(rows))]
    return [Task(int(r["id"]), int(r["parent"]) if r["parent"] else None, r["path"].split(" / "), int(r["level"]))
            for r in rows]


def jsonl_tasks(report):
    lines = [json.loads(line) for line in report.decode("utf-8").splitlines()]
    assert [line["type"] for line in lines] == ["task"] * (len(lines) - 1) + ["totals"]
    return [Task(t["id"], t["parent"], t["path"], t["level"]) for t in lines[:-1]]


def tree_of(tasks):
    """The nesting that parent links give: each task's sub-tasks' ids, in
    order, and the tops."""
    children = {None: []}
    for task in tasks:
        children.setdefault(task.ident, [])
        children.setdefault(task.parent, []).append(task.ident)
    return children


def generated_outline(count, seed):
    """An outline of `count` tasks below one top, in runs of sub-trees up to
    eight levels deep, its names plain and not; with each task's id, parent,
    path and level as the document holds them, in pre-order, numbered from
    0 without the report's help."""
    rng = random.Random(seed)
    places = [Task(0, None, ["top"], 0)]
    xml = ['<?xml version="1.0" encoding="UTF-8"?><varnolt-exchange><outline><task><name>top</name>']
    stack = [places[0]]
    for ident in range(1, count):
        depth = rng.randint(1, min(len(stack), 8)) if ident > 1 else 1
        while len(stack) > depth:
            stack.pop()
            xml.append("</task>")
        name = f"n{ident}" if ident % 97 else f"n{ident}, \"q\" / caf\u00e9"
        parent = stack[-1]
        task = Task(ident, parent.ident, parent.path + (name,), depth)
        places.append(task)
        stamp = f" completed='2026-03-{1 + ident % 28:02d}T10:00:00'" if ident % 5 < 2 else ""
        escaped = name.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
        xml.append(f"<task effort='1'{stamp}><name>{escaped}</name>")
        stack.append(task)
    xml.append("</task>" * len(stack) + "</outline></varnolt-exchange>")
    return "".join(xml), places


class Places(unittest.TestCase):
    def check_nesting(self, path, *args):
        """The JSON form's places against its nesting (a flat report's list
        has none), the ids numbered in pre-order whether shown or not; the
        other forms' against the JSON form's. Gives the JSON form's tasks."""
        flat = "-s" in args
        nested = json_tasks(run(path, "-o", "json", *args))
        for task, parent in nested:
            if not flat:
                self.assertEqual(task.parent, parent, task.path)
        tasks = [task for task, _ in nested]
        ids = [task.ident for task in tasks]
        self.assertEqual(ids, sorted(set(ids)))
        by_id = {task.ident: task for task in tasks}
        for task in tasks:
            if task.parent is not None and task.parent in by_id:
                self.assertEqual(by_id[task.parent].path, task.path[:-1])
        for form, read in (("csv", csv_tasks), ("jsonl", jsonl_tasks)):
            with self.subTest(form=form):
                other = read(run(path, "-o", form, *args))
                if form == "csv":  # a name may hold the separator
                    self.assertEqual([(t.ident, t.parent, " / ".join(t.path), t.level) for t in tasks],
                                     [(t.ident, t.parent, " / ".join(t.path), t.level) for t in other])
                else:
                    self.assertEqual([t.key() for t in tasks], [t.key() for t in other])
                self.assertEqual(tree_of(other), tree_of(tasks))
        return tasks

    def test_example_outline(self):
        tasks = self.check_nesting(OUTLINE)
        self.assertEqual([t.ident for t in tasks], list(range(len(tasks))))
        self.assertEqual(tasks[0].parent, None)

    def test_every_top_numbered_after_the_ones_before(self):
        tasks = self.check_nesting(THREE_TOPS, "--all")
        self.assertEqual([t.ident for t in tasks], list(range(len(tasks))))
        self.assertEqual([t.path for t in tasks if t.level == 0], [("Kitchen",), ("Garden",), ("Garage",)])

    def test_tasks_left_out_keep_their_numbers(self):
        every = {t.ident: t.key() for t in self.check_nesting(THREE_TOPS, "--all")}
        shallow = self.check_nesting(THREE_TOPS, "--all", "--depth=1")
        self.assertLess(len(shallow), len(every))
        self.assertEqual([t.key() for t in shallow], [every[t.ident] for t in shallow])

    def test_tasks_sorted_or_held_keep_their_places(self):
        """A task handed out out of the outline's order, or held until open
        work below it shows, keeps its own path, not the path of the task
        read before it went out."""
        every = {t.ident: t.key() for t in csv_tasks(run(OUTLINE, "-o", "csv"))}
        for args in (["--sort=-hours"], ["--sort=name"], ["--open"], ["--open", "--sort=-remaining"],
                     ["--period=2026", "--sort=-date"]):
            with self.subTest(args=args):
                for form, tasks_of in (("csv", csv_tasks), ("jsonl", jsonl_tasks)):
                    tasks = tasks_of(run(OUTLINE, "-o", form, *args))
                    self.assertGreater(len(tasks), 1)
                    self.assertEqual([t.key() for t in tasks], [every[t.ident] for t in tasks], form)

    def test_generated_outline_composed_in_parts(self):
        # More tasks than two composers' shares, beside the writing thread:
        # a machine of three CPUs or more composes its parts on several
        # threads at once.
        xml, places = generated_outline(270000, seed=7)
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "generated.xml")
            with open(path, "w", encoding="utf-8") as out:
                out.write(xml)
            tasks = self.check_nesting(path)
            self.assertEqual([t.key() for t in tasks], [t.key() for t in places])
            # A flat report shows tasks whose parents it does not: its
            # places are those of the whole outline, whether the first
            # reading kept its few tasks whole (a day) or not (a month).
            for period in (["-s", "03/10/2026", "-e", "03/11/2026"], MARCH):
                with self.subTest(period=period):
                    flat = self.check_nesting(path, *period)
                    self.assertGreater(len(flat), 1000)
                    self.assertEqual([t.key() for t in flat], [places[t.ident].key() for t in flat])

    @unittest.skipUnless(len(os.sched_getaffinity(0)) >= 3, "composes on one thread only")
    def test_machine_composes_on_several_threads(self):
        # What test_generated_outline_composed_in_parts needs of the machine
        # to reach several composers, said apart so that a skip shows.
        self.assertGreaterEqual(len(os.sched_getaffinity(0)), 3)

    def test_page_carries_the_same_places(self):
        json_places = [t.key() for t, _ in json_tasks(run(OUTLINE, "-o", "json"))]
        page = run(OUTLINE, "-o", "html").decode("utf-8")
        found = re.findall(r'class="task" data-id="(\d+)"(?: data-parent="(\d+)")? title="([^"]*)"', page)
        self.assertEqual([(int(i), int(p) if p else None) for i, p, _ in found],
                         [(i, p) for i, p, _, _ in json_places])
        unescaped = [title.replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
                     for _, _, title in found]
        self.assertEqual(unescaped, [" / ".join(path) for _, _, path, _ in json_places])


class Lines(unittest.TestCase):
    def test_jq_reads_a_deep_chain_line_by_line(self):
        # Nested, jq gives up far above this depth; each line is shallow.
        depth = 10000
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "chain.xml")
            with open(path, "w", encoding="utf-8") as out:
                out.write("<varnolt-exchange><outline>" + "<task><name>t</name>" * depth + "</task>" * depth +
                          "</outline></varnolt-exchange>")
            report = subprocess.run([PROGRAM, "-f", path, "-o", "jsonl"], env=ENV, capture_output=True, check=True)
            done = subprocess.run(["jq", "-c", 'select(.type == "task") | [.id, .parent, .level, (.path | length)]'],
                                  input=report.stdout, capture_output=True, check=True)
            rows = [json.loads(line) for line in done.stdout.decode().splitlines()]
            self.assertEqual(rows, [[i, i - 1 if i else None, i, i + 1] for i in range(depth)])
            totals = subprocess.run(["jq", "-c", 'select(.type == "totals") | .totals.total'], input=report.stdout,
                                    capture_output=True, check=True)
            self.assertEqual(totals.stdout, str(2 * depth).encode() + b"\n")

    def test_jq_stops_where_the_nested_form_is_too_deep(self):
        # What the README says of jq 1.6, the nested JSON form and this form.
        with tempfile.TemporaryDirectory() as work:
            outcomes = []
            for depth in (84, 85):
                path = os.path.join(work, f"chain{depth}.xml")
                with open(path, "w", encoding="utf-8") as out:
                    out.write("<varnolt-exchange><outline>" + "<task><name>t</name>" * depth + "</task>" * depth +
                              "</outline></varnolt-exchange>")
                for form in ("json", "jsonl"):
                    report = run(path, "-o", form)
                    done = subprocess.run(["jq", "-c", "."], input=report, capture_output=True, check=False)
                    outcomes.append((depth, form, done.returncode == 0))
            self.assertEqual(outcomes, [(84, "json", True), (84, "jsonl", True), (85, "json", False),
                                        (85, "jsonl", True)])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

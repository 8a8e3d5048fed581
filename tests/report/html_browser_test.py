#!/usr/bin/env python3
"""The HTML page in a real browser: Debian's chromium, headless, loads pages
that the built program wrote to files and gives back the document it built
(--dump-dom) and a log of every request it made (--log-net-log).

  html_browser_test.py PROGRAM SOURCE_DIR [--screenshot PNG]

Checks, for the example outline in both report forms and for an outline of
hostile names: one task node per reported task with its name, share, level
and completion, as the JSON report of the same run has them; the chart with
one point per completed task (or one bar per week); no request that leaves
the page; no script from a name run, with the page's policy and without it.
A control page shows that the checks see a request and a script when there
are some. Last, a screenshot of the example's page, which --screenshot also
copies to PNG (this is how the README's picture is made).
"""

import html.parser
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PROGRAM = os.path.abspath(sys.argv[1])
SOURCE = os.path.abspath(sys.argv[2])
SCREENSHOT_COPY = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--screenshot" else None
# Both relative to SOURCE, where the program runs, as a user names them.
EXAMPLE = "examples/outline.xml"
HOSTILE = "tests/report/fixtures/hostile.xml"
# The zone has an offset, so that a page in UTC time would show.
ENVIRONMENT = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TZ="Europe/Berlin")
SCREEN = (1000, 800)
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what, file=sys.stderr)


def run_program(*args):
    run = subprocess.run([PROGRAM, *args], cwd=SOURCE, env=ENVIRONMENT, capture_output=True, timeout=60)
    if run.returncode != 0:
        sys.exit("the program failed: %s\n%s" % (args, run.stderr.decode(errors="replace")))
    return run.stdout


def chromium(url, work, *flags):
    """Runs the browser once on `url` with a profile of its own; gives its
    standard output and the requests of the page, those that any origin
    made (the browser's own ones, such as looking for updates, have none)."""
    profile = tempfile.mkdtemp(dir=work)
    net_log = os.path.join(profile, "net-log.json")
    command = [
        "chromium", "--headless", "--disable-gpu", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--no-first-run", "--hide-scrollbars",
        "--user-data-dir=" + profile, "--log-net-log=" + net_log,
        # Nothing reaches the network even if the page asked: every name
        # is unknown.
        "--host-resolver-rules=MAP * ~NOTFOUND",
    ]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    run = subprocess.run(command + list(flags) + [url], capture_output=True, timeout=60)
    if run.returncode != 0:
        sys.exit("chromium failed on %s\n%s" % (url, run.stderr.decode(errors="replace")))
    with open(net_log, encoding="utf-8") as log:
        events = json.load(log)["events"]
    requests = [event["params"]["url"] for event in events if "url" in event.get("params", {})
                and event["params"].get("initiator", "not an origin") != "not an origin"]
    return run.stdout.decode("utf-8"), [request for request in requests if request != url]


class Node:
    def __init__(self, tag, attributes, parent):
        self.tag, self.attributes, self.parent, self.children = tag, dict(attributes), parent, []

    def classes(self):
        return (self.attributes.get("class") or "").split()

    def text(self):
        return "".join(child if isinstance(child, str) else child.text() for child in self.children)

    def walk(self):
        yield self
        for child in self.children:
            if isinstance(child, Node):
                yield from child.walk()

    def find(self, wanted):
        return next((node for node in self.walk() if node is not self and wanted(node)), None)


class DomReader(html.parser.HTMLParser):
    """The tree of the serialised document that the browser dumps."""
    VOID = {"meta", "link", "br", "img", "input", "hr", "source", "wbr", "area", "base", "col", "embed", "track"}

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", {}, None)
        self.current = self.root
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attributes):
        node = Node(tag, attributes, self.current)
        self.current.children.append(node)
        if tag not in self.VOID:
            self.current = node

    def handle_endtag(self, tag):
        node = self.current
        while node is not self.root and node.tag != tag:
            node = node.parent
        if node is not self.root:
            self.current = node.parent

    def handle_data(self, data):
        self.current.children.append(data)


def dom_of(page_path, work):
    dump, requests = chromium("file://" + page_path, work, "--dump-dom")
    return DomReader(dump).root, requests


def write_page(work, name, content):
    path = os.path.join(work, name)
    with open(path, "wb") as page:
        page.write(content)
    return path


def tasks_of(document):
    """The reported tasks of a JSON report, in pre-order."""
    pending = list(reversed(document["tasks"]))
    while pending:
        task = pending.pop()
        yield task
        pending.extend(reversed(task.get("sub_tasks", [])))


def share_text(percent):
    # As the text report rounds it: 6 significant digits.
    return "no hours" if percent is None else "%.6g%%" % percent


def task_level(node):
    level = 0
    ancestor = node.parent
    while ancestor is not None:
        level += "task" in ancestor.classes()
        ancestor = ancestor.parent
    return level


def check_tasks(root, document, form):
    nodes = [node for node in root.walk() if "task" in node.classes()]
    expected = list(tasks_of(document))
    check(len(nodes) == len(expected), "%s: %d task nodes for %d tasks" % (form, len(nodes), len(expected)))
    for node, task in zip(nodes, expected):
        # A task's own row comes first; its sub-tasks' rows follow.
        row = node.find(lambda n: "row" in n.classes()) or node
        name = row.find(lambda n: "name" in n.classes())
        share = row.find(lambda n: "pct" in n.classes())
        check(name is not None and name.text() == task["name"], "%s: name %r" % (form, task["name"]))
        check(name is not None and not any(isinstance(c, Node) for c in name.children),
              "%s: markup inside the name %r" % (form, task["name"]))
        check(share is not None and share.text() == share_text(task["percent_completed"]),
              "%s: share of %r is %r" % (form, task["name"], share and share.text()))
        check(task_level(node) == (0 if document["form"] == "flat" else task["level"]),
              "%s: level of %r" % (form, task["name"]))
        time = row.find(lambda n: n.tag == "time")
        check((time.attributes.get("datetime") if time else None) == task["completed_at"],
              "%s: completion of %r" % (form, task["name"]))
        if node.tag == "details":
            check(("open" in node.attributes) == (task["level"] <= 1), "%s: %r open" % (form, task["name"]))
    return nodes


def check_example_indented(work):
    document = json.loads(run_program("-f", EXAMPLE, "-o", "json"))
    page = write_page(work, "indented.html", run_program("-f", EXAMPLE, "-o", "html"))
    root, requests = dom_of(page, work)
    check(requests == [], "indented: requests %s" % requests)
    check_tasks(root, document, "indented")
    charts = [node for node in root.walk() if node.tag == "svg"]
    check(len(charts) == 1, "indented: %d charts" % len(charts))
    if charts:
        points = [node for node in charts[0].walk() if node.tag == "circle"]
        completed = [task for task in tasks_of(document) if task["completed_at"]]
        check(len(points) == len(completed), "indented: %d points for %d completions" % (len(points), len(completed)))
        titles = sorted(point.text().split(": ")[0] for point in points)
        check(titles == sorted(task["name"] for task in completed), "indented: the points' names")
        labels = [node.text() for node in charts[0].walk() if node.tag == "text"]
        check("Hours" in labels and "Completed on" in labels, "indented: axis titles")
        check(any(label.startswith("2026-") for label in labels), "indented: dates on the axis")
    return page


def check_example_flat(work):
    period = ("-s", "09/01/2026", "-e", "10/15/2026")
    document = json.loads(run_program("-f", EXAMPLE, "-o", "json", *period))
    root, requests = dom_of(write_page(work, "flat.html", run_program("-f", EXAMPLE, "-o", "html", *period)), work)
    check(requests == [], "flat: requests %s" % requests)
    nodes = check_tasks(root, document, "flat")
    for node, task in zip(nodes, tasks_of(document)):
        notes = next((n for n in node.children if isinstance(n, Node) and "notes" in n.classes()), None)
        check((notes.text().split("\n") if notes else []) == task["notes"], "flat: notes of %r" % task["name"])
    # The weeks from Monday 31 August to the one of 12 October.
    bars = [node for node in root.walk() if node.tag == "rect"]
    check(len(bars) == 7, "flat: %d bars for 7 weeks" % len(bars))


def check_hostile(work):
    document = json.loads(run_program("-f", HOSTILE, "-o", "json"))
    page = run_program("-f", HOSTILE, "-o", "html")
    policy = b"<meta http-equiv=\"Content-Security-Policy\""
    check(page.count(policy) == 1, "hostile: one policy")
    start = page.find(policy)
    # Without its policy the page must be as safe: only the escaping is left.
    without_policy = page[:start] + page[page.find(b">", start) + 1:]
    for name, content in (("hostile.html", page), ("hostile-without-policy.html", without_policy)):
        root, requests = dom_of(write_page(work, name, content), work)
        body = root.find(lambda n: n.tag == "body")
        check(body is not None and "data-ran" not in body.attributes,
              "%s: a script ran: %s" % (name, body and body.attributes.get("data-ran")))
        check(requests == [], "%s: requests %s" % (name, requests))
        foreign = {node.tag for node in root.walk()} & {"script", "img", "link", "iframe", "object", "embed"}
        check(not foreign, "%s: elements %s from the names" % (name, foreign))
        check_tasks(root, document, name)


def check_control(work):
    """A page with a name put in raw and an image from elsewhere: the same
    checks must see the script run and the request go out."""
    raw = ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>control</title></head><body>"
           "<span class='name'>\"><img src=x onerror=\"document.body.setAttribute('data-ran', 'image')\"></span>"
           "<img src='http://blocked.invalid/x.png'></body></html>")
    root, requests = dom_of(write_page(work, "control.html", raw.encode()), work)
    body = root.find(lambda n: n.tag == "body")
    check(body is not None and body.attributes.get("data-ran") == "image", "control: the script did not run")
    check(requests == ["http://blocked.invalid/x.png"], "control: requests seen %s" % requests)


def check_screenshot(page, work):
    picture = os.path.join(work, "outline-page.png")
    chromium("file://" + page, work, "--screenshot=" + picture, "--window-size=%d,%d" % SCREEN)
    with open(picture, "rb") as png:
        data = png.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "screenshot: not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    check((width, height) == SCREEN, "screenshot: %dx%d" % (width, height))
    # The picture holds more than one colour: the page was drawn.
    pixels, at = b"", 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            pixels += data[at + 8:at + 8 + length]
        at += 12 + length
    check(len(set(zlib.decompress(pixels))) > 16, "screenshot: a blank picture")
    if SCREENSHOT_COPY:
        shutil.copyfile(picture, SCREENSHOT_COPY)


def main():
    if shutil.which("chromium") is None:
        sys.exit("chromium is not installed: scripts/install-deps.sh installs it")
    with tempfile.TemporaryDirectory(prefix="html-browser-test-") as work:
        check_control(work)
        page = check_example_indented(work)
        check_example_flat(work)
        check_hostile(work)
        check_screenshot(page, work)
    if FAILURES:
        sys.exit("%d failed checks" % len(FAILURES))
    print("all checks passed")


main()

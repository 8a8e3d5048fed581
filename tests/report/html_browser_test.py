#!/usr/bin/env python3
"""The HTML page in a real browser: Debian's chromium, headless, loads pages
that the built program wrote to files and gives back the document it built
(--dump-dom) and a log of every request it made (--log-net-log).

  html_browser_test.py PROGRAM SOURCE_DIR [--screenshot PNG]

Checks, for the example outline in both report forms and for an outline of
hostile names: one task node per reported task with its name, share, level
and completion, as the JSON report of the same run has them, its figures
apart in its text and its bar named; the chart before the tasks, with one
point per day that has a completion (or one bar per week), its table's rows
those of the JSON report's history, its burn-up adding up to the head's
hours at any depth, a history's bars on an axis of their own; no request
that leaves the page; no script from a name run, with the page's policy and
without it. A copy of a page without its policy runs a script of the
test's own that reads what the browser computed: the contrast of the
colours drawn, in both colour schemes, and the chart's text size on a
narrow screen. A control page shows that the checks see a request and a
script when there are some. Last, a screenshot of the example's page,
which --screenshot also copies to PNG (this is how the README's picture is
made).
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


def dom_of(page_path, work, *flags):
    dump, requests = chromium("file://" + page_path, work, "--dump-dom", *flags)
    return DomReader(dump).root, requests


POLICY = b"<meta http-equiv=\"Content-Security-Policy\""


def without_policy(page):
    start = page.find(POLICY)
    return page[:start] + page[page.find(b">", start) + 1:]


def measured(work, name, page, script, *flags):
    """What `script`, the body of a function run at the end of a copy of
    `page` without its policy, returns, through JSON."""
    runner = (b"<script>let result; try { result = (function () {" + script.encode() +
              b"})(); } catch (error) { result = {error: String(error)}; }"
              b" document.body.setAttribute('data-measured', JSON.stringify(result));</script></body>")
    root, _ = dom_of(write_page(work, name, without_policy(page).replace(b"</body>", runner)), work, *flags)
    body = root.find(lambda n: n.tag == "body")
    result = json.loads(body.attributes["data-measured"])
    if isinstance(result, dict) and "error" in result:
        sys.exit("the measuring script failed on %s: %s" % (name, result["error"]))
    return result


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
        # The row's text as a screen reader reads it: each figure apart.
        row_text = row.text() if row is not node else ""
        check(row_text.startswith(task["name"] + " ") and share_text(task["percent_completed"]) + " total " in row_text,
              "%s: the figures of %r run together: %r" % (form, task["name"], row_text[:120]))
        check(task_level(node) == (0 if document["form"] == "flat" else task["level"]),
              "%s: level of %r" % (form, task["name"]))
        time = row.find(lambda n: n.tag == "time")
        check((time.attributes.get("datetime") if time else None) == task["completed_at"],
              "%s: completion of %r" % (form, task["name"]))
        if node.tag == "details":
            check(("open" in node.attributes) == (task["level"] <= 1), "%s: %r open" % (form, task["name"]))
    return nodes


def chart_table(root):
    """The rows of the table under the charts: name, tasks, hours, done in all."""
    table = root.find(lambda n: n.tag == "table")
    rows = [n for n in table.walk() if n.tag == "tr"][1:] if table else []
    return [[cell.text() for cell in row.children if isinstance(cell, Node)] for row in rows]


def check_page_order(root, form):
    sections = [n for n in root.walk() if n.tag == "section"]
    kinds = [section.classes()[0] for section in sections]
    check(kinds == ["chart", "tasks"], "%s: sections in the order %s" % (form, kinds))
    progresses = [n for n in root.walk() if n.tag == "progress"]
    check(progresses and all(n.attributes.get("aria-label") for n in progresses),
          "%s: a bar without a name" % form)


def head_spent(root):
    hours = root.find(lambda n: "totals" in n.classes()).find(lambda n: "hours" in n.classes())
    return hours.text().split(", spent ")[1].split(" h")[0]


def check_example_indented(work):
    document = json.loads(run_program("-f", EXAMPLE, "-o", "json"))
    page = write_page(work, "indented.html", run_program("-f", EXAMPLE, "-o", "html"))
    root, requests = dom_of(page, work)
    check(requests == [], "indented: requests %s" % requests)
    check_tasks(root, document, "indented")
    check_page_order(root, "indented")
    charts = [node for node in root.walk() if node.tag == "svg"]
    check(len(charts) == 1, "indented: %d charts" % len(charts))
    if charts:
        points = [node for node in charts[0].walk() if node.tag == "circle"]
        days = sorted({task["completed_at"][:10] for task in tasks_of(document) if task["completed_at"]})
        check(len(points) == len(days), "indented: %d points for %d days" % (len(points), len(days)))
        check([row[0] for row in chart_table(root)] == days, "indented: the table's days")
        labels = [node.text() for node in charts[0].walk() if node.tag == "text"]
        check("Hours" in labels and "Completed on" in labels, "indented: axis titles")
        check(any(label.startswith("2026-") for label in labels), "indented: dates on the axis")
    return page


def check_burn_up_at_depth(work):
    """The head counts the whole trees whatever the depth; so must the
    burn-up."""
    for depth in ("0", "1", "2"):
        root, _ = dom_of(write_page(work, "depth.html", run_program("-f", EXAMPLE, "-o", "html", "--depth", depth)),
                         work)
        table = chart_table(root)
        check(table and table[-1][3] == head_spent(root),
              "depth %s: the burn-up's %s h for the head's %s h" % (depth, table and table[-1][3], head_spent(root)))


def check_many_completions(work):
    """5,000 completions over 50 days draw one point a day at most."""
    tasks = "".join('<task effort="0.5" completed="2026-%02d-%02dT%02d:%02d:00"><name>t%d</name></task>'
                    % (3 + n % 50 // 25, 1 + n % 25, n % 24, n % 60, n) for n in range(5000))
    outline = ('<?xml version="1.0" encoding="utf-8"?>\n<varnolt-exchange version="1.2"><outline>'
               '<task effort="1"><name>many</name>%s</task></outline></varnolt-exchange>\n' % tasks)
    path = write_page(work, "many.xml", outline.encode())
    root, _ = dom_of(write_page(work, "many.html", run_program("-f", path, "-o", "html")), work)
    chart = root.find(lambda n: n.tag == "svg")
    line = chart.find(lambda n: n.tag == "polyline").attributes["points"].split()
    circles = [n for n in chart.walk() if n.tag == "circle"]
    # Two corners a point, and the line's two ends.
    check(len(line) == 2 + 2 * 50 and len(circles) <= 50, "many: %d corners, %d circles" % (len(line), len(circles)))
    check(len(chart_table(root)) == 50, "many: %d rows" % len(chart_table(root)))


def rect_heights(chart):
    return [float(n.attributes["height"]) for n in chart.walk() if n.tag == "rect"]


def plot_height(chart):
    grid = [float(n.attributes[end]) for n in chart.find(lambda n: "grid" in n.classes()).walk()
            if n.tag == "line" for end in ("y1",)]
    return max(grid) - min(grid)


def check_history(work):
    for form, period in (("indented", ()), ("flat", ("-s", "09/01/2026", "-e", "10/15/2026"))):
        args = ("-f", EXAMPLE, "--history", "week", *period)
        history = json.loads(run_program(*args, "-o", "json"))["history"]
        root, _ = dom_of(write_page(work, "history.html", run_program(*args, "-o", "html")), work)
        charts = [node for node in root.walk() if node.tag == "svg"]
        check(len(charts) == 2, "history %s: %d charts" % (form, len(charts)))
        heights = rect_heights(charts[0]) if charts else []
        check(len(heights) == len(history), "history %s: %d bars for %d rows" % (form, len(heights), len(history)))
        check(heights and max(heights) >= plot_height(charts[0]) / 2,
              "history %s: the tallest bar %s of %s" % (form, heights and max(heights), plot_height(charts[0])))
        rows = [[row["period"], str(row["tasks"]), "%.6g" % row["hours"], "%.6g" % row["cumulative_hours"]]
                for row in history]
        check(chart_table(root) == rows, "history %s: the table %s for %s" % (form, chart_table(root), rows))


def check_example_flat(work):
    period = ("-s", "09/01/2026", "-e", "10/15/2026")
    document = json.loads(run_program("-f", EXAMPLE, "-o", "json", *period))
    root, requests = dom_of(write_page(work, "flat.html", run_program("-f", EXAMPLE, "-o", "html", *period)), work)
    check(requests == [], "flat: requests %s" % requests)
    nodes = check_tasks(root, document, "flat")
    check_page_order(root, "flat")
    for node, task in zip(nodes, tasks_of(document)):
        notes = next((n for n in node.children if isinstance(n, Node) and "notes" in n.classes()), None)
        check((notes.text().split("\n") if notes else []) == task["notes"], "flat: notes of %r" % task["name"])
    # The weeks are the rows of the history of the same tasks, named alike.
    history = json.loads(run_program("-f", EXAMPLE, "-o", "json", "--history", "week", *period))["history"]
    bars = [node for node in root.walk() if node.tag == "rect"]
    check(len(bars) == len(history), "flat: %d bars for %d weeks" % (len(bars), len(history)))
    check([row[0] for row in chart_table(root)] == [row["period"] for row in history], "flat: the weeks' names")
    titles = [bar.text().split(":")[0] for bar in bars]
    check(titles == [row["period"] for row in history], "flat: the bars' names %s" % titles)


def contrast(one, other):
    def luminance(colour):
        channels = [c / 255 for c in colour]
        channels = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2]
    high, low = sorted((luminance(one), luminance(other)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def rgb(text):
    text = text.strip()
    if text.startswith("#"):
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    return tuple(int(float(part)) for part in text[text.find("(") + 1:text.find(")")].split(",")[:3])


# Each graphic part of the page, how the script finds its colour, and what
# it must stand out from: the page, or the bar's track.
COLOURS_SCRIPT = """
const style = (selector) => getComputedStyle(document.querySelector(selector));
const root = getComputedStyle(document.documentElement);
return {
  page: getComputedStyle(document.body).backgroundColor,
  track: style('progress').backgroundColor,
  'track edge': style('progress').borderTopColor,
  done: root.getPropertyValue('--done'),
  'sub-tree rule': style('.sub').borderLeftColor,
  bars: style('.bars rect').fill,
  line: style('.steps').stroke,
  points: style('.points circle').fill,
  goal: style('.goal').stroke,
  grid: style('.grid line').stroke,
  axis: style('.axis').stroke,
  labels: style('.plot text').fill,
};
"""


def check_contrast(work):
    page = run_program("-f", EXAMPLE, "-o", "html", "--history", "week")
    for scheme, setting in (("light", "1"), ("dark", "0")):
        colours = measured(work, "colours.html", page, COLOURS_SCRIPT, "--blink-settings=preferredColorScheme=" + setting)
        background = rgb(colours.pop("page"))
        check((sum(background) > 384) == (scheme == "light"), "%s: the page is %s" % (scheme, background))
        for part, colour in colours.items():
            against = rgb(colours["track"]) if part == "done" else background
            ratio = contrast(rgb(colour), against)
            check(ratio >= 3, "%s: %s %s at %.2f:1" % (scheme, part, colour, ratio))


def check_narrow_chart(work):
    """On a phone's width the chart's text keeps 11 px or more. Headless
    chromium's window is 500 px wide at the least: the page's body is held
    to a phone's 390 px instead, which is what the chart's width follows."""
    page = run_program("-f", EXAMPLE, "-o", "html")
    sizes = measured(work, "narrow.html", page, """
      document.body.style.maxWidth = '390px';
      return [...document.querySelectorAll('svg.plot text')].map((text) => {
        const scale = text.getScreenCTM();
        return parseFloat(getComputedStyle(text).fontSize) * Math.hypot(scale.a, scale.b);
      });
    """, "--window-size=500,800")
    check(sizes and min(sizes) >= 11, "narrow: the chart's text at %.1f px" % min(sizes or [0]))


def check_hostile(work):
    document = json.loads(run_program("-f", HOSTILE, "-o", "json"))
    page = run_program("-f", HOSTILE, "-o", "html")
    check(page.count(POLICY) == 1, "hostile: one policy")
    # Without its policy the page must be as safe: only the escaping is left.
    for name, content in (("hostile.html", page), ("hostile-without-policy.html", without_policy(page))):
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
        check_burn_up_at_depth(work)
        check_many_completions(work)
        check_history(work)
        check_contrast(work)
        check_narrow_chart(work)
        check_hostile(work)
        check_screenshot(page, work)
    if FAILURES:
        sys.exit("%d failed checks" % len(FAILURES))
    print("all checks passed")


main()

#!/usr/bin/python3
"""Runs every "$ command" example of the README or of the manual page as a
reader would type it, and compares what it prints with the lines that the
document shows under it.

    document_examples.py BINARY_DIR SOURCE_DIR DOCUMENT [NAME=SOURCE_FILE...]

The commands run in a fresh folder that holds `examples`, a link to the
source tree's examples, and, for each NAME=SOURCE_FILE, a copy of that file
of the source tree under NAME; the program is on PATH from BINARY_DIR. Each
document's examples share their folder, so that a command may read what an
earlier one wrote. They all run twice, each time in a folder of its own, in
two fixed settings of LANG, LC_ALL and TZ far apart: an example whose output
depends on the zone must set the one it shows. Standard output and standard
error go to one pipe, in the order that a terminal would show them.

In what the document shows:
- a line "..." stands for any number of lines, and a line that ends in "..."
  for every line that begins with the text before it;
- a line that begins with a time of day "HH:MM:SS:", as a log line does,
  matches any time of day there;
- line ends are compared without the carriage return of CR LF, and tabs as
  a terminal shows them, up to the next multiple of 8 columns.
Every command must also end with exit status 0, every stage of a pipeline.

A block of examples that cannot run here is marked just before it, by the
comment "<!-- example not run: REASON -->" in the README or by the line
'.\\" example not run: REASON' in the manual page; the test names each such
block. A "$" line anywhere else than in a block of examples fails the test,
as does a marked block without one: no example is left out unnoticed.
"""
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

NOT_RUN = "example not run:"
# A zone on UTC and one three and a half hours behind it, in summer time
# through the examples' months; a UTF-8 locale and the plain one.
SETTINGS = [{"TZ": "UTC", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"},
            {"TZ": "America/St_Johns", "LANG": "C", "LC_ALL": "C"}]
TIME_OF_DAY = re.compile(r"\d\d:\d\d:\d\d:")


@dataclass
class Example:
    line: int  # where the command begins in the document, counted from 1
    command: str
    shown: list = field(default_factory=list)


@dataclass
class Block:
    line: int
    lines: list  # (line number, text as the reader sees it)
    not_run: str = ""  # the reason given by the mark before the block


class DocumentError(Exception):
    pass


def readme_blocks(text):
    """The fenced blocks of a Markdown document; stray "$" lines fail."""
    blocks, lines = [], text.split("\n")
    at, mark = 0, ""
    while at < len(lines):
        line = lines[at]
        if line.startswith("```"):
            start, body = at + 1, []
            at += 1
            while at < len(lines) and not lines[at].startswith("```"):
                body.append((at + 1, lines[at]))
                at += 1
            if at == len(lines):
                raise DocumentError("line %d: a fenced block that never ends" % start)
            blocks.append(Block(start, body, mark))
            mark = ""
        else:
            found = re.fullmatch(r"<!-- %s (.+) -->" % NOT_RUN, line.strip())
            if found:
                mark = found.group(1)
            elif line.strip():
                if mark:
                    raise DocumentError("line %d: text between a mark of an example not run and its block" % (at + 1))
                if line.lstrip().startswith("$ "):
                    raise DocumentError("line %d: a \"$\" line outside a fenced block" % (at + 1))
        at += 1
    return blocks


# The escapes that the manual page's examples use, as the reader sees them.
ROFF_ESCAPES = {"\\-": "-", "\\&": "", "\\e": "\\", "\\\\": "\\", "\\(aq": "'", "\\(dq": '"', "\\(ga": "`"}
ROFF_ESCAPE = re.compile(r"\\\(..|\\.")


def roff_text(line, number):
    def replace(found):
        escape = found.group(0)
        if escape not in ROFF_ESCAPES:
            raise DocumentError("line %d: the escape %s in an example" % (number, escape))
        return ROFF_ESCAPES[escape]

    return ROFF_ESCAPE.sub(replace, line)


def manual_blocks(text):
    """The no-fill blocks (.nf to .fi, .EX to .EE) of a manual page; "$"
    lines outside them fail."""
    blocks, lines = [], text.split("\n")
    at, mark = 0, ""
    while at < len(lines):
        line = lines[at]
        request = line.split(" ")[0]
        if request in (".nf", ".EX"):
            end = ".fi" if request == ".nf" else ".EE"
            start, body = at + 1, []
            at += 1
            while at < len(lines) and lines[at].split(" ")[0] != end:
                if lines[at].startswith((".", "'")):
                    raise DocumentError("line %d: a request inside a block of examples" % (at + 1))
                body.append((at + 1, roff_text(lines[at], at + 1)))
                at += 1
            if at == len(lines):
                raise DocumentError("line %d: a no-fill block that never ends" % start)
            blocks.append(Block(start, body, mark))
            mark = ""
        else:
            found = re.fullmatch(r'\.\\" %s (.+)' % NOT_RUN, line.strip())
            if found:
                mark = found.group(1)
            elif not line.startswith(('.\\"', ".RS", ".PP")):
                if mark:
                    raise DocumentError("line %d: text between a mark of an example not run and its block" % (at + 1))
                if line.startswith("$ "):
                    raise DocumentError("line %d: a \"$\" line outside a no-fill block" % (at + 1))
        at += 1
    return blocks


def is_whole_command(text):
    """Whether a command is complete: no quote left open, no line ending in
    a backslash."""
    if text.endswith("\\"):
        return False
    try:
        shlex.split(text)
    except ValueError:
        return False
    return True


def examples_of(block):
    examples, lines, at = [], block.lines, 0
    if not any(text.startswith("$ ") for _, text in lines):
        return []
    while at < len(lines):
        number, text = lines[at]
        at += 1
        if not text.startswith("$ "):
            if not examples:
                raise DocumentError("line %d: lines before the first command of a block of examples" % number)
            examples[-1].shown.append(text)
            continue
        command = text[2:]
        while not is_whole_command(command):
            if at == len(lines):
                raise DocumentError("line %d: a command that never ends" % number)
            command += "\n" + lines[at][1]
            at += 1
        examples.append(Example(number, command))
    return examples


def line_pattern(line):
    if line.endswith("...") and line != "...":
        return re.escape(line[:-3]) + "[^\n]*\n"
    if TIME_OF_DAY.match(line):
        return TIME_OF_DAY.pattern + re.escape(line[9:]) + "\n"
    return re.escape(line) + "\n"


def shows(shown, printed):
    pattern = "".join("(?:[^\n]*\n)*?" if line == "..." else line_pattern(line) for line in shown)
    return re.fullmatch(pattern, printed) is not None


def as_seen(output):
    text = output.decode("utf-8", "replace").replace("\r\n", "\n")
    if text and not text.endswith("\n"):
        text += "\n"
    return "\n".join(line.expandtabs(8) for line in text.split("\n"))


def run(example, folder, binary_dir, setting):
    environment = {"PATH": binary_dir + ":/usr/bin:/bin", "HOME": folder, **setting}
    # A sanitizer's report then ends the run as the whole suite asks.
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            environment[name] = os.environ[name]
    # Every stage of a pipeline must succeed, so that a failure behind a
    # pipe or behind 2>/dev/null shows too.
    done = subprocess.run(["/bin/bash", "-o", "pipefail", "-c", example.command], cwd=folder, env=environment,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    return as_seen(done.stdout), done.returncode


def main():
    binary_dir, source_dir, document = sys.argv[1:4]
    copies = [argument.split("=", 1) for argument in sys.argv[4:]]
    with open(document, encoding="utf-8") as page:
        text = page.read()
    try:
        blocks = (manual_blocks if document.endswith(".1") else readme_blocks)(text)
        examples = []
        for block in blocks:
            found = examples_of(block)
            if block.not_run:
                if not found:
                    raise DocumentError("line %d: a mark of an example not run before a block without one" % block.line)
                print("not run: line %d, %s: %s" % (block.line, found[0].command.split("\n")[0], block.not_run))
            else:
                examples += found
    except DocumentError as error:
        print("%s: %s" % (document, error))
        return 1
    if not examples:
        print("%s: no example found" % document)
        return 1

    failures = 0
    for setting in SETTINGS:
        named = " ".join("%s=%s" % pair for pair in setting.items())
        with tempfile.TemporaryDirectory() as folder:
            os.symlink(os.path.join(source_dir, "examples"), os.path.join(folder, "examples"))
            for name, source in copies:
                shutil.copyfile(os.path.join(source_dir, source), os.path.join(folder, name))
            for example in examples:
                printed, status = run(example, folder, binary_dir, setting)
                if status == 0 and shows(example.shown, printed):
                    print("ok: line %d, %s, %s" % (example.line, named, example.command.split("\n")[0]))
                    continue
                failures += 1
                print("FAILED: line %d, %s: $ %s\nexit status %d; what the document shows, then what was printed:"
                      % (example.line, named, example.command, status))
                sys.stdout.writelines(difflib.unified_diff([line + "\n" for line in example.shown],
                                                           printed.splitlines(keepends=True), "document", "printed"))
    runs = len(examples) * len(SETTINGS)
    print("%d of %d runs of the %d examples of %s as shown" % (runs - failures, runs, len(examples), document))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

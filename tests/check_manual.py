#!/usr/bin/python3
"""The manual keeps up with the program, and its pages hold together.

- The README has at most 200 lines; every relative link of the README,
  CHANGES.md and docs/*.md names a file that exists, and an anchor in a
  Markdown page names one of its headings.
- Every subcommand that `pellando help` lists has its section in docs/cli.md
  ("## pellando NAME"), and every option that `pellando help NAME` prints
  is named in that section; the options of `pellando --help` are named in
  the page. A section of a subcommand the program lacks fails too. The list is read from the program, so a new subcommand without
  its section fails here.
- Every JSON field the program prints, in the runs below (each subcommand
  at least once, and each with a usage error), is named in docs/cli.md.
- The code shown in the pages is the code of the example files the tests
  build and run: examples/pipeline_check.py in docs/python.md,
  examples/crease_tool.c in docs/c-api.md.

(The short error and warning codes are checked against the table of answers
by AnswersTest.)

usage: check_manual.py SOURCE-DIR PROGRAM
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE, PROGRAM = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
README_LINES = 200
failures = []


def fail(message):
    failures.append(message)


def read(relative):
    with open(os.path.join(SOURCE, relative), encoding="utf-8") as file:
        return file.read()


def pages():
    docs = sorted("docs/" + name for name in os.listdir(os.path.join(SOURCE, "docs")) if name.endswith(".md"))
    return ["README.md", "CHANGES.md"] + docs


def without_code(text):
    """The text without fenced blocks, indented blocks and inline code, where a link is no link."""
    text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    text = re.sub(r"^(    |\t).*$", "", text, flags=re.M)
    return re.sub(r"`[^`\n]*`", "", text)


def anchors(text):
    """The anchors a Markdown page's headings get, as the GitHub renderer makes them."""
    made, seen = set(), {}
    for heading in re.findall(r"^#{1,6} +(.+?) *$", re.sub(r"^```.*?^```", "", text, flags=re.S | re.M), re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        made.add(slug if count == 0 else "%s-%d" % (slug, count))
    return made


def check_links():
    readme = read("README.md")
    lines = readme.count("\n")
    if lines > README_LINES:
        fail("README.md has %d lines, more than %d" % (lines, README_LINES))
    for page in pages():
        text = read(page)
        for target in re.findall(r"\]\(([^)\s]+)\)", without_code(text)):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            file = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(os.path.join(SOURCE, file)):
                fail("%s links to %s, which is not there" % (page, target))
            elif anchor and file.endswith(".md") and anchor not in anchors(read(file)):
                fail("%s links to %s: %s has no heading for #%s" % (page, target, file, anchor))


def run(arguments, cwd):
    return subprocess.run([PROGRAM] + arguments, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          universal_newlines=True)


def subcommands():
    """The subcommands `pellando help` lists: the indented name of each line after the first."""
    out = run(["help"], SOURCE).stdout
    names = re.findall(r"^  ([a-z][a-z-]*)  ", out, re.M)
    if len(names) < 5:
        fail("pellando help lists %d subcommands: %r" % (len(names), out))
    return names


def sections(text):
    """docs/cli.md's sections, by the subcommand each "## pellando NAME" heading names."""
    found = {}
    parts = re.split(r"^## ", text, flags=re.M)
    for part in parts[1:]:
        heading, _, body = part.partition("\n")
        named = re.fullmatch(r"pellando ([a-z][a-z-]*)", heading.strip())
        if named:
            found[named.group(1)] = body
    return found


def options(help_text):
    return set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*[a-z])", help_text))


def check_subcommands(manual):
    by_name = sections(manual)
    listed = subcommands()
    for name in sorted(set(by_name) - set(listed)):
        fail("docs/cli.md has a section \"## pellando %s\", which pellando help does not list" % name)
    for name in listed:
        if name not in by_name:
            fail("docs/cli.md has no section \"## pellando %s\"" % name)
            continue
        if name == "help":
            continue
        out = run(["help", name], SOURCE)
        if out.returncode != 0:
            fail("pellando help %s answers %d: %s" % (name, out.returncode, out.stderr))
        for option in sorted(options(out.stdout)):
            if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(option), by_name[name]):
                fail("docs/cli.md, section pellando %s, does not name %s" % (name, option))
    for option in sorted(options(run(["--help"], SOURCE).stdout)):
        if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(option), manual):
            fail("docs/cli.md does not name %s (pellando --help)" % option)


# The runs whose JSON the manual must cover: each subcommand's outcomes that
# add fields (a transfer with the flags, a name that names no mesh with its
# candidates, a preview, a dry run), on a copy of examples/.
RUNS = [
    ["creases", "cube.obj", "cube.ma", "--smoothing-groups", "--hard-edges"],
    ["creases", "cube.obj", "cube-deformed.ma", "--mesh", "nope"],
    ["creases", "ring.obj", "ring-edited.ma", "--smoothing-groups", "--dry-run", "--preview", "ring.svg"],
    ["hard-edges", "pipe.obj", "pipe.ma"],
    ["hard-edges", "cube.obj", "cube-deformed.ma", "--mesh", "pCube"],
    ["to-obj", "pipe.ma", "pipe-back.obj", "--uvs"],
    ["to-obj", "cube-deformed.ma", "back.obj", "--mesh", "nope"],
    ["meshes", "cube-deformed.ma"],
    ["smooth-to-groups", "cube.obj", "groups.obj"],
    ["swap-vertices", "cube-moved.obj", "cube.obj"],
    ["list", "folder"],
    ["empty", "folder", "--dry-run"],
    ["empty", "folder"],
    ["delete", "groups.obj"],
    ["version"],
]
# Not run: call (no JSON; it prints what the export answers) and help.
WITHOUT_JSON = {"call", "help"}


def keys(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            yield key
            yield from keys(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from keys(inner)


def check_json(manual, names):
    work = tempfile.mkdtemp(prefix="pellando-manual-")
    try:
        for name in os.listdir(os.path.join(SOURCE, "examples")):
            shutil.copy(os.path.join(SOURCE, "examples", name), work)
        os.mkdir(os.path.join(work, "folder"))
        for name in ("a.obj", "README"):
            open(os.path.join(work, "folder", name), "w").close()
        runs = list(RUNS)
        # A usage error of each subcommand: its object too.
        runs += [[name, "--no-such-option"] for name in names if name not in WITHOUT_JSON]
        covered = {arguments[0] for arguments in RUNS}
        for name in names:
            if name not in WITHOUT_JSON and name not in covered:
                fail("no run of pellando %s --json here: add one to RUNS, and its fields to docs/cli.md" % name)
        fields = {}
        for arguments in runs:
            out = run(arguments + ["--json"], work)
            try:
                report = json.loads(out.stdout)
            except ValueError:
                fail("pellando %s --json printed no JSON object: %r %r" % (" ".join(arguments), out.stdout,
                                                                             out.stderr))
                continue
            for key in keys(report):
                fields.setdefault(key, " ".join(arguments))
        if len(fields) < 50:
            fail("the runs gave only %d JSON fields: %s" % (len(fields), sorted(fields)))
        for field, arguments in sorted(fields.items()):
            if "`%s`" % field not in manual:
                fail("docs/cli.md does not name the JSON field %s (pellando %s --json)" % (field, arguments))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_examples():
    for page, example, language in [("docs/python.md", "examples/pipeline_check.py", "python"),
                                    ("docs/c-api.md", "examples/crease_tool.c", "c")]:
        blocks = re.findall(r"^```%s\n(.*?)^```" % language, read(page), re.S | re.M)
        if read(example) not in blocks:
            fail("%s does not show %s as it is" % (page, example))


check_links()
manual = read("docs/cli.md")
check_subcommands(manual)
check_json(manual, subcommands())
check_examples()
for message in failures:
    print("FAILED: " + message)
if failures:
    sys.exit(1)
print("ok")

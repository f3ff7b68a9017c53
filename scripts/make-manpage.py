#!/usr/bin/env python3
"""Writes the manual page pellando(1) from what the built program says of itself.

    make-manpage.py OUT.1 VERSION [RUNNER...] PROGRAM

Runs `pellando help` (the list of subcommands) and `pellando help NAME` for
each one (its usage and help text), so the page follows the program's table
of subcommands as it grows: nothing of a subcommand is written here. RUNNER
is the build's emulator, if any (qemu for a 32-bit build). Standard library
only.

The help text is turned into man(7) markup by its layout: lines at the left
margin are prose (a line ending a sentence before one that starts with a
capital begins a new paragraph); indented "NAME  text" lines are a list of
options or exports, with their deeper-indented continuation lines; other
indented lines (the examples) stay as they are. The exit status paragraph
that every subcommand's help ends with is said once, in EXIT STATUS.
"""

import os
import re
import subprocess
import sys
from collections import Counter
from typing import List, Sequence, Tuple

# "  --mesh NAME         text", "  GetCreases         text", "  Version": a
# name, perhaps a placeholder in capitals, then two blanks or the line's end.
ITEM = re.compile(r"^  (\S+(?: [A-Z][\w.|]*)?)(?: {2,}(.*)|\s*)$")


def roff(text: str) -> str:
    """Text as man(7) prints it: minus signs that stay minus signs, no backslash or request read into it."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def run(command: Sequence[str], *arguments: str) -> str:
    out = subprocess.run(list(command) + list(arguments), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         universal_newlines=True, env=dict(os.environ, LC_ALL="C"))
    if out.returncode != 0:
        raise SystemExit("make-manpage.py: %s %s failed (%d): %s"
                         % (" ".join(command), " ".join(arguments), out.returncode, out.stderr.strip()))
    return out.stdout.replace("\r", "")


def subcommands(listing: str) -> List[Tuple[str, str]]:
    """(name, summary) of each subcommand in `pellando help`."""
    found = re.findall(r"^  (\S+) +(.*\S)\s*$", listing, re.MULTILINE)
    if not found:
        raise SystemExit("make-manpage.py: pellando help lists no subcommands:\n" + listing)
    return found


def parse_help(text: str) -> Tuple[List[str], List[Tuple[str, object]]]:
    """The synopses of `pellando help NAME` and its body as parts: ("prose", text), ("items", [(name, text)]),
    ("verbatim", [lines])."""
    lines = text.rstrip("\n").split("\n")
    if not lines[0].startswith("usage: pellando "):
        raise SystemExit("make-manpage.py: help text without a usage line:\n" + text)
    synopses = [lines[0][len("usage: "):].strip()]
    at = 1
    while at < len(lines) and lines[at].startswith(" ") and lines[at].strip():
        line = lines[at].strip()
        if line.startswith("pellando "):
            synopses.append(line)  # another form of the same subcommand
        else:
            synopses[-1] += " " + line  # the usage line, wrapped
        at += 1
    parts = []  # type: List[Tuple[str, object]]
    for line in lines[at:]:
        kind = parts[-1][0] if parts else None
        item = ITEM.match(line)
        if not line.strip():
            parts.append(("break", None))
        elif not line.startswith(" "):
            previous = parts[-1][1] if kind == "prose" else ""
            if kind == "prose" and not (str(previous).endswith((".", ":")) and line[0].isupper()):
                parts[-1] = ("prose", "%s %s" % (previous, line.strip()))
            else:
                parts.append(("prose", line.strip()))
        elif item:
            if kind != "items":
                parts.append(("items", []))
            parts[-1][1].append([item.group(1), (item.group(2) or "").strip()])  # type: ignore[union-attr]
        elif kind == "items" and line.startswith("    "):
            last = parts[-1][1][-1]  # type: ignore[index]
            last[1] = ("%s %s" % (last[1], line.strip())).strip()
        else:
            if kind != "verbatim":
                parts.append(("verbatim", []))
            parts[-1][1].append(line[2:])  # type: ignore[union-attr]
    return synopses, [part for part in parts if part[0] != "break"]


def render_parts(parts: List[Tuple[str, object]]) -> List[str]:
    out = []
    for kind, value in parts:
        if kind == "prose":
            out += [".PP", roff(str(value))]
        elif kind == "items":
            for name, text in value:  # type: ignore[attr-defined]
                word, _, placeholder = name.partition(" ")
                out += [".TP", "\\fB%s\\fR%s" % (roff(word), " \\fI%s\\fR" % roff(placeholder) if placeholder else "")]
                if text:
                    out.append(roff(text))
        else:
            out += [".PP", ".RS 4", ".nf"] + [roff(line) for line in value] + [".fi", ".RE"]  # type: ignore[attr-defined]
    return out


def manual_page(version: str, command: Sequence[str]) -> str:
    listed = subcommands(run(command, "help"))
    helps = [(name, summary) + parse_help(run(command, "help", name)) for name, summary in listed if name != "help"]
    # The exit status paragraph most subcommands end with, said once.
    endings = Counter(str(parts[-1][1]) for _, _, _, parts in helps
                      if parts and parts[-1][0] == "prose" and str(parts[-1][1]).startswith("Exit status:"))
    common = endings.most_common(1)[0][0] if endings else None

    page = ['.\\" pellando(1), made by scripts/make-manpage.py from the output of pellando help: not to be edited.',
            '.TH PELLANDO 1 "" "Pellando %s" "User Commands"' % version,
            ".nh", ".ad l",
            ".SH NAME",
            "pellando \\- crease edges from OBJ meshes into Maya scenes, OBJ rewrites, and the Pellando "
            "plug-in's exports",
            ".SH SYNOPSIS",
            ".B pellando", ".I SUBCOMMAND", ".RI [ ARGUMENTS ]", ".br",
            ".B pellando help", ".RI [ SUBCOMMAND ]", ".br",
            ".B pellando \\-\\-version",
            ".SH DESCRIPTION",
            ".PP",
            "The subcommands run the library's code built into the program; "
            "\\fBpellando call\\fR loads the plug-in library and calls one of its exports, as a host does. "
            "\\fBpellando help \\fISUBCOMMAND\\fR (or \\fISUBCOMMAND\\fR \\fB\\-\\-help\\fR) prints what this "
            "page says of one subcommand.",
            ".PP",
            "The subcommands:"]
    for name, summary in listed:
        page += [".TP", "\\fB%s\\fR" % roff(name), roff(summary)]
    page += [".SH SUBCOMMANDS"]
    for name, summary, synopses, parts in helps:
        if common is not None and parts and parts[-1] == ("prose", common):
            parts = parts[:-1]
        page += [".SS", roff(synopses[0])]
        for other in synopses[1:]:
            page += [".br", "\\fB%s\\fR" % roff(other)]
        page += [".PP", roff(summary)] + render_parts(parts)
    if common is not None:
        page += [".SH EXIT STATUS", ".PP", roff(common[len("Exit status:"):].strip())]
    page += [".SH SEE ALSO",
             ".PP",
             "\\fBpellando help \\fISUBCOMMAND\\fR; the manual of the release, in share/doc/Pellando: docs/cli.md "
             "for this program, and README.md for the library, its C API and the Python package."]
    return "\n".join(page) + "\n"


def main(arguments: Sequence[str]) -> int:
    if len(arguments) < 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    out, version, command = arguments[0], arguments[1], arguments[2:]
    page = manual_page(version, command)
    with open(out + ".part", "w", encoding="utf-8", newline="\n") as file:
        file.write(page)
    os.replace(out + ".part", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""Running a case: its files written once for each run, the old and the new
side run on their own copies, and every difference in words."""

import json
import os
import random
import shlex
import shutil
import subprocess
import tempfile
import time

from .cases import P


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Setup:
    def __init__(self, options):
        self.options = options
        self.runner = shlex.split(options.runner) if options.runner else []
        if self.runner:
            self.runner[0] = os.path.abspath(self.runner[0]) if os.path.exists(self.runner[0]) else self.runner[0]
        self.windows = options.path_style == "windows"
        self.env = dict(os.environ)
        if options.wine_prefix:
            self.env["WINEPREFIX"] = options.wine_prefix

    def arg_path(self, path):
        return windows_path(path) if self.windows else path

    def command(self, side, case, folder):
        """The command line of one side, and its path form."""
        args = []
        for arg in case.args:
            if isinstance(arg, P):
                if case.absolute:
                    args.append(self.arg_path(os.path.join(folder, arg)))
                else:
                    args.append(arg.replace("/", "\\") if self.windows else str(arg))
            else:
                args.append(arg)
        if self.options.subcommands:
            program = self.options.old_program if side == "old" else self.options.new_program
            extra = (["--smoothing-groups"] if case.mode == "s" else []) + (["--dry-run"] if case.dry_run else [])
            return self.runner + [program, "creases", args[0], args[2]] + extra + ["--json"]
        library = self.options.old if side == "old" else self.options.new
        return self.runner + [self.options.program, "--library", self.arg_path(library), case.export] + args

    def run(self, command, folder):
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            # Files, not pipes: a program that leaves a process behind (wine's
            # server) cannot hold them open.
            started = time.monotonic()
            try:
                status = subprocess.call(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                         env=self.env, timeout=self.options.timeout)
            except subprocess.TimeoutExpired:
                status = "timeout"
            elapsed = time.monotonic() - started
            out.seek(0)
            err.seek(0)
            return status, out.read(), err.read(), elapsed


def write_files(folder, case):
    os.makedirs(folder)
    for name in case.folders:
        os.makedirs(os.path.join(folder, name), exist_ok=True)
    for name, data in case.files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def listing(folder):
    """Every file and folder below `folder`: relative name -> "dir" or the
    file's path."""
    found = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            found[os.path.relpath(os.path.join(root, name), folder)] = "dir"
        for name in files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = path
    return found


def show_bytes(data, at, before=24, after=40):
    return repr(data[max(0, at - before):at + after])


def first_difference(a, b):
    """Where two byte strings first differ, with the line number there."""
    n = min(len(a), len(b))
    lo = 0
    step = 1 << 16
    while lo < n and a[lo:lo + step] == b[lo:lo + step]:
        lo += step
    at = lo
    while at < n and a[at] == b[at]:
        at += 1
    return at, a.count(b"\n", 0, at) + 1


def describe_bytes(what, a, b, label_a="old", label_b="new"):
    at, line = first_difference(a, b)
    return ["%s: first difference at byte %d (line %d); %s %d bytes, %s %d bytes" %
            (what, at, line, label_a, len(a), label_b, len(b)),
            "    %s: %s" % (label_a, show_bytes(a, at)), "    %s: %s" % (label_b, show_bytes(b, at))]


def normalise(text, replacements):
    for old, new in replacements:
        if old:
            text = text.replace(old.encode("latin-1"), new.encode("latin-1"))
    return text


def compare_json(old, new, ignored):
    """The fields of two JSON reports that differ."""
    try:
        a, b = json.loads(old.decode("utf-8")), json.loads(new.decode("utf-8"))
    except (ValueError, UnicodeDecodeError):
        return None
    if not isinstance(a, dict) or not isinstance(b, dict):
        return None if a != b else []
    out = []
    # A field that only the new program reports is an addition, not a
    # difference; one that it no longer reports is.
    for key in sorted(a):
        if key in ignored:
            continue
        if key not in b or a[key] != b[key]:
            out.append((key, a.get(key, "(missing)"), b.get(key, "(missing)")))
    return out


class Run:
    """One run of the export on one copy of a case's files."""

    def __init__(self, side, label, folder):
        self.side = side      # "old" or "new": which library or program
        self.label = label    # how messages name it
        self.folder = folder
        self.command = None
        self.status = self.out = self.err = None
        self.seconds = 0.0


def compare_runs(setup, case, a, b):
    """Every difference between two runs of a case, in words."""
    differences = []
    if a.status != b.status:
        differences.append("exit status: %s %s, %s %s" % (a.label, a.status, b.label, b.status))
    # The program answers 2 for what the caller must change (a usage error,
    # a file of the wrong kind); the export forms only 0 and 1.
    answered = (0, 1, 2) if setup.options.subcommands else (0, 1)
    for run in (a, b):
        if run.status not in answered:
            differences.append("%s: exit status %s (the program could not run the export)" % (run.label, run.status))
    if setup.options.subcommands:
        fields = compare_json(a.out, b.out, setup.options.ignore_field)
        if fields is None:
            if a.out != b.out:
                differences += describe_bytes("output (not JSON)", a.out, b.out, a.label, b.label)
        else:
            differences += ["field %s: %s %r, %s %r" % (key, a.label, x, b.label, y) for key, x, y in fields]
    elif a.out != b.out:
        differences.append("printed result: %s %r, %s %r" % (a.label, a.out, b.label, b.out))
    if not setup.options.ignore_stderr:
        def normalised(run):
            library = getattr(setup.options, run.side) or ""
            return normalise(run.err, [(run.folder, "CASE"), (windows_path(run.folder), "CASE"),
                                       (library, "LIB"), (windows_path(library), "LIB")])
        if normalised(a) != normalised(b):
            differences.append("standard error: %s %r, %s %r" % (a.label, a.err[:300], b.label, b.err[:300]))
    files_a, files_b = listing(a.folder), listing(b.folder)
    allowed = set(case.files) | set(case.folders) | case.outputs
    for name in sorted(set(files_a) | set(files_b)):
        if name not in allowed:
            where = [run.label for run, files in ((a, files_a), (b, files_b)) if name in files]
            differences.append("unexpected file %s after %s" % (name, " and ".join(where)))
            continue
        x, y = files_a.get(name), files_b.get(name)
        if x is None or y is None:
            differences.append("%s: only after %s" % (name, a.label if y is None else b.label))
        elif (x == "dir") != (y == "dir"):
            differences.append("%s: a folder after one run, a file after the other" % name)
        elif x != "dir":
            with open(x, "rb") as f:
                data_a = f.read()
            with open(y, "rb") as f:
                data_b = f.read()
            if data_a != data_b:
                differences += describe_bytes("file " + name, data_a, data_b, a.label, b.label)
    return differences


def run_case(setup, case, work):
    """Writes the case once for each run, runs the old and the new side on
    their own copies, compares; answers the case with its outcome filled in.
    A large case runs several times on each side, each run compared with the
    first old one: whether a large mesh is read in two parts depends on the
    threads' timing, so one run may not take the path another takes."""
    rng = random.Random("%s:paths:%d" % (setup.options.seed, case.number))
    case.absolute = rng.random() < 0.5 and not setup.options.subcommands
    case.dry_run = setup.options.subcommands and rng.random() < 0.15
    root = os.path.join(work, "case-%05d" % case.number)
    if os.path.exists(root):
        shutil.rmtree(root)
    repeats = max(1, setup.options.large_runs) if case.kind == "creases-large" else 1
    runs = []
    for r in range(repeats):
        for side in ("old", "new"):
            suffix = "" if repeats == 1 else "-%d" % (r + 1)
            run = Run(side, side + (" run %d" % (r + 1) if repeats > 1 else ""), os.path.join(root, side + suffix))
            write_files(run.folder, case)
            run.command = setup.command(side, case, run.folder)
            run.status, run.out, run.err, run.seconds = setup.run(run.command, run.folder)
            runs.append(run)
    # Runs that differ from the first in the same way are told once.
    case.differences = []
    told = {}
    for run in runs[1:]:
        found = compare_runs(setup, case, runs[0], run)
        key = tuple(line.replace(run.label, "") for line in found)
        if not found:
            continue
        if key in told:
            told[key].append(run.label)
            continue
        told[key] = []
        case.differences += found
        case.differences.append(told[key])
    case.differences = [line if isinstance(line, str) else "(the same after %s)" % ", ".join(line)
                        for line in case.differences if line != []]
    last_new = runs[-1]
    case.status, case.printed = last_new.status, last_new.out
    case.seconds = sum(run.seconds for run in runs) / repeats
    case.repeats = repeats
    case.folder = root
    if case.differences or setup.options.keep:
        # Keep it with its inputs and how to run it again.
        write_files(os.path.join(root, "input"), case)
        with open(os.path.join(root, "case.txt"), "w", encoding="utf-8", errors="replace") as f:
            f.write("case %d: %s, %s, %s\n" % (case.number, case.kind, case.export, case.note))
            f.write("one meaning: %s\n" % case.one_meaning)
            for run in runs:
                f.write("%s: cd %s && %s\n" % (run.label, shlex.quote(run.folder),
                                               " ".join(shlex.quote(c) for c in run.command)))
                f.write("    exit %s, printed %r\n" % (run.status, run.out))
            f.write("\n".join(case.differences) + "\n")
    else:
        shutil.rmtree(root)
    case.files = None  # free the large ones
    return case

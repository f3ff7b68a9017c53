"""The options, and the run over the cases."""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

from . import buildfacts
from .cases import make_case
from .run import Setup, run_case
from .summary import mib, summary

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def parse_options(argv, usage):
    """The options of `argv`; `usage` is the program's docstring, whose text
    after its first paragraph ends the help."""
    parser = argparse.ArgumentParser(
        description="Compares two builds of the Pellando library (or two pellando programs) on generated cases.",
        formatter_class=argparse.RawDescriptionHelpFormatter, epilog=usage.split("\n\n", 1)[1])
    parser.add_argument("--old", help="the library file taken as right")
    parser.add_argument("--new", help="the library file compared with it")
    parser.add_argument("--program", help="the program that loads them (default: pellando beside --new)")
    parser.add_argument("--runner", help="a command put before the program, e.g. cmake/wine-run.sh for .exe files")
    parser.add_argument("--path-style", choices=["auto", "posix", "windows"], default="auto",
                        help="how paths are handed to the program (auto: windows for a .exe, as Z:\\...)")
    parser.add_argument("--seed", default="1", help="the cases' seed (default 1)")
    parser.add_argument("--cases", type=int, help="small cases (default 600; 60 with --runner)")
    parser.add_argument("--large", type=int, help="large cases, sized by --build-facts: meshes from the size "
                                                  "read in two parts (8 MiB) to 5 times it, scenes from the size "
                                                  "copied ahead (1 MiB) to 20 times it (default 5; 2 with --runner)")
    parser.add_argument("--build-facts", dest="build_facts_file", metavar="PATH",
                        help="the build's build-facts.json, with the sizes from which the library reads a mesh in "
                             "two parts and copies a scene ahead (default: the one in the folder of --new, or "
                             "--new-program with --subcommands, or the nearest folder above it)")
    parser.add_argument("--large-runs", type=int, default=3,
                        help="runs of each large case on each side, on fresh copies (default 3): whether a large "
                             "mesh is read in two parts depends on the threads' timing")
    parser.add_argument("--kinds", help="only these small kinds, comma-separated: creases-small, smooth, swap, failure")
    parser.add_argument("--only", help="only these case numbers, comma-separated (to make a case again)")
    parser.add_argument("--one-meaning-only", action="store_true",
                        help="only scenes with one meaning: one mesh node with an edge list, no other node's "
                             ".cd or .ed lines, its crease statement after its edge list")
    parser.add_argument("--work", help="folder for the case folders (default: a new one in $TMPDIR)")
    parser.add_argument("--keep", action="store_true", help="keep every case folder, not only those that differ")
    parser.add_argument("--jobs", type=int, default=1, help="cases run at once (default 1)")
    parser.add_argument("--max-differences", type=int, default=10, help="stop after this many differing cases")
    parser.add_argument("--timeout", type=float, default=900, help="seconds one program run may take")
    parser.add_argument("--wine-prefix", help="WINEPREFIX for --runner (default: build/compare-libraries-wine); "
                                              "its server is stopped at the end")
    parser.add_argument("--subcommands", action="store_true",
                        help="compare two programs' 'creases ... --json' instead of two libraries")
    parser.add_argument("--old-program", help="with --subcommands: the program taken as right")
    parser.add_argument("--new-program", help="with --subcommands: the program compared with it")
    parser.add_argument("--ignore-field", action="append", default=[],
                        help="with --subcommands: a JSON field not compared (repeatable, or comma-separated)")
    parser.add_argument("--ignore-stderr", action="store_true", help="do not compare standard error")
    parser.add_argument("--verbose", action="store_true", help="a line for every case")
    options = parser.parse_args(argv)

    def program_beside(library):
        folder = os.path.dirname(os.path.abspath(library))
        return os.path.join(folder, "pellando.exe" if library.lower().endswith(".dll") else "pellando")

    if options.subcommands:
        options.old_program = options.old_program or (options.old and program_beside(options.old))
        options.new_program = options.new_program or (options.new and program_beside(options.new))
        if not options.old_program or not options.new_program:
            parser.error("--subcommands needs --old-program and --new-program")
        options.old_program = os.path.abspath(options.old_program)
        options.new_program = os.path.abspath(options.new_program)
        program = options.new_program
    else:
        if not options.old or not options.new:
            parser.error("--old and --new are needed")
        options.program = os.path.abspath(options.program or program_beside(options.new))
        program = options.program
    for attr in ("old", "new"):
        if getattr(options, attr):
            setattr(options, attr, os.path.abspath(getattr(options, attr)))
    if options.path_style == "auto":
        options.path_style = "windows" if program.lower().endswith(".exe") else "posix"
    if options.cases is None:
        options.cases = 60 if options.runner else 600
    if options.large is None:
        options.large = 2 if options.runner else 5
    options.build_facts = None
    if options.large > 0:
        start = program if options.subcommands else options.new
        path = options.build_facts_file or buildfacts.find(start)
        if path is None:
            parser.error("the large cases are sized by the build's %s, and there is none in %s or a folder above it: "
                         "give --build-facts PATH (build/TARGET/%s of the build compared), or --large 0" %
                         (buildfacts.FILE_NAME, os.path.dirname(start), buildfacts.FILE_NAME))
        try:
            options.build_facts = buildfacts.read(path)
        except ValueError as e:
            parser.error("--build-facts: %s" % e)
    options.kinds = [k for k in options.kinds.split(",") if k] if options.kinds else None
    options.ignore_field = {f for item in options.ignore_field for f in item.split(",") if f}
    options.only = {int(n) for n in options.only.split(",")} if options.only else None
    if options.runner and not options.wine_prefix and "WINEPREFIX" not in os.environ:
        options.wine_prefix = os.path.join(REPO, "build", "compare-libraries-wine")
    return options


def check_programs(setup):
    """Each side's program runs and loads its library; prints what answered."""
    options = setup.options
    ok = True
    for side in ("old", "new"):
        if options.subcommands:
            command = setup.runner + [options.old_program if side == "old" else options.new_program, "help"]
        else:
            library = options.old if side == "old" else options.new
            command = setup.runner + [options.program, "--library", setup.arg_path(library), "--version"]
        status, out, err, _ = setup.run(command, os.getcwd())
        text = (out + err).decode("latin-1").replace("\r", "").strip().splitlines()
        if status != 0:
            print("compare-libraries: the %s side does not run: %s\n  %s" % (side, " ".join(command),
                                                                           "\n  ".join(text)), file=sys.stderr)
            ok = False
        elif not options.subcommands:
            print("%s: %s" % (side, text[-1] if text else ""))
    return ok


def stop_wine(setup):
    if setup.runner and setup.options.wine_prefix:
        server = "/usr/lib/wine/wineserver"
        if os.path.exists(server):
            subprocess.call([server, "-k"], env=setup.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def main(argv, usage):
    options = parse_options(argv, usage)
    setup = Setup(options)
    if options.wine_prefix:
        os.makedirs(options.wine_prefix, exist_ok=True)
    work = options.work or tempfile.mkdtemp(prefix="compare-libraries-")
    os.makedirs(work, exist_ok=True)
    print("compare-libraries: %s, seed %s, %d small and %d large cases%s; cases in %s" %
          ("subcommands of %s and %s" % (options.old_program, options.new_program) if options.subcommands else
           "%s against %s through %s" % (options.new, options.old, options.program),
           options.seed, options.cases, options.large, ", one-meaning scenes only" if options.one_meaning_only else "",
           work))
    started = time.monotonic()
    cases = []
    try:
        if not check_programs(setup):
            return 2
        numbers = [n for n in range(options.cases + options.large) if options.only is None or n in options.only]

        def one(number):
            case = make_case(options.seed, number, options.cases, options)
            if case.kind == "creases-large" and options.verbose:
                print("case %d: large, mesh %s MiB, scene %s MiB" % (number, mib(case.sizes["mesh"]),
                                                                    mib(case.sizes["scene"])), flush=True)
            return run_case(setup, case, work)

        differing = 0
        with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            pending = []
            queue = list(numbers)
            while queue or pending:
                # A few cases ahead, collected in order.
                while queue and len(pending) < 2 * max(1, options.jobs):
                    pending.append(pool.submit(one, queue.pop(0)))
                case = pending.pop(0).result()
                cases.append(case)
                if options.verbose:
                    print("case %d: %s %s %s -> %r%s" % (case.number, case.kind, case.export, case.note,
                                                          case.printed[:60], " DIFFERS" if case.differences else ""))
                if case.differences:
                    differing += 1
                    print("DIFFERENCE in case %d (%s, %s; %s): kept in %s" % (case.number, case.export, case.kind,
                                                                               case.note, case.folder))
                    for line in case.differences:
                        print("  " + line)
                    print("  again: " + " ".join(shlex.quote(a) for a in [sys.argv[0]] + argv +
                                                 ["--only", str(case.number), "--keep"]))
                    if differing >= options.max_differences:
                        print("compare-libraries: stopping after %d differing cases" % differing)
                        queue = []
                        for future in pending:
                            future.cancel()
                        cases += [f.result() for f in pending if not f.cancelled()]
                        pending = []
                sys.stdout.flush()
    finally:
        stop_wine(setup)
    for line in summary(cases, setup, time.monotonic() - started):
        print(line)
    kept = any(c.differences for c in cases) or options.keep
    if not kept and not options.work:
        shutil.rmtree(work, ignore_errors=True)
    elif kept:
        print("case folders kept in %s" % work)
    return 1 if any(c.differences for c in cases) else 0


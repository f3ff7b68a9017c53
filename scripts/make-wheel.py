#!/usr/bin/env python3
"""Makes the Python package's wheel with the built libraries inside it, without setuptools or an index.

    make-wheel.py --source python --out DIR --platform win_amd64 LIBRARY...
    make-wheel.py --source python --out DIR --manylinux [--objdump OBJDUMP] LIBRARY...

The wheel (PEP 427) holds the package's files as cmake --install puts them
(its .py files, py.typed, VERSION), the libraries in the package's own
folder, where pellando.library looks first, and the dist-info: METADATA from
pyproject.toml's [project] table and pellando/VERSION, WHEEL, top_level.txt,
the licence and RECORD. It is tagged py3-none-PLATFORM: the package runs
the libraries through ctypes, so it fits every Python 3 of that platform
and no CPython ABI is involved. The same inputs give the same bytes (fixed
stamps, sorted names), and the wheel replaces any pellando wheel in DIR.

With --manylinux the platform tag is worked out from the libraries
themselves (manylinux_tag below). Standard library only, Python 3.8 or
later; prints the wheel's path.
"""

import argparse
import base64
import hashlib
import os
import re
import subprocess
import sys
import zipfile
from typing import Dict, Iterable, List, Optional, Sequence, Set, Tuple

Version = Tuple[int, ...]

# What each manylinux policy allows of the C++ runtime that the system
# provides (libstdc++.so.6 and libgcc_s.so.1), from the symbol versions of
# auditwheel's policies for x86_64 and i686: (the policy's glibc, the newest
# GLIBCXX_, CXXABI_ and GCC_ versions it allows). A library that needs a
# newer one needs a newer policy, whatever its own glibc needs.
CXX_RUNTIME_POLICIES = [
    ((2, 17), {"GLIBCXX": (3, 4, 19), "CXXABI": (1, 3, 7), "GCC": (4, 8, 0)}),
    ((2, 24), {"GLIBCXX": (3, 4, 22), "CXXABI": (1, 3, 10), "GCC": (4, 8, 0)}),
    ((2, 28), {"GLIBCXX": (3, 4, 24), "CXXABI": (1, 3, 11), "GCC": (7, 0, 0)}),
    ((2, 31), {"GLIBCXX": (3, 4, 28), "CXXABI": (1, 3, 12), "GCC": (7, 0, 0)}),
    ((2, 34), {"GLIBCXX": (3, 4, 29), "CXXABI": (1, 3, 13), "GCC": (7, 0, 0)}),
    ((2, 35), {"GLIBCXX": (3, 4, 30), "CXXABI": (1, 3, 13), "GCC": (12, 0, 0)}),
]  # type: List[Tuple[Version, Dict[str, Version]]]

# The oldest policy this script tags with: older ones have other names
# (manylinux1, manylinux2010) and no build here needs them.
OLDEST_GLIBC = (2, 17)

# The system libraries every manylinux policy lets a wheel's library need;
# anything else (libc++.so.1, a sanitizer's runtime) would have to travel
# inside the wheel, which this script does not do.
SYSTEM_LIBRARIES = {"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1", "libpthread.so.0", "libdl.so.2",
                    "librt.so.1", "ld-linux-x86-64.so.2", "ld-linux.so.2"}

ELF_MACHINES = {62: "x86_64", 3: "i686"}

LIBRARY_SUFFIXES = (".so", ".dll", ".dylib")


class WheelError(Exception):
    """A wheel that cannot be made as asked (said in words)."""


def parse_version(text: str) -> Version:
    return tuple(int(part) for part in text.split("."))


def elf_machine(path: str) -> str:
    """The manylinux name of an ELF library's processor (x86_64, i686)."""
    with open(path, "rb") as file:
        head = file.read(20)
    if head[:4] != b"\x7fELF" or len(head) < 20:
        raise WheelError("%s is not an ELF library" % path)
    machine = int.from_bytes(head[18:20], "little" if head[5] == 1 else "big")
    if machine not in ELF_MACHINES:
        raise WheelError("%s is for ELF machine %d, which has no manylinux name here" % (path, machine))
    return ELF_MACHINES[machine]


def dynamic_needs(objdump_output: str) -> Tuple[Set[str], Set[str]]:
    """The libraries (NEEDED) and the symbol versions (Version References) in `objdump -p` output."""
    libraries = set(re.findall(r"^\s+NEEDED\s+(\S+)$", objdump_output, re.MULTILINE))
    versions = set()
    in_references = False
    for line in objdump_output.splitlines():
        if line.startswith("Version References:"):
            in_references = True
        elif in_references:
            found = re.match(r"^\s+0x[0-9a-f]+ 0x[0-9a-f]+ \d+ (\S+)$", line)
            if found:
                versions.add(found.group(1))
            elif line.strip() and not line.strip().startswith("required from"):
                in_references = False
    return libraries, versions


def manylinux_glibc(libraries: Iterable[str], versions: Iterable[str]) -> Version:
    """The oldest glibc of a manylinux policy that allows every need given; WheelError when none does.

    The glibc versions needed count as they are; the C++ runtime's versions
    need a policy whose reference system has a runtime that new.
    """
    foreign = sorted(set(libraries) - SYSTEM_LIBRARIES)
    if foreign:
        raise WheelError("the libraries need %s, which a manylinux system does not provide" % ", ".join(foreign))
    glibc = OLDEST_GLIBC
    for name in versions:
        prefix, _, number = name.partition("_")
        if not re.fullmatch(r"[0-9]+(\.[0-9]+)*", number):
            raise WheelError("no manylinux policy known for the symbol version %s" % name)
        version = parse_version(number)
        if prefix == "GLIBC":
            glibc = max(glibc, version)
        elif prefix in ("GLIBCXX", "CXXABI", "GCC"):
            allowing = [policy for policy, newest in CXX_RUNTIME_POLICIES if version <= newest[prefix]]
            if not allowing:
                raise WheelError("no manylinux policy known allows %s (add the newer policy to this script)" % name)
            glibc = max(glibc, allowing[0])
        else:
            raise WheelError("no manylinux policy known for the symbol version %s" % name)
    return glibc


def manylinux_tag(paths: Sequence[str], objdump: str = "objdump") -> str:
    """The manylinux_2_X_MACHINE tag that the libraries' needs allow, read with objdump -p."""
    machines = {elf_machine(path) for path in paths}
    if len(machines) != 1:
        raise WheelError("the libraries are for different processors: %s" % ", ".join(sorted(machines)))
    libraries, versions = set(), set()  # type: Set[str], Set[str]
    for path in paths:
        output = subprocess.run([objdump, "-p", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                universal_newlines=True)
        if output.returncode != 0:
            raise WheelError("%s -p %s failed: %s" % (objdump, path, output.stderr.strip()))
        needed, referenced = dynamic_needs(output.stdout)
        libraries |= needed
        versions |= referenced
    glibc = manylinux_glibc(libraries, versions)
    return "manylinux_%d_%d_%s" % (glibc[0], glibc[1], machines.pop())


def read_project(pyproject: str) -> Dict[str, object]:
    """pyproject.toml's [project] table: its strings and lists of strings."""
    with open(pyproject, "rb") as file:
        data = file.read()
    try:
        import tomllib  # Python 3.11
    except ImportError:
        return _read_project_table(data.decode("utf-8"))
    return dict(tomllib.loads(data.decode("utf-8")).get("project", {}))


def _read_project_table(text: str) -> Dict[str, object]:
    """Before Python 3.11: the [project] table's `key = "text"` and `key = ["text", ...]` entries."""
    table = re.search(r"^\[project\]\s*$(.*?)(?=^\[|\Z)", text, re.MULTILINE | re.DOTALL)
    project = {}  # type: Dict[str, object]
    if not table:
        return project
    for key, value in re.findall(r'^([A-Za-z][\w-]*)\s*=\s*("[^"\n]*"|\[[^\]]*\])', table.group(1), re.MULTILINE):
        strings = re.findall(r'"([^"\n]*)"', value)
        project[key] = strings if value.startswith("[") else strings[0]
    return project


def metadata(project: Dict[str, object], version: str) -> str:
    lines = ["Metadata-Version: 2.1", "Name: %s" % project["name"], "Version: %s" % version]
    if project.get("description"):
        lines.append("Summary: %s" % project["description"])
    if project.get("requires-python"):
        lines.append("Requires-Python: %s" % project["requires-python"])
    for classifier in project.get("classifiers", []):  # type: ignore[attr-defined]
        lines.append("Classifier: %s" % classifier)
    return "\n".join(lines) + "\n"


def package_files(source: str, package: str) -> List[Tuple[str, str]]:
    """(name in the wheel, file) for the package's .py files, py.typed and VERSION, as cmake --install takes them."""
    files = []
    top = os.path.join(source, package)
    for folder, subfolders, names in os.walk(top):
        subfolders[:] = sorted(name for name in subfolders if name != "__pycache__")
        for name in sorted(names):
            if name.endswith(".py") or name in ("py.typed", "VERSION"):
                path = os.path.join(folder, name)
                files.append((os.path.relpath(path, source).replace(os.sep, "/"), path))
    return files


def record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
    return "%s,sha256=%s,%d" % (name, digest, len(data))


def write_wheel(out: str, name: str, version: str, tag: str, contents: List[Tuple[str, bytes, bool]]) -> str:
    """Writes the wheel: contents are (name, bytes, executable), dist-info included but RECORD, written last."""
    wheel = os.path.join(out, "%s-%s-%s.whl" % (name, version, tag))
    record_name = "%s-%s.dist-info/RECORD" % (name, version)
    record = "".join(record_line(entry, data) + "\n" for entry, data, _ in contents) + record_name + ",,\n"
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.startswith(name + "-") and old.endswith(".whl"):
            os.remove(os.path.join(out, old))
    partial = wheel + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry, data, executable in contents + [(record_name, record.encode("utf-8"), False)]:
            info = zipfile.ZipInfo(entry, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            archive.writestr(info, data)
    os.replace(partial, wheel)
    return wheel


def make_wheel(source: str, out: str, libraries: Sequence[str], tag: str, license_file: Optional[str]) -> str:
    project = read_project(os.path.join(source, "pyproject.toml"))
    name = str(project["name"])
    with open(os.path.join(source, name, "VERSION")) as file:
        version = file.read().strip()
    contents = []  # type: List[Tuple[str, bytes, bool]]
    for entry, path in package_files(source, name):
        with open(path, "rb") as file:
            contents.append((entry, file.read(), False))
    for path in libraries:
        if not os.path.basename(path).endswith(LIBRARY_SUFFIXES):
            raise WheelError("%s is not a library file" % path)
        with open(path, "rb") as file:
            contents.append(("%s/%s" % (name, os.path.basename(path)), file.read(), True))
    info = "%s-%s.dist-info/" % (name, version)
    wheel_file = ("Wheel-Version: 1.0\nGenerator: pellando scripts/make-wheel.py\nRoot-Is-Purelib: false\n"
                  "Tag: py3-none-%s\n" % tag)
    contents += [(info + "METADATA", metadata(project, version).encode("utf-8"), False),
                 (info + "WHEEL", wheel_file.encode("utf-8"), False),
                 (info + "top_level.txt", (name + "\n").encode("utf-8"), False)]
    if license_file:
        with open(license_file, "rb") as file:
            contents.append((info + "LICENSE", file.read(), False))
    return write_wheel(out, name, version, "py3-none-" + tag, contents)


def main(arguments: Sequence[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the folder of pyproject.toml and the package (python/)")
    parser.add_argument("--out", required=True, help="the folder the wheel goes to")
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--platform", help="the platform tag: win_amd64, win32, ...")
    where.add_argument("--manylinux", action="store_true", help="the manylinux tag the libraries' needs allow")
    parser.add_argument("--objdump", default="objdump", help="the objdump that reads the libraries (--manylinux)")
    parser.add_argument("--license", help="the licence file, copied into the dist-info")
    parser.add_argument("libraries", nargs="+", help="the library files that go into the package's folder")
    options = parser.parse_args(arguments)
    try:
        tag = manylinux_tag(options.libraries, options.objdump) if options.manylinux else options.platform
        print(make_wheel(options.source, options.out, options.libraries, tag, options.license))
    except (WheelError, OSError) as error:
        print("make-wheel.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

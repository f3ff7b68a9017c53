#!/usr/bin/env python3
"""The build's Python wheel as pip and a user's Python see it, read without installing it.

usage: check_wheel.py WHEEL-DIR SOURCE PLATFORM FORMAT BITS LIBRARY... [--objdump OBJDUMP]
  WHEEL-DIR  the build's wheel folder, which must hold exactly one wheel
  SOURCE     the repository's python/ folder (pyproject.toml, the package)
  PLATFORM   the platform tag expected (win_amd64, win32), or "manylinux":
             a manylinux_2_X tag whose policy allows every symbol version
             the libraries inside need, and no newer one than they need
             (read with OBJDUMP -p)
  FORMAT     PE or ELF, and BITS 32 or 64: the header every library in the
             wheel must have
  LIBRARY    the file names of the libraries the package folder must hold

Checked: the file name and the WHEEL file's tag agree (py3-none-PLATFORM,
not pure); RECORD lists every file once with its sha256 and size; METADATA
names the package and its release; the package's files are the source's,
byte for byte; the libraries are the ones named, with the right headers.
"""

import base64
import hashlib
import importlib.util
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
PE_MACHINES = {0x14C: 32, 0x8664: 64}
ELF_CLASSES = {1: 32, 2: 64}


def fail(message):
    print("FAIL: %s" % message)
    sys.exit(1)


def make_wheel_module():
    """scripts/make-wheel.py, for its table of manylinux policies."""
    spec = importlib.util.spec_from_file_location("make_wheel",
                                                  os.path.join(HERE, os.pardir, "scripts", "make-wheel.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def header(data):
    """(format, bits) of a library's first bytes; None for neither ELF nor PE."""
    if data[:4] == b"\x7fELF":
        return "ELF", ELF_CLASSES.get(data[4])
    if data[:2] == b"MZ" and len(data) >= 0x40:
        offset = struct.unpack("<I", data[0x3C:0x40])[0]
        if data[offset:offset + 4] == b"PE\0\0":
            return "PE", PE_MACHINES.get(struct.unpack("<H", data[offset + 4:offset + 6])[0])
    return None


def digest(data):
    return "sha256=" + base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")


def source_files(source):
    """The package's files as the wheel must hold them: name in the wheel -> bytes."""
    files = {}
    for folder, subfolders, names in os.walk(os.path.join(source, "pellando")):
        subfolders[:] = [name for name in subfolders if name != "__pycache__"]
        for name in names:
            if name.endswith(".py") or name in ("py.typed", "VERSION"):
                path = os.path.join(folder, name)
                with open(path, "rb") as file:
                    files[os.path.relpath(path, source).replace(os.sep, "/")] = file.read()
    return files


def check_manylinux(tag, libraries, objdump):
    """The tag's policy allows every need of the libraries, and one of them needs that policy."""
    found = re.fullmatch(r"manylinux_(\d+)_(\d+)_(x86_64|i686)", tag)
    if not found:
        fail("%s is no manylinux_2_X tag" % tag)
    glibc = (int(found.group(1)), int(found.group(2)))
    make_wheel = make_wheel_module()
    needs = set()
    with tempfile.TemporaryDirectory() as folder:
        for name, data in libraries.items():
            path = os.path.join(folder, name)
            with open(path, "wb") as file:
                file.write(data)
            out = subprocess.run([objdump, "-p", path], stdout=subprocess.PIPE, universal_newlines=True, check=True)
            needs |= set(re.findall(r"^\s+0x[0-9a-f]+ 0x[0-9a-f]+ \d+ (\S+)$", out.stdout, re.MULTILINE))
            foreign = set(re.findall(r"^\s+NEEDED\s+(\S+)$", out.stdout, re.MULTILINE)) - make_wheel.SYSTEM_LIBRARIES
            if foreign:
                fail("%s needs %s, which a manylinux system lacks" % (name, ", ".join(sorted(foreign))))
    # The oldest policy each need is allowed by.
    floors = {}
    for need in needs:
        prefix, _, number = need.partition("_")
        version = tuple(int(part) for part in number.split("."))
        if prefix == "GLIBC":
            floors[need] = version
        else:
            floors[need] = min(policy for policy, newest in make_wheel.CXX_RUNTIME_POLICIES
                               if version <= newest[prefix])
    too_new = sorted(need for need, floor in floors.items() if floor > glibc)
    if too_new:
        fail("%s does not allow %s, which the libraries need" % (tag, ", ".join(too_new)))
    if glibc > make_wheel.OLDEST_GLIBC and glibc not in floors.values():
        fail("%s is newer than the libraries need (%s)" % (tag, ", ".join(sorted(needs))))
    return "%s (needs up to %s)" % (tag, ", ".join(sorted(need for need, floor in floors.items() if floor == glibc)))


def main(arguments):
    objdump = "objdump"
    if "--objdump" in arguments:
        at = arguments.index("--objdump")
        objdump = arguments[at + 1]
        arguments = arguments[:at] + arguments[at + 2:]
    wheel_dir, source, platform, format, bits = arguments[:5]
    expected_libraries = set(arguments[5:])
    with open(os.path.join(source, "pellando", "VERSION")) as file:
        version = file.read().strip()
    wheels = [name for name in sorted(os.listdir(wheel_dir)) if name.endswith(".whl")]
    if len(wheels) != 1:
        fail("%s holds %d wheels, not one: %s" % (wheel_dir, len(wheels), " ".join(wheels)))
    name = wheels[0]
    named = re.fullmatch(r"pellando-%s-py3-none-([a-z0-9_]+)\.whl" % re.escape(version), name)
    if not named:
        fail("%s is not named pellando-%s-py3-none-PLATFORM.whl" % (name, version))
    tag = named.group(1)
    if platform != "manylinux" and tag != platform:
        fail("%s is tagged %s, not %s" % (name, tag, platform))
    with zipfile.ZipFile(os.path.join(wheel_dir, name)) as wheel:
        if wheel.testzip() is not None:
            fail("%s has a damaged member %s" % (name, wheel.testzip()))
        members = {info.filename: wheel.read(info) for info in wheel.infolist()}
    info = "pellando-%s.dist-info/" % version

    lines = members.get(info + "WHEEL", b"").decode("utf-8").splitlines()
    fields = [tuple(line.split(": ", 1)) for line in lines if line]
    if ("Wheel-Version", "1.0") not in fields or ("Root-Is-Purelib", "false") not in fields:
        fail("WHEEL does not say Wheel-Version 1.0 and Root-Is-Purelib false: %s" % lines)
    if [value for key, value in fields if key == "Tag"] != ["py3-none-" + tag]:
        fail("WHEEL's tags are not py3-none-%s alone: %s" % (tag, lines))
    if members.get(info + "top_level.txt") != b"pellando\n":
        fail("top_level.txt does not name pellando alone")
    metadata = members.get(info + "METADATA", b"").decode("utf-8").splitlines()
    for line in ("Metadata-Version: 2.1", "Name: pellando", "Version: " + version, "Requires-Python: >=3.8"):
        if line not in metadata:
            fail("METADATA has no line %r: %s" % (line, metadata))

    record = members.get(info + "RECORD", b"").decode("utf-8").splitlines()
    listed = {}
    for line in record:
        path, hashed, size = line.rsplit(",", 2)
        if path in listed:
            fail("RECORD lists %s twice" % path)
        listed[path] = (hashed, size)
    if set(listed) != set(members):
        fail("RECORD lists %s, the wheel holds %s" % (sorted(listed), sorted(members)))
    for path, data in members.items():
        want = ("", "") if path == info + "RECORD" else (digest(data), str(len(data)))
        if listed[path] != want:
            fail("RECORD says %s for %s, whose content gives %s" % (listed[path], path, want))

    package = {path: data for path, data in members.items() if path.startswith("pellando/")}
    libraries = {path[len("pellando/"):]: data for path, data in package.items()
                 if path.endswith((".so", ".dll", ".dylib"))}
    if set(libraries) != expected_libraries:
        fail("the package folder holds the libraries %s, not %s" % (sorted(libraries), sorted(expected_libraries)))
    for library, data in libraries.items():
        if header(data) != (format, int(bits)):
            fail("%s is %s, not a %s-bit %s library" % (library, header(data), bits, format))
    sources = source_files(source)
    rest = {path: data for path, data in package.items() if path[len("pellando/"):] not in libraries}
    if rest != sources:
        differ = sorted(set(rest) ^ set(sources) | {p for p in set(rest) & set(sources) if rest[p] != sources[p]})
        fail("the package's files in the wheel differ from the source's: %s" % differ)
    outside = sorted(path for path in members if not path.startswith(("pellando/", info)))
    if outside:
        fail("the wheel holds files outside the package and its dist-info: %s" % outside)

    said = check_manylinux(tag, libraries, objdump) if platform == "manylinux" else tag
    print("ok: %s: %s, %d-bit %s %s, RECORD of %d files" % (name, said, int(bits), format,
                                                              " ".join(sorted(libraries)), len(members)))


if __name__ == "__main__":
    main(sys.argv[1:])

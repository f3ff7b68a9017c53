"""A library of another bitness than the interpreter's is refused by name, before the loader sees it.

The header of each built library (ELF of the Linux builds, PE of the Windows
DLLs, which can be read here too) says its bitness; small made-up headers
cover the formats no build here makes (Mach-O, universal files).
"""

import struct
import subprocess
import sys

import pytest

import pellando
import pellando.plugin
from conftest import BUILDS, LIBRARY, PACKAGE_ROOT, PLUGIN_LIBRARY
from pellando import library

PYTHON_BITS = struct.calcsize("P") * 8


def elf(bits, machine):
    return b"\x7fELF" + bytes([{32: 1, 64: 2}[bits], 1, 1]) + bytes(9) + struct.pack("<HH", 3, machine) + bytes(44)


def pe(machine):
    # The DOS header points at the PE signature (at 0x80 here), which the machine follows.
    return b"MZ" + bytes(0x3a) + struct.pack("<I", 0x80) + bytes(0x40) + b"PE\0\0" + struct.pack("<H", machine)


def macho(magic, cpu):
    return struct.pack("<II", magic, cpu) + bytes(56)


def fat(*cpus):
    return struct.pack(">II", 0xcafebabe, len(cpus)) + b"".join(struct.pack(">5I", cpu, 3, 4096, 100, 12)
                                                                 for cpu in cpus)


# (file's first bytes, the format, bitness and processor read from them)
HEADERS = {
    "ELF 32-bit i386": (elf(32, 3), ("ELF", {32}, "i386")),
    "ELF 64-bit x86-64": (elf(64, 62), ("ELF", {64}, "x86-64")),
    "PE i386": (pe(0x14c), ("PE", {32}, "i386")),
    "PE x86-64": (pe(0x8664), ("PE", {64}, "x86-64")),
    "PE ARM64": (pe(0xaa64), ("PE", {64}, "ARM64")),
    "Mach-O 32-bit i386": (macho(0xfeedface, 7), ("Mach-O", {32}, "i386")),
    "Mach-O 64-bit arm64": (macho(0xfeedfacf, 0x0100000c), ("Mach-O", {64}, "arm64")),
    "universal arm64 and x86-64": (fat(0x0100000c, 0x01000007), ("Mach-O", {64}, "arm64 and x86-64")),
    "universal i386 and x86-64": (fat(7, 0x01000007), ("Mach-O", {32, 64}, "i386 and x86-64")),
    # Files of no known format: the loader says what is wrong with them.
    "a text file": (b"INPUT(libc.so.6)\n" * 4, None),
    "a Java class file": (b"\xca\xfe\xba\xbe\x00\x00\x00\x34" + bytes(56), None),
    "MZ without PE": (b"MZ" + bytes(0x3a) + struct.pack("<I", 0x40) + bytes(16), None),
    "empty": (b"", None),
}


@pytest.mark.parametrize("name", sorted(HEADERS))
def test_the_header_says_the_format_and_bitness(tmp_path, name):
    head, expected = HEADERS[name]
    (tmp_path / "lib").write_bytes(head)
    binary = library.read_binary(str(tmp_path / "lib"))
    if expected is None:
        assert binary is None
    else:
        assert (binary.format, set(binary.bits), binary.machine) == expected


@pytest.mark.parametrize("name, python_bits, refused", [
    ("ELF 32-bit i386", 64, "a 32-bit library cannot be loaded into a 64-bit Python"),
    ("PE x86-64", 32, "a 64-bit library cannot be loaded into a 32-bit Python"),
    ("Mach-O 32-bit i386", 64, "a 32-bit library cannot be loaded into a 64-bit Python"),
    ("universal arm64 and x86-64", 32, "a 64-bit library cannot be loaded into a 32-bit Python"),
    ("ELF 32-bit i386", 32, None),
    ("PE x86-64", 64, None),
    ("universal i386 and x86-64", 32, None),
    ("universal i386 and x86-64", 64, None),
    ("a text file", 64, None),
])
def test_only_a_library_of_another_bitness_is_refused(tmp_path, name, python_bits, refused):
    path = str(tmp_path / "lib")
    (tmp_path / "lib").write_bytes(HEADERS[name][0])
    if refused is None:
        library.check_bits(path, python_bits)
    else:
        with pytest.raises(pellando.LibraryError) as raised:
            library.check_bits(path, python_bits)
        assert str(raised.value).startswith(refused + ": " + path + " (")


# The builds of the four targets: each library's file, and what its header says.
TARGETS = {
    "linux-x86_64": ("libpellando.so", "libPellandoDLL.so", "ELF", 64, "x86-64"),
    "linux-i386": ("libpellando.so", "libPellandoDLL.so", "ELF", 32, "i386"),
    "windows-x86_64": ("pellando.dll", "libPellandoDLL03.dll", "PE", 64, "x86-64"),
    "windows-i686": ("pellando.dll", "libPellandoDLL03.dll", "PE", 32, "i386"),
}


def built(target):
    """The target's two libraries, or a skip where that target was not built here."""
    tools, plugin = TARGETS[target][:2]
    folder = BUILDS / target / "bin"
    if not (folder / tools).is_file() or not (folder / plugin).is_file():
        pytest.skip("no %s build beside the native one (scripts/build.sh %s)" % (target, target))
    return folder / tools, folder / plugin


@pytest.mark.parametrize("target", sorted(TARGETS))
def test_the_built_libraries_headers(target):
    _, _, format, bits, machine = TARGETS[target]
    for path in built(target):
        assert library.read_binary(str(path)) == library.Binary(format, frozenset((bits,)), machine), path


@pytest.mark.parametrize("target", sorted(TARGETS))
def test_loading_a_built_library_of_the_other_bitness_names_the_file(target):
    tools, plugin = built(target)
    format, bits = TARGETS[target][2:4]
    for load, path in ((pellando.load, tools), (pellando.plugin.load, plugin)):
        if bits != PYTHON_BITS:
            with pytest.raises(pellando.LibraryError) as raised:
                load(path)
            assert str(raised.value).startswith(
                "a %d-bit library cannot be loaded into a %d-bit Python: %s (%s, " % (bits, PYTHON_BITS, path,
                                                                                   format))
        elif format == "PE" and sys.platform != "win32":
            # The right bitness, but no library for this system: the loader's words.
            with pytest.raises(pellando.LibraryError, match="cannot load the Pellando .*library %s: " % path):
                load(path)
        else:
            assert load(path) == str(path)
    # The libraries in use before stay in use.
    pellando.load(LIBRARY)
    pellando.plugin.load(PLUGIN_LIBRARY)
    assert pellando.version() == pellando.__version__ and pellando.plugin.version() == 20


def test_a_library_of_the_other_bitness_named_by_the_variable_is_refused_at_the_first_call():
    other = "linux-i386" if PYTHON_BITS == 64 else "linux-x86_64"
    tools, plugin = built(other)
    code = "import pellando, pellando.plugin\nfor f in (pellando.version, pellando.plugin.version):\n" \
           "    try:\n        f()\n    except pellando.LibraryError as e:\n        print(e)\n"
    out = subprocess.run([sys.executable, "-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         universal_newlines=True,
                         env={"PYTHONPATH": str(PACKAGE_ROOT), "PELLANDO_LIBRARY": str(tools),
                              "PELLANDO_PLUGIN_LIBRARY": str(plugin), "PYTHONDONTWRITEBYTECODE": "1"})
    lines = out.stdout.splitlines()
    assert len(lines) == 2, out.stderr
    other_bits = 96 - PYTHON_BITS
    for line, path in zip(lines, (tools, plugin)):
        assert line.startswith("a %d-bit library cannot be loaded into a %d-bit Python: %s (ELF, "
                               % (other_bits, PYTHON_BITS, path))

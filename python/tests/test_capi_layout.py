"""The ctypes mirrors of pellando_tools.h have the header's fields, in its order, at its offsets.

A mirror that drifted from the header would read the wrong bytes of every
report without any error: the field names and their order are read from
the header, and every offset and size from a C program compiled against it
with this machine's C compiler (for the interpreter's own bitness).
"""

import ctypes
import re
import shutil
import struct
import subprocess

import pytest

from conftest import REPOSITORY
from pellando import _capi

HEADER = REPOSITORY / "include" / "pellando_tools.h"


def header_structs():
    """Each struct of the header: its field names in order."""
    text = re.sub(r"/\*.*?\*/", " ", HEADER.read_text(), flags=re.S)
    structs = {}
    for name, body, typedef in re.findall(r"typedef struct (\w+)\s*\{(.*?)\}\s*(\w+);", text, re.S):
        assert name == typedef
        structs[name] = [re.findall(r"\w+", declaration)[-1] for declaration in body.split(";")
                         if declaration.strip()]
    return structs


def test_every_struct_of_the_header_has_its_mirror_with_its_fields_in_order():
    structs = header_structs()
    assert set(structs) == {mirror.__name__ for mirror in _capi.STRUCTS}
    for mirror in _capi.STRUCTS:
        assert [field[0] for field in mirror._fields_] == structs[mirror.__name__], mirror.__name__


@pytest.fixture(scope="module")
def c_layout(tmp_path_factory):
    """{struct: (size, {field: (offset, size)})} as the C compiler lays out the header's structs."""
    compiler = shutil.which("cc") or shutil.which("gcc")
    assert compiler, "no C compiler (cc) to compare the header's layout with"
    lines = ["#include <stddef.h>", "#include <stdio.h>", '#include "pellando_tools.h"', "int main(void) {"]
    for mirror in _capi.STRUCTS:
        name = mirror.__name__
        lines.append('    printf("%s - %%zu\\n", sizeof(%s));' % (name, name))
        for field, _ in mirror._fields_:
            lines.append('    printf("%s %s %%zu %%zu\\n", offsetof(%s, %s), sizeof(((%s*)0)->%s));'
                         % (name, field, name, field, name, field))
    lines += ["    return 0;", "}"]
    folder = tmp_path_factory.mktemp("layout")
    (folder / "layout.c").write_text("\n".join(lines) + "\n")
    bits = ["-m%d" % (struct.calcsize("P") * 8)]
    subprocess.run([compiler, *bits, "-std=c99", "-Wall", "-Werror", "-I", str(HEADER.parent), "-o",
                    str(folder / "layout"), str(folder / "layout.c")], check=True)
    out = subprocess.run([str(folder / "layout")], check=True, stdout=subprocess.PIPE, universal_newlines=True)
    layout = {}
    for line in out.stdout.splitlines():
        words = line.split()
        if words[1] == "-":
            layout[words[0]] = (int(words[2]), {})
        else:
            layout[words[0]][1][words[1]] = (int(words[2]), int(words[3]))
    return layout


@pytest.mark.parametrize("mirror", _capi.STRUCTS, ids=[mirror.__name__ for mirror in _capi.STRUCTS])
def test_each_mirror_has_the_headers_offsets_and_sizes(c_layout, mirror):
    size, fields = c_layout[mirror.__name__]
    mirrored = {name: (getattr(mirror, name).offset, getattr(mirror, name).size) for name, _ in mirror._fields_}
    assert mirrored == fields
    assert ctypes.sizeof(mirror) == size

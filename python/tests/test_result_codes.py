"""The package's result codes are the header's, and its words cover each export's failures.

The package keeps words of its own for the codes; these tests read
include/pellando.h, the one place that says which codes there are and
which export answers which, so that a code added or changed there cannot
be missed here.
"""

import re
from pathlib import Path
from typing import Dict, Set

import pytest

from pellando import errors, functions

HEADER = Path(__file__).resolve().parents[2] / "include" / "pellando.h"


def header_enum() -> Dict[str, int]:
    """The names and values of enum PellandoResult."""
    text = HEADER.read_text()
    body = re.search(r"enum PellandoResult\s*\{(.*?)\};", text, re.S)
    assert body, "no enum PellandoResult in %s" % HEADER
    entries = re.findall(r"\b(PELLANDO_[A-Z_]+)\s*=\s*(-?\d+)", body.group(1))
    assert entries, "enum PellandoResult has no entries"
    return {name: int(value) for name, value in entries}


def header_failures(export: str) -> Set[int]:
    """The negative codes listed under "Results:" in the comment above an export."""
    text = HEADER.read_text()
    declaration = text.index("float %s(const char* text" % export)
    comment = text[text.rindex("/*", 0, declaration):declaration]
    assert "Results:" in comment, "%s has no Results: in its comment" % export
    results = comment[comment.index("Results:"):]
    return {int(code) for code in re.findall(r"^\s*\*\s+(-\d+)\s", results, re.M)}


def test_every_constant_is_the_headers():
    enum = header_enum()
    constants = {name: value for name, value in vars(errors).items()
                 if name.isupper() and isinstance(value, int)}
    assert {"PELLANDO_" + name: value for name, value in constants.items()} == enum


@pytest.mark.parametrize("export", sorted(functions._MEANINGS_BY_EXPORT))
def test_every_code_the_package_maps_is_the_exports(export):
    mapped = set(functions._MEANINGS_BY_EXPORT[export])
    answered = header_failures(export)
    assert answered, "no failure codes found for %s" % export
    assert mapped <= answered, "%s: the package maps %s, the header lists %s" % (export, mapped, answered)
    assert mapped <= set(header_enum().values())


@pytest.mark.parametrize("export", ["GetCreases", "SmoothtoGroupOBJ", "SwapVertices"])
def test_the_mesh_functions_have_words_for_every_failure(export):
    # A null pointer cannot come from Python (paths are always encoded), but
    # the words are there all the same.
    assert set(functions._MEANINGS_BY_EXPORT[export]) == header_failures(export)


def test_the_error_classes_are_for_creases_codes():
    assert set(errors._ERROR_CLASSES) <= header_failures("GetCreases")

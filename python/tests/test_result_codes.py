"""The package's result codes are the headers', and its words cover each function's failures.

The package keeps names (and, for the plug-in exports, words) of its own for
the codes; these tests read include/pellando.h and include/pellando_tools.h,
the one place that says which codes there are and which function answers
which, so that a code added or changed there cannot be missed here.
"""

import re
from pathlib import Path
from typing import Dict, Set

import pytest

import pellando
from pellando import errors
from pellando.plugin import functions

INCLUDE = Path(__file__).resolve().parents[2] / "include"
PLUGIN_HEADER = INCLUDE / "pellando.h"
TOOLS_HEADER = INCLUDE / "pellando_tools.h"


def header_enum(header: Path, enum: str) -> Dict[str, int]:
    """The names and values of an enum of a header."""
    body = re.search(r"enum %s\s*\{(.*?)\};" % enum, header.read_text(), re.S)
    assert body, "no enum %s in %s" % (enum, header)
    entries = re.findall(r"\b(PELLANDO_[A-Z_]+)\s*=\s*(-?\d+)", body.group(1))
    assert entries, "enum %s has no entries" % enum
    return {name: int(value) for name, value in entries}


def constants(module) -> Dict[str, int]:
    return {name: value for name, value in vars(module).items() if name.isupper() and not name.startswith("_") and type(value) is int}


def header_failures(header: Path, declaration: str) -> Set[int]:
    """The negative codes listed under "Results:" in the comment above a declaration."""
    text = header.read_text()
    at = text.index(declaration)
    comment = text[text.rindex("/*", 0, at):at]
    assert "Results:" in comment, "%s has no Results: in its comment" % declaration
    return {int(code) for code in re.findall(r"(?<![\w-])(-\d+)\b", comment[comment.index("Results:"):])}


def test_the_plugin_constants_are_pellando_h():
    assert {"PELLANDO_" + name: value for name, value in constants(functions).items()} == \
        header_enum(PLUGIN_HEADER, "PellandoResult")


def test_the_tool_constants_are_pellando_tools_h():
    assert {"PELLANDO_TOOLS_" + name: value for name, value in constants(errors).items()} == \
        header_enum(TOOLS_HEADER, "PellandoToolsResult")
    # The top level offers the same names.
    assert {name: getattr(pellando, name) for name in constants(errors)} == constants(errors)


EXPORTS_WITH_FAILURES = ["GetCreases", "SmoothtoGroupOBJ", "SwapVertices", "OpenFolder", "GetFile", "CloseFolder",
                         "FileDelete", "EmptyFolder"]


@pytest.mark.parametrize("export", EXPORTS_WITH_FAILURES)
def test_the_library_has_words_for_every_failure_the_header_lists(export):
    # The words come from the library's one table of answers: every failure
    # code that pellando.h lists for an export has its row there, and no
    # other code has.
    answered = header_failures(PLUGIN_HEADER, "float %s(const char* text" % export)
    assert answered, "no failure codes found for %s" % export
    for code in answered:
        assert pellando.export_result_text(export, code), "%s answers %d, which the table lacks" % (export, code)
        assert functions.meaning(export, code) == pellando.export_result_text(export, code)
    for code in set(range(-30, 0)) - answered:
        assert pellando.export_result_text(export, code) is None, "%s: %d is in the table" % (export, code)


@pytest.mark.parametrize("function, codes", [
    ("pellando_transfer_creases", {errors.NO_CREASE_EDGES, errors.NO_EDGE_LIST, errors.TOO_MANY_GROUPS,
                                   errors.REFUSED, errors.INVALID_ARGUMENT, errors.NO_SUCH_MESH}),
    ("pellando_smooth_to_groups", {errors.REFUSED, errors.INVALID_ARGUMENT}),
])
def test_each_exception_class_is_for_a_code_the_function_answers(function, codes):
    answered = header_failures(TOOLS_HEADER, "int %s(" % function)
    assert codes <= answered, "%s answers %s" % (function, answered)
    for code in codes:
        assert errors.error_class(code, function) is not pellando.PellandoError
    assert errors.error_class(errors.REFUSED, "pellando_transfer_creases") is pellando.MismatchError
    assert errors.error_class(errors.REFUSED, "pellando_smooth_to_groups") is pellando.RefusedError


def test_the_tool_library_has_words_for_every_code():
    for code in header_enum(TOOLS_HEADER, "PellandoToolsResult").values():
        if code < 0:
            assert "unknown" not in pellando.error_text(code), code
    assert "unknown" in pellando.error_text(-99)

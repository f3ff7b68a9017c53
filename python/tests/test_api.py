"""The top level on the tool library: the same reports, refusals, words and files as the pellando program.

Each case runs the program (pellando creases --json, meshes --json,
smooth-to-groups, swap-vertices) on one copy of its files and the Python
function on another copy: the report's fields, the error and its words, and
every file afterwards must agree. Messages name an option as the caller
names it: "--mesh NAME" for the program, "mesh_name" for Python.
"""

import dataclasses
import decimal
import errno
import json
import os
import pickle
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

import pellando
from conftest import PROGRAM, REPOSITORY
from meshes import TWO_QUADS, TWO_QUADS_EDGES, scene, scene_without_edges

EXAMPLES = REPOSITORY / "examples"
CLOSED_QUAD = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3 4\nf 4 3 2 1\n"

# The files a case may use, by name: the examples, and small made-up ones.
FILES = {
    "cube.obj": (EXAMPLES / "cube.obj").read_bytes(),
    "cube.ma": (EXAMPLES / "cube.ma").read_bytes(),
    "cube-deformed.ma": (EXAMPLES / "cube-deformed.ma").read_bytes(),
    "cube-moved.obj": (EXAMPLES / "cube-moved.obj").read_bytes(),
    "ring.obj": (EXAMPLES / "ring.obj").read_bytes(),
    "ring-edited.ma": (EXAMPLES / "ring-edited.ma").read_bytes(),
    "ring.ma": (EXAMPLES / "ring.ma").read_bytes(),
    "pipe.obj": (EXAMPLES / "pipe.obj").read_bytes(),
    "pipe.ma": (EXAMPLES / "pipe.ma").read_bytes(),
    "quads.obj": TWO_QUADS.encode(),
    "quads.ma": scene(TWO_QUADS_EDGES).encode(),
    "edgeless.ma": scene_without_edges().encode(),
    "closed.obj": CLOSED_QUAD.encode(),
    "text.ma": b"not a scene\n",
    "flat.obj": b"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
}
# Two visible meshes under one transform "mesh": that name names both.
FILES["twin.ma"] = re.sub(r'(createNode mesh -n "meshShape" -p "mesh";.*?)(createNode lightLinker)',
                          lambda m: m.group(1) + m.group(1).replace('"meshShape"', '"meshShape2"') + m.group(2),
                          scene(TWO_QUADS_EDGES), flags=re.S).encode()

# The program's options for the keyword arguments.
FLAGS = {"smoothing_groups": "--smoothing-groups", "dry_run": "--dry-run", "strict": "--strict",
         "force": "--force", "keep": "--keep"}


def program_options(options):
    arguments = []
    for name, value in options.items():
        if name in FLAGS:
            arguments += [FLAGS[name]] if value else []
        elif name == "hard_edges":
            arguments.append("--hard-edges=" + value)
        elif name == "source":
            arguments += ["--from", value]
        else:
            arguments += ["--mesh" if name == "mesh_name" else "--value", str(value)]
    return arguments


def in_api_words(message):
    """A program's message with its options named as the keyword arguments name them."""
    for option, keyword in (("--mesh NAME", "mesh_name"), ("--mesh", "mesh_name"),
                            ("--smoothing-groups", "smoothing_groups"), ("--force", "force"), ("--strict", "strict")):
        message = message.replace(option, keyword)
    return message


def place(folder, names):
    folder.mkdir(exist_ok=True)
    for name in names:
        (folder / name).write_bytes(FILES[name])


def snapshot(folder):
    """Every file of a folder: its bytes and when it was last written."""
    return {path.name: (path.read_bytes(), path.stat().st_mtime_ns) for path in sorted(folder.iterdir())}


def contents(folder):
    return {path.name: path.read_bytes() for path in sorted(folder.iterdir())}


def run_program(folder, *arguments):
    return subprocess.run([str(PROGRAM), *arguments], cwd=str(folder), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, universal_newlines=True)


def json_fields(report):
    """A CreaseReport as the program's JSON report has it (all but "preview")."""
    fields = {name: getattr(report, name) for name in (
        "ok", "error", "message", "mesh", "scene", "grouping", "groups", "mesh_vertices", "crease_edges",
        "scene_read", "scene_mesh_node", "scene_mesh_parent", "scene_mesh_intermediate", "scene_vertices",
        "scene_edges", "written", "dropped", "statement", "first_line", "last_line", "old_edges", "old_pairs",
        "old_creased", "old_values", "kept", "statement_pairs", "mesh_name", "value", "keep", "dry_run", "strict",
        "force", "scene_changed", "in_place", "result", "meaning", "mesh_faces", "up_to_date", "system_error",
        "scene_cloned")}
    fields["old_values"] = None if report.old_values is None else list(report.old_values)
    fields["warnings"] = [warning.text for warning in report.warnings]
    fields["warning_codes"] = list(report.warning_codes)
    fields["candidates"] = candidates(report)
    fields["hard_edges"] = None if report.hard_edges is None else dataclasses.asdict(report.hard_edges)
    return fields


def candidates(report):
    return [{"name": m.name, "parent": m.parent, "path": m.path, "line": m.line, "vertices": m.vertices,
             "intermediate": m.intermediate} for m in report.candidates] or None


# (mesh, scene, options, the error raised or None)
CREASE_CASES = {
    "groups": ("cube.obj", "cube.ma", {}, None),
    "smoothing groups": ("cube.obj", "cube.ma", {"smoothing_groups": True}, None),
    "dry run": ("cube.obj", "cube.ma", {"smoothing_groups": True, "dry_run": True}, None),
    "intermediate mesh refused": ("cube.obj", "cube-deformed.ma", {}, pellando.MismatchError),
    "intermediate mesh refused in a dry run": ("cube.obj", "cube-deformed.ma", {"dry_run": True},
                                               pellando.MismatchError),
    "intermediate mesh forced": ("cube.obj", "cube-deformed.ma", {"force": True}, None),
    "intermediate mesh named": ("cube.obj", "cube-deformed.ma", {"mesh_name": "pCubeShape1Orig"}, None),
    "visible mesh by its parent, value, keep": ("cube.obj", "cube-deformed.ma",
                                                {"mesh_name": "pCube1", "value": "2.5", "keep": True}, None),
    "old creases kept": ("cube.obj", "cube-deformed.ma", {"mesh_name": "pCubeShape1Orig", "keep": True,
                                                          "smoothing_groups": True}, None),
    "edges dropped": ("ring.obj", "ring-edited.ma", {"smoothing_groups": True}, None),
    "edges dropped, strict": ("ring.obj", "ring-edited.ma", {"smoothing_groups": True, "strict": True},
                              pellando.MismatchError),
    "vertex counts differ": ("quads.obj", "cube.ma", {}, pellando.MismatchError),
    "vertex counts differ, forced": ("quads.obj", "cube.ma", {"force": True}, None),
    "vertex counts differ, forced, strict": ("quads.obj", "cube.ma", {"force": True, "strict": True},
                                             pellando.MismatchError),
    "no vertex count stated": ("quads.obj", "quads.ma", {}, None),
    "missing mesh": ("missing.obj", "cube.ma", {}, pellando.PellandoError),
    "missing scene": ("cube.obj", "missing.ma", {}, pellando.PellandoError),
    "no crease edges": ("closed.obj", "quads.ma", {"smoothing_groups": True}, pellando.NoCreaseEdgesError),
    "no edge list": ("quads.obj", "edgeless.ma", {}, pellando.NoEdgeListError),
    "not a scene": ("quads.obj", "text.ma", {}, pellando.NoEdgeListError),
    "with hard edges": ("pipe.obj", "pipe.ma", {"hard_edges": "auto"}, None),
    "with hard edges from normals, dry run": ("pipe.obj", "pipe.ma", {"hard_edges": "normals", "dry_run": True},
                                              None),
    "with hard edges from normals the mesh lacks": ("ring.obj", "ring.ma", {"hard_edges": "normals"},
                                                    pellando.RefusedError),
}


@pytest.mark.parametrize("case", sorted(CREASE_CASES))
def test_a_transfer_agrees_with_the_programs_json_report_and_files(tmp_path, monkeypatch, case):
    mesh, scene_name, options, raised = CREASE_CASES[case]
    names = [name for name in (mesh, scene_name) if name in FILES]
    place(tmp_path / "program", names)
    place(tmp_path / "python", names)
    out = run_program(tmp_path / "program", "creases", mesh, scene_name, *program_options(options), "--json")
    expected = json.loads(out.stdout)
    assert expected.pop("preview") is None

    before = snapshot(tmp_path / "python")
    monkeypatch.chdir(tmp_path / "python")
    if raised is None:
        report = pellando.transfer_creases(mesh, scene_name, **options)
        assert out.returncode == 0, out.stderr
    else:
        with pytest.raises(raised) as caught:
            pellando.transfer_creases(mesh, scene_name, **options)
        assert type(caught.value) is raised and out.returncode == 1
        report = caught.value.report
        assert caught.value.error == report.error and caught.value.meaning == report.message
        assert caught.value.code == report.code < 0
    # The same fields, the message in the caller's words; the same files after.
    for words in ("message", "meaning"):
        expected[words] = None if expected[words] is None else in_api_words(expected[words])
    assert json_fields(report) == expected
    assert "--" not in (report.message or "") + (report.meaning or "")
    assert contents(tmp_path / "python") == contents(tmp_path / "program")
    if report.dry_run or not report.ok:
        # Nothing written, not even touched, and nothing left beside the scene.
        assert snapshot(tmp_path / "python") == before
    assert report.code == (report.result if report.ok else report.code)
    assert report.transferred and report.candidates == ()


# (mesh, scene, options, the error's class, its short code, the candidates it names)
USAGE_CASES = {
    "a value that is no decimal number": ("cube.obj", "cube.ma", {"value": "1e3"}, pellando.InvalidOptionError,
                                          "invalid-value", []),
    "a negative value": ("cube.obj", "cube.ma", {"value": -2}, pellando.InvalidOptionError, "invalid-value", []),
    "a mesh name that names none": ("cube.obj", "cube-deformed.ma", {"mesh_name": "pSphere1"},
                                    pellando.NoSuchMeshError, "no-such-mesh", ["pCubeShape1", "pCubeShape1Orig"]),
    "a mesh name that names several": ("quads.obj", "twin.ma", {"mesh_name": "mesh"}, pellando.NoSuchMeshError,
                                       "ambiguous-mesh", ["meshShape", "meshShape2"]),
}


@pytest.mark.parametrize("case", sorted(USAGE_CASES))
def test_an_option_the_program_calls_a_usage_error_raises_with_its_words(tmp_path, monkeypatch, case):
    mesh, scene_name, options, raised, error, candidates = USAGE_CASES[case]
    place(tmp_path / "program", [mesh, scene_name])
    place(tmp_path / "python", [mesh, scene_name])
    out = run_program(tmp_path / "program", "creases", mesh, scene_name, *program_options(options))
    assert out.returncode == 2
    before = snapshot(tmp_path / "python")
    monkeypatch.chdir(tmp_path / "python")
    with pytest.raises(raised) as caught:
        pellando.transfer_creases(mesh, scene_name, **options)
    failure = caught.value
    assert out.stderr.startswith("pellando creases: " + failure.meaning.replace("mesh_name", "--mesh") + "\n")
    assert failure.report is not None and not failure.report.transferred and failure.report.result is None
    assert failure.error == error
    if raised is pellando.NoSuchMeshError:
        assert failure.code == pellando.NO_SUCH_MESH and failure.filename == scene_name
        assert [mesh.name for mesh in failure.candidates] == candidates
    else:
        assert isinstance(failure, ValueError) and failure.code == pellando.INVALID_ARGUMENT
        assert failure.filename is None
    assert snapshot(tmp_path / "python") == before


def test_a_scene_that_is_the_mesh_is_refused_under_any_spelling(tmp_path):
    place(tmp_path, ["cube.obj"])
    os.link(str(tmp_path / "cube.obj"), str(tmp_path / "linked.ma"))
    before = snapshot(tmp_path)
    for scene_path in (tmp_path / "cube.obj", tmp_path / "linked.ma", str(tmp_path) + "/./cube.obj"):
        with pytest.raises(pellando.PellandoError) as caught:
            pellando.transfer_creases(tmp_path / "cube.obj", scene_path)
        assert (caught.value.code, caught.value.error) == (pellando.OUTPUT_IS_INPUT, "scene-is-mesh")
        assert (caught.value.filename, caught.value.filename2) == (scene_path, tmp_path / "cube.obj")
    assert snapshot(tmp_path) == before


@pytest.mark.parametrize("options", [
    {},
    {"smoothing_groups": True, "keep": True, "value": 7},
    {"mesh_name": "pCubeShape1Orig", "force": True},
    {"mesh_name": "pCube1", "strict": True},
], ids=["defaults", "keep and a value", "forced", "strict"])
def test_a_dry_run_leaves_the_scene_byte_identical(tmp_path, options):
    place(tmp_path / "files", ["cube.obj", "cube-deformed.ma"])
    before = snapshot(tmp_path / "files")
    files = tmp_path / "files"
    try:
        report = pellando.transfer_creases(files / "cube.obj", files / "cube-deformed.ma", dry_run=True, **options)
    except pellando.MismatchError as refusal:
        report = refusal.report
    assert report.dry_run and not report.scene_changed and report.statement == "replaced"
    assert snapshot(files) == before
    # A real run with the same options writes what the dry run said.
    if report.ok:
        real = pellando.transfer_creases(files / "cube.obj", files / "cube-deformed.ma", **options)
        assert real.scene_changed and (real.written, real.statement_pairs, real.first_line) == \
            (report.written, report.statement_pairs, report.first_line)
        assert snapshot(files)["cube-deformed.ma"] != before["cube-deformed.ma"]


@pytest.mark.parametrize("mesh, scene_name, error, node", [
    ("quads.obj", "cube.ma", "vertex-counts-differ", "pCubeShape1"),
    ("cube.obj", "cube-deformed.ma", "intermediate-mesh", "pCubeShape1Orig"),
])
def test_a_refusal_writes_nothing_and_raises_a_mismatch_with_the_report(tmp_path, mesh, scene_name, error, node):
    place(tmp_path / "files", [mesh, scene_name])
    files = tmp_path / "files"
    before = snapshot(files)
    with pytest.raises(pellando.MismatchError) as caught:
        pellando.transfer_creases(files / mesh, files / scene_name)
    refusal = caught.value
    assert isinstance(refusal, pellando.RefusedError) and isinstance(refusal, OSError)
    assert (refusal.code, refusal.error, refusal.filename) == (pellando.REFUSED, error, files / scene_name)
    report = refusal.report
    assert not report.ok and not report.scene_changed and report.scene_mesh_node == node
    assert report.result is not None and report.result > 0  # what GetCreases would have answered
    assert snapshot(files) == before
    # A refusal crosses into another process whole (multiprocessing pickles it).
    copy = pickle.loads(pickle.dumps(refusal))
    assert type(copy) is pellando.MismatchError and copy.report == report and str(copy) == str(refusal)
    # force writes all the same, with the rule's warning.
    forced = pellando.transfer_creases(files / mesh, files / scene_name, force=True)
    assert forced.ok and forced.scene_changed and error in forced.warning_codes


def test_a_failure_names_the_file_it_concerns(tmp_path):
    place(tmp_path, ["cube.obj", "cube.ma", "edgeless.ma", "closed.obj"])
    cases = [
        ((tmp_path / "missing.obj", tmp_path / "cube.ma"), "mesh-unreadable", tmp_path / "missing.obj"),
        ((tmp_path / "cube.obj", tmp_path / "missing.ma"), "scene-unreadable", tmp_path / "missing.ma"),
        ((tmp_path / "cube.obj", tmp_path / "edgeless.ma"), "no-edge-list", tmp_path / "edgeless.ma"),
        ((tmp_path / "closed.obj", tmp_path / "cube.ma"), "no-crease-edges", tmp_path / "closed.obj"),
    ]
    for paths, error, concerned in cases:
        with pytest.raises(pellando.PellandoError) as caught:
            pellando.transfer_creases(*paths)
        assert (caught.value.error, caught.value.filename, caught.value.filename2) == (error, concerned, None)
        assert str(caught.value) == "%s: %r (pellando_transfer_creases answered %d, %s)" % (
            caught.value.meaning, str(concerned), caught.value.code, error)


def test_list_meshes_agrees_with_the_programs_list(tmp_path):
    place(tmp_path, ["cube-deformed.ma", "cube.ma", "quads.ma"])
    for name in ("cube-deformed.ma", "cube.ma", "quads.ma"):
        out = run_program(tmp_path, "meshes", name, "--json")
        assert out.returncode == 0, out.stderr
        listed = [dict(vars(mesh), crease_values=list(mesh.crease_values))
                  for mesh in pellando.list_meshes(tmp_path / name)]
        assert listed == json.loads(out.stdout)["meshes"]
    meshes = pellando.list_meshes(str(tmp_path / "cube-deformed.ma"))
    assert [(m.name, m.intermediate, m.addressed, m.crease_values) for m in meshes] == [
        ("pCubeShape1", False, False, ()), ("pCubeShape1Orig", True, True, ("1.9", "5"))]
    with pytest.raises(pellando.PellandoError) as caught:
        pellando.list_meshes(tmp_path / "missing.ma")
    assert (caught.value.code, caught.value.error, caught.value.filename) == (-1, "scene-unreadable",
                                                                              tmp_path / "missing.ma")
    out = run_program(tmp_path, "meshes", "missing.ma")
    assert out.stderr == "pellando meshes: %s\n" % caught.value.meaning


def program_counts(output):
    """The counts the program prints for a rewrite, by the line's first word."""
    return {line.split()[0]: int(line.split()[1]) for line in output.splitlines()
            if len(line.split()) > 1 and line.split()[1].isdigit()}


def test_smooth_to_groups_counts_what_the_program_counts(tmp_path):
    place(tmp_path / "program", ["cube.obj"])
    place(tmp_path / "python", ["cube.obj"])
    out = run_program(tmp_path / "program", "smooth-to-groups", "cube.obj", "out.obj")
    counts = pellando.smooth_to_groups(tmp_path / "python" / "cube.obj", tmp_path / "python" / "out.obj")
    assert program_counts(out.stdout) == {"groups": counts.groups_made, "comments": counts.groups_commented,
                                          "dropped": counts.lines_dropped, "references": counts.references_cut,
                                          "kept": counts.lines_kept}
    assert (counts.groups_made, counts.written, counts.in_place, counts.warnings) == (3, True, False, ())
    assert contents(tmp_path / "python") == contents(tmp_path / "program")
    # In place, without an output.
    again = pellando.smooth_to_groups(tmp_path / "python" / "cube.obj")
    assert again == counts
    assert (tmp_path / "python" / "cube.obj").read_bytes() == (tmp_path / "python" / "out.obj").read_bytes()


def test_smooth_to_groups_refuses_an_input_without_smoothing_groups_unless_forced(tmp_path):
    place(tmp_path / "program", ["flat.obj"])
    place(tmp_path / "python", ["flat.obj"])
    folder = tmp_path / "python"
    out = run_program(tmp_path / "program", "smooth-to-groups", "flat.obj", "out.obj")
    assert out.returncode == 1
    with pytest.raises(pellando.RefusedError) as caught:
        pellando.smooth_to_groups(folder / "flat.obj", folder / "out.obj")
    refusal = caught.value
    assert type(refusal) is pellando.RefusedError
    assert (refusal.code, refusal.error, refusal.filename) == (pellando.REFUSED, "no-smoothing-groups",
                                                               folder / "flat.obj")
    assert out.stderr.splitlines()[-1] == "pellando smooth-to-groups: " + refusal.meaning.replace("force", "--force")
    assert [w.code for w in refusal.report.warnings] == ["no-smoothing-groups"] and not refusal.report.written
    assert sorted(os.listdir(folder)) == ["flat.obj"]
    forced = pellando.smooth_to_groups(folder / "flat.obj", folder / "out.obj", force=True)
    assert forced.written and [w.code for w in forced.warnings] == ["no-smoothing-groups"]
    # The output may not be the input under another name.
    with pytest.raises(pellando.PellandoError) as caught:
        pellando.smooth_to_groups(folder / "flat.obj", str(folder) + "/./flat.obj", force=True)
    assert (caught.value.code, caught.value.error) == (pellando.OUTPUT_IS_INPUT, "output-is-input")
    assert (caught.value.filename, caught.value.filename2) == (str(folder) + "/./flat.obj", folder / "flat.obj")


def test_smooth_to_groups_replaces_an_obj_file_of_ones_own_only_when_forced(tmp_path):
    own = b"# mine\nv 0 0 0\nvn 0 0 1\nf 1//1 1//1 1//1\n"
    for side in ("program", "python"):
        place(tmp_path / side, ["cube.obj"])
        (tmp_path / side / "mine.obj").write_bytes(own)
    out = run_program(tmp_path / "program", "smooth-to-groups", "cube.obj", "mine.obj")
    assert out.returncode == 1
    assert "mine.obj is an OBJ file that was not written by a smoothing-group rewrite" in out.stderr
    folder = tmp_path / "python"
    with pytest.raises(pellando.RefusedError) as caught:
        pellando.smooth_to_groups(folder / "cube.obj", folder / "mine.obj")
    assert (caught.value.error, caught.value.filename) == ("output-exists", folder / "mine.obj")
    assert (folder / "mine.obj").read_bytes() == own
    assert contents(folder) == contents(tmp_path / "program")
    forced = pellando.smooth_to_groups(folder / "cube.obj", folder / "mine.obj", force=True)
    assert forced.written and [w.code for w in forced.warnings] == ["output-exists"]
    # Written by the rewrite now, it is its own: replaced (here left alone) unasked.
    assert pellando.smooth_to_groups(folder / "cube.obj", folder / "mine.obj").up_to_date


def test_swap_vertices_counts_what_the_program_counts(tmp_path):
    place(tmp_path / "program", ["cube-moved.obj", "cube.obj"])
    place(tmp_path / "python", ["cube-moved.obj", "cube.obj"])
    out = run_program(tmp_path / "program", "swap-vertices", "cube-moved.obj", "cube.obj")
    assert out.returncode == 0, out.stderr
    counts = pellando.swap_vertices(tmp_path / "python" / "cube-moved.obj", tmp_path / "python" / "cube.obj")
    assert program_counts(out.stdout) == {"vertices": counts.source_vertices, "kept": counts.lines_kept,
                                          "dropped": counts.comments_dropped}
    assert counts.written and counts.source_vertices == counts.target_vertices == 8
    assert contents(tmp_path / "python") == contents(tmp_path / "program")


def test_swapping_a_file_with_itself_is_refused_unless_forced(tmp_path):
    place(tmp_path, ["cube.obj"])
    before = (tmp_path / "cube.obj").read_bytes()
    with pytest.raises(pellando.RefusedError) as refused:
        pellando.swap_vertices(tmp_path / "." / "cube.obj", tmp_path / "cube.obj")
    assert refused.value.error == "source-is-target" and "same file" in str(refused.value)
    assert (tmp_path / "cube.obj").read_bytes() == before
    assert pellando.swap_vertices(tmp_path / "." / "cube.obj", tmp_path / "cube.obj", force=True).written


@pytest.mark.parametrize("source, target, error, concerned, second, system_error", [
    ("quads.obj", "cube.obj", "vertex-counts-differ", "cube.obj", "quads.obj", None),
    ("missing.obj", "cube.obj", "source-unreadable", "missing.obj", None, errno.ENOENT),
    ("cube.obj", "missing.obj", "target-unreadable", "missing.obj", None, errno.ENOENT),
], ids=["vertex counts differ", "missing source", "missing target"])
def test_swap_vertices_says_which_file_failed_and_why(tmp_path, monkeypatch, source, target, error, concerned,
                                                     second, system_error):
    place(tmp_path / "program", ["quads.obj", "cube.obj"])
    place(tmp_path / "python", ["quads.obj", "cube.obj"])
    folder = tmp_path / "python"
    out = run_program(tmp_path / "program", "swap-vertices", source, target)
    monkeypatch.chdir(folder)
    with pytest.raises(pellando.PellandoError) as caught:
        pellando.swap_vertices(source, target)
    failure = caught.value
    assert (failure.code, failure.error, failure.filename, failure.filename2) == (pellando.FAILED, error, concerned,
                                                                                  second)
    assert failure.errno == system_error
    assert failure.strerror == (os.strerror(system_error) if system_error else failure.meaning)
    assert out.returncode == 1 and out.stderr == "pellando swap-vertices: %s (result -1)\n" % failure.meaning
    assert contents(folder) == contents(tmp_path / "program") == {n: FILES[n] for n in ("cube.obj", "quads.obj")}


@pytest.mark.parametrize("value, text", [
    (2, "2"),
    (2.5, "2.5"),
    (2.0, "2.0"),
    (0.1, "0.1"),
    (1e-05, "0.00001"),
    (1e16, "10000000000000000"),
    (decimal.Decimal("1.50"), "1.50"),
    ("2.5", "2.5"),
    (b"3", "3"),
])
def test_a_crease_value_is_written_in_decimal_notation(tmp_path, value, text):
    place(tmp_path, ["cube.obj", "cube.ma"])
    assert pellando.crease_value_text(value) == text
    report = pellando.transfer_creases(tmp_path / "cube.obj", tmp_path / "cube.ma", value=value)
    assert report.value == text
    assert re.search(r'setAttr "\.cd" -type "dataPolyComponent" Index_Data Edge 6\s+0 %s 2 %s ' % (
        re.escape(text), re.escape(text)), (tmp_path / "cube.ma").read_text())


@pytest.mark.parametrize("value, raised", [
    (float("nan"), pellando.InvalidOptionError),
    (float("inf"), pellando.InvalidOptionError),
    ("1e3", pellando.InvalidOptionError),
    (True, TypeError),
    ([2], TypeError),
    ("2\0", ValueError),
])
def test_a_crease_value_that_is_no_decimal_number_is_refused(tmp_path, value, raised):
    place(tmp_path, ["cube.obj", "cube.ma"])
    with pytest.raises(raised):
        pellando.transfer_creases(tmp_path / "cube.obj", tmp_path / "cube.ma", value=value)
    assert (tmp_path / "cube.ma").read_bytes() == FILES["cube.ma"]


# The three ways a caller may name a file.
PATH_KINDS = {"str": str, "bytes": os.fsencode, "pathlib": Path}


@pytest.mark.parametrize("kind", sorted(PATH_KINDS))
def test_paths_of_every_kind_and_byte_reach_the_files_and_come_back_in_the_report(tmp_path, kind):
    as_path = PATH_KINDS[kind]
    folder = os.fsencode(tmp_path)
    mesh, scene_path = os.path.join(folder, b"m\xe9sh.obj"), os.path.join(folder, "scène.ma".encode())
    with open(mesh, "wb") as file:
        file.write(FILES["cube.obj"])
    with open(scene_path, "wb") as file:
        file.write(FILES["cube.ma"])
    report = pellando.transfer_creases(as_path(os.fsdecode(mesh)) if kind != "bytes" else mesh,
                                       as_path(os.fsdecode(scene_path)) if kind != "bytes" else scene_path)
    assert (report.mesh, report.scene) == (os.fsdecode(mesh), os.fsdecode(scene_path))
    assert report.scene_changed
    assert pellando.smooth_to_groups(as_path(os.fsdecode(mesh)) if kind != "bytes" else mesh).written
    for call in (lambda p: pellando.transfer_creases(p, p), lambda p: pellando.list_meshes(p),
                 lambda p: pellando.smooth_to_groups(p), lambda p: pellando.swap_vertices(p, p)):
        with pytest.raises(ValueError, match="null byte"):
            call(as_path(str(tmp_path / "a.obj") + "\0.bak") if kind != "bytes" else folder + b"/a\0.obj")


def test_the_tool_library_names_its_release():
    assert pellando.version() == pellando.__version__
    assert pellando.api_level() >= 1
    assert pellando.error_text(pellando.REFUSED) and pellando.error_text(-99) != pellando.error_text(-1)


def run_unprivileged(call):
    """Runs call() in a child process without root's right to write anything.

    Answers (code, error, filename, errno) of the PellandoError the call raised, or None.
    """
    read, write = os.pipe()
    pid = os.fork()
    if pid == 0:  # pragma: no cover - the child
        status = 1
        try:
            os.close(read)
            if os.geteuid() == 0:
                os.setgid(65534)
                os.setuid(65534)
            try:
                call()
                answer = None
            except pellando.PellandoError as error:
                answer = (error.code, error.error, error.filename, error.errno)
            os.write(write, pickle.dumps(answer))
            status = 0
        finally:
            os._exit(status)
    os.close(write)
    with os.fdopen(read, "rb") as answer:
        text = answer.read()
    _, status = os.waitpid(pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
    return pickle.loads(text)


def test_a_scene_that_may_not_be_written_raises_minus_three_and_names_it():
    # A folder that an unprivileged child may read but not write: pytest's
    # own temporary folders may not even be entered by another user.
    folder = Path(tempfile.mkdtemp(prefix="pellando-"))
    try:
        place(folder / "files", ["cube.obj", "cube.ma"])
        files = folder / "files"
        os.chmod(str(folder), 0o755)
        os.chmod(str(files / "cube.ma"), 0o444)
        os.chmod(str(files), 0o555)
        before = snapshot(files)
        refused = (pellando.CANNOT_WRITE, "scene-unwritable", files / "cube.ma", errno.EACCES)
        assert run_unprivileged(lambda: pellando.transfer_creases(files / "cube.obj", files / "cube.ma")) == refused
        # A dry run writes nothing, and answers what the run would answer.
        assert run_unprivileged(lambda: pellando.transfer_creases(files / "cube.obj", files / "cube.ma",
                                                                  dry_run=True)) == refused
        assert snapshot(files) == before
    finally:
        os.chmod(str(folder / "files"), 0o755)
        shutil.rmtree(str(folder))


# (call, the error's short code, the file it names) for files of the wrong kind.
WRONG_KIND_CASES = {
    "scene as the mesh": (lambda f: pellando.transfer_creases(f / "cube.ma", f / "quads.ma"), "not-an-obj", "cube.ma"),
    "mesh as the scene": (lambda f: pellando.transfer_creases(f / "cube.obj", f / "quads.obj"), "not-a-scene",
                          "quads.obj"),
    "swapped": (lambda f: pellando.transfer_creases(f / "cube.ma", f / "cube.obj"), "files-swapped", "cube.obj"),
    "mesh listed as a scene": (lambda f: pellando.list_meshes(f / "cube.obj"), "not-a-scene", "cube.obj"),
    "scene smoothed": (lambda f: pellando.smooth_to_groups(f / "cube.ma"), "not-an-obj", "cube.ma"),
    "scene as the output": (lambda f: pellando.smooth_to_groups(f / "cube.obj", f / "quads.ma"), "not-an-obj",
                            "quads.ma"),
    "scene as the source": (lambda f: pellando.swap_vertices(f / "cube.ma", f / "cube.obj"), "not-an-obj", "cube.ma"),
    "scene as the target": (lambda f: pellando.swap_vertices(f / "cube.obj", f / "cube.ma"), "not-an-obj", "cube.ma"),
}


@pytest.mark.parametrize("case", sorted(WRONG_KIND_CASES))
def test_a_file_of_the_wrong_kind_is_named_and_never_read_as_another(tmp_path, case):
    call, error, named = WRONG_KIND_CASES[case]
    place(tmp_path, ["cube.obj", "cube.ma", "quads.obj", "quads.ma"])
    before = snapshot(tmp_path)
    with pytest.raises(pellando.WrongFileKindError) as raised:
        call(tmp_path)
    failure = raised.value
    assert isinstance(failure, ValueError) and isinstance(failure, OSError)
    assert (failure.code, failure.error, failure.filename) == (pellando.WRONG_FILE_KIND, error, tmp_path / named)
    assert failure.errno is None and "nothing was done" in failure.meaning
    assert snapshot(tmp_path) == before


def test_errno_carries_what_the_system_said(tmp_path):
    place(tmp_path, ["cube.obj", "cube.ma"])
    (tmp_path / "folder.obj").mkdir()
    for mesh, code in (("missing.obj", errno.ENOENT), ("folder.obj", errno.EISDIR)):
        with pytest.raises(pellando.PellandoError) as raised:
            pellando.transfer_creases(tmp_path / mesh, tmp_path / "cube.ma")
        assert (raised.value.error, raised.value.errno) == ("mesh-unreadable", code)
        assert raised.value.strerror == os.strerror(code) and raised.value.report.system_error == code
    with pytest.raises(pellando.PellandoError) as raised:
        pellando.list_meshes(tmp_path / "missing.ma")
    assert raised.value.errno == errno.ENOENT


def test_a_transfer_run_again_leaves_the_scene_alone(tmp_path):
    place(tmp_path, ["cube.obj", "cube.ma"])
    first = pellando.transfer_creases(tmp_path / "cube.obj", tmp_path / "cube.ma", smoothing_groups=True)
    assert first.scene_changed and not first.up_to_date and first.mesh_faces == 6
    written = snapshot(tmp_path)
    again = pellando.transfer_creases(tmp_path / "cube.obj", tmp_path / "cube.ma", smoothing_groups=True)
    assert again.ok and not again.scene_changed and again.up_to_date and again.code == first.code
    assert snapshot(tmp_path) == written

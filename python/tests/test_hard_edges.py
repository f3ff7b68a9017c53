"""transfer_hard_edges against the program it shares its code with.

Each case runs ``pellando hard-edges --json`` on one copy of the files and
the package's function on another: the same report, field for field, the
same exception for the same failure, the same files after.
"""

import json

import pytest

import pellando
from test_api import FILES, candidates, contents, in_api_words, place, program_options, run_program, snapshot

# (mesh, scene, options, the error raised or None)
CASES = {
    "smoothing groups, chosen": ("pipe.obj", "pipe.ma", {}, None),
    "smoothing groups": ("pipe.obj", "pipe.ma", {"source": "smoothing-groups"}, None),
    "normals": ("pipe.obj", "pipe.ma", {"source": "normals"}, None),
    "dry run": ("cube.obj", "cube.ma", {"dry_run": True}, None),
    "normals the mesh lacks": ("ring.obj", "ring.ma", {"source": "normals"}, pellando.RefusedError),
    "normals the mesh lacks, forced": ("ring.obj", "ring.ma", {"source": "normals", "force": True}, None),
    "neither source": ("flat.obj", "quads.ma", {}, pellando.NoSmoothingError),
    "an intermediate mesh": ("cube.obj", "cube-deformed.ma", {}, pellando.MismatchError),
    "the visible mesh by name": ("cube.obj", "cube-deformed.ma", {"mesh_name": "pCube1"}, None),
    "mesh edges the scene lacks": ("ring.obj", "ring-edited.ma", {}, None),
    "scene edges the mesh lacks": ("quads.obj", "quads.ma", {}, None),
    "scene edges the mesh lacks, strict": ("quads.obj", "quads.ma", {"strict": True}, pellando.MismatchError),
    "no edge list": ("pipe.obj", "edgeless.ma", {"force": True}, pellando.NoEdgeListError),
    "missing scene": ("pipe.obj", "missing.ma", {}, pellando.PellandoError),
}

FIELDS = (
    "ok", "error", "message", "mesh", "scene", "mesh_vertices", "mesh_faces", "scene_read", "scene_mesh_node",
    "scene_mesh_parent", "scene_mesh_intermediate", "scene_vertices", "scene_edges", "source", "source_asked",
    "mesh_smoothing_groups", "mesh_normals", "hard_before", "soft_before", "hard_after", "soft_after",
    "other_flags", "changed", "border", "non_manifold", "unmatched", "edge_by_edge", "size_kept", "mesh_name",
    "dry_run", "strict", "force", "scene_changed", "in_place", "up_to_date", "scene_cloned", "system_error", "meaning")


def json_fields(report):
    fields = {name: getattr(report, name) for name in FIELDS}
    fields["warnings"] = [warning.text for warning in report.warnings]
    fields["warning_codes"] = list(report.warning_codes)
    fields["candidates"] = candidates(report)
    return fields


@pytest.mark.parametrize("case", sorted(CASES))
def test_a_hard_edge_transfer_agrees_with_the_programs_json_report_and_files(tmp_path, monkeypatch, case):
    mesh, scene, options, raised = CASES[case]
    names = [name for name in (mesh, scene) if name in FILES]
    place(tmp_path / "program", names)
    place(tmp_path / "python", names)
    out = run_program(tmp_path / "program", "hard-edges", mesh, scene, *program_options(options), "--json")
    expected = json.loads(out.stdout)
    assert expected.pop("preview") is None

    before = snapshot(tmp_path / "python")
    monkeypatch.chdir(tmp_path / "python")
    if raised is None:
        report = pellando.transfer_hard_edges(mesh, scene, **options)
        assert out.returncode == 0, out.stderr
    else:
        with pytest.raises(raised) as caught:
            pellando.transfer_hard_edges(mesh, scene, **options)
        assert type(caught.value) is raised and out.returncode == 1, out.stderr
        report = caught.value.report
        assert caught.value.error == report.error and caught.value.code == report.code < 0
    for words in ("message", "meaning"):
        expected[words] = None if expected[words] is None else in_api_words(expected[words])
    assert json_fields(report) == expected
    assert contents(tmp_path / "python") == contents(tmp_path / "program")
    if report.dry_run or not report.ok:
        assert snapshot(tmp_path / "python") == before


def test_only_flag_digits_change_and_a_second_run_changes_nothing(tmp_path):
    place(tmp_path, ["pipe.obj", "pipe.ma"])
    scene = tmp_path / "pipe.ma"
    old = scene.read_bytes()
    first = pellando.transfer_hard_edges(tmp_path / "pipe.obj", scene)
    new = scene.read_bytes()
    assert first.scene_changed and first.size_kept and len(new) == len(old)
    changed = [(a, b) for a, b in zip(old, new) if a != b]
    assert len(changed) == first.changed == 24
    assert set(changed) == {(ord("1"), ord("0"))}  # the pipe's rims, soft in the scene, become hard
    assert (first.hard_after, first.soft_after, first.border, first.unmatched) == (24, 36, 0, 0)
    mtime = scene.stat().st_mtime_ns
    again = pellando.transfer_hard_edges(tmp_path / "pipe.obj", scene)
    assert again.up_to_date and not again.scene_changed and again.changed == 0
    assert scene.read_bytes() == new and scene.stat().st_mtime_ns == mtime


def test_creases_with_hard_edges_report_both_in_one_rewrite(tmp_path):
    place(tmp_path, ["pipe.obj", "pipe.ma"])
    report = pellando.transfer_creases(tmp_path / "pipe.obj", tmp_path / "pipe.ma", hard_edges="auto")
    assert report.ok and report.written == 24 and report.hard_edges is not None
    assert report.hard_edges.source == "smoothing-groups" and report.hard_edges.changed == 24
    assert pellando.transfer_hard_edges(tmp_path / "pipe.obj", tmp_path / "pipe.ma").up_to_date


@pytest.mark.parametrize("call", [
    lambda folder: pellando.transfer_hard_edges(folder / "pipe.obj", folder / "pipe.ma", source="groups"),
    lambda folder: pellando.transfer_creases(folder / "pipe.obj", folder / "pipe.ma", hard_edges="smooth"),
])
def test_a_source_that_is_none_of_the_names_is_a_value_error(tmp_path, call):
    place(tmp_path, ["pipe.obj", "pipe.ma"])
    with pytest.raises(ValueError):
        call(tmp_path)
    assert (tmp_path / "pipe.ma").read_bytes() == FILES["pipe.ma"]

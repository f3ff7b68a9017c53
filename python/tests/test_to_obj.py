"""scene_to_obj against the program it shares its code with, and the round trip.

Each case runs ``pellando to-obj --json`` on one copy of the files and the
package's function on another: the same report, field for field, the same
exception for the same failure, the same files after. Then the OBJ file's
creases and hard edges, carried back into the scene, give the scene back.
"""

import json

import pytest

import pellando
from test_api import FILES, contents, in_api_words, place, run_program, snapshot

# A mesh whose geometry comes from a polyCube upstream, beside the cube.
HISTORY = FILES["cube.ma"].replace(
    b"createNode lightLinker",
    b'createNode transform -n "box";\ncreateNode mesh -n "boxShape" -p "box";\n'
    b'createNode polyCube -n "polyCube1";\ncreateNode lightLinker').replace(
    b"// End of", b'connectAttr "polyCube1.out" "boxShape.i";\n// End of')

# (scene, output, options, the error raised or None)
CASES = {
    "the cube": ("cube.ma", "out.obj", {}, None),
    "with UVs, no groups": ("cube.ma", "out.obj", {"uvs": True, "groups": "none"}, None),
    "no smoothing, dry run": ("pipe.ma", "out.obj", {"smoothing": "none", "dry_run": True}, None),
    "the visible mesh by name": ("cube-deformed.ma", "out.obj", {"mesh_name": "pCube1"}, None),
    "history only": ("history.ma", "out.obj", {"mesh_name": "boxShape"}, pellando.MeshFromHistoryError),
    "no such mesh": ("cube.ma", "out.obj", {"mesh_name": "nothing"}, pellando.NoSuchMeshError),
    "the output is the scene": ("cube.ma", "cube.ma", {}, pellando.PellandoError),
    "the scene is an OBJ mesh": ("cube.obj", "out.obj", {}, pellando.WrongFileKindError),
    "missing scene": ("missing.ma", "out.obj", {}, pellando.PellandoError),
    "an OBJ file of one's own as the output": ("cube.ma", "cube.obj", {}, pellando.RefusedError),
    "the same, forced": ("cube.ma", "cube.obj", {"force": True}, None),
}


def program_options(options):
    arguments = []
    for name, value in options.items():
        if name in ("uvs", "dry_run", "force"):
            arguments += ["--" + name.replace("_", "-")] if value else []
        else:
            arguments += ["--mesh" if name == "mesh_name" else "--" + name, value]
    return arguments


def place_all(folder, names):
    place(folder, [name for name in names if name in FILES])
    if "history.ma" in names:
        (folder / "history.ma").write_bytes(HISTORY)


@pytest.mark.parametrize("case", sorted(CASES))
def test_scene_to_obj_agrees_with_the_programs_json_report_and_files(tmp_path, monkeypatch, case):
    scene, output, options, raised = CASES[case]
    place_all(tmp_path / "program", [scene, output])
    place_all(tmp_path / "python", [scene, output])
    out = run_program(tmp_path / "program", "to-obj", scene, output, *program_options(options), "--json")
    expected = json.loads(out.stdout)

    before = snapshot(tmp_path / "python")
    monkeypatch.chdir(tmp_path / "python")
    if raised is None:
        report = pellando.scene_to_obj(scene, output, **options)
        assert out.returncode == 0, out.stderr
    else:
        with pytest.raises(raised) as caught:
            pellando.scene_to_obj(scene, output, **options)
        assert type(caught.value) is raised and out.returncode in (1, 2), out.stderr
        report = caught.value.report
        if report is None:  # stopped before the library made one: no such case here
            pytest.fail("no report")
        assert caught.value.error == report.error
    if expected["message"] is not None:
        expected["message"] = in_api_words(expected["message"])
    fields = {name: getattr(report, name) for name in expected}
    fields["warnings"] = [warning.text for warning in report.warnings]
    fields["warning_codes"] = list(report.warning_codes)
    if fields["crease_values"] is not None:
        fields["crease_values"] = list(fields["crease_values"])
    assert fields == expected
    assert contents(tmp_path / "python") == contents(tmp_path / "program")
    if report.dry_run or not report.ok:
        assert snapshot(tmp_path / "python") == before
    if raised is pellando.MeshFromHistoryError:
        assert caught.value.history_source == "polyCube1"


def test_the_round_trip_gives_the_scene_back(tmp_path):
    place(tmp_path, ["cube.obj", "cube.ma"])
    scene = tmp_path / "cube.ma"
    pellando.transfer_creases(tmp_path / "cube.obj", scene, smoothing_groups=True, hard_edges="smoothing-groups")
    creased = scene.read_bytes()
    report = pellando.scene_to_obj(scene, tmp_path / "back.obj", uvs=True)
    assert (report.regions, report.creased_edges, report.creases_not_carried, report.faces) == (4, 10, 0, 6)
    scene.write_bytes(FILES["cube.ma"])
    pellando.transfer_creases(tmp_path / "back.obj", scene, mesh_name="pCubeShape1", hard_edges="smoothing-groups")
    assert scene.read_bytes() == creased
    again = pellando.scene_to_obj(scene, tmp_path / "back.obj", uvs=True)
    assert again.up_to_date and not again.written


def test_a_choice_that_is_none_of_the_names_is_a_value_error(tmp_path):
    place(tmp_path, ["cube.ma"])
    with pytest.raises(ValueError):
        pellando.scene_to_obj(tmp_path / "cube.ma", tmp_path / "out.obj", groups="faces")
    with pytest.raises(ValueError):
        pellando.scene_to_obj(tmp_path / "cube.ma", tmp_path / "out.obj", smoothing="normals")
    assert sorted(path.name for path in tmp_path.iterdir()) == ["cube.ma"]

"""The manual's pipeline check, examples/pipeline_check.py, runs as docs/python.md says: dry runs first, the pairs
that do not fit listed, the rest transferred."""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pytest

from conftest import LIBRARY, PACKAGE_ROOT, REPOSITORY
from meshes import TWO_QUADS, TWO_QUADS_EDGES, scene, scene_without_edges

EXAMPLES = REPOSITORY / "examples"
SCRIPT = EXAMPLES / "pipeline_check.py"


def run_example(folder):
    env = dict(os.environ, PYTHONPATH=str(PACKAGE_ROOT), PELLANDO_LIBRARY=str(LIBRARY),
               PYTHONDONTWRITEBYTECODE="1")
    return subprocess.run([sys.executable, str(SCRIPT), str(folder)], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)


def contents(folder):
    return {path.name: path.read_bytes() for path in sorted(folder.iterdir())}


def test_the_example_lists_the_pairs_that_do_not_fit_and_transfers_the_rest(tmp_path):
    folder = tmp_path / "models"
    folder.mkdir()
    files = {
        # Two pairs that fit.
        "a-cube.obj": (EXAMPLES / "cube.obj").read_bytes(), "a-cube.ma": (EXAMPLES / "cube.ma").read_bytes(),
        "b-quads.obj": TWO_QUADS.encode(), "b-quads.ma": scene(TWO_QUADS_EDGES).encode(),
        # An edge gone from the scene since the export: a crease edge would be lost.
        "c-edited.obj": TWO_QUADS.encode(),
        "c-edited.ma": scene([edge for edge in TWO_QUADS_EDGES if edge != (2, 5)]).encode(),
        # Another mesh than the scene's: 6 vertices against the cube's 8.
        "d-other.obj": TWO_QUADS.encode(), "d-other.ma": (EXAMPLES / "cube.ma").read_bytes(),
        # The scene's mesh is a deformer's hidden original.
        "e-deformed.obj": (EXAMPLES / "cube.obj").read_bytes(),
        "e-deformed.ma": (EXAMPLES / "cube-deformed.ma").read_bytes(),
        # A scene without an edge list: the dry run fails.
        "f-edgeless.obj": TWO_QUADS.encode(), "f-edgeless.ma": scene_without_edges().encode(),
        # A mesh without a scene.
        "g-lonely.obj": TWO_QUADS.encode(),
    }
    for name, data in files.items():
        (folder / name).write_bytes(data)
    out = run_example(folder)
    assert out.returncode == 1, out.stderr
    lines = out.stdout.splitlines()
    assert lines[0] == "library: %s" % LIBRARY
    assert lines[1] == "c-edited.obj: would drop 1 of 7 crease edges (c-edited.ma lacks them)"
    assert lines[2].startswith("d-other.obj: mismatch (vertex-counts-differ): the mesh has 6 vertices but the "
                               "scene's mesh \"pCubeShape1\" has 8 vertices")
    assert lines[3].startswith("e-deformed.obj: mismatch (intermediate-mesh): the scene's mesh \"pCubeShape1Orig\" "
                               "is an intermediate object")
    assert "choose one with mesh_name" in lines[3]
    assert lines[4:] == [
        "g-lonely.obj: no g-lonely.ma, skipped",
        "a-cube.obj: 6 crease edges written into pCubeShape1 of a-cube.ma",
        "b-quads.obj: 7 crease edges written into meshShape of b-quads.ma",
    ]
    assert out.stderr.splitlines() == [
        "f-edgeless.obj: the scene has no edge list and no crease statement; it was left as it was: %r "
        "(pellando_transfer_creases answered -5, no-edge-list)" % str(folder / "f-edgeless.ma")]
    # The pairs held back and the failed one are as they were; the two that fit got their creases.
    after = contents(folder)
    changed = sorted(name for name in files if after[name] != files[name])
    assert changed == ["a-cube.ma", "b-quads.ma"]
    assert sorted(after) == sorted(files)
    assert b'setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 6' in after["a-cube.ma"]


def test_the_example_succeeds_when_every_pair_was_transferred(tmp_path):
    (tmp_path / "mesh.obj").write_text(TWO_QUADS)
    (tmp_path / "mesh.ma").write_text(scene(TWO_QUADS_EDGES))
    out = run_example(tmp_path)
    assert out.returncode == 0, out.stderr
    assert out.stdout.splitlines()[1:] == ["mesh.obj: 7 crease edges written into meshShape of mesh.ma"]
    assert out.stderr == ""


def test_the_example_stops_at_once_without_the_library(tmp_path):
    (tmp_path / "mesh.obj").write_text(TWO_QUADS)
    (tmp_path / "mesh.ma").write_text(scene(TWO_QUADS_EDGES))
    env = dict(os.environ, PYTHONPATH=str(PACKAGE_ROOT), PELLANDO_LIBRARY=str(tmp_path / "missing.so"))
    out = subprocess.run([sys.executable, str(SCRIPT), str(tmp_path)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    assert out.returncode == 1 and out.stdout == ""
    assert out.stderr == "PELLANDO_LIBRARY names %s, which is not a file\n" % (tmp_path / "missing.so")
    assert (tmp_path / "mesh.ma").read_text() == scene(TWO_QUADS_EDGES)


def test_the_dry_run_finds_a_scene_that_may_not_be_written():
    # Root may write any file: the example runs as "nobody" then, as a user
    # would, in a folder of its own (pytest's may not be entered by another user).
    top = Path(tempfile.mkdtemp(prefix="pellando-example-"))
    try:
        os.chmod(str(top), 0o755)
        folder = top / "models"
        folder.mkdir()
        for name in ("a-cube", "b-locked"):
            (folder / (name + ".obj")).write_bytes((EXAMPLES / "cube.obj").read_bytes())
            (folder / (name + ".ma")).write_bytes((EXAMPLES / "cube.ma").read_bytes())
        # A copy the other user may read, wherever the checkout lies.
        script = top / SCRIPT.name
        shutil.copy(str(SCRIPT), str(script))
        os.chmod(str(script), 0o644)
        for path in folder.iterdir():
            os.chmod(str(path), 0o644 if path.name == "b-locked.ma" else 0o666)
        os.chmod(str(folder), 0o777)

        def as_a_user():
            if os.geteuid() == 0:
                os.setgid(65534)
                os.setuid(65534)
        try:
            subprocess.run([sys.executable, "-c", "pass"], preexec_fn=as_a_user, check=True)
        except (OSError, subprocess.CalledProcessError) as error:
            # An interpreter in root's own folders (pyenv's, a venv in a
            # private temporary folder): the Debian Python's run covers it.
            pytest.skip("this Python cannot be run by another user: %s" % error)
        env = dict(os.environ, PYTHONPATH=str(REPOSITORY / "python"), PELLANDO_LIBRARY=str(LIBRARY),
                   PYTHONDONTWRITEBYTECODE="1")
        out = subprocess.run([sys.executable, str(script), str(folder)], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, universal_newlines=True, preexec_fn=as_a_user)
        assert out.returncode == 1, out.stderr
        # Found by the dry run, not by the transfer after it: the pair that fits is transferred.
        assert out.stdout.splitlines()[1:] == ["a-cube.obj: 6 crease edges written into pCubeShape1 of a-cube.ma"]
        assert out.stderr.splitlines() == [
            "b-locked.obj: the scene cannot be written (Permission denied); it was left as it was: %r "
            "(pellando_transfer_creases answered -3, scene-unwritable)" % str(folder / "b-locked.ma")]
        assert (folder / "b-locked.ma").read_bytes() == (EXAMPLES / "cube.ma").read_bytes()
    finally:
        shutil.rmtree(str(top), ignore_errors=True)

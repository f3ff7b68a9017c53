"""scripts/compare-libraries.py's package makes well-formed cases, large ones
around the sizes of the build's build-facts.json; no library is run."""

import argparse
import json
import re

import pytest

from comparelib import buildfacts, cases, main, mayaascii, run, summary

# An ".ed" statement of a mesh node: the count statement, or a range of
# edges with its numbers, which may go on over continuation lines.
EDGE_STATEMENT = re.compile(r'^\tsetAttr (?:-s (\d+) )?"\.ed(?:\[(\d+)(?::(\d+))?\])?"([^;]*);', re.M)


def edge_lists(scene_bytes):
    """Each mesh node's name and edges, read back from its ".ed" statements
    after checking that they are laid out as mayaascii.edge_statements writes
    them: one inline statement, or a count and blocks from edge 0 on without
    a gap, three numbers an edge."""
    text = scene_bytes.decode("latin-1").replace("\r", "")
    found = []
    for node in re.split(r"^(?=createNode |select )", text, flags=re.M):
        statements = EDGE_STATEMENT.findall(node)
        if not node.startswith("createNode mesh ") or not statements:
            continue
        count, first, _, body = statements[0]
        if first == "":  # the count statement: blocks follow
            assert body == "", node[:200]
            blocks = statements[1:]
        else:
            assert len(statements) == 1, node[:200]
            blocks = statements
        edges = []
        for inline, first, last, body in blocks:
            first, last = int(first), int(last or first)
            numbers = body.split()
            assert first == len(edges) and len(numbers) == 3 * (last - first + 1), (first, last, len(numbers))
            assert set(numbers[2::3]) <= {"0", "1"}
            if inline:
                assert int(inline) == last - first + 1
            edges += [(int(a), int(b)) for a, b in zip(numbers[0::3], numbers[1::3])]
        assert len(edges) == int(count)
        found.append((node.split('"')[1], edges))
    return found


@pytest.mark.parametrize("count", [1, 2, 166, 167, 332, 333, 500])
@pytest.mark.parametrize("style", ["maya", "maya2011"])
def test_edge_statements_read_back_as_written(count, style):
    edges = [(k, (k * 7 + 1) % (count + 3)) for k in range(count)]
    lines = mayaascii.edge_statements(edges, style, "1")
    scene = ("createNode mesh -n \"s\" -p \"t\";\n" + "\n".join(lines) + "\n").encode()
    assert edge_lists(scene) == [("s", edges)]
    # Over 166 edges a count statement first; a last block of one edge has no range.
    assert (lines[0] == '\tsetAttr -s %d ".ed";' % count) == (count > mayaascii.EDGES_PER_BLOCK)
    assert ('".ed[%d]"' % (count - 1) in "\n".join(lines)) == (count % mayaascii.EDGES_PER_BLOCK == 1)
    if style == "maya":
        assert max(len(line) for line in lines) <= 96


def options(subcommands=False, facts=None):
    return argparse.Namespace(subcommands=subcommands, kinds=None, one_meaning_only=False, build_facts=facts)


def vertex_lines(obj_bytes):
    lines = obj_bytes.replace(b"\x1a", b"").replace(b"\r", b"").split(b"\n")
    return sum(1 for line in lines if line.startswith(b"v "))


@pytest.mark.parametrize("subcommands", [False, True])
def test_small_cases_write_well_formed_files(tmp_path, subcommands):
    made = [cases.make_case("test", n, 22, options(subcommands)) for n in range(22)]
    again = cases.make_case("test", 7, 22, options(subcommands))
    assert again.files == made[7].files and again.args == made[7].args
    kinds = {case.kind for case in made}
    assert kinds == ({"creases-small", "failure"} if subcommands else {"creases-small", "smooth", "swap", "failure"})
    for case in made:
        folder = tmp_path / ("case-%d" % case.number)
        run.write_files(str(folder), case)
        assert set(run.listing(str(folder))) == set(case.files) | set(case.folders) | {
            name.rsplit("/", 1)[0] for name in case.files if "/" in name}
        for name, data in case.files.items():
            assert (folder / name).read_bytes() == data
        if subcommands:
            assert case.export == "GetCreases"
        if case.kind == "creases-small":
            mesh, scene = case.args[0], case.args[2]
            meshes = edge_lists(case.files[scene])
            assert meshes, "no edge list in %s" % scene
            # Every edge joins two vertices of the OBJ mesh.
            vertices = vertex_lines(case.files[mesh])
            assert all(0 <= v < vertices for name, edges in meshes if name != "otherShape"
                       for edge in edges for v in edge), case.note


SMALL_FACTS = {"mesh_split_from": 1 << 20, "scene_copy_ahead_from": 128 << 10}


def test_large_cases_cross_the_sizes_of_the_build_facts(tmp_path):
    # Sizes far below the library's own keep the large cases small here.
    (tmp_path / "build-facts.json").write_text(json.dumps(SMALL_FACTS))
    facts = buildfacts.read(buildfacts.find(str(tmp_path / "bin" / "libPellandoDLL.so")))
    split, ahead = facts.mesh_split_from, facts.scene_copy_ahead_from
    assert (split, ahead) == (SMALL_FACTS["mesh_split_from"], SMALL_FACTS["scene_copy_ahead_from"])
    large = [cases.make_case("test", 3 + index, 3, options(facts=facts)) for index in range(len(cases.LARGE_FLAVOURS))]
    for case in large:
        mesh, scene = case.sizes["mesh"], case.sizes["scene"]
        assert (mesh, scene) == (len(case.files["mesh.obj"]), len(case.files["scene.ma"]))
        flavour = case.note.split()[0]
        # Each crosses both sizes but the one its flavour keeps below, and
        # stays within a few times them (the largest mesh 5 times, scene 20).
        assert (mesh >= split) == (flavour != "small-mesh-big-scene"), case.note
        assert (scene >= ahead) == (flavour != "big-mesh-small-scene"), case.note
        assert mesh <= 5 * split and scene <= 21 * ahead, case.note
        ((_, edges),) = edge_lists(case.files["scene.ma"])
        assert "%d edges in scene" % len(edges) in case.note
    # The summary counts them against the same sizes.
    for case in large:
        case.printed, case.status, case.differences, case.repeats, case.seconds = b"0", 0, [], 1, 0.0
    lines = summary.summary(large, argparse.Namespace(options=options(facts=facts)), 1.0)
    (line,) = [line for line in lines if line.startswith("large cases:")]
    assert "(4 of 1.0 MiB or more)" in line and "(4 of 0.1 MiB or more)" in line


@pytest.mark.parametrize("content, fault", [
    ("", "is not JSON"),
    ("[8388608, 1048576]", 'no size "mesh_split_from"'),
    ('{"mesh_split_from": 8388608}', 'no size "scene_copy_ahead_from"'),
    ('{"mesh_split_from": "8388608", "scene_copy_ahead_from": 1048576}', 'no size "mesh_split_from"'),
    ('{"mesh_split_from": 8388608, "scene_copy_ahead_from": 0}', 'no size "scene_copy_ahead_from"'),
    ('{"mesh_split_from": true, "scene_copy_ahead_from": 1048576}', 'no size "mesh_split_from"'),
])
def test_build_facts_that_are_not_sizes_are_refused(tmp_path, content, fault):
    path = tmp_path / "build-facts.json"
    path.write_text(content)
    with pytest.raises(ValueError, match=re.escape(fault)):
        buildfacts.read(str(path))


def test_large_cases_without_build_facts_ask_for_the_option(tmp_path, capsys):
    library = str(tmp_path / "copy" / "libPellandoDLL.so")
    assert buildfacts.find(library) is None
    arguments = ["--old", library, "--new", library, "--program", "pellando"]
    with pytest.raises(SystemExit) as stop:
        main.parse_options(arguments + ["--large", "1"], "usage\n\nmore")
    assert stop.value.code == 2
    assert "give --build-facts PATH" in capsys.readouterr().err
    # Without large cases the sizes are not needed.
    assert main.parse_options(arguments + ["--large", "0"], "usage\n\nmore").build_facts is None

"""The cases: each one's files, its export call and what it may write. Case N
of a seed is always the same."""

import random

from .large import LARGE_FLAVOURS, large_case_files
from .obj import add_substitute_bytes, decorate_obj, obj_bytes, small_mesh
from .scenes import camera_nodes, make_scene, other_nodes, scene_edges, scene_header, vary_edges
from .text import join_lines


class P(str):
    """An argument that names a file of the case folder."""


class Case:
    def __init__(self, number, kind, export, args, files, folders=(), outputs=(), one_meaning=None, note="",
                 sizes=None, mode=None):
        self.number = number
        self.kind = kind
        self.export = export
        self.args = args          # strings; P(...) for file names in the case folder
        self.files = files        # name -> bytes
        self.folders = list(folders)
        self.outputs = set(outputs)
        self.one_meaning = one_meaning  # None where no scene is read
        self.note = note
        self.sizes = sizes or {}
        self.mode = mode          # "g" or "s" for GetCreases


MODES = [("0", "g"), ("1", "s"), ("0", "g"), ("1", "s"), ("2.9", "s"), ("-0.7", "g"), ("nan", "g"),
         ("3e9", "g"), ("0.999", "g"), ("2147483647", "s"), ("-3", "g")]


def pick_mode(rng):
    return MODES[rng.randrange(4)] if rng.random() < 0.85 else rng.choice(MODES[4:])


def file_names(rng):
    mesh, scene = rng.choice([("mesh.obj", "scene.ma"), ("mesh.obj", "scene.ma"), ("my mesh.obj", "my scene.ma"),
                              ("Mesh-01.OBJ", "Scene-01.MA"), ("sub/mesh.obj", "sub/scene.ma"),
                              ("caf\xe9.obj", "caf\xe9.ma")])
    return mesh, scene


def folders_of(*names):
    out = []
    for name in names:
        if "/" in name:
            out.append(name.rsplit("/", 1)[0])
    return sorted(set(out))


def creases_small_case(rng, number, one_meaning_only):
    mode, char = pick_mode(rng)
    mesh = small_mesh(rng)
    edges = scene_edges(rng, mesh)
    edges, how = vary_edges(rng, edges, mesh.vertices)
    mesh_name, scene_name = file_names(rng)
    scene = make_scene(rng, edges, mesh.vertices, mesh.faces, one_meaning_only, name=scene_name.split("/")[-1])
    data = obj_bytes(rng, mesh.lines)
    if rng.random() < 0.03:
        data = add_substitute_bytes(rng, data)
    return Case(number, "creases-small", "GetCreases", [P(mesh_name), mode, P(scene_name)],
                {mesh_name: data, scene_name: scene.data}, folders_of(mesh_name, scene_name), [scene_name],
                scene.one_meaning, "edges %s; %s" % (how, scene.layout), mode=char)


def smooth_case(rng, number):
    mesh = small_mesh(rng)
    lines = decorate_obj(rng, mesh.lines)
    if rng.random() < 0.08:
        lines = []
    data = obj_bytes(rng, lines) if lines or rng.random() < 0.5 else rng.choice([b"", b"\n", b"\r\n", b"\x1a"])
    if rng.random() < 0.12:
        data = add_substitute_bytes(rng, data)
    if rng.random() < 0.03:
        data = data.replace(b"\n", b"\r")  # CR alone: one long line
    number_arg = rng.choice(["0", "0", "0", "1", "nan", "-5"])
    how = rng.choice(["other", "other", "in-place", "existing", "subfolder"])
    files = {"in.obj": data}
    out = {"other": "out.obj", "in-place": "in.obj", "existing": "out.obj", "subfolder": "sub/out.obj"}[how]
    if how == "existing":
        files["out.obj"] = b"old content\n"
    return Case(number, "smooth", "SmoothtoGroupOBJ", [P("in.obj"), number_arg, P(out)], files,
                folders_of(out), [out], note=how)


def swap_target(rng, vertex_count):
    """A target OBJ of `vertex_count` vertex lines among other statements and
    comments."""
    others = ["vt 0.5 0.5", "vn 0 0 1", "f 1 2 3", "g body", "s 1", "usemtl skin", "", "v\t1 2 3", " # indented",
              "# a comment", "# written by Quillfer plugin for Orvex", "f 1/1/1 2/2/2 3/3/3", "V 1 2 3"]
    lines = ["v %d %d %d" % (k, k + 1, k + 2) for k in range(vertex_count)]
    for _ in range(rng.randint(0, 20)):
        lines.insert(rng.randint(0, len(lines)), rng.choice(others))
    return lines


def swap_case(rng, number):
    source = decorate_obj(rng, small_mesh(rng).lines)
    count = sum(1 for line in source if line.startswith("v "))
    how = rng.choices(["equal", "unequal", "same-file", "comments-only", "no-source-vertices"], [50, 15, 15, 10, 10])[0]
    if how == "equal":
        target = swap_target(rng, count)
    elif how == "unequal":
        target = swap_target(rng, max(0, count + rng.choice([-2, -1, 1, 3])))
    elif how == "comments-only":
        target = ["v %d 0 0" % k for k in range(count)] + ["# only comments", "#"]
        rng.shuffle(target)
    elif how == "no-source-vertices":
        source = [line for line in source if not line.startswith("v ")]
        target = swap_target(rng, rng.randint(0, 4))
    else:
        target = None
    files = {"source.obj": obj_bytes(rng, source)}
    if rng.random() < 0.08:
        files["source.obj"] = add_substitute_bytes(rng, files["source.obj"])
    if target is not None:
        files["target.obj"] = obj_bytes(rng, target)
        if rng.random() < 0.08:
            files["target.obj"] = add_substitute_bytes(rng, files["target.obj"])
    tgt = "target.obj" if target is not None else "source.obj"
    return Case(number, "swap", "SwapVertices", [P("source.obj"), rng.choice(["0", "0", "7"]), P(tgt)], files,
                outputs=[tgt], note=how)


def failure_case(rng, number, one_meaning_only):
    export = rng.choices(["GetCreases", "SmoothtoGroupOBJ", "SwapVertices"], [60, 20, 20])[0]
    if export == "SmoothtoGroupOBJ":
        how = rng.choice(["missing-input", "output-missing-folder", "output-is-folder", "input-is-folder",
                          "empty-path"])
        files = {"in.obj": join_lines(small_mesh(rng).lines)}
        folders = []
        src, out = "in.obj", "out.obj"
        if how == "missing-input":
            src = "none.obj"
        elif how == "output-missing-folder":
            out = "missing/out.obj"
        elif how == "output-is-folder":
            folders.append("out.obj")
        elif how == "input-is-folder":
            src = "folder.obj"
            folders.append(src)
        args = [P(src), "0", P(out)] if how != "empty-path" else ["", "0", P(out)]
        return Case(number, "failure", export, args, files, folders, [out], note=how)
    if export == "SwapVertices":
        how = rng.choice(["missing-source", "missing-target", "target-is-folder", "source-is-folder"])
        files = {"source.obj": join_lines(swap_target(rng, 3)), "target.obj": join_lines(swap_target(rng, 3))}
        folders = []
        src, tgt = "source.obj", "target.obj"
        if how == "missing-source":
            src = "none.obj"
        elif how == "missing-target":
            tgt = "none.obj"
        elif how == "target-is-folder":
            tgt = "folder.obj"
            folders.append(tgt)
        else:
            src = "folder.obj"
            folders.append(src)
        return Case(number, "failure", export, [P(src), "0", P(tgt)], files, folders, [tgt], note=how)
    hows = ["missing-mesh", "missing-scene", "scene-is-folder", "mesh-is-folder", "no-groups", "closed-group",
            "no-faces", "too-many-groups", "empty-mesh", "empty-path"]
    if not one_meaning_only:
        hows += ["no-edge-list", "no-edge-list-with-creases", "empty-scene"]
    how = rng.choice(hows)
    mode, char = pick_mode(rng)
    mesh = small_mesh(rng)
    mesh_lines = mesh.lines
    folders = []
    mesh_name, scene_name = "mesh.obj", "scene.ma"
    edges = scene_edges(rng, mesh)
    edge_list = True
    one = None
    if how == "no-groups":
        key = "g" if char == "g" else "s"
        mesh_lines = [line for line in mesh_lines if not line.startswith(key)]
    elif how == "closed-group":
        # A closed box in one group: every edge used twice.
        mesh_lines = ["v 0 0 0", "v 1 0 0", "v 1 1 0", "v 0 1 0", "v 0 0 1", "v 1 0 1", "v 1 1 1", "v 0 1 1",
                      "g box", "s 1", "f 1 4 3 2", "f 5 6 7 8", "f 1 2 6 5", "f 2 3 7 6", "f 3 4 8 7", "f 4 1 5 8"]
    elif how == "no-faces":
        mesh_lines = [line for line in mesh_lines if not line.startswith("f")]
    elif how == "too-many-groups":
        key = "g" if char == "g" else "s"
        mesh_lines = ["v 0 0 0", "v 1 0 0", "v 0 1 0"]
        for k in range(8192 if rng.random() < 0.7 else 8191):
            mesh_lines += ["%s group%d" % (key, k), "f 1 2 3"]
    elif how == "empty-mesh":
        mesh_lines = []
    elif how == "no-edge-list":
        edge_list = False
    elif how == "no-edge-list-with-creases":
        edge_list = False
    elif how == "mesh-is-folder":
        mesh_name = "folder.obj"
        folders.append(mesh_name)
    elif how == "scene-is-folder":
        scene_name = "folder.ma"
        folders.append(scene_name)
    files = {}
    if how != "mesh-is-folder":
        files[mesh_name] = obj_bytes(rng, mesh_lines) if mesh_lines else b""
    if how == "empty-scene":
        files[scene_name] = b""
    elif how == "no-edge-list":
        # No mesh node at all: no edge list and no crease statement.
        lines = scene_header(rng, scene_name, "2024") + camera_nodes(rng) + other_nodes(rng) + ["// End of scene.ma"]
        files[scene_name] = join_lines(lines)
    elif how != "scene-is-folder":
        scene = make_scene(rng, edges, mesh.vertices, mesh.faces, one_meaning_only, edge_list=edge_list)
        files[scene_name] = scene.data
        one = scene.one_meaning
    if how == "missing-mesh":
        mesh_name = "none.obj"
    elif how == "missing-scene":
        scene_name = "none.ma"
    args = [P(mesh_name), mode, P(scene_name)]
    if how == "empty-path":
        args[rng.choice([0, 2])] = ""
    return Case(number, "failure", "GetCreases", args, files, folders, [scene_name], one, how, mode=char)


def large_case(rng, number, index, facts):
    flavour = LARGE_FLAVOURS[index % len(LARGE_FLAVOURS)]
    mesh, scene, note = large_case_files(rng, flavour, index, facts)
    mode, char = rng.choice([("0", "g"), ("1", "s")])
    return Case(number, "creases-large", "GetCreases", [P("mesh.obj"), mode, P("scene.ma")],
                {"mesh.obj": mesh, "scene.ma": scene}, outputs=["scene.ma"], one_meaning=True, note=note,
                sizes={"mesh": len(mesh), "scene": len(scene)}, mode=char)


# Small cases in a fixed round: every kind comes up within any 11 cases.
ROUND = ["creases-small", "smooth", "creases-small", "swap", "failure", "creases-small", "smooth",
         "creases-small", "swap", "failure", "creases-small"]
SUBCOMMAND_ROUND = ["creases-small"] * 4 + ["failure"]


def make_case(seed, number, small_count, options):
    rng = random.Random("%s:%d" % (seed, number))
    if number >= small_count:
        index = number - small_count
        return large_case(random.Random("%s:large:%d" % (seed, index)), number, index, options.build_facts)
    kinds = SUBCOMMAND_ROUND if options.subcommands else ROUND
    if options.kinds:
        kinds = [k for k in kinds if k in options.kinds] or [k for k in options.kinds if k != "creases-large"]
    kind = kinds[number % len(kinds)]
    if kind == "creases-small":
        return creases_small_case(rng, number, options.one_meaning_only)
    if kind == "smooth":
        return smooth_case(rng, number)
    if kind == "swap":
        return swap_case(rng, number)
    while True:
        case = failure_case(rng, number, options.one_meaning_only)
        if not options.subcommands or case.export == "GetCreases":
            return case

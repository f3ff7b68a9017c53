"""Large files: grids of quads, written straight into lists of lines, sized
around the build's sizes from which a mesh is read in two parts and a scene
copied ahead, so that large cases straddle both (with the sizes of 8 and
1 MiB: meshes of 8-40 MiB, scenes of 1-20 MiB)."""

from .mayaascii import EDGES_PER_BLOCK, edge_statements, file_end, wrap_numbers
from .scenes import (MAYA_VERSIONS, camera_nodes, connections, crease_statement, face_statements, mesh_node_head,
                     mesh_node_tail, other_nodes, scene_header, select_blocks, vertex_statements)
from .text import join_lines


def grid_vertex_lines(width, rows, first_row=0):
    """"v" lines of a grid of width+1 vertices a row."""
    return ["v %.4f %.4f %.4f" % (i * 0.01, ((i * 7 + j * 13) % 97) * 0.001, j * 0.01)
            for j in range(first_row, first_row + rows + 1) for i in range(width + 1)]


def grid_quad(width, i, j):
    a = j * (width + 1) + i
    return a, a + 1, a + width + 2, a + width + 1


def face_text(form, refs):
    if form == "plain":
        return "f %d %d %d %d" % refs
    if form == "vn":
        return "f %d//%d %d//%d %d//%d %d//%d" % tuple(r for r in refs for _ in range(2))
    return "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d" % tuple(r for r in refs for _ in range(3))


def grid_edges(width, rows, base=0):
    """The edges of a grid of quads as Maya numbers them, row by row, about a
    third of them with the larger vertex first."""
    edges = []
    stride = width + 1
    for j in range(rows):
        row = base + j * stride
        if j == 0:
            edges += [(row + i + 1, row + i) if (i * 7) % 3 == 0 else (row + i, row + i + 1) for i in range(width)]
        for i in range(width + 1):
            a = row + i
            edges.append((a + stride, a) if (i + j) % 3 == 1 else (a, a + stride))
            if i < width:
                edges.append((a + stride + 1, a + stride) if (i * 5 + j) % 3 == 2 else (a + stride, a + stride + 1))
    return edges


def large_scene(rng, edges, vertices, faces_count, target, largest, crlf, final, name="scene.ma"):
    """A one-mesh scene around `edges`: its positions and face list where
    they fit in about `target` bytes (its positions while it stays about
    `largest`), then padded with UV data in the mesh node up to that size."""
    head = scene_header(rng, name, rng.choice(MAYA_VERSIONS[1:])) + camera_nodes(rng)
    head += mesh_node_head(rng, "gridShape", "grid")
    flag = rng.choice(["0", "1"])
    ends = 2 if crlf else 1

    def size(lines):
        return sum(len(line) + ends for line in lines)

    edge_lines = edge_statements(edges, "maya2011" if rng.random() < 0.2 else "maya", flag)
    cd = rng.choice(["empty", "empty", "multiline", "marked", "library"])
    tail = crease_statement(rng, cd, len(edges)) + mesh_node_tail()
    tail += other_nodes(rng) + select_blocks(rng) + connections("gridShape") + [file_end(name)]
    used = size(head) + size(edge_lines) + size(tail)
    positions = []
    # Maya always writes the positions: kept while the scene stays about the largest.
    if used + vertices * 20 < max(target, largest) and rng.random() < 0.9:
        positions = vertex_statements(rng, vertices, values=["%g" % ((k % 997) * 0.01) for k in range(3 * vertices)])
        used += size(positions)
    face_list = []
    if used + faces_count * 40 < target and rng.random() < 0.8:
        face_list = face_statements([[0, 1, 2, 3]] * faces_count)
        used += size(face_list)
    pad = []
    if target > used + 4096:
        block = " ".join("%g %g" % ((k % 10) * 0.1, (k % 7) * 0.1) for k in range(EDGES_PER_BLOCK)).split(" ")
        one = size(wrap_numbers('\tsetAttr ".uvst[0].uvsp[%d:%d]" -type "float2" ' % (10 ** 6, 10 ** 6), block))
        count = int((target - used) / one)
        pad.append('\tsetAttr -s %d ".uvst[0].uvsp";' % (count * EDGES_PER_BLOCK))
        for k in range(count):
            first = k * EDGES_PER_BLOCK
            last = first + EDGES_PER_BLOCK - 1
            pad += wrap_numbers('\tsetAttr ".uvst[0].uvsp[%d:%d]" -type "float2" ' % (first, last), block)
    lines = head + pad + positions + edge_lines + face_list + tail
    note = "cd=%s%s%s%s" % (cd, "" if positions else " no .vt", "" if face_list else " no .fc",
                            "" if final else " scene without final newline")
    return join_lines(lines, crlf=crlf, final_newline=final), note


def large_mesh_lines(flavour, form, width, rows, params):
    """The lines of a large mesh of `rows` rows of quads (`params`: the
    flavour's random choices), and how many vertices, faces and edges (as a
    function of the scene's rows) its scene gets."""
    lines = ["# generated large mesh", "mtllib grid.mtl", "g default"]
    if flavour == "objects-relative":
        # Several grids, each with its vertex block and its faces, which refer
        # to the vertices just read by negative numbers.
        objects = params["objects"]
        obj_rows = max(1, rows // objects)
        edges = []
        base = 0
        for k in range(objects):
            lines.append("o part%d" % k)
            lines += grid_vertex_lines(width, obj_rows, k * (obj_rows + 2))
            count = (width + 1) * (obj_rows + 1)
            if form != "plain":
                lines += ["vt %.4f %.4f" % (i * 0.001, j * 0.001)
                          for j in range(obj_rows + 1) for i in range(width + 1)]
            if form in ("vtn", "vn"):
                lines += ["vn 0 1 0"] * count
            bands = params["bands"][k % len(params["bands"])]
            end = base + count  # vertex lines read before these faces
            for j in range(obj_rows):
                if j == 0 or j * bands // obj_rows != (j - 1) * bands // obj_rows:
                    lines += ["s %d" % (j * bands // obj_rows + 1), "g part%d_band%d" % (k, j * bands // obj_rows)]
                lines += [face_text(form, tuple(base + v - end for v in grid_quad(width, i, j))) for i in range(width)]
            edges += grid_edges(width, obj_rows, base)
            base += count
        return lines, base, objects * obj_rows * width, edges
    lines += grid_vertex_lines(width, rows)
    vertices = (width + 1) * (rows + 1)
    if form != "plain":
        lines += ["vt %.4f %.4f" % (i * 0.001, j * 0.001) for j in range(rows + 1) for i in range(width + 1)]
    if form in ("vtn", "vn"):
        lines += ["vn 0 1 0"] * vertices
    if flavour == "grid-tiles":
        # Tiles: every row visits several groups, whose lines repeat; the
        # smoothing groups span several tiles.
        across, down, smooth = params["across"], params["down"], params["smooth"]
        for j in range(rows):
            tj = j * down // rows
            for t in range(across):
                lines += ["s %d" % ((tj * across + t) % smooth + 1), "g tile_%d_%d" % (tj, t)]
                lines += [face_text(form, tuple(v + 1 for v in grid_quad(width, i, j)))
                          for i in range(t * width // across, (t + 1) * width // across)]
    else:
        # Bands, whose group names come round again after `names` bands.
        bands, names = params["bands"][0], params["names"]
        for j in range(rows):
            if j == 0 or j * bands // rows != (j - 1) * bands // rows:
                band = j * bands // rows
                lines += ["s %s" % (band + 1 if band % 5 else "off"), "g band%d" % (band % names)]
            lines += [face_text(form, tuple(v + 1 for v in grid_quad(width, i, j))) for i in range(width)]
    return lines, vertices, rows * width, None


def large_case_files(rng, flavour, index, facts):
    """Mesh and scene bytes of one large case, and a note on them, sized by
    `facts` (BuildFacts). The line ends take turns with the index, so that a
    few large cases already have CR LF meshes and scenes and files without a
    final line end."""
    crlf_mesh = index % 4 in (1, 2)
    crlf_scene = index % 3 == 2
    final = index % 3 != 1
    scene_final = index % 2 == 0
    notes = [flavour]
    form = rng.choice(["vtn", "vtn", "plain", "vn"]) if flavour != "grid-bands" else "vtn"
    width = rng.randint(200, 1200)
    # Multiples that, with the sizes of 8 and 1 MiB, give the very numbers
    # (and so the bytes) that large cases were made with before the sizes
    # came from the build: 8.2 MiB is 1.025 times 8 MiB, exactly.
    split, ahead = facts.mesh_split_from, facts.scene_copy_ahead_from
    largest = 20 * ahead  # the largest scene
    if flavour == "small-mesh-big-scene":
        low, high = split / 16, split * 3 / 4
        scene_target = rng.uniform(2, 20) * ahead
    else:
        low, high = split * 1.025, split * (5 if form != "plain" else 3)
        small_scene = flavour == "big-mesh-small-scene"
        scene_target = rng.uniform(0.2, 0.8) * ahead if small_scene else rng.uniform(1.2, 20) * ahead
    mesh_target = rng.uniform(low, high)
    params = {"objects": rng.randint(2, 12), "bands": [rng.randint(1, 200) for _ in range(12)],
              "names": rng.randint(2, 250),
              "across": rng.randint(2, 40), "down": rng.randint(2, 50), "smooth": rng.randint(2, 9)}
    rows = max(2, int(mesh_target / ({"vtn": 110, "plain": 45, "vn": 80}[form] * width)))
    for _ in range(3):
        lines, vertices, faces_count, edges = large_mesh_lines(flavour, form, width, rows, params)
        size = sum(len(line) for line in lines) + len(lines) * (2 if crlf_mesh else 1)
        if low <= size <= high:
            break
        rows = max(2, int(rows * mesh_target / size))
    mesh = join_lines(lines, crlf=crlf_mesh, final_newline=final)
    del lines
    if edges is None:
        rows = faces_count // width
        scene_rows = rows
        if flavour == "big-mesh-small-scene":
            scene_rows = max(1, min(rows, int(scene_target / (width * 40))))
        elif flavour == "small-mesh-big-scene":
            scene_rows = max(rows, int(scene_target / (width * 40)))
        # Keep the edge list under the largest scene.
        scene_rows = max(1, min(scene_rows, int(19 * ahead / (width * 2 * 18))))
        edges = grid_edges(width, scene_rows)
        faces_count = width * scene_rows
        vertices = (width + 1) * (scene_rows + 1)
    if flavour == "objects-relative":
        notes.append("%d objects" % params["objects"])
    elif flavour == "grid-tiles":
        notes.append("%d tiles, %d smoothing groups" % (params["across"] * params["down"], params["smooth"]))
    else:
        notes.append("%d bands, %d names" % (params["bands"][0], min(params["bands"][0], params["names"])))
    scene, cd = large_scene(rng, edges, vertices, faces_count, scene_target, largest, crlf_scene, scene_final)
    notes += [form, cd, "%d edges in scene" % len(edges)]
    if crlf_mesh:
        notes.append("mesh crlf")
    if crlf_scene:
        notes.append("scene crlf")
    if not final:
        notes.append("mesh without final newline")
    return mesh, scene, " ".join(notes)


LARGE_FLAVOURS = ["grid-bands", "objects-relative", "big-mesh-small-scene", "small-mesh-big-scene", "grid-tiles"]

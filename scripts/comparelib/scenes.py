"""Generated Maya ASCII scenes, laid out as Maya writes them around a mesh."""

from .mayaascii import (CREASE_HEAD, CURRENT_UNIT, EDGES_PER_BLOCK, NO_VERTEX_CREASES, edge_statements, file_end,
                        file_head, mesh_node, requires_maya, transform_node, wrap_numbers)
from .text import join_lines

MAYA_VERSIONS = ["2011", "2016", "2018", "2020", "2022", "2024", "2025"]
VALUES = ["1.9", "5", "10", "0", "2.5", "1000"]


def scene_edges(rng, mesh):
    """The mesh's edges in the order Maya lists them (face by face, first
    use first), in the vertex order of the face that first used them, and a
    few turned round."""
    seen = set()
    edges = []
    for face in mesh.faces:
        for a, b in zip(face, face[1:] + face[:1]):
            if a == b:
                continue
            key = (min(a, b), max(a, b))
            if key not in seen:
                seen.add(key)
                edges.append((b, a) if rng.random() < 0.15 else (a, b))
    return edges


def vary_edges(rng, edges, vertices):
    """An edge list that matches the mesh, or one edited since: edges
    dropped, added, listed twice or all turned round."""
    how = rng.choices(["match", "dropped", "extra", "reversed", "twice"], [45, 25, 10, 10, 10])[0]
    edges = list(edges)
    if how == "dropped" and edges:
        drop = set(rng.sample(range(len(edges)), rng.randint(1, max(1, len(edges) * 2 // 5))))
        edges = [e for i, e in enumerate(edges) if i not in drop]
    elif how == "extra" and vertices > 1:
        for _ in range(rng.randint(1, 8)):
            a, b = rng.sample(range(vertices), 2)
            edges.insert(rng.randint(0, len(edges)), (a, b))
    elif how == "reversed":
        edges = [(b, a) for a, b in edges]
    elif how == "twice" and edges:
        for _ in range(rng.randint(1, 4)):
            edges.insert(rng.randint(0, len(edges)), rng.choice(edges))
    return edges, how


def vertex_statements(rng, count, per_block=EDGES_PER_BLOCK, values=None):
    """The ".vt" positions: inline for a small mesh, else a count statement
    and blocks."""
    if values is None:
        values = ["%g" % round(rng.uniform(-5, 5), 3) for _ in range(3 * count)]
    if count == 0:
        return []
    if count <= per_block:
        return wrap_numbers('\tsetAttr -s %d ".vt[0:%d]"  ' % (count, count - 1), values)
    out = ['\tsetAttr -s %d ".vt";' % count]
    for first in range(0, count, per_block):
        last = min(count, first + per_block) - 1
        out += wrap_numbers('\tsetAttr ".vt[%d:%d]" ' % (first, last), values[3 * first:3 * (last + 1)])
    return out


def face_statements(faces, per_block=500):
    """The ".fc" face list (the numbers are not the library's concern)."""
    out = []
    n = len(faces)
    for first in range(0, n, per_block):
        last = min(n, first + per_block) - 1
        head = '\tsetAttr -s %d -ch %d ".fc[%d:%d]" -type "polyFaces" ' % (n, 4 * n, first, last) if first == 0 \
            else '\tsetAttr ".fc[%d:%d]" -type "polyFaces" ' % (first, last)
        out.append(head)
        for i in range(first, last + 1):
            size = len(faces[i])
            out.append("\t\tf %d %s" % (size, " ".join(str(4 * i + k) for k in range(size))))
            out.append("\t\tmu 0 %d %s" % (size, " ".join(str(k) for k in range(size))) + (";" if i == last else ""))
    return out


def crease_statement(rng, variant, edge_count):
    """An edge crease statement in one of the forms scenes hold."""
    head = CREASE_HEAD
    pairs = sorted(rng.sample(range(edge_count), rng.randint(1, min(edge_count, 30)))) if edge_count else []
    value = rng.choice(VALUES)
    if variant == "empty" or (not pairs and variant != "marked"):
        return [head + " 0 ;"]
    if variant == "oneline":
        return [head + " %d %s;" % (len(pairs), " ".join("%d %s" % (i, value) for i in pairs))]
    if variant == "multiline":
        lines = [head + " %d" % len(pairs) + (" " if rng.random() < 0.8 else "")]
        lines += ["\t\t%d %s " % (i, value) for i in pairs]
        lines[-1] = lines[-1] + ";"
        return lines
    if variant == "marked":  # two blanks and a tab, as older files of this library have it
        return ['  \tsetAttr ".cd" -type "dataPolyComponent" Index_Data Edge %d' % len(pairs),
                " " + "".join("%d 1000 " % i for i in pairs) + " ;"]
    # "library": the statement an earlier transfer wrote.
    return ['  setAttr ".cd" -type "dataPolyComponent" Index_Data Edge %d' % len(pairs),
            " " + "".join("%d 1000 " % i for i in pairs) + " ;"]


def scene_header(rng, name, version):
    modified = "Tue, Mar 12, 2024 10:%02d:%02d AM" % (rng.randint(0, 59), rng.randint(0, 59))
    lines = file_head(name, version, modified) + [requires_maya(version)]
    if rng.random() < 0.4:
        lines += ['requires -nodeType "xgmPalette" -nodeType "xgmDescription" -nodeType "xgmSplineDescription"',
                  '\t\t -nodeType "xgmGuideDescription" -dataType "xgmMeshData" "xgenToolkit" "1.0";']
    if rng.random() < 0.3:
        lines.append('requires "stereoCamera" "10.0";')
    lines.append(CURRENT_UNIT)
    lines += ['fileInfo "application" "maya";', 'fileInfo "product" "Maya %s";' % version,
              'fileInfo "osv" "Microsoft Windows 10 Technical Preview  (Build 19045)\\n";']
    return lines


def camera_nodes(rng):
    lines = ['createNode transform -s -n "persp";', '\tsetAttr ".v" no;',
             '\tsetAttr ".t" -type "double3" 28 21 28 ;',
             '\tsetAttr ".r" -type "double3" -27.938352729602379 44.999999999999972 -5.172681101354183e-14 ;',
             'createNode camera -s -n "perspShape" -p "persp";', '\tsetAttr -k off ".v" no;',
             '\tsetAttr ".fl" 34.999999999999993;', '\tsetAttr ".coi" 44.82186966202994;',
             '\tsetAttr ".imn" -type "string" "persp";', '\tsetAttr ".den" -type "string" "persp_depth";',
             '\tsetAttr ".man" -type "string" "persp_mask";', '\tsetAttr ".hc" -type "string" "viewSet -p %camera";']
    if rng.random() < 0.5:
        lines += ['createNode transform -s -n "top";', '\tsetAttr ".v" no;',
                  '\tsetAttr ".t" -type "double3" 0 1000.1 0 ;',
                  'createNode camera -s -n "topShape" -p "top";', '\tsetAttr -k off ".v" no;',
                  '\tsetAttr ".rnd" no;', '\tsetAttr ".ow" 30;']
    return lines


def mesh_node_head(rng, shape, transform, io=False):
    lines = [transform_node(transform)]
    if rng.random() < 0.5:
        lines.append('\tsetAttr ".t" -type "double3" %g 0 %g ;' % (rng.randint(-5, 5), rng.randint(-5, 5)))
    lines += mesh_node(shape, transform)
    if io:
        lines.append('\tsetAttr ".io" yes;')
    lines += ['\tsetAttr ".vir" yes;', '\tsetAttr ".vif" yes;',
              '\tsetAttr ".uvst[0].uvsn" -type "string" "map1";', '\tsetAttr ".cuvs" -type "string" "map1";',
              '\tsetAttr ".dcc" -type "string" "Ambient+Diffuse";']
    return lines


def mesh_node_tail():
    return [NO_VERTEX_CREASES,
            '\tsetAttr ".pd[0]" -type "dataPolyComponent" Index_Data UV 0 ;',
            '\tsetAttr ".hfd" -type "dataPolyComponent" Index_Data Face 0 ;']


def other_nodes(rng):
    """Nodes after the meshes that hold none of the mesh's attributes."""
    lines = ['createNode lightLinker -s -n "lightLinker1";', '\tsetAttr -s 2 ".lnk";', '\tsetAttr -s 2 ".slnk";',
             'createNode displayLayerManager -n "layerManager";', 'createNode displayLayer -n "defaultLayer";',
             'createNode renderLayerManager -n "renderLayerManager";',
             'createNode renderLayer -n "defaultRenderLayer";', '\tsetAttr ".g" yes;']
    if rng.random() < 0.5:
        lines += ['createNode polyCube -n "polyCube1";', '\tsetAttr ".cuv" 4;']
    if rng.random() < 0.3:
        lines += ['createNode polyCrease -n "polyCrease1";',
                  '\tsetAttr ".ics" -type "componentList" 1 "e[0:3]";', '\tsetAttr -s 4 ".cr[0:3]"  2 2 2 2;']
    if rng.random() < 0.5:
        # Script text: quoted, with ";" inside, on very long lines.
        body = "".join('\\n\\tmodelEditor -e -camera \\"persp\\" -grid %d -useDefaultMaterial 0 $editorName;' % i
                       for i in range(rng.randint(5, 400)))
        lines += ['createNode script -n "uiConfigurationScriptNode";',
                  '\tsetAttr ".b" -type "string" (', '\t\t"// Maya Mel UI Configuration File.\\n//\\n' + body + '"',
                  '\t\t+ "}\\n");', '\tsetAttr ".st" 3;',
                  'createNode script -n "sceneConfigurationScriptNode";',
                  '\tsetAttr ".b" -type "string" "playbackOptions -min 1 -max 120 -ast 1 -aet 200 ";',
                  '\tsetAttr ".st" 6;']
    return lines


def select_blocks(rng):
    lines = ["select -ne :time1;", '\tsetAttr ".o" 1;', '\tsetAttr ".unw" 1;',
             "select -ne :hardwareRenderingGlobals;",
             '\tsetAttr ".otfna" -type "stringArray" 3 "NURBS Curves" "NURBS Surfaces" "Polygons"  ;',
             '\tsetAttr ".otfva" -type "Int32Array" 22 0 1 1 1 1 1', "\t\t 1 1 1 0 0 0 0 0 0 0 0 0",
             "\t\t 0 0 0 0 ;", '\tsetAttr ".fprt" yes;', "select -ne :renderPartition;", '\tsetAttr -s 2 ".st";',
             "select -ne :renderGlobalsList1;", "select -ne :defaultShaderList1;", '\tsetAttr -s 5 ".s";',
             "select -ne :initialShadingGroup;", '\tsetAttr ".ro" yes;', "select -ne :initialParticleSE;",
             '\tsetAttr ".ro" yes;', "select -ne :defaultResolution;", '\tsetAttr ".pa" 1;']
    if rng.random() < 0.5:
        lines += ["select -ne :hardwareRenderGlobals;", '\tsetAttr ".ctrs" 256;', '\tsetAttr ".btrs" 512;']
    return lines


def connections(shape):
    return ['connectAttr "polyCube1.out" "%s.i";' % shape,
            'relationship "link" ":lightLinker1" ":initialShadingGroup.message" ":defaultLightSet.message";',
            'connectAttr "%s.iog" ":initialShadingGroup.dsm" -na;' % shape]


class Scene:
    """A generated scene: its bytes, whether it has one meaning (exactly one
    mesh node, with an edge list, no other node's ".cd" or ".ed" lines, and
    the crease statement, if any, after the edge list inside the mesh node),
    and a short description of its layout."""

    def __init__(self, data, one_meaning, layout):
        self.data = data
        self.one_meaning = one_meaning
        self.layout = layout


def make_scene(rng, edges, vertices, faces, one_meaning_only=False, name="scene.ma", edge_list=True):
    """A scene laid out as Maya writes it around one mesh of `edges`, with
    the variations real files have: crease statement forms and places, other
    mesh nodes, other nodes' ".cd" and ".ed" lines, CR LF."""
    layout = []
    clean = True  # stays True while the scene has one meaning

    def pick(option, choices, weights, ambiguous=()):
        # `ambiguous` choices give a scene more than one meaning.
        nonlocal clean
        if one_meaning_only:
            kept = [(c, w) for c, w in zip(choices, weights) if c not in ambiguous]
            choices, weights = [c for c, _ in kept], [w for _, w in kept]
        value = rng.choices(choices, weights)[0]
        if value in ambiguous:
            clean = False
        layout.append("%s=%s" % (option, value))
        return value

    version = rng.choice(MAYA_VERSIONS)
    style = "maya2011" if version == "2011" and rng.random() < 0.7 else "maya"
    flag = "1" if style == "maya2011" else rng.choice(["0", "0", "0", "1"])
    cd = pick("cd", ["absent", "empty", "oneline", "multiline", "marked", "library", "two"],
              [8, 35, 8, 20, 10, 10, 5], ambiguous=("two",))
    place = pick("place", ["after-fc", "after-edges", "node-end", "before-edges"], [70, 12, 10, 8],
                 ambiguous=("before-edges",)) if cd != "absent" else "none"
    extra = pick("other-mesh", ["none", "orig-after", "orig-before", "no-geometry", "unrelated-after",
                                "unrelated-before"], [75, 6, 5, 5, 5, 4],
                 ambiguous=("orig-after", "orig-before", "no-geometry", "unrelated-after", "unrelated-before"))
    foreign_cd = pick("foreign-cd", ["no", "dynGlobals"], [88, 12], ambiguous=("dynGlobals",))
    foreign_ed = pick("foreign-ed", ["no", "reference", "select"], [88, 6, 6], ambiguous=("reference", "select"))
    broken = pick("conflict", ["no", "markers"], [97, 3], ambiguous=("markers",))
    if not edge_list:
        clean = False
        layout.append("no-edge-list")
    names = rng.choice([("pCube1", "pCubeShape1"), ("body", "bodyShape"), ("polySurface1", "polySurfaceShape1"),
                        ("ring", "ringShape"), ("char_geo", "char_geoShape")])
    transform, shape = names
    if rng.random() < 0.05:
        vertices += rng.choice([-1, 1, 5])  # a vertex count that the mesh does not have
        layout.append("vertex-count-differs")

    def target_mesh(io=False, shape_name=shape, with_edges=True):
        lines = mesh_node_head(rng, shape_name, transform, io)
        lines += vertex_statements(rng, vertices)
        statement = crease_statement(rng, cd, len(edges)) if cd not in ("absent", "two") else []
        if cd == "two":
            statement = crease_statement(rng, "multiline", len(edges))
        edge_lines = edge_statements(edges, style, flag) if with_edges and edges else []
        if place == "before-edges":
            lines += statement
        lines += edge_lines
        if place == "after-edges":
            lines += statement
        if rng.random() < 0.8:
            lines += face_statements(faces)
        if place == "after-fc":
            lines += statement
        if cd == "two":
            lines += crease_statement(rng, rng.choice(["empty", "marked", "library"]), len(edges))
        lines += mesh_node_tail()
        if place == "node-end":
            lines += statement
        return lines

    def unrelated_mesh(shape_name):
        other = [(0, 1), (1, 3), (3, 2), (2, 0)]
        lines = mesh_node_head(rng, shape_name, shape_name.replace("Shape", ""))
        lines += vertex_statements(rng, 4) + edge_statements(other, "maya", "0")
        lines += face_statements([[0, 1, 3, 2]]) + crease_statement(rng, "empty", 4) + mesh_node_tail()
        return lines

    lines = scene_header(rng, name, version) + camera_nodes(rng)
    if extra == "unrelated-before":
        lines += unrelated_mesh("otherShape")
    if extra == "orig-before":
        lines += target_mesh(io=True, shape_name=shape + "Orig")
    if foreign_ed == "reference":
        lines += ['createNode reference -n "charRN";', '\tsetAttr ".fn[0]" -type "string" "C:/proj/char.ma";',
                  '\tsetAttr -s 2 ".phl";', '\tsetAttr ".ed" -type "dataReferenceEdits" ', '\t\t"charRN"',
                  '\t\t"charRN" 0', '\t\t"charRN" 2',
                  '\t\t2 "|char:body|char:bodyShape" ".ed[0:3]" " -s 4 0 1 0 1 2 0 2 3 0 3 0 0"',
                  '\t\t5 4 "charRN" "|char:body|char:bodyShape.instObjGroups" "charRN.placeHolderList[1]" "";',
                  '\tsetAttr ".ptag" -type "string" "";', "lockNode -l 1 ;"]
    if broken == "markers":
        lines.append("<<<<<<< HEAD")
    lines += target_mesh(with_edges=edge_list)
    if broken == "markers":
        lines += ["=======", 'createNode transform -n "theirs";', ">>>>>>> branch"]
    if extra == "orig-after":
        lines += target_mesh(io=True, shape_name=shape + "Orig")
    elif extra == "no-geometry":
        lines += mesh_node_head(rng, "polySurfaceShape9", "polySurface9", io=rng.random() < 0.5)
        lines += crease_statement(rng, "empty", 0) if rng.random() < 0.7 else []
    elif extra == "unrelated-after":
        lines += unrelated_mesh("otherShape")
    if rng.random() < 0.1:
        lines.append('parent -s -nc -r -add "|%s|%s" "%s2";' % (transform, shape, transform))
    lines += other_nodes(rng)
    if foreign_cd == "dynGlobals":
        lines += ['createNode dynGlobals -s -n "dynGlobals1";', '\tsetAttr ".cd" -type "string" "./test";']
    if rng.random() < 0.8:
        lines += select_blocks(rng)
    if foreign_ed == "select":
        lines += ["select -ne :otherShape;", '\tsetAttr ".ed[4:5]"  0 1 0 1 2 0;']
    lines += connections(shape)
    lines.append(file_end(name))
    crlf = rng.random() < 0.15
    final = rng.random() > 0.05
    if crlf:
        layout.append("crlf")
    if not final:
        layout.append("no-final-newline")
    layout.append("edges=%s/%d" % (style, len(edges)))
    one_meaning = clean and edge_list and bool(edges)
    return Scene(join_lines(lines, crlf=crlf, final_newline=final), one_meaning, " ".join(layout))

#!/usr/bin/python3
"""Compares two builds of the Pellando library on generated cases.

Each case is a set of input files (OBJ meshes, Maya ASCII scenes) and one
export call. The files are written twice, once for each library, the export
runs on each copy through the host program, and the two runs must agree: the
result the program prints, its exit status, every file left in the case
folder byte for byte, and no file but the expected ones (no stray temporary).
A case that differs is kept with both copies and its inputs; its folder and
the first differing bytes are printed, and the run exits 1.

    scripts/compare-libraries.py --old OLD.so --new NEW.so [--program pellando]
    scripts/compare-libraries.py --old OLD.dll --new NEW.dll --program pellando.exe \\
        --runner cmake/wine-run.sh
    scripts/compare-libraries.py --subcommands --old-program OLD/pellando --new-program NEW/pellando

The raw export forms are called as "pellando --library LIB EXPORT TEXT NUMBER
BUFFER". With --subcommands the two programs' own crease transfer runs
instead ("pellando creases MESH SCENE [--smoothing-groups] [--dry-run]
--json") and its JSON report is compared field by field.

Cases come from --seed: case N of a seed is always the same, whatever
--cases says, so "--seed S --only N" makes one case again. Standard library
only; run with /usr/bin/python3.
"""

import argparse
import json
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

MIB = 1 << 20
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The mesh is read in two parts at once from this size on, and the scene is
# copied ahead from this size on (POSIX builds); large cases straddle both.
MESH_SPLIT_FROM = 8 * MIB
SCENE_COPY_AHEAD_FROM = 1 * MIB

EDGES_PER_BLOCK = 166  # Maya writes edge lists of more edges in blocks of this many


# ---------------------------------------------------------------------------
# Text helpers. Lines are str holding one byte a character (latin-1), so any
# byte can be written; they are joined with the chosen line ends.


def join_lines(lines, crlf=False, final_newline=True, mixed=None):
    """The bytes of `lines`: CR LF or LF line ends (`mixed`: a Random picking
    per line), the last line with or without its line end."""
    if mixed is not None:
        parts = []
        for i, line in enumerate(lines):
            parts.append(line)
            if i + 1 < len(lines) or final_newline:
                parts.append("\r\n" if mixed.random() < 0.5 else "\n")
        text = "".join(parts)
    else:
        end = "\r\n" if crlf else "\n"
        text = end.join(lines)
        if lines and final_newline:
            text += end
    return text.encode("latin-1")


def wrap_numbers(head, tokens, continuation="\t\t ", width=96, end=";"):
    """Maya's wrapping: the first numbers on the statement's own line, then
    continuation lines of at most `width` characters; `end` glued to the last
    number."""
    out = []
    line = head
    first_on_line = True
    for token in tokens:
        if len(line) + len(token) + 1 > width:
            out.append(line)
            line = continuation
            first_on_line = True
        if not first_on_line:
            line += " "
        line += token
        first_on_line = False
    out.append(line + end)
    return out


def wrap_numbers_2011(head, tokens):
    """Maya 2011's wrapping: 8 numbers on the statement's line, then 12 a
    line after two tabs, every line ending in a blank; triples are cut
    between lines."""
    out = []
    chunks = [tokens[:8]] + [tokens[i:i + 12] for i in range(8, len(tokens), 12)]
    for i, chunk in enumerate(chunks):
        text = (head if i == 0 else "\t\t") + " ".join(chunk)
        out.append(text + (";" if i == len(chunks) - 1 else " "))
    return out


# ---------------------------------------------------------------------------
# OBJ meshes.


class ObjMesh:
    """A generated OBJ file: its lines, its vertex line count, and its faces
    as 0-based vertex indices (the well-formed faces only), from which a
    scene's edge list is made."""

    def __init__(self):
        self.lines = []
        self.vertices = 0
        self.faces = []
        self.has_g = False
        self.has_s = False


GROUP_NAMES = ["body", "head", "arm_L", "arm_R", "leg", "pCube1", "polySurface3", "lid", "rim", "base",
               "handle", "grp1", "Mesh_01", "x"]
SMOOTH_LINES = ["s off", "s 0", "s 1", "s 2", "s 3", "s 4", "s 6", "s  1", "s 1 ", "s off "]
JUNK_FACES = ["f", "f ", "f  ", "f1 2 3", "fo 1 2 3", "f 1 2 x 3", "f a b c", "f 1 2", "f 5", "f 1/1\t2/2\t3/3",
              "f 0 1 2", "f 2147483648 1 2", "f +1 2 3", "f 1 2 3 ;", "f 007 8 9", "f -0 1 2", "f 1//1 //2 3//3",
              "f /1 2/ 3", "f\t1 2 3", "f 1 1 1", "f 99999 1 2", "f 1.5 2 3"]


def group_pool(rng):
    """The group and smoothing-group lines one file draws from; drawing the
    same line again returns to that group."""
    pool = []
    for _ in range(rng.randint(1, 6)):
        names = rng.sample(GROUP_NAMES, rng.choice([1, 1, 1, 2]))
        pool.append("g " + " ".join(names))
    if rng.random() < 0.1:
        pool.append("g")
    if rng.random() < 0.1:
        pool.append("g  " + rng.choice(GROUP_NAMES))
    smooth = rng.sample(SMOOTH_LINES, rng.randint(1, 4))
    return pool, smooth


def small_shape(rng):
    """Vertex count and faces (0-based) of one small object."""
    shape = rng.choice(["grid", "grid", "grid", "loose", "strip", "mixed", "biggrid"])
    if shape in ("grid", "mixed", "biggrid"):
        if shape == "biggrid":  # more than 166 edges: a count statement and blocks
            w, h = rng.randint(8, 14), rng.randint(8, 12)
        else:
            w, h = rng.randint(1, 5), rng.randint(1, 5)
        faces = []
        for j in range(h):
            for i in range(w):
                a, b = j * (w + 1) + i, j * (w + 1) + i + 1
                c, d = b + w + 1, a + w + 1
                if shape == "mixed" and rng.random() < 0.5:
                    faces += [[a, b, c], [a, c, d]]
                else:
                    faces.append([a, b, c, d])
        return (w + 1) * (h + 1), faces
    if shape == "strip":
        n = rng.randint(3, 12)
        return n, [[i, i + 1, i + 2] if i % 2 == 0 else [i + 1, i, i + 2] for i in range(n - 2)]
    # Loose triangles and quads over a pool of vertices, some shared.
    n = rng.randint(3, 16)
    faces = []
    for _ in range(rng.randint(1, 10)):
        faces.append(rng.sample(range(n), rng.choice([3, 3, 4]) if n >= 4 else 3))
    return n, faces


def small_mesh(rng, groups=True, smoothing=True):
    """A small OBJ mesh with the features exporters and hand edits give:
    several objects, groups and smoothing groups (repeated, before the faces
    or not at all), every face form, relative references, junk face lines."""
    mesh = ObjMesh()
    lines = mesh.lines
    pool, smooth = group_pool(rng)
    if rng.random() < 0.5:
        lines.append("# generated mesh")
    if rng.random() < 0.3:
        lines.append("mtllib scene.mtl")
    if groups and rng.random() < 0.4:
        lines.append("g default")  # Maya's, before the vertex data
        mesh.has_g = True
    faces_before_group = rng.random() < 0.2
    for obj in range(rng.randint(1, 3)):
        count, faces = small_shape(rng)
        base = mesh.vertices
        if rng.random() < 0.2:
            lines.append("o object%d" % obj)
        for i in range(count):
            x, y, z = (round(rng.uniform(-10, 10), 4) for _ in range(3))
            if rng.random() < 0.05:
                lines.append("v %g %g %g 0.5 0.5 0.5" % (x, y, z))
            else:
                lines.append("v %.4f %.4f %.4f" % (x, y, z))
        mesh.vertices += count
        style = rng.choice(["plain", "plain", "vt", "vtn", "vn"])
        if style in ("vt", "vtn"):
            lines += ["vt %.3f %.3f" % (rng.random(), rng.random()) for _ in range(count)]
        if style in ("vtn", "vn"):
            lines += ["vn 0 0 1"] * count
        relative = rng.random() < 0.2
        # Faces in segments, each opened by a smoothing line and/or a group line.
        cuts = []
        if len(faces) > 1:
            cuts = sorted(rng.sample(range(1, len(faces)), min(len(faces) - 1, rng.randint(0, 3))))
        segments = [faces[a:b] for a, b in zip([0] + cuts, cuts + [len(faces)])]
        for s, segment in enumerate(segments):
            if not (obj == 0 and s == 0 and faces_before_group):
                if smoothing and rng.random() < 0.6:
                    lines.append(rng.choice(smooth))
                    mesh.has_s = True
                if groups and rng.random() < 0.8:
                    lines.append(rng.choice(pool))
                    mesh.has_g = True
            for face in segment:
                if rng.random() < 0.05:
                    lines.append(rng.choice(JUNK_FACES))
                if rng.random() < 0.04:
                    lines.append(rng.choice(["usemtl skin", "# face", "", "l 1 2", "vp 0.1", "o part"]))
                indices = [base + v for v in face]
                refs = []
                for a in indices:
                    n = a - mesh.vertices if relative else a + 1
                    refs.append({"plain": "%d", "vt": "%d/%d", "vtn": "%d/%d/%d", "vn": "%d//%d"}[style] %
                                ((n,) * {"plain": 1, "vt": 2, "vtn": 3, "vn": 2}[style]))
                sep = "  " if rng.random() < 0.03 else " "
                lines.append("f " + sep.join(refs) + (" " if rng.random() < 0.05 else ""))
                mesh.faces.append(indices)
    return mesh


def obj_bytes(rng, lines):
    """A mesh's bytes: LF, CR LF or mixed line ends, the last line without
    its line end sometimes."""
    ends = rng.random()
    final = rng.random() > 0.2
    if ends < 0.2:
        return join_lines(lines, crlf=True, final_newline=final)
    if ends < 0.25:
        return join_lines(lines, final_newline=final, mixed=rng)
    return join_lines(lines, final_newline=final)


def decorate_obj(rng, lines):
    """Lines that the OBJ rewrites treat byte by byte: capitals, a blank or a
    tab first, "v" alone, long smoothing lines, a lone CR, odd bytes."""
    extras = ["V 1 2 3", "G body", "S 1", " v 1 2 3", "v\t1 2 3", "v", "vp 0.2 0.3", "\tg x", "s",
              "g", "# comment", "", "usemtl m", "v 1 2 3\r", "s 1\rg a", "g caf\xe9", "g caf\xc3\xa9", "v 1 2\x003",
              "#", "vn 1 0 0", "vt 0 0"]
    out = list(lines)
    for _ in range(rng.randint(0, 6)):
        out.insert(rng.randint(0, len(out)), rng.choice(extras))
    if rng.random() < 0.3:
        long_line = "s " + "".join(rng.choice("0123456789 abc") for _ in range(rng.randint(250, 1200)))
        out.insert(rng.randint(0, len(out)), long_line)
    return out


def add_substitute_bytes(rng, data):
    """0x1A bytes, which end a text file under the Windows C runtime: at the
    end only (the file ends there), or with text after them."""
    where = rng.random()
    if where < 0.5:
        return data + b"\x1a" * rng.randint(1, 3)
    cut = rng.randint(0, len(data))
    return data[:cut] + b"\x1a" + data[cut:]


# ---------------------------------------------------------------------------
# Maya ASCII scenes.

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


def edge_statements(edges, style="maya", flag="0"):
    """A mesh's edge list: one statement with the count inline up to 166
    edges, else a count statement and blocks of 166 edges (a one-edge last
    block without a range)."""
    out = []
    n = len(edges)
    if n <= EDGES_PER_BLOCK:
        blocks = [(0, n, True)]
    else:
        out.append('\tsetAttr -s %d ".ed";' % n)
        blocks = [(first, min(EDGES_PER_BLOCK, n - first), False) for first in range(0, n, EDGES_PER_BLOCK)]
    for first, count, inline in blocks:
        head = "\tsetAttr "
        if inline:
            head += "-s %d " % count
        if count == 1:
            head += '".ed[%d]"' % first
        else:
            head += '".ed[%d:%d]"' % (first, first + count - 1)
        tokens = []
        for a, b in edges[first:first + count]:
            tokens += [str(a), str(b), flag]
        if style == "maya2011":
            out += wrap_numbers_2011(head + "  ", tokens)
        else:
            out += wrap_numbers(head + ("  " if first == 0 else " "), tokens)
    return out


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
    head = '\tsetAttr ".cd" -type "dataPolyComponent" Index_Data Edge'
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
    lines = ["//Maya ASCII %s scene" % version, "//Name: %s" % name,
             "//Last modified: Tue, Mar 12, 2024 10:%02d:%02d AM" % (rng.randint(0, 59), rng.randint(0, 59))]
    if version != "2011":
        lines.append("//Codeset: UTF-8")
    lines.append('requires maya "%s";' % version)
    if rng.random() < 0.4:
        lines += ['requires -nodeType "xgmPalette" -nodeType "xgmDescription" -nodeType "xgmSplineDescription"',
                  '\t\t -nodeType "xgmGuideDescription" -dataType "xgmMeshData" "xgenToolkit" "1.0";']
    if rng.random() < 0.3:
        lines.append('requires "stereoCamera" "10.0";')
    lines.append("currentUnit -l centimeter -a degree -t film;")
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
    lines = ['createNode transform -n "%s";' % transform]
    if rng.random() < 0.5:
        lines.append('\tsetAttr ".t" -type "double3" %g 0 %g ;' % (rng.randint(-5, 5), rng.randint(-5, 5)))
    lines += ['createNode mesh -n "%s" -p "%s";' % (shape, transform), '\tsetAttr -k off ".v";']
    if io:
        lines.append('\tsetAttr ".io" yes;')
    lines += ['\tsetAttr ".vir" yes;', '\tsetAttr ".vif" yes;',
              '\tsetAttr ".uvst[0].uvsn" -type "string" "map1";', '\tsetAttr ".cuvs" -type "string" "map1";',
              '\tsetAttr ".dcc" -type "string" "Ambient+Diffuse";']
    return lines


def mesh_node_tail():
    return ['\tsetAttr ".cvd" -type "dataPolyComponent" Index_Data Vertex 0 ;',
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
    lines.append("// End of %s" % name)
    crlf = rng.random() < 0.15
    final = rng.random() > 0.05
    if crlf:
        layout.append("crlf")
    if not final:
        layout.append("no-final-newline")
    layout.append("edges=%s/%d" % (style, len(edges)))
    one_meaning = clean and edge_list and bool(edges)
    return Scene(join_lines(lines, crlf=crlf, final_newline=final), one_meaning, " ".join(layout))


# ---------------------------------------------------------------------------
# Large files: grids of quads, written straight into lists of lines.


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


def large_scene(rng, edges, vertices, faces_count, target, crlf, final, name="scene.ma"):
    """A one-mesh scene around `edges`: its positions and face list where
    they fit in about `target` bytes, then padded with UV data in the mesh
    node up to that size."""
    head = scene_header(rng, name, rng.choice(MAYA_VERSIONS[1:])) + camera_nodes(rng)
    head += mesh_node_head(rng, "gridShape", "grid")
    flag = rng.choice(["0", "1"])
    ends = 2 if crlf else 1

    def size(lines):
        return sum(len(line) + ends for line in lines)

    edge_lines = edge_statements(edges, "maya2011" if rng.random() < 0.2 else "maya", flag)
    cd = rng.choice(["empty", "empty", "multiline", "marked", "library"])
    tail = crease_statement(rng, cd, len(edges)) + mesh_node_tail()
    tail += other_nodes(rng) + select_blocks(rng) + connections("gridShape") + ["// End of %s" % name]
    used = size(head) + size(edge_lines) + size(tail)
    positions = []
    # Maya always writes the positions: kept while the scene stays about 20 MiB.
    if used + vertices * 20 < max(target, 20 * MIB) and rng.random() < 0.9:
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


def large_case_files(rng, flavour, index):
    """Mesh and scene bytes of one large case, and a note on them. The line
    ends take turns with the index, so that a few large cases already have
    CR LF meshes and scenes and files without a final line end."""
    crlf_mesh = index % 4 in (1, 2)
    crlf_scene = index % 3 == 2
    final = index % 3 != 1
    scene_final = index % 2 == 0
    notes = [flavour]
    form = rng.choice(["vtn", "vtn", "plain", "vn"]) if flavour != "grid-bands" else "vtn"
    width = rng.randint(200, 1200)
    if flavour == "small-mesh-big-scene":
        low, high = 0.5 * MIB, 6 * MIB
        scene_target = rng.uniform(2, 20) * MIB
    else:
        low, high = 8.2 * MIB, (40 if form != "plain" else 24) * MIB
        scene_target = rng.uniform(0.2, 0.8) * MIB if flavour == "big-mesh-small-scene" else rng.uniform(1.2, 20) * MIB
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
        # Keep the edge list under 20 MiB.
        scene_rows = max(1, min(scene_rows, int(19 * MIB / (width * 2 * 18))))
        edges = grid_edges(width, scene_rows)
        faces_count = width * scene_rows
        vertices = (width + 1) * (scene_rows + 1)
    if flavour == "objects-relative":
        notes.append("%d objects" % params["objects"])
    elif flavour == "grid-tiles":
        notes.append("%d tiles, %d smoothing groups" % (params["across"] * params["down"], params["smooth"]))
    else:
        notes.append("%d bands, %d names" % (params["bands"][0], min(params["bands"][0], params["names"])))
    scene, cd = large_scene(rng, edges, vertices, faces_count, scene_target, crlf_scene, scene_final)
    notes += [form, cd, "%d edges in scene" % len(edges)]
    if crlf_mesh:
        notes.append("mesh crlf")
    if crlf_scene:
        notes.append("scene crlf")
    if not final:
        notes.append("mesh without final newline")
    return mesh, scene, " ".join(notes)


LARGE_FLAVOURS = ["grid-bands", "objects-relative", "big-mesh-small-scene", "small-mesh-big-scene", "grid-tiles"]


# ---------------------------------------------------------------------------
# Cases.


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


def large_case(rng, number, index):
    flavour = LARGE_FLAVOURS[index % len(LARGE_FLAVOURS)]
    mesh, scene, note = large_case_files(rng, flavour, index)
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
        return large_case(random.Random("%s:large:%d" % (seed, index)), number, index)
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


# ---------------------------------------------------------------------------
# Running a case.


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Setup:
    def __init__(self, options):
        self.options = options
        self.runner = shlex.split(options.runner) if options.runner else []
        if self.runner:
            self.runner[0] = os.path.abspath(self.runner[0]) if os.path.exists(self.runner[0]) else self.runner[0]
        self.windows = options.path_style == "windows"
        self.env = dict(os.environ)
        if options.wine_prefix:
            self.env["WINEPREFIX"] = options.wine_prefix

    def arg_path(self, path):
        return windows_path(path) if self.windows else path

    def command(self, side, case, folder):
        """The command line of one side, and its path form."""
        args = []
        for arg in case.args:
            if isinstance(arg, P):
                if case.absolute:
                    args.append(self.arg_path(os.path.join(folder, arg)))
                else:
                    args.append(arg.replace("/", "\\") if self.windows else str(arg))
            else:
                args.append(arg)
        if self.options.subcommands:
            program = self.options.old_program if side == "old" else self.options.new_program
            extra = (["--smoothing-groups"] if case.mode == "s" else []) + (["--dry-run"] if case.dry_run else [])
            return self.runner + [program, "creases", args[0], args[2]] + extra + ["--json"]
        library = self.options.old if side == "old" else self.options.new
        return self.runner + [self.options.program, "--library", self.arg_path(library), case.export] + args

    def run(self, command, folder):
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            # Files, not pipes: a program that leaves a process behind (wine's
            # server) cannot hold them open.
            started = time.monotonic()
            try:
                status = subprocess.call(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                         env=self.env, timeout=self.options.timeout)
            except subprocess.TimeoutExpired:
                status = "timeout"
            elapsed = time.monotonic() - started
            out.seek(0)
            err.seek(0)
            return status, out.read(), err.read(), elapsed


def write_files(folder, case):
    os.makedirs(folder)
    for name in case.folders:
        os.makedirs(os.path.join(folder, name), exist_ok=True)
    for name, data in case.files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def listing(folder):
    """Every file and folder below `folder`: relative name -> "dir" or the
    file's path."""
    found = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            found[os.path.relpath(os.path.join(root, name), folder)] = "dir"
        for name in files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = path
    return found


def show_bytes(data, at, before=24, after=40):
    return repr(data[max(0, at - before):at + after])


def first_difference(a, b):
    """Where two byte strings first differ, with the line number there."""
    n = min(len(a), len(b))
    lo = 0
    step = 1 << 16
    while lo < n and a[lo:lo + step] == b[lo:lo + step]:
        lo += step
    at = lo
    while at < n and a[at] == b[at]:
        at += 1
    return at, a.count(b"\n", 0, at) + 1


def describe_bytes(what, a, b, label_a="old", label_b="new"):
    at, line = first_difference(a, b)
    return ["%s: first difference at byte %d (line %d); %s %d bytes, %s %d bytes" %
            (what, at, line, label_a, len(a), label_b, len(b)),
            "    %s: %s" % (label_a, show_bytes(a, at)), "    %s: %s" % (label_b, show_bytes(b, at))]


def normalise(text, replacements):
    for old, new in replacements:
        if old:
            text = text.replace(old.encode("latin-1"), new.encode("latin-1"))
    return text


def compare_json(old, new, ignored):
    """The fields of two JSON reports that differ."""
    try:
        a, b = json.loads(old.decode("utf-8")), json.loads(new.decode("utf-8"))
    except (ValueError, UnicodeDecodeError):
        return None
    if not isinstance(a, dict) or not isinstance(b, dict):
        return None if a != b else []
    out = []
    for key in sorted(set(a) | set(b)):
        if key in ignored:
            continue
        if key not in a or key not in b or a[key] != b[key]:
            out.append((key, a.get(key, "(missing)"), b.get(key, "(missing)")))
    return out


class Run:
    """One run of the export on one copy of a case's files."""

    def __init__(self, side, label, folder):
        self.side = side      # "old" or "new": which library or program
        self.label = label    # how messages name it
        self.folder = folder
        self.command = None
        self.status = self.out = self.err = None
        self.seconds = 0.0


def compare_runs(setup, case, a, b):
    """Every difference between two runs of a case, in words."""
    differences = []
    if a.status != b.status:
        differences.append("exit status: %s %s, %s %s" % (a.label, a.status, b.label, b.status))
    for run in (a, b):
        if run.status not in (0, 1):
            differences.append("%s: exit status %s (the program could not run the export)" % (run.label, run.status))
    if setup.options.subcommands:
        fields = compare_json(a.out, b.out, setup.options.ignore_field)
        if fields is None:
            if a.out != b.out:
                differences += describe_bytes("output (not JSON)", a.out, b.out, a.label, b.label)
        else:
            differences += ["field %s: %s %r, %s %r" % (key, a.label, x, b.label, y) for key, x, y in fields]
    elif a.out != b.out:
        differences.append("printed result: %s %r, %s %r" % (a.label, a.out, b.label, b.out))
    if not setup.options.ignore_stderr:
        def normalised(run):
            library = getattr(setup.options, run.side) or ""
            return normalise(run.err, [(run.folder, "CASE"), (windows_path(run.folder), "CASE"),
                                       (library, "LIB"), (windows_path(library), "LIB")])
        if normalised(a) != normalised(b):
            differences.append("standard error: %s %r, %s %r" % (a.label, a.err[:300], b.label, b.err[:300]))
    files_a, files_b = listing(a.folder), listing(b.folder)
    allowed = set(case.files) | set(case.folders) | case.outputs
    for name in sorted(set(files_a) | set(files_b)):
        if name not in allowed:
            where = [run.label for run, files in ((a, files_a), (b, files_b)) if name in files]
            differences.append("unexpected file %s after %s" % (name, " and ".join(where)))
            continue
        x, y = files_a.get(name), files_b.get(name)
        if x is None or y is None:
            differences.append("%s: only after %s" % (name, a.label if y is None else b.label))
        elif (x == "dir") != (y == "dir"):
            differences.append("%s: a folder after one run, a file after the other" % name)
        elif x != "dir":
            with open(x, "rb") as f:
                data_a = f.read()
            with open(y, "rb") as f:
                data_b = f.read()
            if data_a != data_b:
                differences += describe_bytes("file " + name, data_a, data_b, a.label, b.label)
    return differences


def run_case(setup, case, work):
    """Writes the case once for each run, runs the old and the new side on
    their own copies, compares; answers the case with its outcome filled in.
    A large case runs several times on each side, each run compared with the
    first old one: whether a large mesh is read in two parts depends on the
    threads' timing, so one run may not take the path another takes."""
    rng = random.Random("%s:paths:%d" % (setup.options.seed, case.number))
    case.absolute = rng.random() < 0.5 and not setup.options.subcommands
    case.dry_run = setup.options.subcommands and rng.random() < 0.15
    root = os.path.join(work, "case-%05d" % case.number)
    if os.path.exists(root):
        shutil.rmtree(root)
    repeats = max(1, setup.options.large_runs) if case.kind == "creases-large" else 1
    runs = []
    for r in range(repeats):
        for side in ("old", "new"):
            suffix = "" if repeats == 1 else "-%d" % (r + 1)
            run = Run(side, side + (" run %d" % (r + 1) if repeats > 1 else ""), os.path.join(root, side + suffix))
            write_files(run.folder, case)
            run.command = setup.command(side, case, run.folder)
            run.status, run.out, run.err, run.seconds = setup.run(run.command, run.folder)
            runs.append(run)
    # Runs that differ from the first in the same way are told once.
    case.differences = []
    told = {}
    for run in runs[1:]:
        found = compare_runs(setup, case, runs[0], run)
        key = tuple(line.replace(run.label, "") for line in found)
        if not found:
            continue
        if key in told:
            told[key].append(run.label)
            continue
        told[key] = []
        case.differences += found
        case.differences.append(told[key])
    case.differences = [line if isinstance(line, str) else "(the same after %s)" % ", ".join(line)
                        for line in case.differences if line != []]
    last_new = runs[-1]
    case.status, case.printed = last_new.status, last_new.out
    case.seconds = sum(run.seconds for run in runs) / repeats
    case.repeats = repeats
    case.folder = root
    if case.differences or setup.options.keep:
        # Keep it with its inputs and how to run it again.
        write_files(os.path.join(root, "input"), case)
        with open(os.path.join(root, "case.txt"), "w", encoding="utf-8", errors="replace") as f:
            f.write("case %d: %s, %s, %s\n" % (case.number, case.kind, case.export, case.note))
            f.write("one meaning: %s\n" % case.one_meaning)
            for run in runs:
                f.write("%s: cd %s && %s\n" % (run.label, shlex.quote(run.folder),
                                               " ".join(shlex.quote(c) for c in run.command)))
                f.write("    exit %s, printed %r\n" % (run.status, run.out))
            f.write("\n".join(case.differences) + "\n")
    else:
        shutil.rmtree(root)
    case.files = None  # free the large ones
    return case


# ---------------------------------------------------------------------------
# The summary.


def mib(n):
    return "%.1f" % (n / MIB)


def result_of(case, options):
    """The result the new side answered: the number the program printed, or
    its JSON report's "result"."""
    if options.subcommands:
        try:
            return str(json.loads(case.printed.decode("utf-8"))["result"])
        except (ValueError, KeyError, TypeError, UnicodeDecodeError):
            return "exit %s" % case.status
    return case.printed.split(b":", 1)[0].strip().decode("latin-1") or "exit %s" % case.status


def summary(cases, setup, elapsed):
    options = setup.options
    lines = []
    by_export = {}
    for case in cases:
        by_export.setdefault(case.export, []).append(case)
    lines.append("cases per export and kind:")
    for export in sorted(by_export):
        group = by_export[export]
        kinds = {}
        for case in group:
            kinds[case.kind] = kinds.get(case.kind, 0) + 1
        text = "  %-17s %5d  (%s)" % (export, len(group), ", ".join("%s %d" % kv for kv in sorted(kinds.items())))
        lines.append(text)
        if export == "GetCreases":
            modes = {"g": 0, "s": 0}
            for case in group:
                modes[case.mode] = modes.get(case.mode, 0) + 1
            read = [c for c in group if c.one_meaning is not None]
            lines.append("  %-17s        grouping g %d, s %d; scenes read %d, of them one meaning %d" %
                         ("", modes["g"], modes["s"], len(read), sum(1 for c in read if c.one_meaning)))
        results = {}
        for case in group:
            results[result_of(case, options)] = results.get(result_of(case, options), 0) + 1
        lines.append("  %-17s        results %s" % ("", ", ".join("%s x%d" % kv for kv in sorted(
            results.items(), key=lambda kv: -kv[1]))))
        if options.subcommands:
            lines.append("  %-17s        dry runs %d" % ("", sum(1 for c in group if c.dry_run)))
    large = [c for c in cases if c.kind == "creases-large"]
    if large:
        meshes = [c.sizes["mesh"] for c in large]
        scenes = [c.sizes["scene"] for c in large]
        lines.append("large cases: %d; meshes %s-%s MiB (%d of %s MiB or more), scenes %s-%s MiB (%d of %s MiB or more)"
                     % (len(large), mib(min(meshes)), mib(max(meshes)),
                        sum(1 for m in meshes if m >= MESH_SPLIT_FROM), mib(MESH_SPLIT_FROM),
                        mib(min(scenes)), mib(max(scenes)),
                        sum(1 for s in scenes if s >= SCENE_COPY_AHEAD_FROM), mib(SCENE_COPY_AHEAD_FROM)))
        for c in large:
            lines.append("  case %d: mesh %s MiB, scene %s MiB, %s, mode %s; %d runs a side, %.2f s for a pair" %
                         (c.number, mib(c.sizes["mesh"]), mib(c.sizes["scene"]), c.note, c.mode, c.repeats,
                          c.seconds))
    differing = [c for c in cases if c.differences]
    lines.append("%d cases, %d program runs in %.1f s" % (len(cases), sum(2 * c.repeats for c in cases), elapsed))
    if differing:
        lines.append("DIFFERENCES in %d of %d cases: %s" % (len(differing), len(cases),
                                                            ", ".join(str(c.number) for c in differing)))
    else:
        lines.append("all %d cases agreed" % len(cases))
    return lines


# ---------------------------------------------------------------------------


def parse_options(argv):
    parser = argparse.ArgumentParser(
        description="Compares two builds of the Pellando library (or two pellando programs) on generated cases.",
        formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__.split("\n\n", 1)[1])
    parser.add_argument("--old", help="the library file taken as right")
    parser.add_argument("--new", help="the library file compared with it")
    parser.add_argument("--program", help="the program that loads them (default: pellando beside --new)")
    parser.add_argument("--runner", help="a command put before the program, e.g. cmake/wine-run.sh for .exe files")
    parser.add_argument("--path-style", choices=["auto", "posix", "windows"], default="auto",
                        help="how paths are handed to the program (auto: windows for a .exe, as Z:\\...)")
    parser.add_argument("--seed", default="1", help="the cases' seed (default 1)")
    parser.add_argument("--cases", type=int, help="small cases (default 600; 60 with --runner)")
    parser.add_argument("--large", type=int, help="large cases, meshes of 8-40 MiB and scenes of 1-20 MiB "
                                                  "(default 5; 2 with --runner)")
    parser.add_argument("--large-runs", type=int, default=3,
                        help="runs of each large case on each side, on fresh copies (default 3): whether a large "
                             "mesh is read in two parts depends on the threads' timing")
    parser.add_argument("--kinds", help="only these small kinds, comma-separated: creases-small, smooth, swap, failure")
    parser.add_argument("--only", help="only these case numbers, comma-separated (to make a case again)")
    parser.add_argument("--one-meaning-only", action="store_true",
                        help="only scenes with one meaning: one mesh node with an edge list, no other node's "
                             ".cd or .ed lines, its crease statement after its edge list")
    parser.add_argument("--work", help="folder for the case folders (default: a new one in $TMPDIR)")
    parser.add_argument("--keep", action="store_true", help="keep every case folder, not only those that differ")
    parser.add_argument("--jobs", type=int, default=1, help="cases run at once (default 1)")
    parser.add_argument("--max-differences", type=int, default=10, help="stop after this many differing cases")
    parser.add_argument("--timeout", type=float, default=900, help="seconds one program run may take")
    parser.add_argument("--wine-prefix", help="WINEPREFIX for --runner (default: build/compare-libraries-wine); "
                                              "its server is stopped at the end")
    parser.add_argument("--subcommands", action="store_true",
                        help="compare two programs' 'creases ... --json' instead of two libraries")
    parser.add_argument("--old-program", help="with --subcommands: the program taken as right")
    parser.add_argument("--new-program", help="with --subcommands: the program compared with it")
    parser.add_argument("--ignore-field", action="append", default=[],
                        help="with --subcommands: a JSON field not compared (repeatable, or comma-separated)")
    parser.add_argument("--ignore-stderr", action="store_true", help="do not compare standard error")
    parser.add_argument("--verbose", action="store_true", help="a line for every case")
    options = parser.parse_args(argv)

    def program_beside(library):
        folder = os.path.dirname(os.path.abspath(library))
        return os.path.join(folder, "pellando.exe" if library.lower().endswith(".dll") else "pellando")

    if options.subcommands:
        options.old_program = options.old_program or (options.old and program_beside(options.old))
        options.new_program = options.new_program or (options.new and program_beside(options.new))
        if not options.old_program or not options.new_program:
            parser.error("--subcommands needs --old-program and --new-program")
        options.old_program = os.path.abspath(options.old_program)
        options.new_program = os.path.abspath(options.new_program)
        program = options.new_program
    else:
        if not options.old or not options.new:
            parser.error("--old and --new are needed")
        options.program = os.path.abspath(options.program or program_beside(options.new))
        program = options.program
    for attr in ("old", "new"):
        if getattr(options, attr):
            setattr(options, attr, os.path.abspath(getattr(options, attr)))
    if options.path_style == "auto":
        options.path_style = "windows" if program.lower().endswith(".exe") else "posix"
    if options.cases is None:
        options.cases = 60 if options.runner else 600
    if options.large is None:
        options.large = 2 if options.runner else 5
    options.kinds = [k for k in options.kinds.split(",") if k] if options.kinds else None
    options.ignore_field = {f for item in options.ignore_field for f in item.split(",") if f}
    options.only = {int(n) for n in options.only.split(",")} if options.only else None
    if options.runner and not options.wine_prefix and "WINEPREFIX" not in os.environ:
        options.wine_prefix = os.path.join(REPO, "build", "compare-libraries-wine")
    return options


def check_programs(setup):
    """Each side's program runs and loads its library; prints what answered."""
    options = setup.options
    ok = True
    for side in ("old", "new"):
        if options.subcommands:
            command = setup.runner + [options.old_program if side == "old" else options.new_program, "help"]
        else:
            library = options.old if side == "old" else options.new
            command = setup.runner + [options.program, "--library", setup.arg_path(library), "--version"]
        status, out, err, _ = setup.run(command, os.getcwd())
        text = (out + err).decode("latin-1").replace("\r", "").strip().splitlines()
        if status != 0:
            print("compare-libraries: the %s side does not run: %s\n  %s" % (side, " ".join(command),
                                                                           "\n  ".join(text)), file=sys.stderr)
            ok = False
        elif not options.subcommands:
            print("%s: %s" % (side, text[-1] if text else ""))
    return ok


def stop_wine(setup):
    if setup.runner and setup.options.wine_prefix:
        server = "/usr/lib/wine/wineserver"
        if os.path.exists(server):
            subprocess.call([server, "-k"], env=setup.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def main(argv):
    options = parse_options(argv)
    setup = Setup(options)
    if options.wine_prefix:
        os.makedirs(options.wine_prefix, exist_ok=True)
    work = options.work or tempfile.mkdtemp(prefix="compare-libraries-")
    os.makedirs(work, exist_ok=True)
    print("compare-libraries: %s, seed %s, %d small and %d large cases%s; cases in %s" %
          ("subcommands of %s and %s" % (options.old_program, options.new_program) if options.subcommands else
           "%s against %s through %s" % (options.new, options.old, options.program),
           options.seed, options.cases, options.large, ", one-meaning scenes only" if options.one_meaning_only else "",
           work))
    started = time.monotonic()
    cases = []
    try:
        if not check_programs(setup):
            return 2
        numbers = [n for n in range(options.cases + options.large) if options.only is None or n in options.only]

        def one(number):
            case = make_case(options.seed, number, options.cases, options)
            if case.kind == "creases-large" and options.verbose:
                print("case %d: large, mesh %s MiB, scene %s MiB" % (number, mib(case.sizes["mesh"]),
                                                                    mib(case.sizes["scene"])), flush=True)
            return run_case(setup, case, work)

        differing = 0
        with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            pending = []
            queue = list(numbers)
            while queue or pending:
                # A few cases ahead, collected in order.
                while queue and len(pending) < 2 * max(1, options.jobs):
                    pending.append(pool.submit(one, queue.pop(0)))
                case = pending.pop(0).result()
                cases.append(case)
                if options.verbose:
                    print("case %d: %s %s %s -> %r%s" % (case.number, case.kind, case.export, case.note,
                                                          case.printed[:60], " DIFFERS" if case.differences else ""))
                if case.differences:
                    differing += 1
                    print("DIFFERENCE in case %d (%s, %s; %s): kept in %s" % (case.number, case.export, case.kind,
                                                                               case.note, case.folder))
                    for line in case.differences:
                        print("  " + line)
                    print("  again: " + " ".join(shlex.quote(a) for a in [sys.argv[0]] + argv +
                                                 ["--only", str(case.number), "--keep"]))
                    if differing >= options.max_differences:
                        print("compare-libraries: stopping after %d differing cases" % differing)
                        queue = []
                        for future in pending:
                            future.cancel()
                        cases += [f.result() for f in pending if not f.cancelled()]
                        pending = []
                sys.stdout.flush()
    finally:
        stop_wine(setup)
    for line in summary(cases, setup, time.monotonic() - started):
        print(line)
    kept = any(c.differences for c in cases) or options.keep
    if not kept and not options.work:
        shutil.rmtree(work, ignore_errors=True)
    elif kept:
        print("case folders kept in %s" % work)
    return 1 if any(c.differences for c in cases) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

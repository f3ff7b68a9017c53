"""Generated OBJ meshes, small ones with the features exporters and hand
edits give, and the bytes the OBJ rewrites treat one by one."""

from .text import join_lines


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

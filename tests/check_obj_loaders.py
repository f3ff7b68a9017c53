#!/usr/bin/python3
"""Every OBJ file pellando to-obj writes loads in two well-known OBJ loaders.

For the bundled scenes (each mesh node, with and without UVs) and a
generated torus of quads large enough for a loader to read it in parts,
`pellando to-obj --json` writes the OBJ file; fast_obj and rapidobj (the
programs in the anchors folder, which print "N faces") must load it with
the face count the report gives, and the file must hold the report's vertex
count of "v" lines and only faces whose vertices (and UVs) it has.

usage: check_obj_loaders.py ANCHORS EXAMPLES PROGRAM
"""

import json
import os
import random
import subprocess
import sys
import tempfile

ANCHORS, EXAMPLES, PROGRAM = sys.argv[1:4]
LOADERS = [os.path.join(ANCHORS, name) for name in ("fastobj_drv", "rapidobj_drv")]


def torus_scene(w, h, seed):
    """A closed grid of w x h quads as Maya writes a mesh node: a third of the
    edges listed the other way round, faces of signed edge numbers, random
    creases and flags."""
    rnd = random.Random(seed)
    edges, known, faces = [], {}, []

    def edge(a, b):
        if (a, b) in known:
            return known[(a, b)]
        if (b, a) in known:
            return -1 - known[(b, a)]
        e = len(edges)
        if e % 3 == 2:
            edges.append((b, a))
            known[(b, a)] = e
            return -1 - e
        edges.append((a, b))
        known[(a, b)] = e
        return e

    v = lambda x, y: (y % h) * w + x % w
    for y in range(h):
        for x in range(w):
            corners = [v(x, y), v(x + 1, y), v(x + 1, y + 1), v(x, y + 1)]
            faces.append([edge(corners[i], corners[(i + 1) % 4]) for i in range(4)])
    out = ['//Maya ASCII 2024 scene', 'createNode transform -n "torus";',
           'createNode mesh -n "torusShape" -p "torus";',
           '\tsetAttr -s 4 ".uvst[0].uvsp[0:3]" -type "float2" 0 0 1 0 1 1 0 1;']
    out.append('\tsetAttr -s %d ".vt[0:%d]" ' % (w * h, w * h - 1) + "\n\t\t ".join(
        "%d %d.5 %g" % (i % w, i // w, rnd.random()) for i in range(w * h)) + ";")
    out.append('\tsetAttr -s %d ".ed[0:%d]" ' % (len(edges), len(edges) - 1) + "\n\t\t ".join(
        "%d %d %d" % (a, b, rnd.random() < 0.7) for a, b in edges) + ";")
    records = ["f 4 %s\n\t\tmu 0 4 0 1 2 3" % " ".join(map(str, f)) for f in faces]
    out.append('\tsetAttr -s %d -ch %d ".fc[0:%d]" -type "polyFaces" \n\t\t' % (len(faces), 4 * len(faces),
                                                                               len(faces) - 1)
               + "\n\t\t".join(records) + ";")
    creased = sorted(rnd.sample(range(len(edges)), len(edges) // 10))
    out.append('\tsetAttr ".cd" -type "dataPolyComponent" Index_Data Edge %d ' % len(creased)
               + "".join("\n\t\t%d 2 " % e for e in creased) + ";")
    out.append("// End of torus.ma")
    return "\n".join(out) + "\n"


def check(scene, obj, options, failures):
    done = subprocess.run([PROGRAM, "to-obj", scene, obj, "--json"] + options, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, universal_newlines=True)
    what = "%s %s" % (os.path.basename(scene), " ".join(options))
    if done.returncode != 0:
        failures.append("%s: exit status %d: %s" % (what, done.returncode, done.stderr))
        return
    report = json.loads(done.stdout)
    with open(obj) as file:
        lines = file.read().splitlines()
    vertices = sum(line.startswith("v ") for line in lines)
    uvs = sum(line.startswith("vt ") for line in lines)
    faces = [line.split()[1:] for line in lines if line.startswith("f ")]
    if (vertices, len(faces)) != (report["vertices"], report["faces"]):
        failures.append("%s: %d v lines, %d f lines; the report says %d, %d"
                        % (what, vertices, len(faces), report["vertices"], report["faces"]))
    for corners in faces:
        for corner in corners:
            numbers = [int(n) for n in corner.split("/")]
            if not 1 <= numbers[0] <= vertices or (len(numbers) > 1 and not 1 <= numbers[1] <= uvs):
                failures.append("%s: a face names %s" % (what, corner))
                return
    for loader in LOADERS:
        said = subprocess.run([loader, obj], stdout=subprocess.PIPE, universal_newlines=True)
        if said.returncode != 0 or said.stdout.split()[:2] != [str(report["faces"]), "faces"]:
            failures.append("%s: %s said %r (status %d), the report %d faces"
                            % (what, os.path.basename(loader), said.stdout, said.returncode, report["faces"]))


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        torus = os.path.join(work, "torus.ma")
        with open(torus, "w") as file:
            file.write(torus_scene(400, 300, 5))
        scenes = [(os.path.join(EXAMPLES, name), mesh) for name, mesh in (
            ("cube.ma", None), ("pipe.ma", None), ("ring.ma", None), ("ring-edited.ma", None),
            ("cube-deformed.ma", "pCubeShape1"), ("cube-deformed.ma", "pCubeShape1Orig"))]
        scenes.append((torus, None))
        count = 0
        for scene, mesh in scenes:
            for options in ([], ["--uvs"], ["--uvs", "--groups", "none", "--smoothing", "none"]):
                check(scene, os.path.join(work, "out.obj"), options + (["--mesh", mesh] if mesh else []), failures)
                count += 1
    for failure in failures:
        print("FAIL: " + failure)
    print("%d OBJ files, %d failures" % (count, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

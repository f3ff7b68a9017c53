#!/usr/bin/python3
"""Every subcommand given each wrong input, as a user hands it over by mistake.

For each subcommand and each place of a file on its command line, the file is
swapped for one of the wrong kind: a Maya scene where an OBJ file belongs,
an OBJ mesh where a scene belongs, the two swapped, an empty file, a binary
file, a folder, a missing path, and (as root, natively) a file the user may
not read. Each run must end with the expected exit status, a message on
standard error that begins "pellando SUBCOMMAND:" and says what is wrong,
with --json one JSON object with ok false and the expected error, and every
file of the folder exactly as it was.

usage: check_wrong_inputs.py PATH-STYLE EXAMPLES [EMULATOR...] PROGRAM
  PATH-STYLE: posix, or windows (paths handed to the program become Z:\\...)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

STYLE, EXAMPLES = sys.argv[1], sys.argv[2]
PROGRAM = sys.argv[3:]

# Each wrong kind of file, made in the folder under its name.
BINARY = b"FOR4\x00\x00\x01\x2cMaya\x00\x00\x00\x00binary scene\x00" * 8
KINDS = {
    "scene": ("other.ma", "cube.ma"),       # a Maya ASCII scene, where an OBJ file belongs
    "mesh": ("other.obj", "cube.obj"),      # an OBJ mesh, where a scene belongs
    "empty": ("empty.obj", b""),
    "binary": ("binary.mb", BINARY),
    "folder": ("folder.ma", "folder"),
    "missing": ("missing.ma", "missing"),
    "unreadable": ("secret.ma", b"//Maya ASCII 2024 scene\n"),
}

# What each command line must answer: (exit status, error code, words the
# message holds). A command line names the files by kind; "cube.obj" and
# "cube.ma" are the right files, "out.obj" a new one.
CASES = [
    # creases: the mesh
    (["creases", "scene", "cube.ma"], 2, "not-an-obj", "the mesh .*other.ma is a Maya ASCII scene"),
    (["creases", "binary", "cube.ma"], 2, "not-an-obj", "is a binary file \\(it holds NUL bytes\\), not an OBJ mesh"),
    (["creases", "empty", "cube.ma"], 1, "no-crease-edges", "the mesh is empty \\(0 bytes\\)"),
    (["creases", "folder", "cube.ma"], 1, "mesh-unreadable", "the mesh cannot be opened or read"),
    (["creases", "missing", "cube.ma"], 1, "mesh-unreadable", "the mesh cannot be opened or read"),
    (["creases", "unreadable", "cube.ma"], 1, "mesh-unreadable", "the mesh cannot be opened or read"),
    # creases: the scene
    (["creases", "cube.obj", "mesh"], 2, "not-a-scene", "the scene .*other.obj is an OBJ mesh"),
    (["creases", "cube.obj", "empty"], 2, "not-a-scene", "is empty \\(0 bytes\\), not a Maya ASCII scene"),
    (["creases", "cube.obj", "binary"], 2, "not-a-scene", "is a binary file \\(it holds NUL bytes\\), not a Maya ASCII scene"),
    (["creases", "cube.obj", "folder"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["creases", "cube.obj", "missing"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["creases", "cube.obj", "unreadable"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    # creases: the two the other way round
    (["creases", "scene", "mesh"], 2, "files-swapped", "the two files look swapped"),
    # hard-edges: the same places, the same words
    (["hard-edges", "scene", "cube.ma"], 2, "not-an-obj", "the mesh .*other.ma is a Maya ASCII scene"),
    (["hard-edges", "binary", "cube.ma"], 2, "not-an-obj", "is a binary file \\(it holds NUL bytes\\), not an OBJ mesh"),
    (["hard-edges", "empty", "cube.ma"], 1, "no-smoothing", "the mesh is empty \\(0 bytes\\)"),
    (["hard-edges", "folder", "cube.ma"], 1, "mesh-unreadable", "the mesh cannot be opened or read"),
    (["hard-edges", "missing", "cube.ma"], 1, "mesh-unreadable", "the mesh cannot be opened or read"),
    (["hard-edges", "unreadable", "cube.ma"], 1, "mesh-unreadable", "the mesh cannot be opened or read"),
    (["hard-edges", "cube.obj", "mesh"], 2, "not-a-scene", "the scene .*other.obj is an OBJ mesh"),
    (["hard-edges", "cube.obj", "empty"], 2, "not-a-scene", "is empty \\(0 bytes\\), not a Maya ASCII scene"),
    (["hard-edges", "cube.obj", "missing"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["hard-edges", "cube.obj", "unreadable"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["hard-edges", "scene", "mesh"], 2, "files-swapped", "the two files look swapped"),
    # meshes: the scene, with the words of creases
    (["meshes", "mesh"], 1, "not-a-scene", "the scene .*other.obj is an OBJ mesh"),
    (["meshes", "empty"], 1, "not-a-scene", "is empty \\(0 bytes\\), not a Maya ASCII scene"),
    (["meshes", "binary"], 1, "not-a-scene", "is a binary file \\(it holds NUL bytes\\), not a Maya ASCII scene"),
    (["meshes", "folder"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["meshes", "missing"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["meshes", "unreadable"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    # to-obj: the scene, the output, and the two one file
    (["to-obj", "mesh", "out.obj"], 2, "not-a-scene", "the scene .*other.obj is an OBJ mesh"),
    (["to-obj", "empty", "out.obj"], 2, "not-a-scene", "is empty \\(0 bytes\\), not a Maya ASCII scene"),
    (["to-obj", "binary", "out.obj"], 2, "not-a-scene", "is a binary file \\(it holds NUL bytes\\), not a Maya ASCII scene"),
    (["to-obj", "folder", "out.obj"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["to-obj", "missing", "out.obj"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["to-obj", "unreadable", "out.obj"], 1, "scene-unreadable", "the scene cannot be opened or read"),
    (["to-obj", "cube.ma", "scene"], 2, "not-an-obj", "the output .*other.ma is a Maya ASCII scene"),
    (["to-obj", "cube.ma", "binary"], 2, "not-an-obj", "the output .*binary.mb is a binary file"),
    (["smooth-to-groups", "cube.obj", "mesh"], 1, "output-exists",
     "the output .*other.obj is an OBJ file that was not written by a smoothing-group rewrite"),
    (["to-obj", "cube.ma", "mesh"], 1, "output-exists",
     "the output .*other.obj is an OBJ file that was not written from a scene"),
    (["to-obj", "cube.ma", "folder"], 1, "output-unwritable", "folder.ma cannot be written"),
    (["to-obj", "cube.ma", "cube.ma"], 2, "output-is-input", "is the scene .*cube.ma itself"),
    # smooth-to-groups: the input, in place and into an output; the output
    (["smooth-to-groups", "scene"], 2, "not-an-obj", "the input .*other.ma is a Maya ASCII scene"),
    (["smooth-to-groups", "binary", "out.obj"], 2, "not-an-obj", "the input .*binary.mb is a binary file"),
    (["smooth-to-groups", "empty"], 1, "no-smoothing-groups", "nothing was written"),
    (["smooth-to-groups", "folder", "out.obj"], 1, "input-unreadable", "cannot be opened or read"),
    (["smooth-to-groups", "missing", "out.obj"], 1, "input-unreadable", "cannot be opened or read"),
    (["smooth-to-groups", "unreadable", "out.obj"], 1, "input-unreadable", "cannot be opened or read"),
    (["smooth-to-groups", "cube.obj", "scene"], 2, "not-an-obj", "the output .*other.ma is a Maya ASCII scene"),
    (["smooth-to-groups", "cube.obj", "binary"], 2, "not-an-obj", "the output .*binary.mb is a binary file"),
    # swap-vertices: the source and the target
    (["swap-vertices", "scene", "cube.obj"], 2, "not-an-obj", "the source .*other.ma is a Maya ASCII scene"),
    (["swap-vertices", "cube.obj", "scene"], 2, "not-an-obj", "the target .*other.ma is a Maya ASCII scene"),
    (["swap-vertices", "binary", "cube.obj"], 2, "not-an-obj", "the source .*binary.mb is a binary file"),
    (["swap-vertices", "empty", "cube.obj"], 1, "no-source-vertices", "holds no vertex line"),
    (["swap-vertices", "cube.obj", "empty"], 1, "vertex-counts-differ", "has 0 vertex lines and .*cube.obj 8"),
    (["swap-vertices", "missing", "cube.obj"], 1, "source-unreadable", "cannot be opened or read"),
    (["swap-vertices", "cube.obj", "missing"], 1, "target-unreadable", "cannot be opened or read"),
    (["swap-vertices", "cube.obj", "folder"], 1, "target-unwritable", "folder.ma cannot be written"),
    (["swap-vertices", "unreadable", "cube.obj"], 1, "source-unreadable", "cannot be opened or read"),
]


def native(path):
    return "Z:" + path.replace("/", "\\") if STYLE == "windows" else path


def snapshot(folder):
    """Every entry of the folder with its bytes (None for a folder)."""
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        found[name] = None if os.path.isdir(path) else open(path, "rb").read()
    return found


def make_files(folder):
    shutil.copy(os.path.join(EXAMPLES, "cube.obj"), folder)
    shutil.copy(os.path.join(EXAMPLES, "cube.ma"), folder)
    for name, content in KINDS.values():
        path = os.path.join(folder, name)
        if content == "folder":
            os.mkdir(path)
        elif content in ("cube.ma", "cube.obj"):
            shutil.copy(os.path.join(EXAMPLES, content), path)
        elif isinstance(content, bytes):
            with open(path, "wb") as file:
                file.write(content)
    os.chmod(os.path.join(folder, KINDS["unreadable"][0]), 0)


def run(arguments, unprivileged):
    def drop():
        os.setgid(65534)
        os.setuid(65534)
    done = subprocess.run(PROGRAM + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          preexec_fn=drop if unprivileged else None)
    return (done.returncode, done.stdout.decode("utf-8", "replace").replace("\r", ""),
            done.stderr.decode("utf-8", "replace").replace("\r", ""))


def main():
    import re
    failures = []
    # Root reads any file: the unreadable file is read by "nobody", natively.
    can_drop = STYLE == "posix" and os.name == "posix" and os.geteuid() == 0 and len(PROGRAM) == 1
    work = tempfile.mkdtemp(prefix="pellando-wrong-")
    os.chmod(work, 0o755)
    folder = os.path.join(work, "files")
    os.mkdir(folder)
    try:
        make_files(folder)
        os.chmod(folder, 0o777)
        before = snapshot_readable(folder)
        checked = 0
        for words, status, error, said in CASES:
            if "unreadable" in words and not can_drop:
                continue
            command, files = words[0], words[1:]
            paths = [native(os.path.join(folder, KINDS[f][0] if f in KINDS else f)) for f in files]
            for json_wanted in (False, True):
                arguments = [command] + paths + (["--json"] if json_wanted else [])
                got, out, err = run(arguments, unprivileged="unreadable" in words)
                shown = "pellando %s\n--- exit %d\n--- stdout\n%s--- stderr\n%s" % (" ".join(arguments), got, out, err)
                problems = []
                if got != status:
                    problems.append("exit status %d, not %d" % (got, status))
                first = err.splitlines()[0] if err else ""
                if not first.startswith("pellando %s: " % command):
                    problems.append("the message does not begin 'pellando %s:'" % command)
                if not re.search(said, err):
                    problems.append("no message saying /%s/" % said)
                if json_wanted:
                    try:
                        answer = json.loads(out)
                    except ValueError:
                        problems.append("no JSON object on standard output")
                    else:
                        if answer.get("ok") is not False or answer.get("error") != error:
                            problems.append("JSON ok/error %r/%r, not false/%r" % (answer.get("ok"), answer.get("error"),
                                                                                 error))
                        elif not re.search(said, answer.get("message") or ""):
                            problems.append("the JSON message does not say /%s/" % said)
                if snapshot_readable(folder) != before:
                    problems.append("the files changed")
                    shutil.rmtree(folder)
                    os.mkdir(folder)
                    make_files(folder)
                    os.chmod(folder, 0o777)
                if problems:
                    failures.append("%s\n  %s\n%s" % (" ".join(words), "\n  ".join(problems), shown))
                checked += 1
        print("%d runs of %d cases checked" % (checked, len(CASES)))
    finally:
        os.chmod(os.path.join(folder, KINDS["unreadable"][0]), 0o644)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


def snapshot_readable(folder):
    """snapshot(), the unreadable file read as root may read it."""
    secret = os.path.join(folder, KINDS["unreadable"][0])
    os.chmod(secret, 0o600)
    try:
        return snapshot(folder)
    finally:
        os.chmod(secret, 0)


if __name__ == "__main__":
    sys.exit(main())

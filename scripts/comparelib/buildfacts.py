"""What the large cases are made around, read from the build: the
build-facts.json that CMake writes in build/TARGET from
src/transfer/ScheduleSizes.h."""

import json
import os

FILE_NAME = "build-facts.json"


class BuildFacts:
    """The sizes from which the crease transfer reads a mesh in two parts
    and copies a scene ahead (POSIX builds)."""

    def __init__(self, mesh_split_from, scene_copy_ahead_from):
        self.mesh_split_from = mesh_split_from
        self.scene_copy_ahead_from = scene_copy_ahead_from


def find(start):
    """The build-facts.json in the folder of the file `start` or the nearest
    folder above it (a library in build/TARGET/bin finds
    build/TARGET/build-facts.json); None where there is none."""
    folder = os.path.dirname(os.path.abspath(start))
    while True:
        path = os.path.join(folder, FILE_NAME)
        if os.path.isfile(path):
            return path
        parent = os.path.dirname(folder)
        if parent == folder:
            return None
        folder = parent


def read(path):
    """The facts of the file `path`; ValueError saying what is wrong with it."""
    try:
        with open(path, encoding="utf-8") as f:
            facts = json.load(f)
    except OSError as e:
        raise ValueError("cannot read %s: %s" % (path, e.strerror or e))
    except ValueError as e:
        raise ValueError("%s is not JSON: %s" % (path, e))
    sizes = []
    for key in ("mesh_split_from", "scene_copy_ahead_from"):
        value = facts.get(key) if isinstance(facts, dict) else None
        if type(value) is not int or value <= 0:
            raise ValueError("%s has no size \"%s\" (a whole number above 0)" % (path, key))
        sizes.append(value)
    return BuildFacts(*sizes)

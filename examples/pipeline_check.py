"""Creases for a folder of meshes: each NAME.obj into the scene NAME.ma, when the pair fits."""
import sys
from pathlib import Path
from typing import List, Tuple

import pellando


def check_and_transfer(folder: Path) -> int:
    """Dry-runs every pair, then transfers those that fit; answers how many did not."""
    ready: List[Tuple[Path, Path]] = []
    problems = 0
    for mesh in sorted(folder.glob("*.obj")):
        scene = mesh.with_suffix(".ma")
        if not scene.exists():
            print(f"{mesh.name}: no {scene.name}, skipped")
            continue
        try:
            report = pellando.transfer_creases(mesh, scene, dry_run=True)
        except pellando.MismatchError as refusal:
            # Not the same mesh (the vertex counts differ), or the scene's mesh
            # is a deformer's hidden original: nothing would be written.
            print(f"{mesh.name}: mismatch ({refusal.error}): {refusal.meaning}")
            problems += 1
        except pellando.PellandoError as error:
            # Cannot be read or written, no group boundaries, no edge list, ...
            print(f"{mesh.name}: {error}", file=sys.stderr)
            problems += 1
        else:
            if report.dropped:
                print(f"{mesh.name}: would drop {report.dropped} of {report.crease_edges} crease edges "
                      f"({scene.name} lacks them)")
                problems += 1
            else:
                ready.append((mesh, scene))
    for mesh, scene in ready:
        try:
            report = pellando.transfer_creases(mesh, scene)
        except pellando.PellandoError as error:  # changed since the dry run
            print(f"{mesh.name}: {error}", file=sys.stderr)
            problems += 1
        else:
            print(f"{mesh.name}: {report.written} crease edges written into {report.scene_mesh_node} "
                  f"of {scene.name}")
    return problems


if __name__ == "__main__":
    try:
        print("library:", pellando.load())  # fails once, here, if it cannot be found
    except pellando.LibraryError as error:
        sys.exit(str(error))
    sys.exit(1 if check_and_transfer(Path(sys.argv[1])) else 0)

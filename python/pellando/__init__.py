"""Pellando for Python: what the pellando program does, from Python, on the tool library's C API.

    import pellando
    report = pellando.transfer_creases("mesh.obj", "scene.ma", dry_run=True)
    report.written, report.dropped, report.warnings
    pellando.list_meshes("scene.ma")
    pellando.smooth_to_groups("in.obj", "out.obj").groups_made

Paths may be str, bytes or os.PathLike. A failure raises PellandoError, an
OSError carrying the library's result code (``code``), its short code
(``error``), the program's message (``meaning``), the path concerned
(``filename``) and the call's report; a refusal raises MismatchError with
the report of what the run found. The tool library is found on the first
call (see ``load``). The plug-in library's exports are in
``pellando.plugin``.
"""

import os

from .errors import (CANNOT_WRITE, FAILED, INVALID_ARGUMENT, NO_CREASE_EDGES, NO_EDGE_LIST, NO_MEMORY,
                     NO_SMOOTHING, NO_SUCH_MESH, NULL_POINTER, OK, OUTPUT_IS_INPUT, REFUSED, TOO_MANY_GROUPS,
                     WRONG_FILE_KIND, InvalidOptionError, LibraryError, MeshFromHistoryError, MismatchError,
                     NoCreaseEdgesError, NoEdgeListError, NoSmoothingError, NoSuchMeshError, PellandoError,
                     RefusedError, TooManyGroupsError, WrongFileKindError)
from .tools import (CreaseReport, EdgeFlags, HardEdgeReport, ObjReport, ReportWarning, SceneMesh, SmoothReport,
                    SwapReport, api_level, crease_value_text, error_text, export_result_text, list_meshes, load,
                    scene_to_obj, smooth_to_groups, swap_vertices, transfer_creases, transfer_hard_edges, version)


def _release() -> str:
    """The release version, from the file that the C++ build and the package's build read."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "VERSION"), encoding="ascii") as file:
        return file.read().strip()


# The release of the package and of the libraries it belongs to ("1.1.0").
__version__ = _release()

__all__ = [
    "load", "version", "api_level", "error_text", "export_result_text", "transfer_creases", "transfer_hard_edges",
    "list_meshes", "scene_to_obj", "smooth_to_groups", "swap_vertices", "crease_value_text",
    "CreaseReport", "HardEdgeReport", "ObjReport", "EdgeFlags", "SceneMesh", "SmoothReport", "SwapReport", "ReportWarning",
    "PellandoError", "MismatchError", "RefusedError", "NoCreaseEdgesError", "NoEdgeListError",
    "TooManyGroupsError", "NoSuchMeshError", "InvalidOptionError", "WrongFileKindError", "NoSmoothingError", "MeshFromHistoryError", "LibraryError",
    "OK", "FAILED", "NULL_POINTER", "CANNOT_WRITE", "NO_CREASE_EDGES", "NO_EDGE_LIST", "TOO_MANY_GROUPS",
    "REFUSED", "INVALID_ARGUMENT", "NO_SUCH_MESH", "OUTPUT_IS_INPUT", "NO_MEMORY", "WRONG_FILE_KIND",
    "NO_SMOOTHING",
]

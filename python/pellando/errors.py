"""The exceptions of the package, and the tool library's result codes.

A failure raises PellandoError (an OSError) or one of its subclasses; the
library cannot be found or loaded: LibraryError (not an OSError).
"""

import os
from typing import Any, Dict, Optional, Tuple, Type, Union

PathArg = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

# The tool library's result codes (enum PellandoToolsResult of
# pellando_tools.h). -1 to -16 mean what they mean for the plug-in exports.
OK = 0
FAILED = -1
NULL_POINTER = -2
CANNOT_WRITE = -3
NO_CREASE_EDGES = -4
NO_EDGE_LIST = -5
TOO_MANY_GROUPS = -16
REFUSED = -20
INVALID_ARGUMENT = -21
NO_SUCH_MESH = -22
OUTPUT_IS_INPUT = -23
NO_MEMORY = -24
WRONG_FILE_KIND = -25
NO_SMOOTHING = -26


class LibraryError(RuntimeError):
    """A Pellando library cannot be found or loaded, is of the wrong bitness, or lacks a function.

    Not an OSError on purpose: a loop that catches OSError for each file it
    works on should stop here rather than report every file as failed.
    """


class PellandoError(OSError):
    """A function of a library answered a failure code.

    Attributes:
        code: the result code, a negative whole number (-1, -3, -20, ...).
        meaning: what happened, in words (the tool library's message, as the
            pellando program prints it).
        export: the library function that answered ("pellando_transfer_creases",
            or for pellando.plugin the export, "GetCreases").
        filename: the path concerned, as the caller passed it.
        filename2: a second path the failure concerns, or None.
        path: the same as filename.
        error: the tool library's short code for the failure ("mesh-unreadable",
            "vertex-counts-differ", ...), as the program's JSON report has it;
            None for pellando.plugin.
        report: the call's report (CreaseReport, SmoothReport, SwapReport)
            where the library made one, else None.
        errno: the system's error behind the failure (errno.ENOENT,
            errno.EACCES, errno.ENOSPC, errno.EISDIR...), where there is one;
            else None.
        strerror: the system's words for errno, where there is one; else
            the meaning.

    Being an OSError, it is caught by ``except OSError`` along with the
    errors of Python's own file calls.
    """

    def __init__(self, code: int, meaning: str, export: str, filename: Optional[PathArg] = None,
                 filename2: Optional[PathArg] = None, error: Optional[str] = None, report: Any = None,
                 system_error: int = 0) -> None:
        super().__init__(meaning)
        self.code = code
        self.meaning = meaning
        self.export = export
        self.system_error = system_error
        # None where the system said nothing, as OSError has it (typeshed says int).
        self.errno = system_error or None  # type: ignore[assignment]
        self.strerror = os.strerror(system_error) if system_error else meaning
        self.filename = filename
        self.filename2 = filename2
        self.path = filename
        self.error = error
        self.report = report

    def __str__(self) -> str:
        text = self.meaning
        if self.filename is not None:
            text += ": " + repr(os.fspath(self.filename))
        if self.filename2 is not None:
            text += ", " + repr(os.fspath(self.filename2))
        said = "%s answered %d" % (self.export, self.code)
        if self.error is not None:
            said += ", " + self.error
        return "%s (%s)" % (text, said)

    def __reduce__(self) -> Tuple[type, Tuple[object, ...]]:
        # Keeps the error whole when it crosses into another process
        # (multiprocessing pickles exceptions with their constructor's arguments).
        return (type(self), (self.code, self.meaning, self.export, self.filename, self.filename2, self.error,
                             self.report, self.system_error))


class NoCreaseEdgesError(PellandoError):
    """transfer_creases: the mesh has no crease edges (-4); the scene was not touched.

    The mesh has no group lines of the chosen kind, no faces, or only closed
    groups, so no group meets another or has an open border.
    """


class NoEdgeListError(PellandoError):
    """transfer_creases: the scene (its mesh node) has neither an edge list nor a crease statement (-5).

    The scene was left as it was. ``error`` is "not-a-scene" when the file
    has no Maya ASCII header either.
    """


class TooManyGroupsError(PellandoError):
    """transfer_creases: the mesh has more than 8191 distinct group lines (-16).

    The scene was not touched.
    """


class RefusedError(PellandoError):
    """A safety rule refused the write (-20): nothing was written.

    ``error`` names the rule; ``report`` says what the call found. The
    function's ``force`` allows what it refused (all but ``strict``).
    """


class MismatchError(RefusedError):
    """transfer_creases or transfer_hard_edges refused (-20): the mesh and the scene's mesh do not go together.

    ``error`` says why: "vertex-counts-differ" (the two state different
    vertex counts), "intermediate-mesh" (the scene's mesh is a deformer's
    hidden original; choose the visible one with ``mesh_name``), or
    "strict" (with ``strict=True``, a warning such as crease edges that the
    scene's edge list lacks). ``report`` holds everything the dry part of
    the run found, its ``warnings`` included; nothing was written.
    """


class InvalidOptionError(PellandoError, ValueError):
    """An option is not valid (-21), such as a crease value that is no decimal number.

    Also a ValueError: it is about an argument, not about a file.
    """


class NoSuchMeshError(PellandoError):
    """transfer_creases: mesh_name names no mesh node of the scene, or several (-22).

    ``error`` is "no-such-mesh" or "ambiguous-mesh"; ``candidates`` lists the
    mesh nodes it may have meant (ambiguous: those it names; else all).
    """

    @property
    def candidates(self) -> Tuple[Any, ...]:
        """The scene's mesh nodes the name may have meant (SceneMesh values)."""
        return tuple(self.report.candidates) if self.report is not None else ()


class WrongFileKindError(PellandoError, ValueError):
    """A file is not of the kind its place needs (-25); nothing was done.

    ``error`` says which: "not-an-obj" (a Maya scene or a binary file given
    as an OBJ file), "not-a-scene" (an OBJ mesh, an empty or a binary file
    given as a scene) or "files-swapped" (transfer_creases: the mesh and the
    scene given the other way round). Also a ValueError: the call's
    arguments are wrong, not the files.
    """


class NoSmoothingError(PellandoError):
    """transfer_hard_edges, its source chosen by the library: the mesh has neither smoothing groups nor normals (-26).

    No smoothing group line other than "s off" and "s 0", and no face corner
    that names a normal: there is nothing to take hard and soft edges from.
    The scene was not touched.
    """


class MeshFromHistoryError(RefusedError):
    """scene_to_obj refused (-20): the scene's mesh node holds no faces, as its geometry comes from its history.

    A node upstream (``history_source``, such as "polyCube1") computes it
    inside Maya. Delete the mesh's history in Maya (Edit > Delete by Type >
    History) and save the scene, or choose another mesh with ``mesh_name``.
    Nothing was written.
    """

    @property
    def history_source(self) -> Optional[str]:
        """The node that feeds the mesh its geometry."""
        return self.report.history_source if self.report is not None else None


# The exception classes of the tool library's codes; the others raise PellandoError.
_CLASSES = {
    NO_CREASE_EDGES: NoCreaseEdgesError,
    NO_EDGE_LIST: NoEdgeListError,
    TOO_MANY_GROUPS: TooManyGroupsError,
    REFUSED: RefusedError,
    INVALID_ARGUMENT: InvalidOptionError,
    NO_SUCH_MESH: NoSuchMeshError,
    WRONG_FILE_KIND: WrongFileKindError,
    NO_SMOOTHING: NoSmoothingError,
}  # type: Dict[int, Type[PellandoError]]


def error_class(code: int, export: str, error: Optional[str] = None) -> Type[PellandoError]:
    """The exception class for a tool library function's failure code (and short error code)."""
    transfers = ("pellando_transfer_creases", "pellando_transfer_hard_edges")
    if code == REFUSED and export in transfers and error not in ("no-smoothing-groups", "no-normals"):
        return MismatchError
    if code == REFUSED and error == "mesh-from-history":
        return MeshFromHistoryError
    return _CLASSES.get(code, PellandoError)

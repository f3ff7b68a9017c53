"""The tool library's C API under Python names: what the pellando program does, with reports.

The functions run the tool library (libpellando.so, pellando.dll,
libpellando.dylib), built from the same code as the pellando program, whose
subcommands run exactly these functions: the reports, warnings, error codes
and messages are the program's (an option is named as the keyword argument
here, "mesh_name" for --mesh).
"""

import ctypes
import decimal
import numbers
from dataclasses import dataclass
from typing import Callable, List, NoReturn, Optional, Tuple, TypeVar, Union

from . import _capi, _paths, errors
from .errors import LibraryError, PathArg, PellandoError
from .library import TOOLS, Loader


def _bind(path: str, handle: ctypes.CDLL) -> _capi.Functions:
    functions = _capi.Functions(path, handle)
    level = functions.api_level()
    if level < _capi.API_LEVEL:
        raise LibraryError("%s is the tool library of API level %d; this package needs level %d or later"
                           % (path, level, _capi.API_LEVEL))
    return functions


_loader = Loader(TOOLS, _bind)


def load(path: Optional[PathArg] = None) -> str:
    """Loads the tool library; answers its path.

    With a path, that file is loaded; it replaces one loaded before. Without
    one, the library in use is kept, and if there is none it is found as the
    first call of any function finds it: the file named by the
    PELLANDO_LIBRARY environment variable, else the library installed beside
    the package (in its folder, two folders up, on Windows <prefix>/bin).

    Raises LibraryError when the library cannot be found or loaded, when it
    is of another bitness than this Python ("a 32-bit library cannot be
    loaded into a 64-bit Python"), or when the file is not the tool library.
    """
    return _loader.load(path)


def _library() -> _capi.Functions:
    return _loader.get()


@dataclass(frozen=True)
class ReportWarning:
    """Something to know about a run that did (or would do) what was asked."""

    code: str  # "creases-dropped", "vertex-counts-differ", "intermediate-mesh", "in-place", "no-smoothing-groups",
    #            "edges-unmatched", "no-normals"
    text: str  # the same in words, as the pellando program prints it


@dataclass(frozen=True)
class SceneMesh:
    """A mesh node of a Maya ASCII scene, as ``pellando meshes --json`` lists it."""

    name: str                     # its -n name ("pCubeShape1")
    parent: str                   # its -p parent, "" when none
    line: int                     # the line of its createNode, from 1
    vertices: Optional[int]       # its stated vertex count; None when unstated
    edges: Optional[int]          # its edge count; None when it has no edge list
    creased: int                  # edges its crease statement gives a value other than 0
    crease_values: Tuple[str, ...]  # the distinct values of those, in the order they first come
    intermediate: bool            # an intermediate object (a deformer's hidden original)
    addressed: bool               # the mesh node GetCreases writes into

    @property
    def path(self) -> str:
        """The node as "parent|name" (its name alone without a parent): a mesh_name that names it alone."""
        return self.parent + "|" + self.name if self.parent else self.name


@dataclass(frozen=True)
class EdgeFlags:
    """The hard and soft flags of the scene mesh's edge list, as a transfer found and left them.

    The third number of each edge's triple: 0 hard, 1 soft. The fields of
    the ``hard_edges`` object of ``pellando creases --hard-edges --json``;
    the counts are None until the edge list was read.
    """

    source: Optional[str]         # the source read: "smoothing-groups" or "normals"; None before the mesh was read
    source_asked: str             # "auto", "smoothing-groups" or "normals"
    mesh_smoothing_groups: bool   # the mesh has a smoothing group line other than "s off" and "s 0"
    mesh_normals: bool            # a face corner of the mesh names a normal
    hard_before: Optional[int]    # flags 0 and 1 as the scene has them,
    soft_before: Optional[int]
    hard_after: Optional[int]     # as the transfer leaves them (a dry run: would leave them)
    soft_after: Optional[int]
    other_flags: Optional[int]    # neither the digit 0 nor 1: left as they stand
    changed: Optional[int]        # flags changed (a dry run: that would change)
    border: Optional[int]         # edges of one face of the mesh: their flags stay
    non_manifold: Optional[int]   # edges of more than two faces: their flags stay
    unmatched: Optional[int]      # edges no face of the mesh has: their flags stay (a warning)
    edge_by_edge: bool            # the mesh's edges and the scene's differ, and were decided one by one
    size_kept: bool               # the scene keeps its size (only flag digits change)


@dataclass(frozen=True)
class CreaseReport:
    """What a crease transfer found and did: the fields of ``pellando creases --json``.

    The fields are the program's JSON fields, with None where it has null,
    and with the warnings as (code, text) pairs; besides them ``code`` (what
    the call answered: the group count, or a negative code) and
    ``transferred`` and ``candidates`` from the C report.
    """

    code: int                     # what pellando_transfer_creases answered
    ok: bool                      # the run did what was asked (a dry run included)
    error: Optional[str]          # None when ok; else a short code ("mesh-unreadable", ...)
    message: Optional[str]        # None when ok; else what happened, in words
    transferred: bool             # the transfer ran (False: stopped before, by an option or a mesh name)
    result: Optional[int]         # what GetCreases answers for the same files; None when not transferred
    meaning: Optional[str]        # result in words
    mesh: str                     # the paths, as given
    scene: str
    grouping: str                 # "groups" or "smoothing groups"
    groups: Optional[int]         # the mesh: its distinct group lines,
    mesh_vertices: Optional[int]  # its vertex lines,
    crease_edges: Optional[int]   # its crease edges
    scene_read: bool
    scene_mesh_node: Optional[str]    # the scene's mesh written into: its name,
    scene_mesh_parent: Optional[str]  # its parent,
    scene_mesh_intermediate: bool     # whether it is an intermediate object,
    scene_vertices: Optional[int]     # its stated vertex count,
    scene_edges: Optional[int]        # its edges
    written: Optional[int]        # crease edges its edge list holds,
    dropped: Optional[int]        # and lacks (they cannot become creases there)
    statement: Optional[str]      # "replaced" or "inserted"; None: no place
    first_line: Optional[int]     # the old statement's lines, from 1 (inserted: the line it follows)
    last_line: Optional[int]
    old_edges: Optional[int]      # the count the old statement announced,
    old_pairs: Optional[int]      # the (edge, value) pairs it listed,
    old_creased: Optional[int]    # those whose value is not 0,
    old_values: Optional[Tuple[str, ...]]  # and their distinct values (None when nothing was replaced)
    kept: Optional[int]           # with keep: old pairs written again
    statement_pairs: Optional[int]  # the pairs of the new statement
    mesh_name: Optional[str]      # the options as taken
    value: Optional[str]
    keep: bool
    dry_run: bool
    strict: bool
    force: bool
    scene_changed: bool           # the scene was rewritten
    in_place: bool                # copied over in place (its folder cannot be written)
    warnings: Tuple[ReportWarning, ...]
    candidates: Tuple[SceneMesh, ...]  # no-such-mesh, ambiguous-mesh: the meshes the name may have meant
    up_to_date: bool = False      # the scene held the new statement already: it was left alone
    mesh_faces: Optional[int] = None  # the mesh's face lines ("f")
    system_error: int = 0         # the system's error number behind a failure (errno); 0 when none
    hard_edges: Optional[EdgeFlags] = None  # with hard_edges asked for: the edge list's flags
    scene_cloned: bool = False    # the scene's replacement began as a clone of it: only what changed was written

    @property
    def warning_codes(self) -> Tuple[str, ...]:
        """The warnings' codes, as the JSON report's warning_codes."""
        return tuple(warning.code for warning in self.warnings)


@dataclass(frozen=True)
class HardEdgeReport:
    """What a hard-edge transfer found and did: the fields of ``pellando hard-edges --json``.

    Besides them ``code`` (what the call answered: 0, or a negative code)
    and ``transferred``, ``candidates`` from the C report.
    """

    code: int                     # what pellando_transfer_hard_edges answered
    ok: bool                      # the run did what was asked (a dry run included)
    error: Optional[str]          # None when ok; else a short code ("mesh-unreadable", "no-smoothing", ...)
    message: Optional[str]        # None when ok; else what happened, in words
    transferred: bool             # the transfer ran
    meaning: Optional[str]        # what it did, in words
    mesh: str                     # the paths, as given
    scene: str
    mesh_vertices: Optional[int]  # the mesh's vertex lines and face lines
    mesh_faces: Optional[int]
    scene_read: bool
    scene_mesh_node: Optional[str]    # the scene's mesh written into: its name,
    scene_mesh_parent: Optional[str]  # its parent,
    scene_mesh_intermediate: bool     # whether it is an intermediate object,
    scene_vertices: Optional[int]     # its stated vertex count,
    scene_edges: Optional[int]        # its edges
    source: Optional[str]         # the flags: see EdgeFlags for these
    source_asked: str
    mesh_smoothing_groups: bool
    mesh_normals: bool
    hard_before: Optional[int]
    soft_before: Optional[int]
    hard_after: Optional[int]
    soft_after: Optional[int]
    other_flags: Optional[int]
    changed: Optional[int]
    border: Optional[int]
    non_manifold: Optional[int]
    unmatched: Optional[int]
    edge_by_edge: bool
    size_kept: bool
    mesh_name: Optional[str]      # the options as taken
    dry_run: bool
    strict: bool
    force: bool
    scene_changed: bool           # the scene was rewritten
    in_place: bool                # copied over in place (its folder cannot be written)
    up_to_date: bool              # the scene held these flags already: it was left alone
    system_error: int             # the system's error number behind a failure (errno); 0 when none
    warnings: Tuple[ReportWarning, ...]
    candidates: Tuple[SceneMesh, ...]  # no-such-mesh, ambiguous-mesh: the meshes the name may have meant
    scene_cloned: bool = False    # the scene's replacement began as a clone of it: only the changed flags were written

    @property
    def warning_codes(self) -> Tuple[str, ...]:
        """The warnings' codes, as the JSON report's warning_codes."""
        return tuple(warning.code for warning in self.warnings)

    @property
    def flags(self) -> EdgeFlags:
        """The flags' fields alone."""
        return EdgeFlags(self.source, self.source_asked, self.mesh_smoothing_groups, self.mesh_normals,
                         self.hard_before, self.soft_before, self.hard_after, self.soft_after, self.other_flags,
                         self.changed, self.border, self.non_manifold, self.unmatched, self.edge_by_edge,
                         self.size_kept)


@dataclass(frozen=True)
class SmoothReport:
    """What smooth_to_groups changed, in counts."""

    written: bool           # the output was written
    in_place: bool          # the output's folder cannot be written: copied over in place
    groups_made: int        # "s" lines made "g" lines
    groups_commented: int   # "g" lines made comments
    lines_dropped: int      # "v" lines that are no vertex position ("vt", "vn", ...)
    references_cut: int     # "f" and "l" lines whose "/" parts were cut
    lines_kept: int         # other lines, copied unchanged
    warnings: Tuple[ReportWarning, ...]
    up_to_date: bool = False  # the output held the new content already: it was left alone
    system_error: int = 0     # the system's error number behind a failure (errno); 0 when none


@dataclass(frozen=True)
class SwapReport:
    """What swap_vertices changed, in counts."""

    written: bool           # the target was rewritten
    in_place: bool          # the target's folder cannot be written: copied over in place
    source_vertices: int    # vertex lines of the source
    target_vertices: int    # vertex lines of the target
    lines_kept: int         # target lines kept after the vertex lines
    comments_dropped: int   # target comment lines
    warnings: Tuple[ReportWarning, ...]
    up_to_date: bool = False  # the target held the new content already: it was left alone
    system_error: int = 0     # the system's error number behind a failure (errno); 0 when none


@dataclass(frozen=True)
class ObjReport:
    """What scene_to_obj read and wrote: the fields of ``pellando to-obj --json``.

    The counts are None where the mesh was not read.
    """
    ok: bool                      # the run did what was asked (a dry run included)
    error: Optional[str]          # None when ok; else a short code ("mesh-from-history", ...)
    message: Optional[str]        # None when ok; else what happened, in words
    scene: str                    # the paths, as given
    output: str
    dry_run: bool
    force: bool                   # an output not written from a scene may be replaced
    written: bool                 # the output was written
    up_to_date: bool              # it held this content already: it was left alone
    in_place: bool                # copied over in place (its folder cannot be written)
    mesh: Optional[str]           # the mesh node read: its name,
    mesh_parent: Optional[str]    # its parent,
    mesh_line: Optional[int]      # the line of its createNode, from 1
    history_source: Optional[str]  # the node that feeds it its geometry; None when none
    groups: str                   # "creases" or "none"
    smoothing: str                # "hard-edges" or "none"
    vertices: Optional[int]       # "v" lines, each with its tweak added
    faces: Optional[int]          # "f" lines
    edges: Optional[int]          # the node's edge list
    tweaked_vertices: Optional[int]
    uvs: Optional[int]            # "vt" lines (with uvs)
    faces_without_uvs: Optional[int]
    creased_edges: Optional[int]  # edges with a crease value above 0
    crease_values: Optional[Tuple[str, ...]]
    regions: Optional[int]        # crease regions ("g crease_region_N")
    creases_not_carried: Optional[int]  # creased edges inside a region: the groups cannot carry them
    border_edges: Optional[int]   # edges of one face: a crease transfer of the output creases them
    hard_edges: Optional[int]
    smoothing_groups: Optional[int]  # "s N" numbers
    faces_smoothing_off: Optional[int]
    hard_edges_not_carried: Optional[int]  # hard edges inside a smoothing region: they would come back soft
    holes: Optional[int]
    faces_with_holes: Optional[int]
    bytes: Optional[int]          # of the output
    warnings: Tuple[ReportWarning, ...]
    warning_codes: Tuple[str, ...]
    system_error: int             # the system's error number behind a failure (errno); 0 when none
    candidates: Tuple[SceneMesh, ...] = ()  # no-such-mesh, ambiguous-mesh: the meshes the name may have meant


def _text(value: Optional[bytes]) -> Optional[str]:
    # Texts in reports are valid UTF-8 (the library makes them so).
    return None if value is None else value.decode("utf-8", "replace")


def _texts(values: "ctypes._Pointer[ctypes.c_char_p]", count: int) -> Tuple[str, ...]:
    return tuple(_text(values[i]) or "" for i in range(count))


def _count(value: int) -> Optional[int]:
    return None if value == -1 else value


def _warnings(given: "ctypes._Pointer[_capi.PellandoWarning]", count: int) -> Tuple[ReportWarning, ...]:
    return tuple(ReportWarning(_text(given[i].code) or "", _text(given[i].text) or "") for i in range(count))


def _meshes(given: "ctypes._Pointer[_capi.PellandoSceneMesh]", count: int) -> Tuple[SceneMesh, ...]:
    meshes = []
    for i in range(count):
        m = given[i]
        meshes.append(SceneMesh(_text(m.name) or "", _text(m.parent) or "", m.line, _count(m.vertices),
                                _count(m.edges), m.creased, _texts(m.crease_values, m.crease_value_count),
                                bool(m.intermediate), bool(m.addressed)))
    return tuple(meshes)


def _edge_flags(f: _capi.PellandoEdgeFlags) -> EdgeFlags:
    return EdgeFlags(_text(f.source), _text(f.source_asked) or "", bool(f.mesh_smoothing_groups),
                     bool(f.mesh_normals), _count(f.hard_before), _count(f.soft_before), _count(f.hard_after),
                     _count(f.soft_after), _count(f.other_flags), _count(f.changed), _count(f.border),
                     _count(f.non_manifold), _count(f.unmatched), bool(f.edge_by_edge), bool(f.size_kept))


def _hard_edge_report(r: _capi.PellandoHardEdgeReport) -> HardEdgeReport:
    f = _edge_flags(r.flags)
    return HardEdgeReport(
        code=r.result, ok=bool(r.ok), error=_text(r.error), message=_text(r.message),
        transferred=bool(r.transferred), meaning=_text(r.meaning), mesh=_paths.decode(r.mesh) or "",
        scene=_paths.decode(r.scene) or "", mesh_vertices=_count(r.mesh_vertices), mesh_faces=_count(r.mesh_faces),
        scene_read=bool(r.scene_read), scene_mesh_node=_text(r.scene_mesh_node),
        scene_mesh_parent=_text(r.scene_mesh_parent), scene_mesh_intermediate=bool(r.scene_mesh_intermediate),
        scene_vertices=_count(r.scene_vertices), scene_edges=_count(r.scene_edges), source=f.source,
        source_asked=f.source_asked, mesh_smoothing_groups=f.mesh_smoothing_groups, mesh_normals=f.mesh_normals,
        hard_before=f.hard_before, soft_before=f.soft_before, hard_after=f.hard_after, soft_after=f.soft_after,
        other_flags=f.other_flags, changed=f.changed, border=f.border, non_manifold=f.non_manifold,
        unmatched=f.unmatched, edge_by_edge=f.edge_by_edge, size_kept=f.size_kept, mesh_name=_text(r.mesh_name),
        dry_run=bool(r.dry_run), strict=bool(r.strict), force=bool(r.force), scene_changed=bool(r.scene_changed),
        in_place=bool(r.in_place), up_to_date=bool(r.up_to_date), system_error=int(r.system_error),
        warnings=_warnings(r.warnings, r.warning_count), candidates=_meshes(r.candidates, r.candidate_count),
        scene_cloned=bool(r.scene_cloned))


def _crease_report(r: _capi.PellandoCreaseReport) -> CreaseReport:
    old_pairs = _count(r.old_pairs)
    return CreaseReport(
        code=r.result, ok=bool(r.ok), error=_text(r.error), message=_text(r.message),
        transferred=bool(r.transferred), result=r.export_result if r.transferred else None,
        meaning=_text(r.meaning), mesh=_paths.decode(r.mesh) or "", scene=_paths.decode(r.scene) or "",
        grouping=_text(r.grouping) or "", groups=_count(r.groups), mesh_vertices=_count(r.mesh_vertices),
        crease_edges=_count(r.crease_edges), scene_read=bool(r.scene_read),
        scene_mesh_node=_text(r.scene_mesh_node), scene_mesh_parent=_text(r.scene_mesh_parent),
        scene_mesh_intermediate=bool(r.scene_mesh_intermediate), scene_vertices=_count(r.scene_vertices),
        scene_edges=_count(r.scene_edges), written=_count(r.written), dropped=_count(r.dropped),
        statement=_text(r.statement), first_line=_count(r.first_line), last_line=_count(r.last_line),
        old_edges=_count(r.old_edges), old_pairs=old_pairs, old_creased=_count(r.old_creased),
        old_values=None if old_pairs is None else _texts(r.old_values, r.old_value_count),
        kept=_count(r.kept), statement_pairs=_count(r.statement_pairs), mesh_name=_text(r.mesh_name),
        value=_text(r.value), keep=bool(r.keep), dry_run=bool(r.dry_run), strict=bool(r.strict),
        force=bool(r.force), scene_changed=bool(r.scene_changed), in_place=bool(r.in_place),
        warnings=_warnings(r.warnings, r.warning_count), candidates=_meshes(r.candidates, r.candidate_count),
        up_to_date=bool(r.up_to_date), mesh_faces=_count(r.mesh_faces), system_error=r.system_error,
        hard_edges=_edge_flags(r.hard_edges.contents) if r.hard_edges else None,
        scene_cloned=bool(r.scene_cloned))


Struct = TypeVar("Struct", bound=ctypes.Structure)
Report = TypeVar("Report")


def _take(pointer: "ctypes._Pointer[Struct]", convert: Callable[[Struct], Report],
          free: Callable[["ctypes._Pointer[Struct]"], None]) -> Optional[Report]:
    """The Python copy of a report the library made, which is then freed; None for no report."""
    if not pointer:
        return None
    try:
        return convert(pointer.contents)
    finally:
        free(pointer)


def _fail(code: int, export: str, message: Optional[str], error: Optional[str], report: object,
          filename: Optional[PathArg], filename2: Optional[PathArg] = None, system_error: int = 0) -> NoReturn:
    """Raises the exception for a failure code, with the library's words for it."""
    if message is None:
        # No report: memory ran out for it. The code's own words.
        message = error_text(code)
    raise errors.error_class(code, export, error)(code, message, export, filename, filename2, error, report,
                                                 system_error)


def _option_text(value: Union[str, bytes], what: str) -> bytes:
    encoded = value.encode("utf-8") if isinstance(value, str) else bytes(value)
    if b"\0" in encoded:
        raise ValueError("embedded null byte in %s %r" % (what, value))
    return encoded


ValueArg = Union[str, bytes, int, float, decimal.Decimal]


def crease_value_text(value: ValueArg) -> str:
    """The crease value as the text the library takes: a number in decimal notation, or a text as it is.

    An int is written in digits; a float or a Decimal in positional decimal
    notation, never with an exponent (2.5 gives "2.5", 1e-05 gives
    "0.00001", 1e+16 gives "10000000000000000"), the float by its shortest
    repr. A text is passed unchanged, so the library judges it as the
    program judges --value: "1e3" is no decimal number and is refused.
    """
    if isinstance(value, bool):
        raise TypeError("value must be a number or a decimal text, not a bool")
    if isinstance(value, str):
        return value
    if isinstance(value, bytes):
        return value.decode("utf-8", "replace")
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, float):
        value = decimal.Decimal(repr(value))
    if isinstance(value, decimal.Decimal):
        # "f": positional, every digit kept; NaN and Infinity stay words the library refuses.
        return format(value, "f")
    raise TypeError("value must be a number or a decimal text, not %s" % type(value).__name__)


# The failures about the mesh, and those about an option rather than a file.
_MESH_ERRORS = ("mesh-unreadable", "no-crease-edges", "too-many-groups", "not-an-obj", "no-smoothing",
                "no-smoothing-groups", "no-normals")

# The sources of hard and soft edges, by the names the program's --from takes.
_SOURCES = {"auto": _capi.PELLANDO_HARD_EDGES_AUTO,
            "smoothing-groups": _capi.PELLANDO_HARD_EDGES_SMOOTHING_GROUPS,
            "normals": _capi.PELLANDO_HARD_EDGES_NORMALS}


def _source(value: Optional[str], what: str) -> int:
    if value is None:
        return _capi.PELLANDO_HARD_EDGES_AUTO
    if value not in _SOURCES:
        raise ValueError('%s must be "auto", "smoothing-groups" or "normals", not %r' % (what, value))
    return _SOURCES[value]
_OPTION_ERRORS = ("invalid-value", "invalid-options", "no-memory")


def transfer_creases(mesh: PathArg, scene: PathArg, *, smoothing_groups: bool = False, dry_run: bool = False,
                     strict: bool = False, force: bool = False, mesh_name: Optional[Union[str, bytes]] = None,
                     value: Optional[ValueArg] = None, keep: bool = False,
                     hard_edges: Optional[str] = None) -> CreaseReport:
    """Writes the edges where the groups of an OBJ mesh meet into a Maya ASCII scene's crease statement.

    What ``pellando creases`` does, with the same rules, report and words.
    The crease edges are the edges where the mesh's groups (or smoothing
    groups) meet and its open border; they are looked up in the edge list of
    the scene's mesh node and written into its crease statement; every other
    line of the scene stays.

    Args:
        mesh: the Wavefront OBJ file, only read.
        scene: the Maya ASCII (.ma) file, rewritten (not in a dry run).
        smoothing_groups: group the faces by their smoothing group lines
            ("s ...") instead of their group lines ("g ...").
        dry_run: read and report only: no file is written or created.
        strict: every warning refuses the write.
        force: write although the vertex counts differ or the scene's mesh is
            an intermediate object (both then warnings).
        mesh_name: the mesh node to write into: its name ("pCubeShape1"), its
            parent's ("pCube1"), or "parent|name"; None: the one GetCreases
            writes into (that of the scene's last edge list).
        value: the crease value of every crease edge: a non-negative number
            or decimal text ("2", "2.5"); None: 1000, as GetCreases writes.
            See ``crease_value_text`` for how numbers become text.
        keep: keep the node's existing crease edges with their values where
            the new statement has none.
        hard_edges: also write the edges' hard and soft flags, in the same
            rewrite, as transfer_hard_edges does: "auto", "smoothing-groups"
            or "normals"; None writes the creases alone. The report's
            ``hard_edges`` then says what they were and became.

    Returns:
        The report (ok is True; on a dry run, what a real run would do). Its
        ``warnings`` say what a pipeline should know: crease edges that the
        scene's edge list lacks ("creases-dropped"), forced rules, a rewrite
        in place.

    Raises:
        MismatchError: refused, nothing written: the vertex counts differ,
            the scene's mesh is an intermediate object, or (strict) a
            warning; ``report`` holds what the run found.
        NoCreaseEdgesError, NoEdgeListError, TooManyGroupsError: the files'
            content (-4, -5, -16).
        NoSuchMeshError: mesh_name names no mesh node, or several.
        InvalidOptionError: value is no decimal number.
        RefusedError: (hard_edges) the mesh lacks the source asked for
            ("no-smoothing-groups", "no-normals"), unless force.
        NoSmoothingError: (hard_edges="auto") the mesh has neither.
        PellandoError: -1 the mesh or the scene cannot be read (``error``
            says which, ``filename`` is that file); -3 the scene cannot be
            written or another program changed it meanwhile; -23 the scene
            is the mesh.
        LibraryError: the tool library cannot be found or loaded.
        ValueError: hard_edges is none of its names.

    On every failure and refusal the scene is left exactly as it was.
    """
    source = _capi.PELLANDO_HARD_EDGES_NONE if hard_edges is None else _source(hard_edges, "hard_edges")
    options = _capi.PellandoCreaseOptions()
    library = _library()
    library.crease_options_init(ctypes.byref(options))
    options.smoothing_groups = int(bool(smoothing_groups))
    options.dry_run = int(bool(dry_run))
    options.strict = int(bool(strict))
    options.force = int(bool(force))
    options.keep = int(bool(keep))
    options.hard_edges = source
    # Kept alive until the call returns: the struct holds only their addresses.
    name_bytes = None if mesh_name is None else _option_text(mesh_name, "mesh_name")
    value_bytes = None if value is None else _option_text(value if isinstance(value, bytes)
                                                          else crease_value_text(value), "value")
    options.mesh_name = name_bytes
    options.value = value_bytes
    pointer = ctypes.POINTER(_capi.PellandoCreaseReport)()
    code = library.transfer_creases(_paths.encode(mesh), _paths.encode(scene), ctypes.byref(options),
                                    ctypes.byref(pointer))
    report = _take(pointer, _crease_report, library.free_crease_report)
    if report is not None and report.ok:
        return report
    if code > 0 and report is None:
        # Done, but memory ran out for the report alone.
        raise PellandoError(errors.NO_MEMORY, "the transfer was done (%d groups), but memory ran out for its "
                            "report" % code, "pellando_transfer_creases", scene, None, "no-memory")
    error = report.error if report is not None else None
    filename = mesh if error in _MESH_ERRORS else None if error in _OPTION_ERRORS else scene
    filename2 = mesh if error in ("scene-is-mesh", "vertex-counts-differ", "files-swapped") else None
    _fail(code, "pellando_transfer_creases", report.message if report is not None else None, error, report,
          filename, filename2, report.system_error if report is not None else 0)


def transfer_hard_edges(mesh: PathArg, scene: PathArg, *, source: Optional[str] = None, dry_run: bool = False,
                        strict: bool = False, force: bool = False,
                        mesh_name: Optional[Union[str, bytes]] = None) -> HardEdgeReport:
    """Carries an OBJ mesh's smoothing into the hard and soft edges of a Maya ASCII scene's mesh.

    What ``pellando hard-edges`` does, with the same rules, report and words.
    Each edge of the edge list of the scene's mesh node that two faces of
    the mesh share gets the flag Maya keeps as the third number of its
    triple: 0 (hard) where the two faces are in different smoothing groups,
    or either has none ("s off", "s 0", no "s" line before it); by normals,
    where at either end the two faces' corners name different normals. 1
    (soft) otherwise. An edge of one face, of more than two, or that the mesh
    lacks keeps its flag. Only those digits change; the scene keeps its size.

    Args:
        mesh: the Wavefront OBJ file, only read.
        scene: the Maya ASCII (.ma) file, rewritten (not in a dry run).
        source: "smoothing-groups", "normals", or None (or "auto"): the
            smoothing groups where the mesh has one other than "s off" and
            "s 0", else the normals.
        dry_run: read and report only: no file is written or created.
        strict: every warning refuses the write.
        force: write although the vertex counts differ, the scene's mesh is
            an intermediate object, or the mesh lacks the source asked for.
        mesh_name: the mesh node to write into, as for transfer_creases.

    Returns:
        The report (ok is True; on a dry run, what a real run would do). Its
        ``warnings`` include edges of the scene that the mesh lacks
        ("edges-unmatched").

    Raises:
        MismatchError: refused, nothing written: the vertex counts differ,
            the scene's mesh is an intermediate object, or (strict) a warning.
        RefusedError: the mesh lacks the source asked for ("no-smoothing-groups",
            "no-normals"): every edge would be hard.
        NoSmoothingError: the source was left to the library, and the mesh
            has neither smoothing groups nor normals.
        NoEdgeListError: the scene's mesh has no edge list.
        NoSuchMeshError: mesh_name names no mesh node, or several.
        PellandoError: -1 a file cannot be read; -3 the scene cannot be
            written; -23 the scene is the mesh.
        LibraryError: the tool library cannot be found or loaded.
        ValueError: source is none of its names.

    On every failure and refusal the scene is left exactly as it was.
    """
    chosen = _source(source, "source")
    options = _capi.PellandoHardEdgeOptions()
    library = _library()
    library.hard_edge_options_init(ctypes.byref(options))
    options.source = chosen
    options.dry_run = int(bool(dry_run))
    options.strict = int(bool(strict))
    options.force = int(bool(force))
    name_bytes = None if mesh_name is None else _option_text(mesh_name, "mesh_name")
    options.mesh_name = name_bytes
    pointer = ctypes.POINTER(_capi.PellandoHardEdgeReport)()
    code = library.transfer_hard_edges(_paths.encode(mesh), _paths.encode(scene), ctypes.byref(options),
                                       ctypes.byref(pointer))
    report = _take(pointer, _hard_edge_report, library.free_hard_edge_report)
    if report is not None and report.ok:
        return report
    if code == 0 and report is None:
        raise PellandoError(errors.NO_MEMORY, "the transfer was done, but memory ran out for its report",
                            "pellando_transfer_hard_edges", scene, None, "no-memory")
    error = report.error if report is not None else None
    filename = mesh if error in _MESH_ERRORS else None if error in _OPTION_ERRORS else scene
    filename2 = mesh if error in ("scene-is-mesh", "vertex-counts-differ", "files-swapped") else None
    _fail(code, "pellando_transfer_hard_edges", report.message if report is not None else None, error, report,
          filename, filename2, report.system_error if report is not None else 0)


def _obj_report(r: _capi.PellandoObjReport) -> ObjReport:
    warnings = _warnings(r.warnings, r.warning_count)
    read = r.faces != -1
    return ObjReport(
        ok=bool(r.ok), error=_text(r.error), message=_text(r.message), scene=_paths.decode(r.scene) or "",
        output=_paths.decode(r.output) or "", dry_run=bool(r.dry_run), force=bool(r.force),
        written=bool(r.written), up_to_date=bool(r.up_to_date), in_place=bool(r.in_place), mesh=_text(r.mesh),
        mesh_parent=_text(r.mesh_parent), mesh_line=_count(r.mesh_line), history_source=_text(r.history_source),
        groups="creases" if r.groups else "none", smoothing="hard-edges" if r.smoothing else "none",
        vertices=_count(r.vertices), faces=_count(r.faces), edges=_count(r.edges),
        tweaked_vertices=_count(r.tweaked_vertices), uvs=_count(r.uv_count),
        faces_without_uvs=_count(r.faces_without_uvs), creased_edges=_count(r.creased_edges),
        crease_values=_texts(r.crease_values, r.crease_value_count) if read else None,
        regions=_count(r.regions), creases_not_carried=_count(r.creases_not_carried),
        border_edges=_count(r.border_edges), hard_edges=_count(r.hard_edges),
        smoothing_groups=_count(r.smoothing_groups), faces_smoothing_off=_count(r.faces_smoothing_off),
        hard_edges_not_carried=_count(r.hard_edges_not_carried), holes=_count(r.holes),
        faces_with_holes=_count(r.faces_with_holes), bytes=_count(r.bytes), warnings=warnings,
        warning_codes=tuple(w.code for w in warnings), system_error=int(r.system_error),
        candidates=_meshes(r.candidates, r.candidate_count))


def scene_to_obj(scene: PathArg, output: PathArg, *, mesh_name: Optional[Union[str, bytes]] = None,
                 groups: str = "creases", smoothing: str = "hard-edges", uvs: bool = False,
                 dry_run: bool = False, force: bool = False) -> ObjReport:
    """Writes a Maya ASCII scene's mesh node as a Wavefront OBJ file: the way back.

    What ``pellando to-obj`` does, with the same rules, report and words:
    "v" lines (positions with their tweaks), with ``uvs`` "vt" lines (UV
    set 0), the faces in the node's order; "g crease_region_N" groups where
    creased edges bound the faces, "s N" smoothing groups where hard edges
    do ("s off" for a face whose every shared edge is hard). transfer_creases
    of the output into the scene then sets the same creased edges again, and
    transfer_hard_edges the same flags, but for what the warnings count.

    Args:
        scene: the Maya ASCII (.ma) file, only read.
        output: the OBJ file written (replaced in one step).
        mesh_name: the mesh node to read, as for transfer_creases; None for
            the one GetCreases writes into.
        groups: "creases" (crease regions as groups) or "none".
        smoothing: "hard-edges" (smoothing regions as smoothing groups) or "none".
        uvs: write UV set 0 too.
        dry_run: read and report only: no file is written or created.
        force: replace an existing output that was not written from a scene
            (else refused, "output-exists": its normals, materials and
            named groups would be lost).

    Returns:
        The report. Its ``warnings`` include faces with holes written without
        them ("holes-dropped"), and creases and hard edges the OBJ file cannot
        carry ("creases-not-carried", "hard-edges-not-carried").

    Raises:
        MeshFromHistoryError: the mesh node's geometry comes from its
            construction history (``history_source`` names the node).
        RefusedError: the mesh node has no faces ("no-faces"), or the output
            exists and was not written from a scene ("output-exists"; its
            first line is not "# NAME, from a Maya ASCII scene").
        NoSuchMeshError: mesh_name names no mesh node, or several.
        NoEdgeListError: no mesh_name, and the scene's last edge list is no mesh node's.
        WrongFileKindError: the scene is an OBJ mesh, an empty or a binary
            file; or an existing output is a Maya scene or a binary file.
        PellandoError: -1 the scene cannot be read, or its mesh node is cut
            short or inconsistent ("mesh-inconsistent", the message names the
            line); -3 the output cannot be written; -23 the output is the scene.
        LibraryError: the tool library cannot be found or loaded.
        ValueError: groups or smoothing is none of its names.

    On every failure and refusal the output is left exactly as it was.
    """
    if groups not in ("creases", "none"):
        raise ValueError("groups must be 'creases' or 'none', not %r" % (groups,))
    if smoothing not in ("hard-edges", "none"):
        raise ValueError("smoothing must be 'hard-edges' or 'none', not %r" % (smoothing,))
    options = _capi.PellandoObjOptions()
    library = _library()
    library.obj_options_init(ctypes.byref(options))
    options.groups = int(groups == "creases")
    options.smoothing = int(smoothing == "hard-edges")
    options.uvs = int(bool(uvs))
    options.dry_run = int(bool(dry_run))
    options.force = int(bool(force))
    name_bytes = None if mesh_name is None else _option_text(mesh_name, "mesh_name")
    options.mesh_name = name_bytes
    pointer = ctypes.POINTER(_capi.PellandoObjReport)()
    code = library.scene_to_obj(_paths.encode(scene), _paths.encode(output), ctypes.byref(options),
                                ctypes.byref(pointer))
    report = _take(pointer, _obj_report, library.free_obj_report)
    if report is not None and report.ok:
        return report
    if code == 0 and report is None:
        raise PellandoError(errors.NO_MEMORY, "the OBJ file was written, but memory ran out for its report",
                            "pellando_scene_to_obj", output, None, "no-memory")
    error = report.error if report is not None else None
    written_to = error in ("output-unwritable", "output-changed", "no-room", "interrupted", "output-is-input")
    if error in ("not-an-obj", "output-exists"):
        written_to = True
    _fail(code, "pellando_scene_to_obj", report.message if report is not None else None, error, report,
          output if written_to else scene, scene if error == "output-is-input" else None,
          report.system_error if report is not None else 0)


def list_meshes(scene: PathArg) -> List[SceneMesh]:
    """The mesh nodes of a Maya ASCII scene, in file order, as ``pellando meshes`` lists them.

    Only reads the scene. Use it to choose the ``mesh_name`` of
    transfer_creases: ``addressed`` marks the node written into without one.

    Raises:
        PellandoError: -1 the scene cannot be opened or read.
        LibraryError: the tool library cannot be found or loaded.
    """
    library = _library()
    pointer = ctypes.POINTER(_capi.PellandoMeshList)()
    code = library.list_meshes(_paths.encode(scene), ctypes.byref(pointer))
    taken = _take(pointer, lambda l: (_meshes(l.meshes, l.count), _text(l.error), _text(l.message),
                                      int(l.system_error)), library.free_mesh_list)
    if code == 0 and taken is not None:
        return list(taken[0])
    _, error, message, system_error = taken if taken is not None else ((), None, None, 0)
    _fail(code, "pellando_list_meshes", message, error, None, scene, None, system_error)


def _smooth_report(r: _capi.PellandoSmoothReport) -> Tuple[SmoothReport, Optional[str], Optional[str], int]:
    return (SmoothReport(bool(r.written), bool(r.in_place), r.groups_made, r.groups_commented, r.lines_dropped,
                         r.references_cut, r.lines_kept, _warnings(r.warnings, r.warning_count),
                         bool(r.up_to_date), int(r.system_error)),
            _text(r.error), _text(r.message), int(r.system_error))


def smooth_to_groups(input: PathArg, output: Optional[PathArg] = None, *, force: bool = False) -> SmoothReport:
    """Turns the smoothing groups of a Wavefront OBJ file into groups; answers the counts of what changed.

    Each "s ..." line becomes a "g ..." line, the old group lines become
    comments, texture coordinate and normal lines are dropped, and so are
    the references into them ("f 1/1/1 2//2 3/3" becomes "f 1 2 3").

    Args:
        input: the OBJ file to read.
        output: the OBJ file to write; None rewrites the input in place. A
            path that names the input under another spelling is refused.
        force: write although the input has no smoothing group lines (its
            groups would become comments), and replace an existing output
            that this rewrite did not write (its first line is not its
            header: an OBJ file of one's own); without it, RefusedError.

    Raises:
        RefusedError: the input has no smoothing group lines (-20,
            "no-smoothing-groups"), or an existing output was not written by
            this rewrite ("output-exists"); nothing was written.
        PellandoError: -1 the input cannot be opened or read; -3 the output
            cannot be written (it was left as it was); -23 the output is the
            input under another name.
        LibraryError: the tool library cannot be found or loaded.
    """
    library = _library()
    pointer = ctypes.POINTER(_capi.PellandoSmoothReport)()
    code = library.smooth_to_groups(_paths.encode(input), None if output is None else _paths.encode(output),
                                    _capi.PELLANDO_SMOOTH_FORCE if force else 0, ctypes.byref(pointer))
    taken = _take(pointer, _smooth_report, library.free_smooth_report)
    if code == 0 and taken is not None:
        return taken[0]
    report, error, message, system_error = taken if taken is not None else (None, None, None, 0)
    written_to = input if output is None else output
    concerned = input if error in ("input-unreadable", "no-smoothing-groups") else written_to
    if error == "not-an-obj" and message is not None and message.startswith("the input "):
        concerned = input
    _fail(code, "pellando_smooth_to_groups", message, error, report, concerned,
          input if error == "output-is-input" else None, system_error)


def _swap_report(r: _capi.PellandoSwapReport) -> Tuple[SwapReport, Optional[str], Optional[str], int]:
    return (SwapReport(bool(r.written), bool(r.in_place), r.source_vertices, r.target_vertices, r.lines_kept,
                       r.comments_dropped, _warnings(r.warnings, r.warning_count), bool(r.up_to_date),
                       int(r.system_error)),
            _text(r.error), _text(r.message), int(r.system_error))


def swap_vertices(source: PathArg, target: PathArg, *, force: bool = False) -> SwapReport:
    """Puts the vertex positions of one OBJ file into another of the same vertex count; answers the counts.

    The target's vertex lines are replaced by the source's, in order; its
    other statements stay, its comments go. Source and target the same file
    (under any name) is refused unless ``force``: no position would change,
    and the file's comments would go.

    Raises:
        PellandoError: -1 nothing was changed: a file cannot be read or the
            two do not fit (``error``: "source-unreadable",
            "no-source-vertices", "target-unreadable", "vertex-counts-differ",
            "nothing-else-in-target"); -3 the target cannot be written.
            ``filename`` is the file concerned (the source for the source's
            failures, else the target).
        RefusedError: -20 source and target are the same file, without
            ``force`` (``error``: "source-is-target"); nothing was written.
        LibraryError: the tool library cannot be found or loaded.
    """
    library = _library()
    pointer = ctypes.POINTER(_capi.PellandoSwapReport)()
    code = library.swap_vertices(_paths.encode(source), _paths.encode(target),
                                 _capi.PELLANDO_SWAP_FORCE if force else 0, ctypes.byref(pointer))
    taken = _take(pointer, _swap_report, library.free_swap_report)
    if code == 0 and taken is not None:
        return taken[0]
    report, error, message, system_error = taken if taken is not None else (None, None, None, 0)
    if error in ("source-unreadable", "no-source-vertices") or (
            error == "not-an-obj" and message is not None and message.startswith("the source ")):
        _fail(code, "pellando_swap_vertices", message, error, report, source, None, system_error)
    _fail(code, "pellando_swap_vertices", message, error, report, target,
          source if error == "vertex-counts-differ" else None, system_error)


def error_text(code: int) -> str:
    """A result code of the tool library in words."""
    return _text(_library().error_text(code)) or ""


def export_result_text(export: str, result: float) -> Optional[str]:
    """What an export of the plug-in library (pellando.plugin) means by a result, in words; None for a result
    the export does not answer."""
    return _text(_library().export_result_text(export.encode("ascii"), float(result)))


def version() -> str:
    """The release of the tool library in use ("1.1.0")."""
    return _text(_library().tools_version()) or ""


def api_level() -> int:
    """The interface level of the tool library in use (1 or later)."""
    return int(_library().api_level())

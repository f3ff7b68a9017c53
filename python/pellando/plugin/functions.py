"""The plug-in library's nine exports under Python names, with failures raised as exceptions."""

import ctypes
import math
import os
import threading
from typing import Callable, Dict, List, NoReturn, Optional, Type, Union, overload

from .. import _paths, errors
from ..errors import LibraryError, PathArg
from ..library import PLUGIN, Loader

# The plug-in library's result codes (enum PellandoResult of pellando.h).
OK = 0
FAILED = -1
NULL_POINTER = -2
CANNOT_WRITE = -3
END_OF_LISTING = -3
NO_CREASE_EDGES = -4
NO_EDGE_LIST = -5
CREASES_NULL_POINTER = -7
TOO_MANY_GROUPS = -16

# The exports, all of the plug-in call shape float f(const char*, double, char*).
EXPORTS = PLUGIN.required

# A bound export: called with (text, number, buffer), answers the float result.
Export = Callable[..., float]

# GetFile copies a whole entry name with its NUL: at most 260 bytes on
# Windows, 256 on POSIX systems.
_NAME_BUFFER_SIZE = 260

# The library keeps one folder listing for the whole process.
_listing_lock = threading.Lock()


class _Exports:
    """The nine exports of a loaded plug-in library as ctypes functions."""

    def __init__(self, path: str, handle: ctypes.CDLL) -> None:
        self.path = path
        self.exports = {}  # type: Dict[str, Export]
        for name in EXPORTS:
            function = getattr(handle, name)
            function.argtypes = (ctypes.c_char_p, ctypes.c_double, ctypes.c_char_p)
            function.restype = ctypes.c_float
            self.exports[name] = function


_loader = Loader(PLUGIN, _Exports)


def load(path: Optional[PathArg] = None) -> str:
    """Loads the plug-in library and binds its exports; answers its path.

    With a path, that library file is loaded; it replaces one loaded before.
    Without one, the library in use is kept, and if there is none it is found
    as the first call of any function finds it: the file named by the
    PELLANDO_PLUGIN_LIBRARY environment variable, else the library installed
    beside the package (in its folder, two folders up, on Windows
    <prefix>/bin).

    Raises LibraryError when the library cannot be found or loaded, when it
    is of another bitness than this Python (the plug-in DLL that Orvex loads
    is 32-bit: it loads into a 32-bit Python only), or when the file lacks
    one of the nine exports.
    """
    return _loader.load(path)


Buffer = Union[PathArg, "ctypes.Array[ctypes.c_char]", None]


def call(export: str, text: Optional[PathArg] = None, number: float = 0.0, buffer: Buffer = None) -> float:
    """Calls an export as a host calls it; answers its float result unchanged.

    For host developers who test their calls: no result is turned into an
    exception. ``text`` and ``buffer`` are paths (str, bytes, os.PathLike,
    encoded as the other functions encode them) or None for a null pointer;
    ``buffer`` may also be a ctypes character buffer that the export writes
    into (GetFile: 260 bytes, ``ctypes.create_string_buffer(260)``).

        pellando.plugin.call("GetCreases", "mesh.obj", 1, "scene.ma")  # 3.0
    """
    if export not in EXPORTS:
        raise ValueError("%r is no export of the plug-in library (%s)" % (export, ", ".join(EXPORTS)))
    encoded_text = None if text is None else _paths.encode(text)
    if buffer is None or isinstance(buffer, ctypes.Array):
        argument = buffer  # type: Union[bytes, ctypes.Array[ctypes.c_char], None]
    else:
        argument = _paths.encode(buffer)
    return float(_loader.get().exports[export](encoded_text, float(number), argument))


def _call(name: str, text: Optional[bytes], number: float = 0.0,
          buffer: Union[bytes, "ctypes.Array[ctypes.c_char]", None] = None) -> int:
    """Calls an export; answers its result as a whole number."""
    result = _loader.get().exports[name](text, number, buffer)
    if not math.isfinite(result) or result != int(result):
        raise LibraryError("%s answered %r, which is no result code of the Pellando library"
                           % (name, result))
    return int(result)


def meaning(export_name: str, code: float) -> str:
    """What an export means by a result it answered, in words: the library's own (its table of answers).

    The words come from the tool library, which holds that table; where it
    cannot be loaded, the export and the code are all there is to say.
    """
    from .. import tools  # the top level, which loads the tool library
    try:
        words = tools.export_result_text(export_name, code)
    except LibraryError:
        words = None
    return words if words is not None else "%s answered %g" % (export_name, code)


def _raise(code: int, export_name: str, filename: Optional[PathArg] = None,
           filename2: Optional[PathArg] = None) -> NoReturn:
    """Raises the exception for an export's failure code, with its meaning in words."""
    meaning_ = meaning(export_name, code)
    cls = _CREASES_CLASSES.get(code, errors.PellandoError) if export_name == "GetCreases" else errors.PellandoError
    raise cls(code, meaning_, export_name, filename, filename2)


def version() -> int:
    """The library's version number: 3 for the Windows DLL, 20 for the POSIX library."""
    return _call("Version", None, 0.0, None)




# GetCreases's failures about the files' content have their own classes.
_CREASES_CLASSES = {
    NO_CREASE_EDGES: errors.NoCreaseEdgesError,
    NO_EDGE_LIST: errors.NoEdgeListError,
    TOO_MANY_GROUPS: errors.TooManyGroupsError,
}  # type: Dict[int, Type[errors.PellandoError]]


def transfer_creases(mesh: PathArg, scene: PathArg, smoothing_groups: bool = False) -> int:
    """Writes the edges where the groups of an OBJ mesh meet into a Maya ASCII scene: GetCreases.

    The plug-in's call, as Orvex makes it: none of the pellando program's
    safety rules (a mesh whose vertex count differs, an intermediate scene
    mesh) and no report; pellando.transfer_creases has both.

    The crease edges are the edges where the mesh's groups meet and their
    open borders. The scene's last crease statement is replaced by one that
    gives each of them, numbered as in the scene's last edge list, the
    value 1000; every other line of the scene stays.

    Args:
        mesh: the Wavefront OBJ file, only read.
        scene: the Maya ASCII (.ma) file, rewritten in place.
        smoothing_groups: group the faces by their smoothing group lines
            ("s ...") instead of their group lines ("g ...").

    Returns:
        The number of groups of the mesh (1 to 8191).

    Raises:
        PellandoError: code -1 when the mesh or the scene cannot be opened or
            read (filename is the mesh, filename2 the scene); -3 when the
            scene cannot be written (filename is the scene).
        NoCreaseEdgesError: -4, the mesh has no crease edges.
        NoEdgeListError: -5, the scene has neither an edge list nor a crease
            statement.
        TooManyGroupsError: -16, the mesh has more than 8191 groups.
        LibraryError: the library cannot be found or loaded.

    On every failure the scene is left exactly as it was.
    """
    code = _call("GetCreases", _paths.encode(mesh), 1.0 if smoothing_groups else 0.0, _paths.encode(scene))
    if code == FAILED:
        # The library does not say which of the two it could not read.
        _raise(code, "GetCreases", mesh, scene)
    if code in (CANNOT_WRITE, NO_EDGE_LIST):
        _raise(code, "GetCreases", scene)
    if code < 0:
        _raise(code, "GetCreases", mesh)
    return code




def smooth_to_groups(input: PathArg, output: Optional[PathArg] = None) -> None:
    """Turns the smoothing groups of a Wavefront OBJ file into groups.

    Each "s ..." line becomes a "g ..." line, the old group lines become
    comments, texture coordinate and normal lines are dropped, and so are
    the references into them: faces and lines keep their vertex numbers
    alone ("f 1/1/1 2//2 3/3" becomes "f 1 2 3").

    Args:
        input: the OBJ file to read.
        output: the OBJ file to write; None (the default) rewrites the input
            in place.

    Raises:
        PellandoError: code -1 when the input cannot be opened or read
            (filename is the input); -3 when the output cannot be written
            (filename is the output), which is then left as it was.
        LibraryError: the library cannot be found or loaded.
    """
    target = input if output is None else output
    code = _call("SmoothtoGroupOBJ", _paths.encode(input), 0.0, _paths.encode(target))
    if code < 0:
        _raise(code, "SmoothtoGroupOBJ",
               target if code == CANNOT_WRITE else input)




def swap_vertices(source: PathArg, target: PathArg) -> None:
    """Puts the vertex positions of one OBJ file into another of the same vertex count.

    The target's vertex lines are replaced by the source's, in order; its
    other statements (faces, groups, texture coordinates...) stay.

    Args:
        source: the OBJ file whose "v " lines are taken, only read.
        target: the OBJ file rewritten in place; may be the source.

    Raises:
        PellandoError: code -1, with filename the target and filename2 the
            source, when the target was left as it was (see the meaning).
        LibraryError: the library cannot be found or loaded.
    """
    code = _call("SwapVertices", _paths.encode(source), 0.0, _paths.encode(target))
    if code < 0:
        _raise(code, "SwapVertices", target, source)




@overload
def list_folder(folder: Union[bytes, "os.PathLike[bytes]"]) -> List[bytes]: ...  # noqa: E704


@overload
def list_folder(folder: Union[str, "os.PathLike[str]"]) -> List[str]: ...  # noqa: E704


def list_folder(folder: PathArg) -> Union[List[str], List[bytes]]:
    """The names of the entries of a folder, as os.listdir gives them.

    Files and subfolders alike, in the order the platform lists them; "."
    and ".." are left out. Names are bytes when the folder is given as
    bytes, else str (decoded like os.fsdecode).

    The library keeps one listing for the whole process: this function
    opens it, reads it to the end and closes it (also on a failure) under a
    lock, so calls from several threads take turns.

    Raises:
        PellandoError: code -1 when the folder cannot be opened for listing.
        LibraryError: the library cannot be found or loaded.
    """
    encoded = _paths.encode(folder)
    names = []  # type: List[bytes]
    name = ctypes.create_string_buffer(_NAME_BUFFER_SIZE)
    with _listing_lock:
        code = _call("OpenFolder", encoded)
        if code < 0:
            _raise(code, "OpenFolder", folder)
        try:
            while True:
                code = _call("GetFile", None, 0.0, name)
                if code == END_OF_LISTING:
                    break
                if code < 0:
                    # Another user of the library in this process closed the listing.
                    _raise(code, "GetFile", folder)
                if name.value not in (b".", b".."):
                    names.append(name.value)
        finally:
            _call("CloseFolder", None)
    if isinstance(os.fspath(folder), bytes):
        return names
    return [os.fsdecode(entry) for entry in names]




def delete_file(path: PathArg) -> None:
    """Deletes a file (on POSIX systems also an empty folder).

    Raises:
        PellandoError: code -1 when it cannot be deleted (missing, a folder
            that is not empty, not permitted).
        LibraryError: the library cannot be found or loaded.
    """
    code = _call("FileDelete", _paths.encode(path))
    if code < 0:
        _raise(code, "FileDelete", path)




def empty_folder(folder: PathArg) -> None:
    """Deletes the files directly in a folder whose names have an extension.

    An entry whose name holds a "." that is not its last character goes
    ("a.obj", ".hidden"); one without ("README", "sub") stays. Subfolders
    are never entered. An entry that cannot be deleted stays and the others
    still go: that is not a failure.

    Raises:
        PellandoError: code -1 when the folder cannot be opened (nothing was
            deleted).
        LibraryError: the library cannot be found or loaded.
    """
    code = _call("EmptyFolder", _paths.encode(folder))
    if code < 0:
        _raise(code, "EmptyFolder", folder)


# The failure codes each export's words cover, by export (checked against
# include/pellando.h by the tests).

"""Finding Pellando's two libraries, checking that they fit this Python, and loading them.

The package uses two libraries, found the same way:

- the tool library (``libpellando.so``, ``pellando.dll``,
  ``libpellando.dylib``), whose C API the package's top level runs;
- the plug-in library (``libPellandoDLL.so``, ``libPellandoDLL03.dll``,
  ``PellandoDLL.dylib``), whose nine exports ``pellando.plugin`` calls.

Before a file is loaded, its header (ELF, PE or Mach-O) is read: a library
of another bitness than the interpreter's cannot be loaded, and the error
says so instead of the loader's own words.
"""

import ctypes
import os
import struct
import sys
import threading
from typing import Callable, FrozenSet, Generic, List, Mapping, NamedTuple, Optional, Sequence, TypeVar

from .errors import LibraryError, PathArg

# The bitness of this interpreter: 32 or 64.
PYTHON_BITS = struct.calcsize("P") * 8

_PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))


class Kind(NamedTuple):
    """One of the two libraries: what it is called, where it is named, what it must have."""

    title: str                     # "tool library", in messages
    variable: str                  # the environment variable that names its file
    names: Mapping[str, str]       # its file name by platform ("win32", "darwin", other)
    loader: str                    # the function that loads it ("pellando.load")
    required: Sequence[str]        # symbols it must have
    other_kind: str                # what the file is when it has the other library's symbols instead
    other_symbol: str


TOOLS = Kind("tool library", "PELLANDO_LIBRARY",
             {"win32": "pellando.dll", "darwin": "libpellando.dylib", "": "libpellando.so"},
             "pellando.load", ("pellando_transfer_creases", "pellando_tools_api_level"),
             "the plug-in library (PELLANDO_PLUGIN_LIBRARY or pellando.plugin.load names that one)",
             "GetCreases")

PLUGIN = Kind("plug-in library", "PELLANDO_PLUGIN_LIBRARY",
              {"win32": "libPellandoDLL03.dll", "darwin": "PellandoDLL.dylib", "": "libPellandoDLL.so"},
              "pellando.plugin.load", ("Version", "OpenFolder", "GetFile", "CloseFolder", "FileDelete",
                                       "EmptyFolder", "SmoothtoGroupOBJ", "SwapVertices", "GetCreases"),
              "the tool library (PELLANDO_LIBRARY or pellando.load names that one)",
              "pellando_transfer_creases")


def library_name(kind: Kind, platform: str = sys.platform) -> str:
    """The file name of a library on a platform (a value of sys.platform)."""
    return kind.names.get(platform, kind.names[""])


def candidates(kind: Kind, package_folder: str = _PACKAGE_FOLDER, platform: str = sys.platform) -> List[str]:
    """The places beside the package where a library may be installed, in order.

    The package's own folder; two folders up, where ``cmake --install`` and
    the release archives put it (the package in <prefix>/lib/python/pellando,
    the library in <prefix>/lib); and on Windows <prefix>/bin, where the DLLs
    go.
    """
    folders = [package_folder, os.path.join(package_folder, os.pardir, os.pardir)]
    if platform == "win32":
        folders.append(os.path.join(package_folder, os.pardir, os.pardir, os.pardir, "bin"))
    name = library_name(kind, platform)
    return [os.path.normpath(os.path.join(folder, name)) for folder in folders]


def find(kind: Kind, package_folder: str = _PACKAGE_FOLDER, platform: str = sys.platform,
         environ: Mapping[str, str] = os.environ) -> str:
    """The path of the library to load when none was given: its variable, else beside the package."""
    named = environ.get(kind.variable)
    if named:
        # The user chose this one: a wrong path is an error, not a reason to
        # quietly take another library.
        if not os.path.isfile(named):
            raise LibraryError("%s names %s, which is not a file" % (kind.variable, named))
        return named
    places = candidates(kind, package_folder, platform)
    for place in places:
        if os.path.isfile(place):
            return place
    raise LibraryError(
        "cannot find the Pellando %s %s: %s(path) was not called, %s is not set, and it is not in %s"
        % (kind.title, library_name(kind, platform), kind.loader, kind.variable,
           ", ".join(os.path.dirname(place) for place in places)))


class Binary(NamedTuple):
    """What a library file's header says: its format and the bitness of the code it holds."""

    format: str            # "ELF", "PE", "Mach-O"
    bits: FrozenSet[int]   # {32}, {64}, or both for a universal Mach-O file
    machine: str           # the processor, in words ("x86-64", "i386", ...)


_PE_MACHINES = {0x14c: (32, "i386"), 0x8664: (64, "x86-64"), 0xaa64: (64, "ARM64"), 0x1c4: (32, "ARM")}
_ELF_MACHINES = {3: "i386", 62: "x86-64", 40: "ARM", 183: "AArch64"}
_MACHO_CPUS = {7: "i386", 0x01000007: "x86-64", 12: "ARM", 0x0100000c: "arm64", 18: "PowerPC",
               0x01000012: "PowerPC 64"}
_MACHO_ABI64 = 0x01000000


def read_binary(path: PathArg) -> Optional[Binary]:
    """The format and bitness of a library file from its header; None for a file of no format known here."""
    with open(path, "rb") as file:
        head = file.read(64)
        if head[:4] == b"\x7fELF" and len(head) >= 20:
            bits = {1: 32, 2: 64}.get(head[4])
            if bits is None:
                return None
            order = "<" if head[5] == 1 else ">"
            machine = struct.unpack(order + "H", head[18:20])[0]
            return Binary("ELF", frozenset((bits,)), _ELF_MACHINES.get(machine, "machine %d" % machine))
        if head[:2] == b"MZ" and len(head) >= 64:
            offset = struct.unpack("<I", head[0x3c:0x40])[0]
            file.seek(offset)
            pe = file.read(6)
            if len(pe) < 6 or pe[:4] != b"PE\0\0":
                return None
            machine = struct.unpack("<H", pe[4:6])[0]
            if machine not in _PE_MACHINES:
                return None
            bits, name = _PE_MACHINES[machine]
            return Binary("PE", frozenset((bits,)), name)
        if len(head) >= 8:
            magic = head[:4]
            if magic in (b"\xfe\xed\xfa\xce", b"\xce\xfa\xed\xfe", b"\xfe\xed\xfa\xcf", b"\xcf\xfa\xed\xfe"):
                order = ">" if magic[0] == 0xfe else "<"
                cpu = struct.unpack(order + "I", head[4:8])[0]
                bits = 64 if magic in (b"\xfe\xed\xfa\xcf", b"\xcf\xfa\xed\xfe") else 32
                return Binary("Mach-O", frozenset((bits,)), _MACHO_CPUS.get(cpu, "CPU type %d" % cpu))
            if magic == b"\xca\xfe\xba\xbe":
                # A universal file: the code of several processors, each with its bitness.
                count = struct.unpack(">I", head[4:8])[0]
                if not 0 < count <= 8:  # not Mach-O (a Java class file starts the same way)
                    return None
                file.seek(8)
                table = file.read(20 * count)
                if len(table) < 20 * count:
                    return None
                cpus = [struct.unpack(">I", table[20 * i:20 * i + 4])[0] for i in range(count)]
                return Binary("Mach-O", frozenset(64 if cpu & _MACHO_ABI64 else 32 for cpu in cpus),
                              " and ".join(_MACHO_CPUS.get(cpu, "CPU type %d" % cpu) for cpu in cpus))
    return None


def check_bits(path: str, python_bits: int = PYTHON_BITS) -> None:
    """Raises LibraryError when the library file holds code of another bitness than this Python's.

    Raises OSError when the file cannot be read.
    """
    binary = read_binary(path)
    if binary is None or python_bits in binary.bits:
        return  # the loader says what is wrong with a file of another kind
    bits = min(binary.bits)
    raise LibraryError("a %d-bit library cannot be loaded into a %d-bit Python: %s (%s, %s); "
                       "a %d-bit Python needs a %d-bit build of it"
                       % (bits, python_bits, path, binary.format, binary.machine, python_bits, python_bits))


def open_library(kind: Kind, path: str) -> ctypes.CDLL:
    """Loads a library file after checking its bitness and its symbols.

    Every function of both libraries has the platform's default C calling
    convention (cdecl on 32-bit Windows too), which is why they are opened
    with CDLL everywhere, never WinDLL.
    """
    try:
        check_bits(path)
    except OSError as failure:
        raise LibraryError("cannot load the Pellando %s %s: %s" % (kind.title, path, failure.strerror or failure)) \
            from None
    try:
        handle = ctypes.CDLL(path)
    except OSError as failure:
        raise LibraryError("cannot load the Pellando %s %s: %s (this Python is %d-bit)"
                           % (kind.title, path, failure, PYTHON_BITS)) from None
    for symbol in kind.required:
        if not hasattr(handle, symbol):
            if hasattr(handle, kind.other_symbol):
                raise LibraryError("%s is not the Pellando %s but %s" % (path, kind.title, kind.other_kind))
            raise LibraryError("%s is not the Pellando %s: it has no function %s" % (path, kind.title, symbol))
    return handle


Bound = TypeVar("Bound")


class Loader(Generic[Bound]):
    """The library of one kind in use in this process, loaded once, on first use or by ``load``."""

    def __init__(self, kind: Kind, bind: Callable[[str, ctypes.CDLL], Bound]) -> None:
        self.kind = kind
        self._bind = bind
        self._lock = threading.Lock()
        self._path = None  # type: Optional[str]
        self._bound = None  # type: Optional[Bound]

    def load(self, path: Optional[PathArg] = None) -> str:
        """Loads the library (a file given, else the one in use, else the one found); answers its path."""
        with self._lock:
            if path is None:
                if self._path is not None:
                    return self._path
                chosen = find(self.kind)
            else:
                chosen = os.fsdecode(path)
            # An absolute path: the loader must not search its own folders for it.
            absolute = os.path.abspath(chosen)
            bound = self._bind(absolute, open_library(self.kind, absolute))
            self._path, self._bound = absolute, bound
            return absolute

    def get(self) -> Bound:
        """The bound library, loading it first if need be."""
        bound = self._bound
        if bound is None:
            self.load()
            bound = self._bound
        assert bound is not None
        return bound


__all__ = ["Kind", "TOOLS", "PLUGIN", "PYTHON_BITS", "Binary", "library_name", "candidates", "find", "read_binary",
           "check_bits", "open_library", "Loader"]

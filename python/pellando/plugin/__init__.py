"""The plug-in library's nine exports, for host developers who test their calls.

The plug-in library (libPellandoDLL03.dll, PellandoDLL, libPellandoDLL.so) is
what Orvex loads; this submodule calls its exports from Python as a host
does: ``call`` answers an export's float unchanged, and the functions below
give the exports Python names and raise PellandoError on a failure code.
Tools and pipelines use the package's top level instead (``pellando.transfer_creases``
and the others), which runs the tool library with the pellando program's
rules and reports.

    import pellando.plugin
    pellando.plugin.load("build/linux-x86_64/bin/libPellandoDLL.so")
    pellando.plugin.version()                                # 20 (POSIX) or 3 (Windows)
    pellando.plugin.call("GetCreases", "mesh.obj", 1, "scene.ma")   # 3.0, as a host sees it
    pellando.plugin.transfer_creases("mesh.obj", "scene.ma")  # 3, or PellandoError

The library is found as the top level finds the tool library, with its own
variable: ``load(path)``, else PELLANDO_PLUGIN_LIBRARY, else beside the package.
"""

from .functions import (CANNOT_WRITE, CREASES_NULL_POINTER, END_OF_LISTING, EXPORTS, FAILED, NO_CREASE_EDGES,
                        NO_EDGE_LIST, NULL_POINTER, OK, TOO_MANY_GROUPS, call, delete_file, empty_folder, list_folder,
                        load, smooth_to_groups, swap_vertices, transfer_creases, version)

__all__ = [
    "load", "call", "version", "transfer_creases", "smooth_to_groups", "swap_vertices", "list_folder",
    "delete_file", "empty_folder", "EXPORTS",
    "OK", "FAILED", "NULL_POINTER", "CANNOT_WRITE", "END_OF_LISTING", "NO_CREASE_EDGES", "NO_EDGE_LIST",
    "CREASES_NULL_POINTER", "TOO_MANY_GROUPS",
]

"""ctypes mirrors of the structs and functions of pellando_tools.h (API level 2).

Field for field, in the header's order and with its types: a test compiles
a C program against the header and compares every offset and size with
these (tests/test_capi_layout.py).
"""

import ctypes
from typing import Any

# The interface level these mirrors follow (PELLANDO_TOOLS_API_LEVEL).
API_LEVEL = 3

c_char_p_p = ctypes.POINTER(ctypes.c_char_p)


class PellandoWarning(ctypes.Structure):
    _fields_ = [
        ("code", ctypes.c_char_p),
        ("text", ctypes.c_char_p),
    ]


class PellandoSceneMesh(ctypes.Structure):
    _fields_ = [
        ("name", ctypes.c_char_p),
        ("parent", ctypes.c_char_p),
        ("line", ctypes.c_uint64),
        ("vertices", ctypes.c_int64),
        ("edges", ctypes.c_int64),
        ("creased", ctypes.c_uint64),
        ("crease_values", c_char_p_p),
        ("crease_value_count", ctypes.c_size_t),
        ("intermediate", ctypes.c_int),
        ("addressed", ctypes.c_int),
    ]


class PellandoMeshList(ctypes.Structure):
    _fields_ = [
        ("result", ctypes.c_int),
        ("error", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
        ("meshes", ctypes.POINTER(PellandoSceneMesh)),
        ("count", ctypes.c_size_t),
        # API level 2
        ("system_error", ctypes.c_int),
    ]


class PellandoCreaseOptions(ctypes.Structure):
    _fields_ = [
        ("size", ctypes.c_size_t),
        ("smoothing_groups", ctypes.c_int),
        ("dry_run", ctypes.c_int),
        ("strict", ctypes.c_int),
        ("force", ctypes.c_int),
        ("keep", ctypes.c_int),
        ("mesh_name", ctypes.c_char_p),
        ("value", ctypes.c_char_p),
        # API level 2
        ("hard_edges", ctypes.c_int),
    ]


# enum PellandoHardEdgeSource
PELLANDO_HARD_EDGES_NONE = 0
PELLANDO_HARD_EDGES_AUTO = 1
PELLANDO_HARD_EDGES_SMOOTHING_GROUPS = 2
PELLANDO_HARD_EDGES_NORMALS = 3


class PellandoEdgeFlags(ctypes.Structure):
    _fields_ = [
        ("source", ctypes.c_char_p),
        ("source_asked", ctypes.c_char_p),
        ("mesh_smoothing_groups", ctypes.c_int),
        ("mesh_normals", ctypes.c_int),
        ("hard_before", ctypes.c_int64),
        ("soft_before", ctypes.c_int64),
        ("hard_after", ctypes.c_int64),
        ("soft_after", ctypes.c_int64),
        ("other_flags", ctypes.c_int64),
        ("changed", ctypes.c_int64),
        ("border", ctypes.c_int64),
        ("non_manifold", ctypes.c_int64),
        ("unmatched", ctypes.c_int64),
        ("edge_by_edge", ctypes.c_int),
        ("size_kept", ctypes.c_int),
    ]


class PellandoHardEdgeOptions(ctypes.Structure):
    _fields_ = [
        ("size", ctypes.c_size_t),
        ("source", ctypes.c_int),
        ("dry_run", ctypes.c_int),
        ("strict", ctypes.c_int),
        ("force", ctypes.c_int),
        ("mesh_name", ctypes.c_char_p),
    ]


class PellandoCreaseReport(ctypes.Structure):
    _fields_ = [
        ("result", ctypes.c_int),
        ("ok", ctypes.c_int),
        ("error", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
        ("transferred", ctypes.c_int),
        ("export_result", ctypes.c_int64),
        ("meaning", ctypes.c_char_p),
        ("mesh", ctypes.c_char_p),
        ("scene", ctypes.c_char_p),
        ("grouping", ctypes.c_char_p),
        ("groups", ctypes.c_int64),
        ("mesh_vertices", ctypes.c_int64),
        ("crease_edges", ctypes.c_int64),
        ("scene_read", ctypes.c_int),
        ("scene_mesh_node", ctypes.c_char_p),
        ("scene_mesh_parent", ctypes.c_char_p),
        ("scene_mesh_intermediate", ctypes.c_int),
        ("scene_vertices", ctypes.c_int64),
        ("scene_edges", ctypes.c_int64),
        ("written", ctypes.c_int64),
        ("dropped", ctypes.c_int64),
        ("statement", ctypes.c_char_p),
        ("first_line", ctypes.c_int64),
        ("last_line", ctypes.c_int64),
        ("old_edges", ctypes.c_int64),
        ("old_pairs", ctypes.c_int64),
        ("old_creased", ctypes.c_int64),
        ("old_values", c_char_p_p),
        ("old_value_count", ctypes.c_size_t),
        ("kept", ctypes.c_int64),
        ("statement_pairs", ctypes.c_int64),
        ("mesh_name", ctypes.c_char_p),
        ("value", ctypes.c_char_p),
        ("keep", ctypes.c_int),
        ("dry_run", ctypes.c_int),
        ("strict", ctypes.c_int),
        ("force", ctypes.c_int),
        ("scene_changed", ctypes.c_int),
        ("in_place", ctypes.c_int),
        ("warnings", ctypes.POINTER(PellandoWarning)),
        ("warning_count", ctypes.c_size_t),
        ("candidates", ctypes.POINTER(PellandoSceneMesh)),
        ("candidate_count", ctypes.c_size_t),
        # API level 2
        ("up_to_date", ctypes.c_int),
        ("system_error", ctypes.c_int),
        ("mesh_faces", ctypes.c_int64),
        ("hard_edges", ctypes.POINTER(PellandoEdgeFlags)),
        ("scene_cloned", ctypes.c_int),
    ]


class PellandoHardEdgeReport(ctypes.Structure):
    _fields_ = [
        ("result", ctypes.c_int),
        ("ok", ctypes.c_int),
        ("error", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
        ("transferred", ctypes.c_int),
        ("meaning", ctypes.c_char_p),
        ("mesh", ctypes.c_char_p),
        ("scene", ctypes.c_char_p),
        ("mesh_vertices", ctypes.c_int64),
        ("mesh_faces", ctypes.c_int64),
        ("scene_read", ctypes.c_int),
        ("scene_mesh_node", ctypes.c_char_p),
        ("scene_mesh_parent", ctypes.c_char_p),
        ("scene_mesh_intermediate", ctypes.c_int),
        ("scene_vertices", ctypes.c_int64),
        ("scene_edges", ctypes.c_int64),
        ("flags", PellandoEdgeFlags),
        ("mesh_name", ctypes.c_char_p),
        ("dry_run", ctypes.c_int),
        ("strict", ctypes.c_int),
        ("force", ctypes.c_int),
        ("scene_changed", ctypes.c_int),
        ("in_place", ctypes.c_int),
        ("up_to_date", ctypes.c_int),
        ("system_error", ctypes.c_int),
        ("warnings", ctypes.POINTER(PellandoWarning)),
        ("warning_count", ctypes.c_size_t),
        ("candidates", ctypes.POINTER(PellandoSceneMesh)),
        ("candidate_count", ctypes.c_size_t),
        ("scene_cloned", ctypes.c_int),
    ]


class PellandoObjOptions(ctypes.Structure):
    _fields_ = [
        ("size", ctypes.c_size_t),
        ("mesh_name", ctypes.c_char_p),
        ("groups", ctypes.c_int),
        ("smoothing", ctypes.c_int),
        ("uvs", ctypes.c_int),
        ("dry_run", ctypes.c_int),
        ("force", ctypes.c_int),
    ]


class PellandoObjReport(ctypes.Structure):
    _fields_ = [
        ("result", ctypes.c_int),
        ("ok", ctypes.c_int),
        ("error", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
        ("scene", ctypes.c_char_p),
        ("output", ctypes.c_char_p),
        ("mesh", ctypes.c_char_p),
        ("mesh_parent", ctypes.c_char_p),
        ("mesh_line", ctypes.c_int64),
        ("history_source", ctypes.c_char_p),
        ("mesh_name", ctypes.c_char_p),
        ("groups", ctypes.c_int),
        ("smoothing", ctypes.c_int),
        ("uvs", ctypes.c_int),
        ("dry_run", ctypes.c_int),
        ("force", ctypes.c_int),
        ("written", ctypes.c_int),
        ("up_to_date", ctypes.c_int),
        ("in_place", ctypes.c_int),
        ("vertices", ctypes.c_int64),
        ("faces", ctypes.c_int64),
        ("edges", ctypes.c_int64),
        ("tweaked_vertices", ctypes.c_int64),
        ("uv_count", ctypes.c_int64),
        ("faces_without_uvs", ctypes.c_int64),
        ("creased_edges", ctypes.c_int64),
        ("crease_values", ctypes.POINTER(ctypes.c_char_p)),
        ("crease_value_count", ctypes.c_size_t),
        ("regions", ctypes.c_int64),
        ("creases_not_carried", ctypes.c_int64),
        ("border_edges", ctypes.c_int64),
        ("hard_edges", ctypes.c_int64),
        ("smoothing_groups", ctypes.c_int64),
        ("faces_smoothing_off", ctypes.c_int64),
        ("hard_edges_not_carried", ctypes.c_int64),
        ("holes", ctypes.c_int64),
        ("faces_with_holes", ctypes.c_int64),
        ("bytes", ctypes.c_int64),
        ("system_error", ctypes.c_int),
        ("warnings", ctypes.POINTER(PellandoWarning)),
        ("warning_count", ctypes.c_size_t),
        ("candidates", ctypes.POINTER(PellandoSceneMesh)),
        ("candidate_count", ctypes.c_size_t),
    ]


class PellandoSmoothReport(ctypes.Structure):
    _fields_ = [
        ("result", ctypes.c_int),
        ("ok", ctypes.c_int),
        ("error", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
        ("written", ctypes.c_int),
        ("in_place", ctypes.c_int),
        ("groups_made", ctypes.c_uint64),
        ("groups_commented", ctypes.c_uint64),
        ("lines_dropped", ctypes.c_uint64),
        ("references_cut", ctypes.c_uint64),
        ("lines_kept", ctypes.c_uint64),
        ("warnings", ctypes.POINTER(PellandoWarning)),
        ("warning_count", ctypes.c_size_t),
        # API level 2
        ("up_to_date", ctypes.c_int),
        ("system_error", ctypes.c_int),
    ]


class PellandoSwapReport(ctypes.Structure):
    _fields_ = [
        ("result", ctypes.c_int),
        ("ok", ctypes.c_int),
        ("error", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
        ("written", ctypes.c_int),
        ("in_place", ctypes.c_int),
        ("source_vertices", ctypes.c_uint64),
        ("target_vertices", ctypes.c_uint64),
        ("lines_kept", ctypes.c_uint64),
        ("comments_dropped", ctypes.c_uint64),
        ("warnings", ctypes.POINTER(PellandoWarning)),
        ("warning_count", ctypes.c_size_t),
        # API level 2
        ("up_to_date", ctypes.c_int),
        ("system_error", ctypes.c_int),
    ]


# The structs the tests check against the header, by their C names.
STRUCTS = (PellandoWarning, PellandoSceneMesh, PellandoMeshList, PellandoCreaseOptions, PellandoCreaseReport,
           PellandoEdgeFlags, PellandoHardEdgeOptions, PellandoHardEdgeReport, PellandoObjOptions,
           PellandoObjReport, PellandoSmoothReport, PellandoSwapReport)

# Flags of pellando_smooth_to_groups.
PELLANDO_SMOOTH_FORCE = 1
PELLANDO_SWAP_FORCE = 1


class Functions:
    """The tool library's functions with their C signatures."""

    def __init__(self, path: str, handle: ctypes.CDLL) -> None:
        self.path = path

        def bind(name: str, restype: Any, *argtypes: Any) -> Any:
            function = getattr(handle, name)
            function.restype = restype
            function.argtypes = argtypes
            return function

        P = ctypes.POINTER
        self.crease_options_init = bind("pellando_crease_options_init", None, P(PellandoCreaseOptions))
        self.transfer_creases = bind("pellando_transfer_creases", ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
                                     P(PellandoCreaseOptions), P(P(PellandoCreaseReport)))
        self.free_crease_report = bind("pellando_free_crease_report", None, P(PellandoCreaseReport))
        self.hard_edge_options_init = bind("pellando_hard_edge_options_init", None, P(PellandoHardEdgeOptions))
        self.transfer_hard_edges = bind("pellando_transfer_hard_edges", ctypes.c_int, ctypes.c_char_p,
                                        ctypes.c_char_p, P(PellandoHardEdgeOptions), P(P(PellandoHardEdgeReport)))
        self.free_hard_edge_report = bind("pellando_free_hard_edge_report", None, P(PellandoHardEdgeReport))
        self.obj_options_init = bind("pellando_obj_options_init", None, P(PellandoObjOptions))
        self.scene_to_obj = bind("pellando_scene_to_obj", ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
                                 P(PellandoObjOptions), P(P(PellandoObjReport)))
        self.free_obj_report = bind("pellando_free_obj_report", None, P(PellandoObjReport))
        self.list_meshes = bind("pellando_list_meshes", ctypes.c_int, ctypes.c_char_p, P(P(PellandoMeshList)))
        self.free_mesh_list = bind("pellando_free_mesh_list", None, P(PellandoMeshList))
        self.smooth_to_groups = bind("pellando_smooth_to_groups", ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
                                     ctypes.c_uint, P(P(PellandoSmoothReport)))
        self.free_smooth_report = bind("pellando_free_smooth_report", None, P(PellandoSmoothReport))
        self.swap_vertices = bind("pellando_swap_vertices", ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
                                  ctypes.c_uint, P(P(PellandoSwapReport)))
        self.free_swap_report = bind("pellando_free_swap_report", None, P(PellandoSwapReport))
        self.error_text = bind("pellando_error_text", ctypes.c_char_p, ctypes.c_int)
        self.export_result_text = bind("pellando_export_result_text", ctypes.c_char_p, ctypes.c_char_p,
                                       ctypes.c_double)
        self.tools_version = bind("pellando_tools_version", ctypes.c_char_p)
        self.api_level = bind("pellando_tools_api_level", ctypes.c_int)

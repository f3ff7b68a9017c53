/*
 * pellando_tools.h - the C interface of Pellando for tools and pipelines.
 *
 * The library: libpellando.so (Linux), pellando.dll (Windows, with the
 * import library libpellando.dll.a for MinGW), libpellando.dylib (macOS).
 * It is built from the same code as the plug-in library (pellando.h) and as
 * the pellando program, whose subcommands run exactly these functions: the
 * crease transfer with its report and its safety rules, the list of a
 * scene's meshes, and the two OBJ rewrites with their counts. It is not a
 * plug-in: Orvex loads libPellandoDLL03.dll / PellandoDLL, not this library,
 * and this library has none of the plug-in exports.
 *
 * Link it as any C library: with CMake, find_package(Pellando) and
 * target_link_libraries(tool PRIVATE Pellando::Tools); with pkg-config,
 * pkg-config --cflags --libs pellando-tools.
 *
 * Paths. NUL-terminated byte strings in the platform's file-name encoding,
 * handed to the C runtime unchanged (no conversion, no normalisation). Files
 * are read and written by the platform's text rules, as the plug-in library
 * reads and writes them (see pellando.h, "Text files").
 *
 * Results. Every function that does work answers an int: 0 or (the crease
 * transfer) the mesh's group count on success, a negative code of enum
 * PellandoToolsResult on failure. The codes -1 to -16 mean what they mean
 * for the plug-in exports; the others are this library's own.
 * pellando_error_text() gives each code in words.
 *
 * Reports. A function that fills a report allocates it and hands it over in
 * *report; the caller frees it with the matching pellando_free_* function,
 * once, from any thread. Every pointer in a report points into the report
 * and lives as long as it does. A report is made on success and on failure
 * alike (its error and message say why); only when memory runs out, or a
 * path is NULL, is *report set to NULL. Pass report = NULL when
 * no report is wanted: the work is the same. Text in a report (messages,
 * names from a scene, crease values) is valid UTF-8: a byte that is not
 * becomes U+FFFD there; the paths in a report are the caller's bytes as
 * given. When memory runs out for the report alone, after the work was
 * done, the function answers what it did and *report is NULL. Later API
 * levels may add fields at the end of a report
 * struct; a caller compiled against this header reads the fields it knows.
 *
 * Safety. The same as the plug-in exports' (pellando.h, "Safety"): a file
 * is replaced only by a complete new version, flushed to disk, in one step;
 * on every failure and every refusal it is left exactly as it was. On top
 * of that, the rules of the pellando program: a crease transfer whose mesh
 * and scene mesh state different vertex counts, or whose scene mesh is an
 * intermediate object, is refused unless forced; a rewrite whose output is
 * one of its inputs under another name is refused; a file of the wrong kind
 * (a Maya scene where an OBJ file is read or replaced, an OBJ mesh or an
 * empty or binary file as a scene) is refused before anything is read. A
 * file whose new content is its old content byte for byte is left alone
 * (not written, its modification time kept). The library installs no
 * signal handler and prints nothing. No exception crosses this interface:
 * running out of memory answers PELLANDO_TOOLS_NO_MEMORY, with nothing
 * written.
 *
 * Threads. Every function may be called from several threads at once, as
 * long as no file that one call writes is read or written by another call
 * running at the same time (several calls may read the same input). Calls
 * share no state; a report belongs to its caller. The POSIX build may read
 * TMPDIR during a rewrite: do not change the environment from another thread
 * while a call runs. A crease transfer on large files uses one thread of its
 * own beside the caller's, which ends before the call returns.
 */
#ifndef PELLANDO_TOOLS_H
#define PELLANDO_TOOLS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interface's level: 2 for this header. pellando_tools_api_level()
 * answers the level of the library loaded; a library of a higher level has
 * everything of the lower ones. Level 2 added PELLANDO_TOOLS_WRONG_FILE_KIND
 * and, at the end of the reports, up_to_date, system_error, mesh_faces and
 * scene_cloned; pellando_export_result_text(); the hard-edge transfer
 * (pellando_transfer_hard_edges, PELLANDO_TOOLS_NO_SMOOTHING) and, at the
 * end of the crease options and report, hard_edges. Level 3 added the way
 * back, a scene's mesh as OBJ (pellando_scene_to_obj). */
#define PELLANDO_TOOLS_API_LEVEL 3

/* The answers. -1 to -16 as the plug-in exports answer them (pellando.h). */
enum PellandoToolsResult {
    PELLANDO_TOOLS_OK = 0,                 /* done (the crease transfer answers the group count instead) */
    PELLANDO_TOOLS_FAILED = -1,            /* an input cannot be opened or read; swap: the two files do not fit
                                              (the report's error says which) */
    PELLANDO_TOOLS_NULL_POINTER = -2,      /* a path (or a needed pointer) is NULL; nothing was opened */
    PELLANDO_TOOLS_CANNOT_WRITE = -3,      /* the output cannot be written, or another program changed it
                                              meanwhile; it was left as it was */
    PELLANDO_TOOLS_NO_CREASE_EDGES = -4,   /* the mesh has no group boundary; the scene was not touched */
    PELLANDO_TOOLS_NO_EDGE_LIST = -5,      /* the scene (its mesh node) has no edge list and no crease statement */
    PELLANDO_TOOLS_TOO_MANY_GROUPS = -16,  /* the mesh has more than 8191 distinct group lines */
    PELLANDO_TOOLS_REFUSED = -20,          /* a safety rule refused the write: nothing was written (the report's
                                              error names the rule; force allows all but strict) */
    PELLANDO_TOOLS_INVALID_ARGUMENT = -21, /* an option is not valid (a crease value, an options size, flags) */
    PELLANDO_TOOLS_NO_SUCH_MESH = -22,     /* the mesh name names no mesh node of the scene, or several */
    PELLANDO_TOOLS_OUTPUT_IS_INPUT = -23,  /* an output is one of the inputs (the same file, however spelt) */
    PELLANDO_TOOLS_NO_MEMORY = -24,        /* memory ran out; nothing was written */
    PELLANDO_TOOLS_WRONG_FILE_KIND = -25,  /* a file is not of the kind its place needs: a Maya scene or a
                                              binary file given as an OBJ file; an OBJ mesh, an empty or a
                                              binary file given as a scene (the report's error: "not-an-obj",
                                              "not-a-scene", or "files-swapped" for a mesh and a scene given
                                              the other way round); nothing was done */
    PELLANDO_TOOLS_NO_SMOOTHING = -26      /* the hard-edge transfer, its source chosen by the library: the
                                              mesh has neither smoothing group lines nor normals; the scene
                                              was not touched */
};

/* A warning: something the caller should know about a run that did (or
 * would do) what was asked. */
typedef struct PellandoWarning {
    /* A short code for programs:
     *   "creases-dropped"      crease edges that the scene mesh's edge list lacks (they cannot
     *                          become creases there: the files may not belong together);
     *   "vertex-counts-differ" the mesh and the scene mesh state different vertex counts (forced);
     *   "intermediate-mesh"    the scene mesh is an intermediate object (forced);
     *   "in-place"             the output's folder cannot be written: it is copied over in place,
     *                          not replaced in one step;
     *   "no-smoothing-groups"  the OBJ file has no smoothing group lines (forced);
     *   "edges-unmatched"      edges of the scene mesh's edge list that no face of the mesh has
     *                          (their flags stay: the files may not belong together);
     *   "no-normals"           hard edges from normals: the mesh's faces name no normals
     *                          (forced);
     *   "holes-dropped"        (scene to OBJ) faces with holes written without them;
     *   "creases-not-carried"  (scene to OBJ) creased edges inside a crease region, which
     *                          the OBJ file's groups cannot carry;
     *   "hard-edges-not-carried" (scene to OBJ) hard edges between two faces of one
     *                          smoothing region, which would come back soft;
     *   "output-exists"        (scene to OBJ) the output, not written from a scene, was
     *                          replaced (forced). */
    const char* code;
    const char* text; /* the same in words, as the pellando program prints it */
} PellandoWarning;

/* A mesh node of a Maya ASCII scene ("createNode mesh ..."). */
typedef struct PellandoSceneMesh {
    const char* name;                 /* its -n name, e.g. "pCubeShape1" */
    const char* parent;               /* its -p parent (a transform), "" when none */
    uint64_t line;                    /* the line of its createNode, counted from 1 */
    int64_t vertices;                 /* its stated vertex count (setAttr -s N ".vt..."); -1 when unstated */
    int64_t edges;                    /* its stated edge count; -1 when it has no edge list */
    uint64_t creased;                 /* edges its crease statement gives a value other than 0 */
    const char* const* crease_values; /* the distinct values of those, in the order they first come */
    size_t crease_value_count;
    int intermediate; /* 1: an intermediate object (setAttr ".io" yes; a deformer's
                         original, hidden in Maya) */
    int addressed;    /* 1: the mesh node GetCreases writes into (at most one) */
} PellandoSceneMesh;

/* The mesh nodes of a scene, by pellando_list_meshes. */
typedef struct PellandoMeshList {
    int result;                      /* what pellando_list_meshes answered */
    const char* error;               /* NULL on success; else "scene-unreadable" or "not-a-scene" */
    const char* message;             /* NULL on success; else why, in words */
    const PellandoSceneMesh* meshes; /* in file order */
    size_t count;
    /* API level 2 */
    int system_error; /* the system's error number (errno: ENOENT, EACCES...) behind a
                         failure; 0 when there is none */
} PellandoMeshList;

/*
 * pellando_list_meshes: the mesh nodes of the Maya ASCII scene at
 * scene_path, in file order, with what a person needs to choose the one a
 * crease transfer writes into. Only reads the scene.
 *   scene_path  the scene;
 *   list        receives the list (free it with pellando_free_mesh_list);
 *               may be NULL.
 * Results: 0; -1 the scene cannot be opened or read; -2 scene_path is NULL;
 * -24 no memory; -25 the file is no scene (an OBJ mesh, an empty or a binary
 * file, a text file without Maya's header and without mesh nodes).
 */
int pellando_list_meshes(const char* scene_path, PellandoMeshList** list);
void pellando_free_mesh_list(PellandoMeshList* list);

/* API level 2: where a transfer takes the edges' hard and soft flags from. */
enum PellandoHardEdgeSource {
    PELLANDO_HARD_EDGES_NONE = 0,             /* nowhere: the flags are not written */
    PELLANDO_HARD_EDGES_AUTO = 1,             /* the smoothing groups where the mesh has a smoothing group line
                                                 other than "s off" and "s 0", else the normals */
    PELLANDO_HARD_EDGES_SMOOTHING_GROUPS = 2, /* the mesh's smoothing group lines ("s") */
    PELLANDO_HARD_EDGES_NORMALS = 3           /* the normals its faces' corners name ("f 1//4 2//5 3//6") */
};

/* API level 2: the hard and soft flags of the scene mesh's edge list (the
 * third number of each edge's triple: 0 hard, 1 soft), as a transfer found
 * them and leaves them. Counts are -1 until the edge list was read. */
typedef struct PellandoEdgeFlags {
    const char* source;        /* the source read: "smoothing-groups" or "normals"; NULL before the mesh
                                  was read */
    const char* source_asked;  /* "auto", "smoothing-groups" or "normals" */
    int mesh_smoothing_groups; /* 1: the mesh has a smoothing group line other than "s off" and "s 0" */
    int mesh_normals;          /* 1: a face corner of the mesh names a normal */
    int64_t hard_before;       /* flags 0 and 1 as the scene has them, */
    int64_t soft_before;
    int64_t hard_after; /* as the transfer leaves them (a dry run: would leave them) */
    int64_t soft_after;
    int64_t other_flags;  /* flags that are neither the digit 0 nor 1: left as they stand */
    int64_t changed;      /* flags changed (a dry run: that would change) */
    int64_t border;       /* edges of one face of the mesh: their flags stay */
    int64_t non_manifold; /* edges of more than two faces: their flags stay */
    int64_t unmatched;    /* edges no face of the mesh has: their flags stay (a warning) */
    int edge_by_edge;     /* 1: the mesh's edges and the scene's differ, and were decided one by one */
    int size_kept;        /* 1: the scene keeps its size (only flag digits change) */
} PellandoEdgeFlags;

/* The options of a crease transfer. Call pellando_crease_options_init()
 * first: it sets size (the struct's size as this header has it, which lets
 * later levels add fields) and every option to its default. */
typedef struct PellandoCreaseOptions {
    size_t size;           /* set by pellando_crease_options_init; bytes beyond the fields the
                              library knows must be 0 */
    int smoothing_groups;  /* 1: faces are grouped by smoothing group lines ("s"); 0: by group lines ("g") */
    int dry_run;           /* 1: read and report only; no file is written or created */
    int strict;            /* 1: every warning refuses the write */
    int force;             /* 1: write although the vertex counts differ or the scene mesh is an
                              intermediate object (both then warnings) */
    int keep;              /* 1: keep the mesh node's existing crease edges with their values (a new
                              crease edge wins on an edge both have) */
    const char* mesh_name; /* NULL: the mesh GetCreases writes into (that of the scene's last edge
                              list). Else the mesh node to write into: its name ("pCubeShape1"), its
                              parent's name where that names one mesh ("pCube1"; where it names a
                              visible mesh and intermediate ones, the visible one), or
                              "parent|name"; a leading "|" is ignored. Naming an intermediate object
                              by its own name writes into it without force. */
    const char* value;     /* NULL: "1000", as GetCreases writes. Else the crease value written for
                              every crease edge: a non-negative decimal number, digits with
                              optionally a point and digits ("2", "2.5") */
    /* API level 2 */
    int hard_edges; /* enum PellandoHardEdgeSource: 0 (none) writes the creases alone; else the
                       edges' hard and soft flags too, in the same rewrite, as
                       pellando_transfer_hard_edges writes them */
} PellandoCreaseOptions;

void pellando_crease_options_init(PellandoCreaseOptions* options);

/* What a crease transfer found and did: the fields of the pellando
 * program's JSON report (pellando creases --json; all but "preview", the
 * program's own picture, and with the warnings' codes beside their texts),
 * with -1 (numbers) or NULL (texts) where that has null. */
typedef struct PellandoCreaseReport {
    int result;            /* what pellando_transfer_creases answered */
    int ok;                /* 1: the run did what was asked (a dry run included) */
    const char* error;     /* NULL when ok; else a short code: "mesh-unreadable",
                              "scene-unreadable", "scene-unwritable", "scene-changed",
                              "no-room", "interrupted", "no-crease-edges", "no-edge-list",
                              "not-a-scene", "too-many-groups", "vertex-counts-differ",
                              "intermediate-mesh", "strict", "invalid-value", "invalid-options",
                              "no-such-mesh", "ambiguous-mesh", "scene-is-mesh", "not-an-obj",
                              "not-a-scene", "files-swapped", "no-memory", "failed" */
    const char* message;   /* NULL when ok; else what happened, in words */
    int transferred;       /* 1: the transfer ran (0: stopped before, by an invalid option,
                              a mesh name, or a scene that cannot be read for its meshes) */
    int64_t export_result; /* what GetCreases answers for the same files (when transferred):
                              the group count or its failure code */
    const char* meaning;   /* export_result in words; NULL when not transferred */
    const char* mesh;      /* the paths, as given */
    const char* scene;
    const char* grouping;          /* "groups" or "smoothing groups" */
    int64_t groups;                /* the mesh: its distinct group lines, */
    int64_t mesh_vertices;         /* its vertex lines, */
    int64_t crease_edges;          /* its crease edges (-1 each when it was not read) */
    int scene_read;                /* 1: the scene was read */
    const char* scene_mesh_node;   /* the scene mesh written into: its name, */
    const char* scene_mesh_parent; /* its parent, */
    int scene_mesh_intermediate;   /* whether it is an intermediate object, */
    int64_t scene_vertices;        /* its stated vertex count, */
    int64_t scene_edges;           /* its edges */
    int64_t written;               /* crease edges its edge list holds, */
    int64_t dropped;               /* and lacks */
    const char* statement;         /* "replaced" (the old crease statement) or "inserted" (after the edge
                                      list, where it had none); NULL: no place */
    int64_t first_line;            /* the old statement's lines, from 1 (inserted: the line it follows) */
    int64_t last_line;
    int64_t old_edges;             /* the count the old statement announced */
    int64_t old_pairs;             /* the (edge, value) pairs it listed, */
    int64_t old_creased;           /* of them those whose value is not 0, */
    const char* const* old_values; /* and their distinct values, in the order they first come */
    size_t old_value_count;
    int64_t kept;            /* with keep: old pairs written again */
    int64_t statement_pairs; /* the pairs the new statement lists */
    const char* mesh_name;   /* the options as they were taken: the mesh name asked (NULL: none), */
    const char* value;       /* the crease value, */
    int keep;
    int dry_run;
    int strict;
    int force;
    int scene_changed; /* 1: the scene was rewritten */
    int in_place;      /* 1: its folder cannot be written: copied over in place */
    const PellandoWarning* warnings;
    size_t warning_count;
    const PellandoSceneMesh* candidates; /* no-such-mesh, ambiguous-mesh: the meshes the name may
                                            have meant (ambiguous: those it names; else all) */
    size_t candidate_count;
    /* API level 2 */
    int up_to_date;                      /* 1: the scene held the new statement already and was left alone (not
                                            written, its modification time kept); scene_changed is then 0 */
    int system_error;                    /* the system's error number (errno) behind a failure; 0 when none */
    int64_t mesh_faces;                  /* the mesh's face lines ("f"); -1 when it was not read */
    const PellandoEdgeFlags* hard_edges; /* with options->hard_edges, the flags; else NULL */
    int scene_cloned;                    /* 1: the scene's replacement began as a clone of the scene, which its
                                            file system made without copying (XFS, btrfs, APFS, ReFS): only
                                            what changed was written. 0: it was written whole (another file
                                            system, a dry run, or the clone failed) */
} PellandoCreaseReport;

/*
 * pellando_transfer_creases: GetCreases with options and a report. Finds the
 * edges where the mesh's groups (or smoothing groups) meet, and its open
 * border, looks them up in the edge list of the scene's mesh node and writes
 * them into that node's crease statement; every other line of the scene
 * stays.
 *   mesh_path   the OBJ mesh, only read;
 *   scene_path  the Maya ASCII scene, rewritten (not in a dry run);
 *   options     NULL for the defaults, else initialised by
 *               pellando_crease_options_init; only read;
 *   report      receives the report (free it with
 *               pellando_free_crease_report); may be NULL.
 * Refused (PELLANDO_TOOLS_REFUSED, nothing written): a mesh whose vertex
 * count differs from the scene mesh's; a scene mesh that is an intermediate
 * object, unless mesh_name named it by its own name; both unless force;
 * with strict, any warning. Refused before anything is read: a scene that
 * is the mesh (PELLANDO_TOOLS_OUTPUT_IS_INPUT); a mesh that is a Maya scene or
 * a binary file, a scene that is an OBJ mesh, an empty or a binary file, or
 * the two given the other way round (PELLANDO_TOOLS_WRONG_FILE_KIND).
 * A dry run reads both files and checks, without writing, that the scene
 * could be replaced (the scene and its folder may be written, its disk has
 * room for the new scene): it answers what the run would answer, -3 and its
 * report's error included. A scene that holds the new statement already is
 * left alone (up_to_date), and the answer is the group count as ever.
 * Results: the group count (1 to 8191): done (a dry run: would be done);
 * -1 the mesh or the scene cannot be opened or read; -2 a path is NULL;
 * -3 the scene cannot be written, or another program changed it meanwhile;
 * -4, -5, -16 as GetCreases; -20 refused; -21 an invalid option (a crease
 * value, options->size); -22 mesh_name names no mesh node, or several;
 * -23 the scene is the mesh; -24 no memory; -25 a file of the wrong kind.
 */
int pellando_transfer_creases(const char* mesh_path, const char* scene_path, const PellandoCreaseOptions* options,
                              PellandoCreaseReport** report);
void pellando_free_crease_report(PellandoCreaseReport* report);

/* API level 2: the options of a hard-edge transfer. Call
 * pellando_hard_edge_options_init() first (see PellandoCreaseOptions). */
typedef struct PellandoHardEdgeOptions {
    size_t size;           /* set by pellando_hard_edge_options_init */
    int source;            /* enum PellandoHardEdgeSource; 0 (and 1) let the library choose */
    int dry_run;           /* 1: read and report only; no file is written or created */
    int strict;            /* 1: every warning refuses the write */
    int force;             /* 1: write although the vertex counts differ, the scene mesh is an
                              intermediate object, or the mesh lacks the source asked for */
    const char* mesh_name; /* as in PellandoCreaseOptions */
} PellandoHardEdgeOptions;

void pellando_hard_edge_options_init(PellandoHardEdgeOptions* options);

/* API level 2: what a hard-edge transfer found and did: the fields of the
 * pellando program's JSON report (pellando hard-edges --json), with -1
 * (numbers) or NULL (texts) where that has null. */
typedef struct PellandoHardEdgeReport {
    int result;          /* what pellando_transfer_hard_edges answered */
    int ok;              /* 1: the run did what was asked (a dry run included) */
    const char* error;   /* NULL when ok; else a short code: "mesh-unreadable",
                            "scene-unreadable", "scene-unwritable", "scene-changed", "no-room",
                            "interrupted", "no-edge-list", "not-a-scene", "no-smoothing",
                            "no-smoothing-groups", "no-normals", "vertex-counts-differ",
                            "intermediate-mesh", "strict", "invalid-options", "no-such-mesh",
                            "ambiguous-mesh", "scene-is-mesh", "not-an-obj", "files-swapped",
                            "no-memory", "failed" */
    const char* message; /* NULL when ok; else what happened, in words */
    int transferred;     /* 1: the transfer ran */
    const char* meaning; /* what the transfer did, in words; NULL when not transferred */
    const char* mesh;    /* the paths, as given */
    const char* scene;
    int64_t mesh_vertices; /* the mesh's vertex lines and face lines (-1 when it was not read) */
    int64_t mesh_faces;
    int scene_read;                /* 1: the scene was read */
    const char* scene_mesh_node;   /* the scene mesh written into: its name, */
    const char* scene_mesh_parent; /* its parent, */
    int scene_mesh_intermediate;   /* whether it is an intermediate object, */
    int64_t scene_vertices;        /* its stated vertex count, */
    int64_t scene_edges;           /* its edges */
    PellandoEdgeFlags flags;
    const char* mesh_name; /* the options as they were taken */
    int dry_run;
    int strict;
    int force;
    int scene_changed; /* 1: the scene was rewritten */
    int in_place;      /* 1: its folder cannot be written: copied over in place */
    int up_to_date;    /* 1: the scene held these flags already and was left alone */
    int system_error;  /* the system's error number (errno) behind a failure; 0 when none */
    const PellandoWarning* warnings;
    size_t warning_count;
    const PellandoSceneMesh* candidates; /* as in PellandoCreaseReport */
    size_t candidate_count;
    int scene_cloned; /* as in PellandoCreaseReport: the changed flag digits alone were written over a
                         clone of the scene */
} PellandoHardEdgeReport;

/*
 * pellando_transfer_hard_edges (API level 2): the mesh's smoothing into the
 * hard and soft flags of the edge list of the scene's mesh node. An edge of
 * two faces of the mesh becomes hard (0) when the two are in different
 * smoothing groups or either has none ("s off", "s 0", or no "s" line before
 * it); by normals, when at either end the two faces' corners name normals
 * that differ by more than 1e-4 in a coordinate, made of length one (a
 * corner without a normal counts as no smoothing). It becomes soft (1)
 * otherwise. An edge of one face, of more than two, or of none keeps its
 * flag. Only those digits change: every other byte of the scene stays.
 *   mesh_path   the OBJ mesh, only read;
 *   scene_path  the Maya ASCII scene, rewritten (not in a dry run);
 *   options     NULL for the defaults, else initialised by
 *               pellando_hard_edge_options_init; only read;
 *   report      receives the report (free it with
 *               pellando_free_hard_edge_report); may be NULL.
 * Refused (PELLANDO_TOOLS_REFUSED, nothing written): as
 * pellando_transfer_creases refuses, and a source asked for that the mesh
 * lacks ("no-smoothing-groups", "no-normals": every edge would be hard),
 * unless force. A scene whose flags are those already is left alone
 * (up_to_date).
 * Results: 0 done (a dry run: would be done); -1 the mesh or the scene
 * cannot be opened or read; -2 a path is NULL; -3 the scene cannot be
 * written; -5 the scene mesh has no edge list; -20 refused; -21 an invalid
 * options struct; -22 mesh_name names no mesh node, or several; -23 the
 * scene is the mesh; -24 no memory; -25 a file of the wrong kind; -26 the
 * library chose the source and the mesh has neither smoothing groups nor
 * normals.
 */
int pellando_transfer_hard_edges(const char* mesh_path, const char* scene_path, const PellandoHardEdgeOptions* options,
                                 PellandoHardEdgeReport** report);
void pellando_free_hard_edge_report(PellandoHardEdgeReport* report);

/* API level 3: the options of pellando_scene_to_obj. Call
 * pellando_obj_options_init() first (see PellandoCreaseOptions). */
typedef struct PellandoObjOptions {
    size_t size;           /* set by pellando_obj_options_init */
    const char* mesh_name; /* the mesh node to read, as in PellandoCreaseOptions; NULL for the one
                              GetCreases writes into */
    int groups;            /* 1 (the default): the crease regions as groups; 0: no "g" lines */
    int smoothing;         /* 1 (the default): the smoothing regions as smoothing groups; 0: no "s" lines */
    int uvs;               /* 1: UV set 0 as "vt" lines and "v/vt" corners */
    int dry_run;           /* 1: read and report only; no file is written or created */
    int force;             /* 1: replace an existing obj_path that was not written from a scene
                              (otherwise refused: "output-exists") */
} PellandoObjOptions;

void pellando_obj_options_init(PellandoObjOptions* options);

/* API level 3: what pellando_scene_to_obj read and wrote: the fields of
 * the pellando program's JSON report (pellando to-obj --json), with -1
 * (numbers) or NULL (texts) where that has null. */
typedef struct PellandoObjReport {
    int result;          /* what pellando_scene_to_obj answered */
    int ok;              /* 1: the run did what was asked (a dry run included) */
    const char* error;   /* NULL when ok; else a short code: "scene-unreadable",
                            "mesh-inconsistent", "mesh-from-history", "no-faces", "output-exists",
                            "no-edge-list",
                            "output-unwritable", "output-changed", "no-room", "interrupted",
                            "output-is-input", "not-a-scene", "not-an-obj", "no-such-mesh",
                            "ambiguous-mesh", "invalid-options", "no-memory", "failed" */
    const char* message; /* NULL when ok; else what happened, in words */
    const char* scene;   /* the paths, as given */
    const char* output;
    const char* mesh;           /* the mesh node read: its name, */
    const char* mesh_parent;    /* its parent, */
    int64_t mesh_line;          /* the line of its createNode, from 1 (-1 when none was chosen) */
    const char* history_source; /* the node that feeds it its geometry (connectAttr ... .i); NULL when none */
    const char* mesh_name;      /* the options as they were taken */
    int groups;
    int smoothing;
    int uvs;
    int dry_run;
    int force;
    int written;    /* 1: the output was written */
    int up_to_date; /* 1: it held this content already and was left alone */
    int in_place;   /* 1: its folder cannot be written: copied over in place */
    /* The mesh, -1 when it was not read: */
    int64_t vertices;                 /* "v" lines: vertices, each with its tweak added */
    int64_t faces;                    /* "f" lines */
    int64_t edges;                    /* the node's edge list */
    int64_t tweaked_vertices;         /* vertices with a tweak (".pt") */
    int64_t uv_count;                 /* "vt" lines (with uvs) */
    int64_t faces_without_uvs;        /* with uvs: faces written without (no "mu 0") */
    int64_t creased_edges;            /* edges with a crease value above 0 */
    const char* const* crease_values; /* their distinct values, in the order they first come */
    size_t crease_value_count;
    int64_t regions;                /* crease regions ("g crease_region_N"), with groups */
    int64_t creases_not_carried;    /* creased edges inside a region: the groups cannot carry them */
    int64_t border_edges;           /* edges of one face: a crease transfer of the output creases them */
    int64_t hard_edges;             /* edges flagged hard */
    int64_t smoothing_groups;       /* "s N" numbers, with smoothing */
    int64_t faces_smoothing_off;    /* faces under "s off" */
    int64_t hard_edges_not_carried; /* hard edges inside a smoothing region: they would come back soft */
    int64_t holes;                  /* hole loops left out */
    int64_t faces_with_holes;
    int64_t bytes;    /* of the output */
    int system_error; /* the system's error number (errno) behind a failure; 0 when none */
    const PellandoWarning* warnings;
    size_t warning_count;
    const PellandoSceneMesh* candidates; /* as in PellandoCreaseReport */
    size_t candidate_count;
} PellandoObjReport;

/*
 * pellando_scene_to_obj (API level 3): a mesh node of a Maya ASCII scene
 * written as an OBJ file, the way back: "v" lines (positions plus tweaks),
 * optionally "vt" lines (UV set 0), the faces in the node's order as loops
 * of vertices; before a face, "g crease_region_N" where its crease region
 * changes (faces joined across edges that are not creased) and "s N" or
 * "s off" where its smoothing region changes (faces joined across soft
 * edges of two faces; a face alone is "s off"). A crease transfer of the
 * output into the scene (pellando_transfer_creases) sets the same creased
 * edges again, and a hard-edge transfer the same flags, but for what the
 * warnings count. Faces' holes are left out (OBJ has none).
 *   scene_path  the Maya ASCII scene, only read;
 *   obj_path    the OBJ file written (replaced in one step);
 *   options     NULL for the defaults, else initialised by
 *               pellando_obj_options_init; only read;
 *   report      receives the report (free it with pellando_free_obj_report);
 *               may be NULL.
 * Refused (PELLANDO_TOOLS_REFUSED, nothing written): a mesh node whose
 * geometry comes from its construction history ("mesh-from-history": the
 * message names the node that feeds it; delete the history in Maya, or pick
 * another mesh), or that has no faces ("no-faces"); an existing output that
 * was not written from a scene (its first line is not "# NAME, from a Maya
 * ASCII scene": an OBJ file of one's own, whose normals, materials and
 * named groups would be lost), unless force ("output-exists"). An output
 * that holds the new content already is left alone (up_to_date).
 * Results: 0 written (a dry run: would be); -1 the scene cannot be read, or
 * its mesh node is cut short or inconsistent ("mesh-inconsistent": the
 * message names the line); -2 a path is NULL; -3 the output cannot be
 * written; -5 no mesh_name, and the scene's last edge list is no mesh
 * node's; -20 refused; -21 an invalid options struct; -22 mesh_name names
 * no mesh node, or several; -23 the output is the scene; -24 no memory; -25
 * the scene is an OBJ mesh, an empty or a binary file, or an existing
 * output is a Maya scene or a binary file.
 */
int pellando_scene_to_obj(const char* scene_path, const char* obj_path, const PellandoObjOptions* options,
                          PellandoObjReport** report);
void pellando_free_obj_report(PellandoObjReport* report);

/* What an OBJ rewrite changed. */
typedef struct PellandoSmoothReport {
    int result; /* what pellando_smooth_to_groups answered */
    int ok;
    const char* error; /* NULL when ok; else "input-unreadable", "output-unwritable",
                          "output-changed", "no-room", "interrupted", "no-smoothing-groups",
                          "output-exists", "output-is-input", "not-an-obj", "invalid-flags",
                          "no-memory", "failed" */
    const char* message;
    int written;               /* 1: the output was written */
    int in_place;              /* 1: the output's folder cannot be written: copied over in place */
    uint64_t groups_made;      /* "s" lines made "g" lines */
    uint64_t groups_commented; /* "g" lines made comments */
    uint64_t lines_dropped;    /* "v" lines that are no vertex position ("vt", "vn", ...) */
    uint64_t references_cut;   /* "f" and "l" lines whose "/" parts were cut */
    uint64_t lines_kept;       /* other lines, copied unchanged */
    const PellandoWarning* warnings;
    size_t warning_count;
    /* API level 2 */
    int up_to_date;   /* 1: the output held the new content already and was left alone */
    int system_error; /* the system's error number (errno) behind a failure; 0 when none */
} PellandoSmoothReport;

/* The flag of pellando_smooth_to_groups: write although the input has no
 * smoothing group lines, or over an existing output that this rewrite did
 * not write. */
#define PELLANDO_SMOOTH_FORCE 1u

/*
 * pellando_smooth_to_groups: SmoothtoGroupOBJ with a report: the smoothing
 * groups of an OBJ file become its groups, its old groups comments, its
 * texture and normal lists and the references into them go (see pellando.h).
 *   input_path   the OBJ file to read;
 *   output_path  the OBJ file to write; NULL to rewrite the input in place;
 *   flags        0, or PELLANDO_SMOOTH_FORCE;
 *   report       receives the report (pellando_free_smooth_report); may be NULL.
 * Refused (PELLANDO_TOOLS_REFUSED), unless PELLANDO_SMOOTH_FORCE: an input
 * without smoothing group lines ("no-smoothing-groups": there is nothing to
 * convert, and its groups would become comments); an existing output whose
 * first line is not this rewrite's header ("output-exists": an OBJ file of
 * one's own, which would be lost).
 * Results: 0 written (or the output held that content already); -1 the
 * input cannot be opened or read; -2 input_path is NULL; -3 the output
 * cannot be written; -20 refused; -21 unknown flags; -23 output_path names
 * the input under another name (pass NULL to rewrite it in place); -24 no
 * memory; -25 the input, or an existing output, is a Maya scene or a binary
 * file ("not-an-obj").
 */
int pellando_smooth_to_groups(const char* input_path, const char* output_path, unsigned flags,
                              PellandoSmoothReport** report);
void pellando_free_smooth_report(PellandoSmoothReport* report);

typedef struct PellandoSwapReport {
    int result; /* what pellando_swap_vertices answered */
    int ok;
    const char* error; /* NULL when ok; else "source-unreadable", "no-source-vertices",
                          "target-unreadable", "target-unwritable", "target-changed",
                          "no-room", "interrupted", "vertex-counts-differ",
                          "nothing-else-in-target", "source-is-target", "not-an-obj",
                          "invalid-flags", "no-memory", "failed" */
    const char* message;
    int written;               /* 1: the target was rewritten */
    int in_place;              /* 1: the target's folder cannot be written: copied over in place */
    uint64_t source_vertices;  /* vertex lines of the source */
    uint64_t target_vertices;  /* vertex lines of the target */
    uint64_t lines_kept;       /* target lines kept after the vertex lines */
    uint64_t comments_dropped; /* target comment lines */
    const PellandoWarning* warnings;
    size_t warning_count;
    /* API level 2 */
    int up_to_date;   /* 1: the target held the new content already and was left alone */
    int system_error; /* the system's error number (errno) behind a failure; 0 when none */
} PellandoSwapReport;

/* Flags of pellando_swap_vertices. */
#define PELLANDO_SWAP_FORCE 1u /* write although source and target are the same file */

/*
 * pellando_swap_vertices: SwapVertices with a report: the target gets the
 * source's vertex lines in place of its own; its other lines stay, its
 * comments go.
 *   source_path  the OBJ file whose vertex lines are taken, only read;
 *   target_path  the OBJ file rewritten;
 *   flags        0, or PELLANDO_SWAP_FORCE;
 *   report       receives the report (pellando_free_swap_report); may be NULL.
 * Refused (PELLANDO_TOOLS_REFUSED, "source-is-target"): source and target
 * are the same file under any name, unless PELLANDO_SWAP_FORCE: no vertex
 * position would change, and the file's comments would go.
 * Results: 0 written; -1 nothing was changed: a file cannot be opened or
 * read, or the two do not fit (the source has no vertex line, the counts
 * differ, the target has nothing but vertex lines and comments); -2 a path
 * is NULL; -3 the target cannot be written; -20 refused; -21 unknown flags;
 * -24 no memory; -25 the source or the target is a Maya scene or a binary
 * file ("not-an-obj").
 */
int pellando_swap_vertices(const char* source_path, const char* target_path, unsigned flags,
                           PellandoSwapReport** report);
void pellando_free_swap_report(PellandoSwapReport* report);

/* Every result code in words ("the output cannot be written; it was left as
 * it was"). A count above 0 is a success; an unknown code has words that say
 * so. The text is static: never freed, the same for the whole process. */
const char* pellando_error_text(int result);

/* API level 2: what an export of the plug-in library (pellando.h) means by
 * a result it answered, in words ("the scene cannot be written; it was left
 * as it was"), as the pellando program prints it: export_name is one of the
 * nine exports ("GetCreases"); a count above 0 from GetCreases, and any
 * Version, are successes. NULL for an export or a result the library does
 * not answer. The text is static. */
const char* pellando_export_result_text(const char* export_name, double result);

/* The release of the library ("1.1.0"), static text. */
const char* pellando_tools_version(void);

/* The interface level of the library (PELLANDO_TOOLS_API_LEVEL of the header
 * it was built with). */
int pellando_tools_api_level(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* PELLANDO_TOOLS_H */

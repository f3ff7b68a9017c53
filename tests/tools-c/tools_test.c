/* The C API of the tool library as a C tool uses it: transfers creases on
 * small scenes written here and checks the reports, that a dry run and a
 * refusal leave the scene byte for byte, the mesh list, the rewrites'
 * counts and the error texts. Runs in the current folder (its files are
 * removed at the end) and ends with "N passed, N failed"; exit status 1 on
 * any failure. */
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <pellando_tools.h>

#ifndef PELLANDO_EXPECTED_VERSION
#error "PELLANDO_EXPECTED_VERSION: the release the library must answer"
#endif

/* CHECK counts into these; main prints both and exits with 1 when failed is not zero. */
static int passed, failed;

/* A failure does not stop the run: it prints the file, the line and the text of the failed
   expression, so one run lists every broken expectation. */
#define CHECK(condition)                                                            \
    do {                                                                            \
        if (condition) {                                                            \
            ++passed;                                                               \
        } else {                                                                    \
            ++failed;                                                               \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
        }                                                                           \
    } while (0)

/* A NULL text fails the check instead of reaching strcmp. */
#define CHECK_TEXT(text, expected) CHECK((text) != NULL && strcmp((text), (expected)) == 0)

/* Two quads side by side, one group each: 6 vertices, 7 crease edges (every
 * edge: the groups meet at 1-4, the rest is the open border). */
static const char kMesh[] =
    "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n"
    "g left\nf 1 2 5 4\ng right\nf 2 3 6 5\n";

/* The same mesh with one vertex more. */
static const char kMeshMoreVertices[] =
    "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 3 3 3\n"
    "g left\nf 1 2 5 4\ng right\nf 2 3 6 5\n";

/* Its scene as Maya writes it when a deformer is on it: the visible mesh
 * (with an eighth edge, a diagonal, and old creases 1.9 and 0 and 3), and its
 * hidden original written after it, whose edge list is the last one. */
#define MESH_NODE(name, extra, creases)                                                                      \
    "createNode mesh -n \"" name                                                                             \
    "\" -p \"grid\";\n"                                                                                      \
    "\tsetAttr -k off \".v\";\n" extra                                                                       \
    "\tsetAttr -s 6 \".vt[0:5]\"  0 0 0 1 0 0 2 0 0 0 1 0 1 1 0 2 1 0;\n"                                    \
    "\tsetAttr -s 8 \".ed[0:7]\"  0 1 0 1 2 0 4 1 0 3 0 0 2 5 0 4 5 0 3 4 0 0 5 0;\n"                        \
    "\tsetAttr -s 2 -ch 8 \".fc[0:1]\" -type \"polyFaces\" \n\t\tf 4 0 2 -6 3\n\t\tf 4 1 4 -6 -3;\n" creases \
    "\tsetAttr \".cvd\" -type \"dataPolyComponent\" Index_Data Vertex 0 ;\n"

static const char kScene[] =
    "//Maya ASCII 2024 scene\n//Name: grid.ma\nrequires maya \"2024\";\n"
    "createNode transform -n \"grid\";\n"
    MESH_NODE("gridShape", "",
              "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 3 \n\t\t0 1.9 \n\t\t6 0 \n\t\t7 3 ;\n")
    MESH_NODE("gridShapeOrig", "\tsetAttr \".io\" yes;\n",
              "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n")
    "createNode lightLinker -s -n \"lightLinker1\";\n"
    "// End of grid.ma\n";

/* The two quads in one smoothing group, and by normals: the edge they share
 * becomes soft; the others are the border, and the scene's diagonal no edge
 * of the mesh. */
static const char kSmoothQuads[] =
    "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n"
    "s 1\nf 1 2 5 4\nf 2 3 6 5\n";
/* Groups and a smoothing group in one file. The groups yield the 7 crease edges, and s 1 yields
   the one soft edge for the combined rewrite in HardEdges. */
static const char kBothQuads[] =
    "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n"
    "s 1\ng left\nf 1 2 5 4\ng right\nf 2 3 6 5\n";
/* Both normals point along +z but differ in length, so matching by normals has to compare
   directions. The shared edge's corners use normal 1 in one face and normal 2 in the other. */
static const char kNormalQuads[] =
    "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nvn 0 0 1\nvn 0 0 2\n"
    "f 1//1 2//1 5//1 4//1\nf 2//2 3//2 6//2 5//2\n";

/* Input for the smoothing-to-groups rewrite: two s values, an existing g line, a vt line and one
   face with /1 references. Rewrites checks the counts the library reports for it. */
static const char kSmoothObj[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\ng a\ns 1\nf 1/1 2/1 3/1\ns 2\nf 3 2 1\n";
/* A group but no s line, for the case where there is nothing to convert. */
static const char kGroupsObj[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\n";

/* The files this program makes, removed at the start and at the end. */
static const char* const kFiles[] = {"mesh.obj",   "more.obj",       "scene.ma",        "smooth.obj",  "smooth-out.obj",
                                     "groups.obj", "groups-out.obj", "swap-target.obj", "missing.obj", "kept.ma",
                                     "empty.ma",   "quads.obj",      "normals.obj",     "both.obj",    "hard.ma",
                                     "quads.ma",   "history.ma",     "back.obj",        "own.obj"};

/* Opening, writing every byte and closing must all succeed. Otherwise the program ends with status
   2, which is distinct from the 1 for failed checks. strlen limits the content to text without NUL
   bytes. */
static void WriteFileAs(const char* path, const char* bytes, const char* mode) {
    FILE* file = fopen(path, mode);
    if (!file || fwrite(bytes, 1, strlen(bytes), file) != strlen(bytes) || fclose(file) != 0) {
        fprintf(stderr, "cannot write %s\n", path);
        exit(2);
    }
}

/* Binary mode writes the LF line ends exactly as given, on every platform. */
static void WriteFile(const char* path, const char* bytes) { WriteFileAs(path, bytes, "wb"); }

/* With the platform's line ends (CR LF on Windows), as its own programs
 * write text: a scene whose flags alone change then keeps its size there. */
static void WriteText(const char* path, const char* bytes) { WriteFileAs(path, bytes, "w"); }

/* The file's bytes (or text, in `mode` "r"), NUL-terminated (NULL when it
 * cannot be read); free them. */
static char* ReadFileAs(const char* path, const char* mode) {
    /* Returns NULL when the file cannot be opened or the first allocation fails. A read error
       simply ends the loop with what was read so far. */
    FILE* file = fopen(path, mode);
    if (!file) return NULL;
    size_t size = 0, room = 4096;
    char* bytes = malloc(room);
    size_t n;
    /* Each read leaves one byte free for the terminating NUL. When fewer than two bytes remain the
       buffer doubles: with 4096 bytes, a fill to 4095 grows it to 8192 before the next read. */
    while (bytes && (n = fread(bytes + size, 1, room - size - 1, file)) > 0) {
        size += n;
        if (room - size < 2) bytes = realloc(bytes, room *= 2);
    }
    fclose(file);
    if (bytes) bytes[size] = '\0';
    return bytes;
}

/* Binary mode returns the bytes on disk, CR LF included, so SameAs and FileHolds see exactly what
   was written. */
static char* ReadFile(const char* path) { return ReadFileAs(path, "rb"); }

/* Text mode turns the platform's line ends back into LF. A file written by WriteText therefore
   compares equal to its LF source text on Windows as well. */
static int SameText(const char* path, const char* expected) {
    char* text = ReadFileAs(path, "r");
    int same = text && strcmp(text, expected) == 0;
    free(text);
    return same;
}

/* This only tells whether the file can be opened for reading. */
static int Exists(const char* path) {
    FILE* file = fopen(path, "rb");
    if (file) fclose(file);
    return file != NULL;
}

/* Compares the whole file with the expected bytes; this is how the tests prove a call left a file
   untouched. */
static int SameAs(const char* path, const char* expected) {
    char* bytes = ReadFile(path);
    int same = bytes && strcmp(bytes, expected) == 0;
    free(bytes);
    return same;
}

/* A substring search, so the expected fragment may stand anywhere in the file. */
static int FileHolds(const char* path, const char* text) {
    char* bytes = ReadFile(path);
    int holds = bytes && strstr(bytes, text) != NULL;
    free(bytes);
    return holds;
}

/* A warning counts only when its code matches and its text is not empty, so every warning check
   also checks that a text was supplied. */
static int HasWarning(const PellandoWarning* warnings, size_t count, const char* code) {
    for (size_t i = 0; i < count; ++i)
        if (strcmp(warnings[i].code, code) == 0 && warnings[i].text && *warnings[i].text) return 1;
    return 0;
}

/* The API level must match the header this test was compiled against, and the version must match
   the string the build passes in PELLANDO_EXPECTED_VERSION. */
static void VersionAndErrorTexts(void) {
    CHECK(pellando_tools_api_level() == PELLANDO_TOOLS_API_LEVEL);
    CHECK_TEXT(pellando_tools_version(), PELLANDO_EXPECTED_VERSION);
    const int codes[] = {PELLANDO_TOOLS_OK,
                         PELLANDO_TOOLS_FAILED,
                         PELLANDO_TOOLS_NULL_POINTER,
                         PELLANDO_TOOLS_CANNOT_WRITE,
                         PELLANDO_TOOLS_NO_CREASE_EDGES,
                         PELLANDO_TOOLS_NO_EDGE_LIST,
                         PELLANDO_TOOLS_TOO_MANY_GROUPS,
                         PELLANDO_TOOLS_REFUSED,
                         PELLANDO_TOOLS_INVALID_ARGUMENT,
                         PELLANDO_TOOLS_NO_SUCH_MESH,
                         PELLANDO_TOOLS_OUTPUT_IS_INPUT,
                         PELLANDO_TOOLS_NO_MEMORY,
                         3};
    /* The text for a code the library does not know is the yardstick. Every listed code must have
       a non-empty text that differs from it. */
    const char* unknown = pellando_error_text(-99);
    CHECK(unknown != NULL && *unknown);
    for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
        const char* text = pellando_error_text(codes[i]);
        CHECK(text != NULL && *text && strcmp(text, unknown) != 0);
        /* Comparing each text with every earlier entry checks each pair once, so no two listed
           codes share a text. */
        for (size_t j = 0; j < i; ++j) CHECK(strcmp(text, pellando_error_text(codes[j])) != 0);
    }
}

static void MeshList(void) {
    PellandoMeshList* list = NULL;
    CHECK(pellando_list_meshes("scene.ma", &list) == PELLANDO_TOOLS_OK);
    CHECK(list != NULL && list->result == 0 && list->error == NULL && list->count == 2);
    if (list && list->count == 2) {
        const PellandoSceneMesh* shape = &list->meshes[0];
        const PellandoSceneMesh* orig = &list->meshes[1];
        CHECK_TEXT(shape->name, "gridShape");
        CHECK_TEXT(shape->parent, "grid");
        CHECK(shape->vertices == 6 && shape->edges == 8 && !shape->intermediate && !shape->addressed);
        /* The scene holds three crease pairs, but the test expects only two creased edges, since
           one pair carries 0. The distinct values listed are 1.9 and 3. */
        CHECK(shape->creased == 2 && shape->crease_value_count == 2);
        if (shape->crease_value_count == 2) {
            CHECK_TEXT(shape->crease_values[0], "1.9");
            CHECK_TEXT(shape->crease_values[1], "3");
        }
        CHECK(shape->line == 5);
        CHECK_TEXT(orig->name, "gridShapeOrig");
        CHECK(orig->intermediate && orig->addressed && orig->creased == 0 && orig->line > shape->line);
    }
    pellando_free_mesh_list(list);

    /* A missing scene still yields a list: empty, with an error code and a message. It has to be
       freed like any other list. */
    CHECK(pellando_list_meshes("missing.ma", &list) == PELLANDO_TOOLS_FAILED);
    CHECK(list != NULL && list->count == 0);
    if (list) {
        CHECK_TEXT(list->error, "scene-unreadable");
        CHECK(list->message && strstr(list->message, "cannot be opened or read"));
    }
    pellando_free_mesh_list(list);
    /* A NULL scene path is refused and sets the output pointer to NULL. A NULL output pointer is
       accepted, and the call still succeeds. */
    CHECK(pellando_list_meshes(NULL, &list) == PELLANDO_TOOLS_NULL_POINTER && list == NULL);
    CHECK(pellando_list_meshes("scene.ma", NULL) == PELLANDO_TOOLS_OK);
}

/* Starts from the library's defaults through the init call, so every field not set here keeps its
   default. Only the mesh name and the dry-run flag change. */
static PellandoCreaseOptions Options(const char* meshName, int dryRun) {
    PellandoCreaseOptions options;
    pellando_crease_options_init(&options);
    options.mesh_name = meshName;
    options.dry_run = dryRun;
    return options;
}

/* Runs a transfer and checks the scene was left byte for byte when `kept`. */
static int Transfer(const char* mesh, const PellandoCreaseOptions* options, PellandoCreaseReport** report,
                    int leftAsItWas) {
    /* When asked, scene.ma must still equal kScene afterwards. The report's result must always
       equal the return value. */
    int result = pellando_transfer_creases(mesh, "scene.ma", options, report);
    if (leftAsItWas) CHECK(SameAs("scene.ma", kScene));
    CHECK(*report != NULL && (*report)->result == result);
    return result;
}

static void CreaseTransfers(void) {
    PellandoCreaseReport* report = NULL;

    /* Without a name, GetCreases's mesh: the hidden original. Refused. */
    CHECK(Transfer("mesh.obj", NULL, &report, 1) == PELLANDO_TOOLS_REFUSED);
    if (report) {
        /* The refusal still reports transferred and export_result 2 while leaving the scene
           unchanged. The message must point to the visible mesh and to the mesh_name option. */
        CHECK(!report->ok && !report->scene_changed && report->transferred && report->export_result == 2);
        CHECK_TEXT(report->error, "intermediate-mesh");
        CHECK(report->message && strstr(report->message, "\"gridShape\"") && strstr(report->message, "mesh_name"));
        CHECK_TEXT(report->scene_mesh_node, "gridShapeOrig");
        CHECK(report->scene_mesh_intermediate);
    }
    pellando_free_crease_report(report);

    /* The parent's name: the visible mesh. A dry run reports what a real one does. */
    PellandoCreaseOptions options = Options("grid", 1);
    CHECK(Transfer("mesh.obj", &options, &report, 1) == 2);
    if (report) {
        CHECK(report->ok && report->error == NULL && report->message == NULL && report->warning_count == 0);
        /* Naming the transform selects its shape; the report echoes the name asked for as
           mesh_name. */
        CHECK_TEXT(report->scene_mesh_node, "gridShape");
        CHECK_TEXT(report->scene_mesh_parent, "grid");
        CHECK_TEXT(report->mesh_name, "grid");
        /* With no value set, the report shows 1000, and crease edges come from groups. */
        CHECK_TEXT(report->value, "1000");
        CHECK_TEXT(report->grouping, "groups");
        CHECK_TEXT(report->scene, "scene.ma");
        /* mesh.obj yields 7 crease edges: the union of both quads' four edges. Edge 1-4 belongs to
           both groups but is counted once. */
        CHECK(report->groups == 2 && report->mesh_vertices == 6 && report->crease_edges == 7);
        /* Of the scene's 8 edges, the first seven match mesh edges. The diagonal 0 5 (edge 7)
           matches none, and nothing is dropped. */
        CHECK(report->scene_vertices == 6 && report->scene_edges == 8 && report->written == 7 && report->dropped == 0);
        CHECK_TEXT(report->statement, "replaced");
        CHECK(report->first_line == 12 && report->last_line == 15 && report->old_edges == 3);
        CHECK(report->old_pairs == 3 && report->old_creased == 2 && report->old_value_count == 3);
        if (report->old_value_count == 3) {
            CHECK_TEXT(report->old_values[0], "1.9");
            CHECK_TEXT(report->old_values[1], "0");
            CHECK_TEXT(report->old_values[2], "3");
        }
        /* Without keep no old pair survives, so the new statement holds exactly the 7 written
           edges. */
        CHECK(report->statement_pairs == 7 && report->kept == 0);
        CHECK(report->dry_run && !report->scene_changed && !report->scene_mesh_intermediate);
        CHECK(report->meaning && *report->meaning);
    }
    pellando_free_crease_report(report);

    /* No report asked for: the same answer. */
    CHECK(pellando_transfer_creases("mesh.obj", "scene.ma", &options, NULL) == 2);

    /* The crease value chosen and the old creases kept: the diagonal's 3 stays. */
    options = Options("gridShape", 0);
    /* A real run with keep. Edges 0 to 6 get 2.5, and edge 7, which no mesh edge matches, keeps
       its old 3. That gives the 8 pairs checked in the file below. */
    options.value = "2.5";
    options.keep = 1;
    CHECK(Transfer("mesh.obj", &options, &report, 0) == 2);
    if (report) {
        CHECK(report->ok && report->scene_changed && report->kept == 1 && report->statement_pairs == 8);
        CHECK_TEXT(report->value, "2.5");
    }
    pellando_free_crease_report(report);
    /* The old values of edges 0 (1.9) and 6 (0) are replaced because those edges are written
       again. */
    CHECK(FileHolds("scene.ma", " 0 2.5 1 2.5 2 2.5 3 2.5 4 2.5 5 2.5 6 2.5 7 3  ;"));
    PellandoMeshList* list = NULL;
    CHECK(pellando_list_meshes("scene.ma", &list) == 0 && list && list->count == 2);
    if (list && list->count == 2) {
        /* After the write all 8 edges are creased, with the two distinct values 2.5 and 3; the
           original still has no creases. */
        CHECK(list->meshes[0].creased == 8 && list->meshes[0].crease_value_count == 2);
        CHECK(list->meshes[1].creased == 0);
    }
    pellando_free_mesh_list(list);
    /* Restores the scene, since every later check compares scene.ma with kScene. */
    WriteFile("scene.ma", kScene);

    /* The hidden original named by its own name: written without force. */
    options = Options("gridShapeOrig", 1);
    CHECK(Transfer("mesh.obj", &options, &report, 1) == 2);
    if (report) CHECK(report->ok && report->scene_mesh_intermediate && report->warning_count == 0);
    pellando_free_crease_report(report);

    /* Vertex counts that differ: refused; forced, a warning; strict refuses the warning. */
    options = Options("gridShape", 0);
    /* more.obj has 7 vertices against the scene's 6. */
    CHECK(Transfer("more.obj", &options, &report, 1) == PELLANDO_TOOLS_REFUSED);
    if (report) {
        CHECK_TEXT(report->error, "vertex-counts-differ");
        CHECK(report->message && strstr(report->message, "(force writes all the same)"));
    }
    pellando_free_crease_report(report);
    /* force turns the refusal into a warning, and dry_run keeps the file as it was for the byte
       check in Transfer. */
    options.force = 1;
    options.dry_run = 1;
    CHECK(Transfer("more.obj", &options, &report, 1) == 2);
    if (report) CHECK(report->ok && HasWarning(report->warnings, report->warning_count, "vertex-counts-differ"));
    pellando_free_crease_report(report);
    options.dry_run = 0;
    /* With force still set, strict refuses because of the warning itself. */
    options.strict = 1;
    CHECK(Transfer("more.obj", &options, &report, 1) == PELLANDO_TOOLS_REFUSED);
    if (report) CHECK_TEXT(report->error, "strict");
    pellando_free_crease_report(report);

    /* Options that are not valid, names that name nothing: nothing is read or written. */
    const char* values[] = {"1e3", "-1", ".5", "5.", "", "2,5"};
    /* An exponent, a sign, a missing digit before or after the point, an empty string and a
       decimal comma are each rejected. */
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        options = Options("gridShape", 0);
        options.value = values[i];
        CHECK(Transfer("mesh.obj", &options, &report, 1) == PELLANDO_TOOLS_INVALID_ARGUMENT);
        if (report) CHECK_TEXT(report->error, "invalid-value");
        pellando_free_crease_report(report);
    }
    options = Options("nothing", 0);
    /* An unknown name lists both meshes as candidates. The second is the hidden original, with its
       6 vertices. */
    CHECK(Transfer("mesh.obj", &options, &report, 1) == PELLANDO_TOOLS_NO_SUCH_MESH);
    if (report) {
        CHECK_TEXT(report->error, "no-such-mesh");
        CHECK(!report->transferred && report->candidate_count == 2);
        if (report->candidate_count == 2) {
            CHECK_TEXT(report->candidates[1].name, "gridShapeOrig");
            CHECK(report->candidates[1].intermediate && report->candidates[1].vertices == 6);
        }
    }
    pellando_free_crease_report(report);
    /* The same file, given once as mesh and once as scene under two spellings, is recognised as
       one file. */
    CHECK(pellando_transfer_creases("scene.ma", "./scene.ma", NULL, &report) == PELLANDO_TOOLS_OUTPUT_IS_INPUT);
    if (report) CHECK_TEXT(report->error, "scene-is-mesh");
    pellando_free_crease_report(report);
    CHECK(SameAs("scene.ma", kScene));

    /* An options struct from a later header: more bytes, all 0, are fine; others are not. */
    struct {
        PellandoCreaseOptions known;
        int later;
    } grown;
    /* Zeroing the whole struct means the bytes after the known part start out as 0. */
    memset(&grown, 0, sizeof grown);
    grown.known = Options("gridShape", 1);
    /* size announces the larger struct. The library accepts it while the extra bytes are 0;
       setting later to 1 below turns the same call into invalid-options. */
    grown.known.size = sizeof grown;
    CHECK(Transfer("mesh.obj", &grown.known, &report, 1) == 2);
    pellando_free_crease_report(report);
    grown.later = 1;
    CHECK(Transfer("mesh.obj", &grown.known, &report, 1) == PELLANDO_TOOLS_INVALID_ARGUMENT);
    if (report) CHECK_TEXT(report->error, "invalid-options");
    pellando_free_crease_report(report);
    options = Options("gridShape", 1);
    /* Half the struct's size is rejected, unlike the offsetof(PellandoCreaseOptions, hard_edges)
       size used in HardEdges. */
    options.size = sizeof options / 2;
    CHECK(Transfer("mesh.obj", &options, &report, 1) == PELLANDO_TOOLS_INVALID_ARGUMENT);
    pellando_free_crease_report(report);

    /* Failures: the export's codes, and why. */
    options = Options("gridShape", 0);
    /* An unreadable mesh fails with -1 for counts that could not be read and with no statement. */
    CHECK(Transfer("missing.obj", &options, &report, 1) == PELLANDO_TOOLS_FAILED);
    if (report) {
        CHECK_TEXT(report->error, "mesh-unreadable");
        CHECK(report->message && strstr(report->message, "the mesh cannot be opened or read ("));
        CHECK(report->groups == -1 && report->scene_edges == -1 && report->statement == NULL);
    }
    pellando_free_crease_report(report);
    /* A non-NULL stale value, so the !report checks below prove that calls refused for NULL
       arguments clear the output pointer. */
    report = (PellandoCreaseReport*)&report; /* must be reset */
    CHECK(pellando_transfer_creases(NULL, "scene.ma", NULL, &report) == PELLANDO_TOOLS_NULL_POINTER && !report);
    CHECK(pellando_transfer_creases("mesh.obj", NULL, NULL, &report) == PELLANDO_TOOLS_NULL_POINTER && !report);
    /* Confirms that none of the calls since the restore above changed the scene. */
    CHECK(SameAs("scene.ma", kScene));
}

static void Rewrites(void) {
    PellandoSmoothReport* smooth = NULL;
    /* Converts smooth.obj's smoothing groups into groups in a new file; the counts are checked
       against kSmoothObj's content. */
    CHECK(pellando_smooth_to_groups("smooth.obj", "smooth-out.obj", 0, &smooth) == PELLANDO_TOOLS_OK);
    if (smooth) {
        CHECK(smooth->ok && smooth->written && smooth->result == 0 && smooth->error == NULL);
        CHECK(smooth->groups_made == 2 && smooth->groups_commented == 1 && smooth->lines_dropped == 1);
        CHECK(smooth->references_cut == 1 && smooth->lines_kept == 4);
    }
    pellando_free_smooth_report(smooth);
    /* Only a fragment of the output is checked: the group line for smoothing group 2. */
    CHECK(FileHolds("smooth-out.obj", "g  2"));

    /* Nothing to convert: refused unless forced, and nothing is made. */
    CHECK(pellando_smooth_to_groups("groups.obj", "groups-out.obj", 0, &smooth) == PELLANDO_TOOLS_REFUSED);
    if (smooth) {
        CHECK_TEXT(smooth->error, "no-smoothing-groups");
        CHECK(!smooth->written && HasWarning(smooth->warnings, smooth->warning_count, "no-smoothing-groups"));
    }
    pellando_free_smooth_report(smooth);
    /* The refusal leaves no output file behind; the forced run writes it and still warns. */
    CHECK(!Exists("groups-out.obj"));
    CHECK(pellando_smooth_to_groups("groups.obj", "groups-out.obj", PELLANDO_SMOOTH_FORCE, &smooth) == 0);
    if (smooth) CHECK(smooth->written && HasWarning(smooth->warnings, smooth->warning_count, "no-smoothing-groups"));
    pellando_free_smooth_report(smooth);
    CHECK(Exists("groups-out.obj"));

    /* An OBJ file of one's own as the output: replaced only when forced. */
    WriteFile("own.obj", "# mine\nv 0 0 0\n");
    CHECK(pellando_smooth_to_groups("smooth.obj", "own.obj", 0, &smooth) == PELLANDO_TOOLS_REFUSED);
    if (smooth) CHECK_TEXT(smooth->error, "output-exists");
    pellando_free_smooth_report(smooth);
    /* After the refusal the caller's own file is left byte for byte. */
    CHECK(SameAs("own.obj", "# mine\nv 0 0 0\n"));
    CHECK(pellando_smooth_to_groups("smooth.obj", "own.obj", PELLANDO_SMOOTH_FORCE, &smooth) == 0);
    if (smooth) CHECK(smooth->written && HasWarning(smooth->warnings, smooth->warning_count, "output-exists"));
    pellando_free_smooth_report(smooth);

    /* The output may not be the input under another name; in place it is asked for by NULL. */
    CHECK(pellando_smooth_to_groups("smooth.obj", "./smooth.obj", 0, &smooth) == PELLANDO_TOOLS_OUTPUT_IS_INPUT);
    if (smooth) CHECK_TEXT(smooth->error, "output-is-input");
    pellando_free_smooth_report(smooth);
    /* The refused call above left the input as it was, so the in-place run below starts from
       kSmoothObj. */
    CHECK(SameAs("smooth.obj", kSmoothObj));
    /* A NULL output rewrites the input in place; no report is asked for here. */
    CHECK(pellando_smooth_to_groups("smooth.obj", NULL, 0, NULL) == 0);
    CHECK(FileHolds("smooth.obj", "g  1"));
    /* A flags value of 2 is rejected as an invalid argument. */
    CHECK(pellando_smooth_to_groups("smooth.obj", NULL, 2, &smooth) == PELLANDO_TOOLS_INVALID_ARGUMENT);
    pellando_free_smooth_report(smooth);
    CHECK(pellando_smooth_to_groups("missing.obj", "smooth-out.obj", 0, &smooth) == PELLANDO_TOOLS_FAILED);
    if (smooth) CHECK_TEXT(smooth->error, "input-unreadable");
    pellando_free_smooth_report(smooth);

    PellandoSwapReport* swap = NULL;
    /* Same vertex count as mesh.obj (6) but other positions, plus a comment and one group and face
       line that should survive the swap. */
    WriteFile("swap-target.obj", "# old\nv 9 9 9\nv 9 9 9\nv 9 9 9\nv 9 9 9\nv 9 9 9\nv 9 9 9\ng a\nf 1 2 3\n");
    CHECK(pellando_swap_vertices("mesh.obj", "swap-target.obj", 0, &swap) == 0);
    if (swap) {
        /* The two lines after the vertices are kept and the comment is dropped. The target then
           holds mesh.obj's last vertex, 2 1 0. */
        CHECK(swap->ok && swap->written && swap->source_vertices == 6 && swap->target_vertices == 6);
        CHECK(swap->lines_kept == 2 && swap->comments_dropped == 1);
    }
    pellando_free_swap_report(swap);
    CHECK(FileHolds("swap-target.obj", "v 2 1 0"));
    /* more.obj has 7 vertices against the target's 6, so the swap fails and leaves the target
       unchanged. */
    CHECK(pellando_swap_vertices("more.obj", "swap-target.obj", 0, &swap) == PELLANDO_TOOLS_FAILED);
    if (swap) {
        CHECK_TEXT(swap->error, "vertex-counts-differ");
        CHECK(!swap->written && swap->message && strstr(swap->message, "nothing was changed"));
    }
    pellando_free_swap_report(swap);
    /* As with the smoothing rewrite, a flags value of 2 is rejected. */
    CHECK(pellando_swap_vertices("mesh.obj", "swap-target.obj", 2, &swap) == PELLANDO_TOOLS_INVALID_ARGUMENT);
    pellando_free_swap_report(swap);
    /* The target as its own source, under another name: refused, unless forced. */
    CHECK(pellando_swap_vertices("./swap-target.obj", "swap-target.obj", 0, &swap) == PELLANDO_TOOLS_REFUSED);
    if (swap) CHECK_TEXT(swap->error, "source-is-target");
    pellando_free_swap_report(swap);
    CHECK(FileHolds("swap-target.obj", "v 2 1 0"));
    /* Forced, it gathers what a swap already gathered: the same bytes, so
     * the target is left alone. */
    CHECK(pellando_swap_vertices("./swap-target.obj", "swap-target.obj", PELLANDO_SWAP_FORCE, &swap) == 0);
    if (swap) CHECK(swap->ok && !swap->written && swap->up_to_date && swap->system_error == 0);
    pellando_free_swap_report(swap);
    /* A NULL target is refused, and the report pointer is cleared. */
    CHECK(pellando_swap_vertices("mesh.obj", NULL, 0, &swap) == PELLANDO_TOOLS_NULL_POINTER && !swap);
}

/* Files of the wrong kind are refused before anything is read; the system's
 * error of a file that cannot be read is in the report; a scene that holds
 * the statement already is left alone. */
static void WrongFilesAndWhatTheSystemSaid(void) {
    PellandoCreaseReport* report = NULL;
    /* Scene and mesh given in each other's places are reported as swapped. Passing a scene as the
       mesh alongside another scene is reported as not-an-obj. */
    CHECK(pellando_transfer_creases("scene.ma", "mesh.obj", NULL, &report) == PELLANDO_TOOLS_WRONG_FILE_KIND);
    if (report) CHECK_TEXT(report->error, "files-swapped");
    pellando_free_crease_report(report);
    CHECK(pellando_transfer_creases("scene.ma", "kept.ma", NULL, &report) == PELLANDO_TOOLS_WRONG_FILE_KIND);
    if (report) CHECK_TEXT(report->error, "not-an-obj");
    pellando_free_crease_report(report);
    /* An empty file is not taken for a scene. */
    CHECK(pellando_transfer_creases("mesh.obj", "empty.ma", NULL, &report) == PELLANDO_TOOLS_WRONG_FILE_KIND);
    if (report) CHECK(!report->transferred && report->error && strcmp(report->error, "not-a-scene") == 0);
    pellando_free_crease_report(report);
    /* The report carries the system's ENOENT for the missing mesh, with -1 faces because the mesh
       was never read. */
    CHECK(pellando_transfer_creases("missing.obj", "kept.ma", NULL, &report) == PELLANDO_TOOLS_FAILED);
    if (report) CHECK(report->system_error == ENOENT && report->mesh_faces == -1);
    pellando_free_crease_report(report);
    PellandoMeshList* list = NULL;
    CHECK(pellando_list_meshes("mesh.obj", &list) == PELLANDO_TOOLS_WRONG_FILE_KIND);
    if (list) CHECK_TEXT(list->error, "not-a-scene");
    pellando_free_mesh_list(list);
    CHECK(pellando_list_meshes("missing.ma", &list) == PELLANDO_TOOLS_FAILED);
    if (list) CHECK(list->system_error == ENOENT);
    pellando_free_mesh_list(list);
    PellandoSmoothReport* smooth = NULL;
    CHECK(pellando_smooth_to_groups("kept.ma", NULL, 0, &smooth) == PELLANDO_TOOLS_WRONG_FILE_KIND);
    if (smooth) CHECK_TEXT(smooth->error, "not-an-obj");
    pellando_free_smooth_report(smooth);
    /* None of the wrong-kind calls changed kept.ma. */
    CHECK(SameAs("kept.ma", kScene));
    /* Twice the same transfer: the second finds the scene up to date. */
    PellandoCreaseOptions options;
    pellando_crease_options_init(&options);
    options.mesh_name = "gridShape";
    /* The first run changes the scene; the second finds it up to date and writes nothing. Both
       facts follow from comparing the flags with `run`. */
    for (int run = 0; run < 2; ++run) {
        CHECK(pellando_transfer_creases("mesh.obj", "kept.ma", &options, &report) == 2);
        if (report) {
            CHECK(report->ok && report->up_to_date == run && report->scene_changed == !run);
            CHECK(report->mesh_faces == 2 && report->system_error == 0);
        }
        pellando_free_crease_report(report);
    }
}

/* Every hard-edge call here targets gridShape, with the other defaults from the init call. */
static PellandoHardEdgeOptions HardEdgeOptions(int source, int dryRun) {
    PellandoHardEdgeOptions options;
    pellando_hard_edge_options_init(&options);
    options.source = source;
    options.dry_run = dryRun;
    options.mesh_name = "gridShape";
    return options;
}

static void HardEdges(void) {
    PellandoHardEdgeReport* report = NULL;
    /* Written in text mode, so on Windows the file has CR LF ends. `before` keeps those exact
       bytes to compare sizes after the real run. */
    WriteText("hard.ma", kScene);
    char* before = ReadFile("hard.ma");
    /* The shared edge (vertices 1 and 4, "4 1 0" in the scene) becomes soft;
     * the diagonal is unmatched and warned of. A dry run writes nothing. */
    const int sources[] = {PELLANDO_HARD_EDGES_AUTO, PELLANDO_HARD_EDGES_SMOOTHING_GROUPS, PELLANDO_HARD_EDGES_NORMALS};
    const char* meshes[] = {"quads.obj", "quads.obj", "normals.obj"};
    /* Auto and smoothing groups read quads.obj's s 1, and normals read normals.obj. All three are
       dry runs, so hard.ma must still read back as kScene. */
    for (int i = 0; i < 3; ++i) {
        PellandoHardEdgeOptions options = HardEdgeOptions(sources[i], 1);
        CHECK(pellando_transfer_hard_edges(meshes[i], "hard.ma", &options, &report) == PELLANDO_TOOLS_OK);
        CHECK(SameText("hard.ma", kScene));
        if (report) {
            CHECK(report->ok && report->transferred && !report->scene_changed && report->dry_run);
            CHECK_TEXT(report->flags.source, i == 2 ? "normals" : "smoothing-groups");
            /* All 8 of kScene's edges carry flag 0, hard. Six are border edges and the diagonal 0
               5 matches no mesh edge. Only 4 1, shared by both quads, turns soft, which leaves 7
               hard. */
            CHECK(report->flags.hard_before == 8 && report->flags.soft_before == 0);
            CHECK(report->flags.changed == 1 && report->flags.soft_after == 1 && report->flags.hard_after == 7);
            CHECK(report->flags.border == 6 && report->flags.unmatched == 1 && report->flags.edge_by_edge);
            CHECK(report->flags.size_kept && report->scene_edges == 8 && report->mesh_faces == 2);
            CHECK(HasWarning(report->warnings, report->warning_count, "edges-unmatched"));
        }
        pellando_free_hard_edge_report(report);
    }
    /* The same transfer for real: exactly one flag changes. */
    PellandoHardEdgeOptions options = HardEdgeOptions(PELLANDO_HARD_EDGES_AUTO, 0);
    CHECK(pellando_transfer_hard_edges("quads.obj", "hard.ma", &options, &report) == PELLANDO_TOOLS_OK);
    if (report) CHECK(report->ok && report->scene_changed && report->flags.changed == 1);
    pellando_free_hard_edge_report(report);
    char* bytes = ReadFile("hard.ma");
    CHECK(before && bytes && strlen(bytes) == strlen(before)); /* only digits changed: the same size */
    free(before);
    free(bytes);
    /* Read back in text mode, the file equals kScene except for the third edge, where 4 1 0 is now
       4 1 1. It also has kScene's length. */
    char* after = ReadFileAs("hard.ma", "r");
    CHECK(after != NULL && strstr(after, "\"  0 1 0 1 2 0 4 1 1 3 0 0") && strlen(after) == strlen(kScene));
    free(after);
    /* Strict refuses the warning. */
    options.strict = 1;
    /* The previous real run changed the scene, so it is restored first. */
    WriteText("hard.ma", kScene);
    CHECK(pellando_transfer_hard_edges("quads.obj", "hard.ma", &options, &report) == PELLANDO_TOOLS_REFUSED);
    if (report) CHECK_TEXT(report->error, "strict");
    pellando_free_hard_edge_report(report);
    CHECK(SameText("hard.ma", kScene));
    /* A source the mesh lacks: refused, or forced with a warning; asked of
     * the library, the mesh with neither answers no-smoothing. */
    options = HardEdgeOptions(PELLANDO_HARD_EDGES_NORMALS, 1);
    /* quads.obj has no vn lines, so asking for normals is refused; force turns that into a
       warning. */
    CHECK(pellando_transfer_hard_edges("quads.obj", "hard.ma", &options, &report) == PELLANDO_TOOLS_REFUSED);
    if (report) CHECK_TEXT(report->error, "no-normals");
    pellando_free_hard_edge_report(report);
    options.force = 1;
    CHECK(pellando_transfer_hard_edges("quads.obj", "hard.ma", &options, &report) == PELLANDO_TOOLS_OK);
    if (report) CHECK(report->ok && HasWarning(report->warnings, report->warning_count, "no-normals"));
    pellando_free_hard_edge_report(report);
    options = HardEdgeOptions(PELLANDO_HARD_EDGES_AUTO, 1);
    /* mesh.obj has groups but neither s lines nor normals. */
    CHECK(pellando_transfer_hard_edges("mesh.obj", "hard.ma", &options, &report) == PELLANDO_TOOLS_NO_SMOOTHING);
    if (report) CHECK_TEXT(report->error, "no-smoothing");
    pellando_free_hard_edge_report(report);
    /* 7 is not a source the library accepts. */
    options.source = 7;
    CHECK(pellando_transfer_hard_edges("quads.obj", "hard.ma", &options, &report) == PELLANDO_TOOLS_INVALID_ARGUMENT);
    if (report) CHECK_TEXT(report->error, "invalid-options");
    pellando_free_hard_edge_report(report);
    /* A NULL scene is refused and the report pointer is cleared; the scene is still kScene
       afterwards. */
    CHECK(pellando_transfer_hard_edges("quads.obj", NULL, NULL, &report) == PELLANDO_TOOLS_NULL_POINTER && !report);
    CHECK(SameText("hard.ma", kScene));

    /* Creases and flags in one rewrite; a crease options struct of level 1
     * (without hard_edges) still works, and writes no flags. */
    PellandoCreaseOptions creases = Options("gridShape", 1);
    creases.hard_edges = PELLANDO_HARD_EDGES_SMOOTHING_GROUPS;
    PellandoCreaseReport* both = NULL;
    /* quads.obj has no groups, so even with hard edges asked for, the call fails for lack of
       crease edges. */
    CHECK(pellando_transfer_creases("quads.obj", "hard.ma", &creases, &both) == PELLANDO_TOOLS_NO_CREASE_EDGES);
    pellando_free_crease_report(both);
    /* both.obj has groups and s 1. This dry run counts 7 crease edges as written and, in the same
       rewrite, turns the shared edge soft, with the diagonal unmatched. */
    CHECK(pellando_transfer_creases("both.obj", "hard.ma", &creases, &both) == 2);
    if (both) {
        CHECK(both->ok && both->written == 7 && both->hard_edges != NULL);
        if (both->hard_edges) {
            CHECK_TEXT(both->hard_edges->source, "smoothing-groups");
            CHECK_TEXT(both->hard_edges->source_asked, "smoothing-groups");
            CHECK(both->hard_edges->changed == 1 && both->hard_edges->unmatched == 1);
        }
    }
    pellando_free_crease_report(both);
    /* mesh.obj has no s line. Because smoothing groups were asked for explicitly, the call is
       refused, and the hard-edge part of the report says the mesh has none. */
    CHECK(pellando_transfer_creases("mesh.obj", "hard.ma", &creases, &both) == PELLANDO_TOOLS_REFUSED);
    if (both) {
        CHECK_TEXT(both->error, "no-smoothing-groups");
        CHECK(both->hard_edges != NULL && !both->hard_edges->mesh_smoothing_groups);
    }
    pellando_free_crease_report(both);
    creases = Options("gridShape", 1);
    creases.size = offsetof(PellandoCreaseOptions, hard_edges);
    CHECK(pellando_transfer_creases("mesh.obj", "hard.ma", &creases, &both) == 2);
    if (both) CHECK(both->ok && both->hard_edges == NULL);
    pellando_free_crease_report(both);
}

/* Two quads whose shared edge (listed 4 1, soft) is creased: two crease
 * regions, one smoothing group; and a mesh fed by construction history. */
static const char kQuadScene[] =
    "//Maya ASCII 2024 scene\n"
    "createNode transform -n \"quads\";\n"
    "createNode mesh -n \"quadsShape\" -p \"quads\";\n"
    "\tsetAttr -s 6 \".vt[0:5]\"  0 0 0 1 0 0 2 0 0 0 1 0 1 1 0 2 1 0;\n"
    "\tsetAttr -s 7 \".ed[0:6]\"  0 1 0 1 2 0 4 1 1 0 3 0 2 5 0 4 5 0 3 4 0;\n"
    "\tsetAttr -s 2 -ch 8 \".fc[0:1]\" -type \"polyFaces\" \n\t\tf 4 0 -3 -7 -4\n\t\tf 4 1 4 -6 2;\n"
    "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 1 \n\t\t2 1.9 ;\n"
    "createNode transform -n \"box\";\n"
    "createNode mesh -n \"boxShape\" -p \"box\";\n"
    "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n"
    "createNode polyCube -n \"polyCube1\";\n"
    "connectAttr \"polyCube1.out\" \"boxShape.i\";\n";

static void SceneToObj(void) {
    PellandoObjOptions options;
    PellandoObjReport* report = NULL;
    pellando_obj_options_init(&options);
    /* The defaults are groups and smoothing on, UVs off, and size set to the full struct. */
    CHECK(options.size == sizeof options && options.groups == 1 && options.smoothing == 1 && !options.uvs);
    CHECK(pellando_scene_to_obj("quads.ma", "back.obj", NULL, &report) == PELLANDO_TOOLS_OK);
    if (report) {
        CHECK(report->ok && report->written && !report->up_to_date && report->error == NULL);
        CHECK_TEXT(report->mesh, "quadsShape");
        CHECK_TEXT(report->mesh_parent, "quads");
        CHECK(report->vertices == 6 && report->faces == 2 && report->edges == 7 && report->mesh_line == 3);
        /* Edge 2, listed 4 1 with value 1.9, is the only creased edge and splits the quads into
           two regions. The six other edges are border edges flagged 0, hence hard. The soft shared
           edge leaves one smoothing group. */
        CHECK(report->regions == 2 && report->creased_edges == 1 && report->creases_not_carried == 0);
        CHECK(report->border_edges == 6 && report->hard_edges == 6 && report->smoothing_groups == 1);
        CHECK(report->crease_value_count == 1 && report->crease_values && strcmp(report->crease_values[0], "1.9") == 0);
        CHECK(report->warning_count == 0 && report->history_source == NULL);
    }
    pellando_free_obj_report(report);
    {
        /* Read as text: the platform's line ends. */
        char* text = ReadFileAs("back.obj", "r");
        /* Each region becomes a group line. s 1 appears once, before the first face, since both
           faces share the smoothing group. */
        CHECK(text && strstr(text, "\nv 2 1 0\ng crease_region_1\ns 1\nf 1 2 5 4\ng crease_region_2\nf 2 3 6 5\n"));
        free(text);
    }
    /* The same again: left alone. */
    CHECK(pellando_scene_to_obj("quads.ma", "back.obj", NULL, &report) == PELLANDO_TOOLS_OK);
    CHECK(report && report->up_to_date && !report->written);
    pellando_free_obj_report(report);

    /* An OBJ file of one's own is replaced only when forced; a caller built
       before force existed (its smaller struct) is refused as before. */
    WriteFile("own.obj", "# mine\nv 0 0 0\nvn 0 0 1\nf 1//1 1//1 1//1\n");
    {
        PellandoObjOptions older;
        char* kept;
        pellando_obj_options_init(&older);
        /* The size ends just before force, as a caller compiled against an older header would pass
           it. The library must then treat force as off. */
        older.size = offsetof(PellandoObjOptions, force);
        CHECK(pellando_scene_to_obj("quads.ma", "own.obj", &older, &report) == PELLANDO_TOOLS_REFUSED);
        CHECK(report && report->error && strcmp(report->error, "output-exists") == 0 && !report->force &&
              !report->written);
        pellando_free_obj_report(report);
        kept = ReadFileAs("own.obj", "rb");
        CHECK(kept && strcmp(kept, "# mine\nv 0 0 0\nvn 0 0 1\nf 1//1 1//1 1//1\n") == 0);
        free(kept);
        options.force = 1;
        /* With the full struct and force set, the file is replaced, with exactly one output-exists
           warning. */
        CHECK(pellando_scene_to_obj("quads.ma", "own.obj", &options, &report) == PELLANDO_TOOLS_OK);
        CHECK(report && report->written && report->force && report->warning_count == 1 &&
              strcmp(report->warnings[0].code, "output-exists") == 0);
        pellando_free_obj_report(report);
        options.force = 0;
    }

    /* boxShape is fed by polyCube1 through the connectAttr line, so the export is refused. The
       report names polyCube1 and quotes that line. */
    options.mesh_name = "boxShape";
    CHECK(pellando_scene_to_obj("quads.ma", "back.obj", &options, &report) == PELLANDO_TOOLS_REFUSED);
    if (report) {
        CHECK_TEXT(report->error, "mesh-from-history");
        CHECK_TEXT(report->history_source, "polyCube1");
        CHECK(report->message && strstr(report->message, "connectAttr \"polyCube1.out\" \"boxShape.i\"") &&
              strstr(report->message, "mesh_name"));
        CHECK(report->faces == -1 && !report->written);
    }
    pellando_free_obj_report(report);
    /* The deformer scene of the crease transfers: its faces do not close. */
    options.mesh_name = "gridShape";
    /* The test expects gridShape's faces not to close. In f 4 0 2, edge 0 is listed 0 1, but edge
       2, taken as listed, is 4 1, so it does not start where edge 0 ended. */
    CHECK(pellando_scene_to_obj("scene.ma", "back.obj", &options, &report) == PELLANDO_TOOLS_FAILED);
    if (report) {
        CHECK_TEXT(report->error, "mesh-inconsistent");
        CHECK(report->message && strstr(report->message, "does not close"));
    }
    pellando_free_obj_report(report);
    /* The same path as input and output is refused. */
    CHECK(pellando_scene_to_obj("quads.ma", "quads.ma", NULL, &report) == PELLANDO_TOOLS_OUTPUT_IS_INPUT);
    pellando_free_obj_report(report);
    /* A size of 4 is rejected with invalid-options. */
    options.size = 4;
    CHECK(pellando_scene_to_obj("quads.ma", "back.obj", &options, &report) == PELLANDO_TOOLS_INVALID_ARGUMENT);
    CHECK(report && report->error && strcmp(report->error, "invalid-options") == 0);
    pellando_free_obj_report(report);
    /* A NULL scene path clears the report pointer. */
    CHECK(pellando_scene_to_obj(NULL, "back.obj", NULL, &report) == PELLANDO_TOOLS_NULL_POINTER && !report);
}

/* remove's result is ignored, so names that do not exist yet cause no problem. */
static void RemoveFiles(void) {
    for (size_t i = 0; i < sizeof kFiles / sizeof kFiles[0]; ++i) remove(kFiles[i]);
}

int main(void) {
    /* Clears files left by an earlier run before the fixtures are written. */
    RemoveFiles();
    WriteFile("mesh.obj", kMesh);
    WriteFile("more.obj", kMeshMoreVertices);
    WriteFile("scene.ma", kScene);
    WriteFile("smooth.obj", kSmoothObj);
    WriteFile("groups.obj", kGroupsObj);
    WriteFile("quads.obj", kSmoothQuads);
    WriteFile("normals.obj", kNormalQuads);
    WriteFile("both.obj", kBothQuads);
    /* The order matters. CreaseTransfers ends with scene.ma back at kScene, which SceneToObj
       reads. quads.ma must exist before SceneToObj, and Rewrites rewrites the own.obj that
       SceneToObj left. kept.ma and empty.ma are written just before the test that uses them. */
    VersionAndErrorTexts();
    MeshList();
    CreaseTransfers();
    HardEdges();
    WriteFile("quads.ma", kQuadScene);
    SceneToObj();
    Rewrites();
    WriteFile("kept.ma", kScene);
    WriteFile("empty.ma", "");
    WrongFilesAndWhatTheSystemSaid();
    /* Removes every name in kFiles, leaving the folder as it was apart from files not listed
       there. */
    RemoveFiles();
    printf("%d passed, %d failed\n", passed, failed);
    /* Exit status 1 on any failed check; errors writing fixtures have already exited with status
       2. */
    return failed ? 1 : 0;
}

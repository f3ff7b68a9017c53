// The result codes of the exports and of the C API, with their words.
#include <cstring>

#include "answers/Answers.h"
#include "pellando.h"
#include "pellando_tools.h"

namespace answers {

namespace {

// The shared codes mean what they mean for the plug-in exports.
constexpr bool Same(int tools, int exports) { return tools == exports; }
// ExportResult and the export rows use the PELLANDO_ names, while the tool rows use the
// PELLANDO_TOOLS_ names for the same six codes. If either header changed so that the two values
// parted, the build would stop here.
static_assert(Same(PELLANDO_TOOLS_FAILED, PELLANDO_FAILED) &&
                  Same(PELLANDO_TOOLS_NULL_POINTER, PELLANDO_NULL_POINTER) &&
                  Same(PELLANDO_TOOLS_CANNOT_WRITE, PELLANDO_CANNOT_WRITE) &&
                  Same(PELLANDO_TOOLS_NO_CREASE_EDGES, PELLANDO_NO_CREASE_EDGES) &&
                  Same(PELLANDO_TOOLS_NO_EDGE_LIST, PELLANDO_NO_EDGE_LIST) &&
                  Same(PELLANDO_TOOLS_TOO_MANY_GROUPS, PELLANDO_TOO_MANY_GROUPS),
              "the tool functions answer the exports' codes");

// Holds the same export rows as ExportAnswers.cpp's table, followed by the tool library's rows
// under kToolLibrary. MeaningOf searches the rows in order and returns the first whose function
// and code match.
const ResultRow kResults[] = {
    {"Version", kCount, "version of this build"},

    {"SmoothtoGroupOBJ", PELLANDO_OK, "written"},
    {"SmoothtoGroupOBJ", PELLANDO_FAILED, "the input file cannot be opened or read; nothing was written"},
    {"SmoothtoGroupOBJ", PELLANDO_NULL_POINTER, "a path is missing; no file was opened"},
    {"SmoothtoGroupOBJ", PELLANDO_CANNOT_WRITE, "the output file cannot be written; it was left as it was"},

    {"GetCreases", kCount, "scene written; number of groups"},
    {"GetCreases", PELLANDO_FAILED, "the mesh or the scene cannot be opened or read; the scene was left as it was"},
    {"GetCreases", PELLANDO_CANNOT_WRITE, "the scene cannot be written; it was left as it was"},
    {"GetCreases", PELLANDO_NO_CREASE_EDGES,
     "the mesh has no crease edges (no group lines of the chosen kind, no faces, or closed groups only); "
     "the scene was not touched"},
    {"GetCreases", PELLANDO_NO_EDGE_LIST, "the scene has no edge list and no crease statement; it was left as it was"},
    {"GetCreases", PELLANDO_CREASES_NULL_POINTER, "a path is missing; no file was opened"},
    {"GetCreases", PELLANDO_TOO_MANY_GROUPS, "the mesh has more than 8191 groups; the scene was not touched"},

    {"SwapVertices", PELLANDO_OK, "the target now holds the source's vertices"},
    {"SwapVertices", PELLANDO_FAILED,
     "nothing was changed: a file cannot be read or written, the source has no vertex lines, the vertex counts "
     "differ, or the target holds only vertex lines and comments"},
    {"SwapVertices", PELLANDO_NULL_POINTER, "a path is missing; no file was opened"},

    {"OpenFolder", PELLANDO_OK, "the folder is open for listing"},
    {"OpenFolder", PELLANDO_FAILED, "the folder cannot be opened"},
    {"GetFile", PELLANDO_OK, "the next entry name is in the buffer"},
    {"GetFile", PELLANDO_FAILED, "no folder is open"},
    {"GetFile", PELLANDO_NULL_POINTER, "the buffer is missing"},
    {"GetFile", PELLANDO_END_OF_LISTING, "the listing has no further entry"},
    {"CloseFolder", PELLANDO_OK, "the folder listing was closed"},
    {"CloseFolder", PELLANDO_FAILED, "no folder is open"},
    {"FileDelete", PELLANDO_OK, "deleted"},
    {"FileDelete", PELLANDO_FAILED, "it cannot be deleted (missing, a folder, or not permitted)"},
    {"EmptyFolder", PELLANDO_OK, "the files with an extension that could be deleted are gone"},
    {"EmptyFolder", PELLANDO_FAILED, "the folder cannot be opened; nothing was deleted"},

    {kToolLibrary, kCount, "done; the number of groups of the mesh"},
    {kToolLibrary, PELLANDO_TOOLS_OK, "done"},
    {kToolLibrary, PELLANDO_TOOLS_FAILED,
     "an input cannot be opened or read (or, for a vertex swap, the two files do not fit); nothing was written"},
    {kToolLibrary, PELLANDO_TOOLS_NULL_POINTER, "a path is missing (a null pointer); no file was opened"},
    {kToolLibrary, PELLANDO_TOOLS_CANNOT_WRITE,
     "the output cannot be written, or another program changed it meanwhile; it was left as it was"},
    {kToolLibrary, PELLANDO_TOOLS_NO_CREASE_EDGES,
     "the mesh has no crease edges (no group lines of the chosen kind, no faces, or closed groups only); the scene "
     "was not touched"},
    {kToolLibrary, PELLANDO_TOOLS_NO_EDGE_LIST,
     "the scene's mesh has no edge list and no crease statement; it was left as it was"},
    {kToolLibrary, PELLANDO_TOOLS_TOO_MANY_GROUPS, "the mesh has more than 8191 groups; the scene was not touched"},
    {kToolLibrary, PELLANDO_TOOLS_REFUSED, "refused by a safety rule (the report says which); nothing was written"},
    {kToolLibrary, PELLANDO_TOOLS_INVALID_ARGUMENT, "an option is not valid; nothing was done"},
    {kToolLibrary, PELLANDO_TOOLS_NO_SUCH_MESH,
     "the mesh name names no mesh node of the scene, or several; nothing was done"},
    {kToolLibrary, PELLANDO_TOOLS_OUTPUT_IS_INPUT, "an output is one of the inputs (the same file); nothing was done"},
    {kToolLibrary, PELLANDO_TOOLS_NO_MEMORY, "memory ran out; nothing was written"},
    {kToolLibrary, PELLANDO_TOOLS_WRONG_FILE_KIND,
     "a file is not of the kind its place needs (a Maya scene given as an OBJ file, an OBJ mesh or an empty or binary "
     "file given as a scene); nothing was done"},
    {kToolLibrary, PELLANDO_TOOLS_NO_SMOOTHING,
     "the mesh has neither smoothing group lines nor normals to take hard edges from; the scene was not touched"},
};

// The functions whose success is a count of their own (any number above 0).
bool AnswersCounts(const char* function) {
    // Expects a non-null name, which MeaningOf checks before calling. Version is handled apart in
    // MeaningOf because any answer of it is a version, not only an answer above 0.
    return std::strcmp(function, "GetCreases") == 0 || std::strcmp(function, kToolLibrary) == 0;
}

}  // namespace

// Done makes the count the float result itself: a GetCreases run that found 12 groups answers
// 12.0f, and an export that counts nothing answers the default 0. Each failure status gives its
// PELLANDO_ code, which the static_assert above keeps equal to the tool code of the same name.
float ExportResult(Status status, int count) {
    switch (status) {
    case Status::Done: return static_cast<float>(count);
    case Status::Failed: return PELLANDO_FAILED;
    case Status::CannotWrite: return PELLANDO_CANNOT_WRITE;
    case Status::NoCreaseEdges: return PELLANDO_NO_CREASE_EDGES;
    case Status::NoEdgeList: return PELLANDO_NO_EDGE_LIST;
    case Status::TooManyGroups: return PELLANDO_TOO_MANY_GROUPS;
    // NoSmoothing has no export code of its own. It breaks out to the PELLANDO_FAILED after the
    // switch, which also catches any value that is no enumerator.
    case Status::NoSmoothing: break;  // no export reads smoothing
    }
    return PELLANDO_FAILED;
}

// Takes a double so that both the tool library's results and the exports' floats fit. The count
// test comes before the search, so for a counting function a result above 0 looks only for the
// kCount row. GetCreases answering 3 finds "scene written; number of groups", and a tool library
// answer of 3 finds "done; the number of groups of the mesh". A result of 0 or below is compared
// as a code.
const char* MeaningOf(const char* function, double result) {
    if (!function) return nullptr;
    const bool count = std::strcmp(function, "Version") == 0 || (AnswersCounts(function) && result > 0);
    for (const ResultRow& row : kResults) {
        if (std::strcmp(row.function, function) != 0) continue;
        // Rows of another function are skipped by name first. Within one function each code has
        // one row, so the order decides nothing there.
        if (count ? row.code == kCount : static_cast<double>(row.code) == result) return row.words;
    }
    return nullptr;
}

const ResultRow* AllResults(std::size_t& count) {
    // Count is set through the reference; the table is static, so the pointer stays valid after
    // the call.
    count = sizeof kResults / sizeof kResults[0];
    return kResults;
}

}  // namespace answers

/*
 * Turns a tool function's result code into fixed English text. Before that, it checks at compile
 * time that the codes the tool functions share with the plug-in exports have equal values, so
 * either set can be passed in.
 */
#include "answers/ToolAnswers.h"

#include "pellando.h"
#include "pellando_tools.h"

namespace answers {

// The shared codes mean what they mean for the plug-in exports.
constexpr bool Same(int a, int b) { return a == b; }
// If any pair here differs, the build stops. This keeps a shared code from getting words that are
// meant for a different export code.
static_assert(Same(PELLANDO_TOOLS_FAILED, PELLANDO_FAILED) &&
                  Same(PELLANDO_TOOLS_NULL_POINTER, PELLANDO_NULL_POINTER) &&
                  Same(PELLANDO_TOOLS_CANNOT_WRITE, PELLANDO_CANNOT_WRITE) &&
                  Same(PELLANDO_TOOLS_NO_CREASE_EDGES, PELLANDO_NO_CREASE_EDGES) &&
                  Same(PELLANDO_TOOLS_NO_EDGE_LIST, PELLANDO_NO_EDGE_LIST) &&
                  Same(PELLANDO_TOOLS_TOO_MANY_GROUPS, PELLANDO_TOO_MANY_GROUPS),
              "the tool functions answer the exports' codes");

// Every path returns a string literal, so the caller can print the result without a null check.
// The text lives for the whole program.
const char* ResultWords(int result) {
    // A positive result is a group count and is answered before the switch. For example, 3 gives
    // the "done; the number of groups" words, whatever named code might share that value. Other
    // results go by their code.
    if (result > 0) return "done; the number of groups of the mesh";
    switch (result) {
    case PELLANDO_TOOLS_OK: return "done";
    case PELLANDO_TOOLS_FAILED:
        return "an input cannot be opened or read (or, for a vertex swap, the two files do not fit); nothing was "
               "written";
    case PELLANDO_TOOLS_NULL_POINTER: return "a path is missing (a null pointer); no file was opened";
    case PELLANDO_TOOLS_CANNOT_WRITE:
        return "the output cannot be written, or another program changed it meanwhile; it was left as it was";
    case PELLANDO_TOOLS_NO_CREASE_EDGES:
        return "the mesh has no crease edges (no group lines of the chosen kind, no faces, or closed groups only); "
               "the scene was not touched";
    case PELLANDO_TOOLS_NO_EDGE_LIST:
        return "the scene's mesh has no edge list and no crease statement; it was left as it was";
    case PELLANDO_TOOLS_TOO_MANY_GROUPS: return "the mesh has more than 8191 groups; the scene was not touched";
    case PELLANDO_TOOLS_REFUSED: return "refused by a safety rule (the report says which); nothing was written";
    case PELLANDO_TOOLS_INVALID_ARGUMENT: return "an option is not valid; nothing was done";
    case PELLANDO_TOOLS_NO_SUCH_MESH:
        return "the mesh name names no mesh node of the scene, or several; nothing was done";
    case PELLANDO_TOOLS_OUTPUT_IS_INPUT: return "an output is one of the inputs (the same file); nothing was done";
    case PELLANDO_TOOLS_NO_MEMORY: return "memory ran out; nothing was written";
    case PELLANDO_TOOLS_WRONG_FILE_KIND:
        return "a file is not of the kind its place needs (a Maya scene given as an OBJ file, an OBJ mesh or an "
               "empty or binary file given as a scene); nothing was done";
    // Any code not listed above, such as a value from outside this enum, gets this fixed text
    // instead of nothing.
    default: return "unknown result code";
    }
}

}  // namespace answers

/*
 * Turns an export's name and float result into words by searching one static table in order. A row
 * must first match the name, then the code. Counts are the exception: Version always takes its
 * kCount row, and GetCreases takes its kCount row for any result above 0, so a result of 5 finds
 * "scene written; number of groups". AllMeanings hands out the same table whole.
 */
#include "answers/ExportAnswers.h"

#include <cstring>

#include "pellando.h"

namespace answers {

namespace {

// The rows of one export sit together; within an export each code has one row, so the first match
// is the only one. Version has only its kCount row, which any result finds.
const Meaning kMeanings[] = {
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
};

}  // namespace

const char* MeaningOf(const char* exportName, float result) {
    if (!exportName) return nullptr;
    // Chooses which column is compared. A GetCreases result of 0 or below is a failure code and is
    // matched by value. Version's answer is a version, never a code.
    const bool count = std::strcmp(exportName, "Version") == 0 || (std::strcmp(exportName, "GetCreases") == 0 && result > 0);
    for (const Meaning& meaning : kMeanings) {
        if (std::strcmp(meaning.exportName, exportName) != 0) continue;
        // The int code is turned into a float and compared exactly, so a result that is not a
        // whole number matches no failure row and gives null.
        if (count ? meaning.code == kCount : static_cast<float>(meaning.code) == result) return meaning.words;
    }
    return nullptr;
}

const Meaning* AllMeanings(std::size_t& count) {
    // Count is set through the reference; the table is static, so the pointer outlives the call.
    count = sizeof kMeanings / sizeof kMeanings[0];
    return kMeanings;
}

}  // namespace answers

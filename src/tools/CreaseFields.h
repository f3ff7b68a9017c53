// The crease transfer's report as fields, each with its value or none: the
// one shape that the program's JSON (pellando creases --json, pellando
// hard-edges --json) and the C API's reports take, so that they say the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/CreaseTool.h"

namespace tools {

// The edge list's hard and soft flags, once the scene was read.
struct FlagFields {
    std::int64_t hardBefore = 0, softBefore = 0;  // flags 0 and 1 as the scene had them
    std::int64_t hardAfter = 0, softAfter = 0;    // as the rewrite leaves them
    std::int64_t otherFlags = 0;                  // flags that are neither digit, left as they stand
    std::int64_t changed = 0;                     // flags changed (a dry run: that would change)
    std::int64_t border = 0;                      // edges of one face of the mesh, left
    std::int64_t nonManifold = 0;                 // of more than two faces, left
    std::int64_t unmatched = 0;                   // of no face of the mesh, left
    bool edgeByEdge = false;                      // the mesh's edges and the scene's differ: decided one by one
    bool sizeKept = false;                        // the scene keeps its size
};

// Names, values and paths are bytes as the scene and the caller have them;
// messages are valid text.
struct CreaseFields {
    bool ok = false;
    std::optional<std::string> error, message;
    std::optional<std::int64_t> result;  // what GetCreases answers
    std::optional<std::string> meaning;
    std::string grouping;  // "groups", "smoothing groups"
    std::optional<std::int64_t> groups, meshVertices, creaseEdges;
    bool sceneRead = false;
    std::optional<std::string> sceneMeshNode, sceneMeshParent;
    bool sceneMeshIntermediate = false;
    std::optional<std::int64_t> sceneVertices, sceneEdges, written, dropped;
    std::optional<std::string> statement;  // "replaced", "inserted"
    std::optional<std::int64_t> firstLine, lastLine, oldEdges;
    std::optional<std::int64_t> oldPairs, oldCreased;
    std::vector<std::string> oldValues;
    std::optional<std::int64_t> kept, statementPairs;
    std::optional<std::string> meshName;  // the name asked for
    std::string value;
    bool keep = false, dryRun = false, strict = false, force = false;
    bool sceneChanged = false, inPlace = false, upToDate = false;
    std::optional<std::int64_t> meshFaces;
    int systemError = 0;
    bool sceneCloned = false;
    // The hard edges, when asked for: the source asked ("auto",
    // "smoothing-groups", "normals"), the one read (once the mesh was),
    // what the mesh has of each, and the flags (once the edge list was read).
    std::optional<std::string> hardEdgesAsked, hardEdgesFrom;
    bool meshSmoothingGroups = false, meshNormals = false;
    std::optional<FlagFields> flags;
};

// The words of a source: "auto", "smoothing-groups", "normals" (as the
// program's --from takes them); "" for none.
const char* HardEdgesWords(transfer::HardEdges source);

CreaseFields FieldsOf(const CreaseOptions& options, const CreaseOutcome& outcome);

}  // namespace tools

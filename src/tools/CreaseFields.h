// The crease transfer's report as fields, each with its value or none: the
// one shape that the program's JSON (pellando creases --json) and the C
// API's PellandoCreaseReport both take, so that they say the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/CreaseTool.h"

namespace tools {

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
};

CreaseFields FieldsOf(const CreaseOptions& options, const CreaseOutcome& outcome);

}  // namespace tools

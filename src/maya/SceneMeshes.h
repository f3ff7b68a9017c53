// The mesh nodes of a Maya ASCII scene file, for a person or a tool to choose
// the one a crease transfer writes into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "text/TextRules.h"

namespace maya {

struct SceneMesh {
    std::uint64_t node = 0;                 // its number, for CreaseRequest::meshNode
    std::uint64_t line = 0;                 // the line of its createNode, counted from 1
    std::string name, parent;               // its -n and -p values
    std::int64_t vertices = -1;             // `setAttr -s N ".vt..."`; -1 when unstated
    std::int64_t edges = -1;                // `setAttr -s N ".ed..."`; -1 when unstated (no edge list)
    bool intermediate = false;              // `setAttr ".io" yes`: a deformer's original, hidden
    std::size_t creased = 0;                // edges its crease statement gives a value other than 0
    std::vector<std::string> creaseValues;  // the distinct values of those, in the order they first come
    bool addressed = false;                 // the node GetCreases writes into
    // Its first face block's line: where a second reader may take over the
    // node's bulk. Line 0 (and position UINT64_MAX) when it has none.
    std::uint64_t faceListAt = UINT64_MAX, faceListLine = 0;
};

// The scene's mesh nodes in file order; false when the scene cannot be
// opened or read. The node
// GetCreases writes into (that of the last edge list) need not be a mesh
// node: then none is marked addressed.
bool ListSceneMeshes(const char* scenePath, std::vector<SceneMesh>& meshes,
                     text::TextRules rules = platform::kTextRules);

// What a person's name for a mesh names.
struct MeshMatch {
    const SceneMesh* mesh = nullptr;           // the one it names; null when none or several
    bool ownName = false;                      // named by its own name, not its parent's
    std::vector<const SceneMesh*> candidates;  // when it names several: those
};

// The mesh that `name` names: a shape's name, or "parent|shape", or its
// parent transform's name where that names one mesh, or one visible mesh
// and intermediate ones beside it (Maya's "pCube1" over "pCubeShape1" and
// "pCubeShape1Orig", as selecting the transform in Maya shows it); a
// leading "|" is ignored.
MeshMatch FindSceneMesh(const std::vector<SceneMesh>& meshes, const std::string& name);

}  // namespace maya

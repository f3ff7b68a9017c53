// The mesh node a crease transfer writes into, chosen by a person's name for
// it, and the list of a scene's meshes that the choice is made from.
#pragma once

#include <string>
#include <vector>

#include "answers/Answers.h"
#include "maya/SceneMeshes.h"

namespace tools {

// A scene's mesh nodes, or why they cannot be had.
struct MeshListing {
    answers::Error failure = answers::Error::None;  // SceneUnreadable, or NotAScene: it is no scene
    std::string message;                            // why, on failure
    int systemError = 0;  // the system's error number (errno) of a failure to read; 0 when none
    std::vector<maya::SceneMesh> meshes;
};

// The scene's mesh nodes. An OBJ mesh, an empty or a binary file, and a
// text file without Maya's header and without mesh nodes, are no scene.
void ListMeshes(const std::string& scenePath, MeshListing& listing);

struct MeshChoice {
    bool found = false;
    maya::SceneMesh mesh;                     // the one found
    bool ownName = false;                     // found by its own name, not only by its parent's
    bool ambiguous = false;                   // the name names several meshes: the candidates
    std::vector<maya::SceneMesh> candidates;  // not found: those it names, or (none) every mesh
};

// The mesh that `name` names (see maya::FindSceneMesh).
MeshChoice ChooseMesh(const std::vector<maya::SceneMesh>& meshes, const std::string& name);

// "pCube1|pCubeShape1": the mesh as PARENT|NAME (its name alone without a
// parent), which names it whatever other meshes share its name.
std::string MeshPath(const maya::SceneMesh& mesh);

// "\"pCubeShape1\" under \"pCube1\", 8 vertices, intermediate", for a list
// of candidates.
std::string DescribeMesh(const maya::SceneMesh& mesh);

}  // namespace tools

#include "MeshChoice.h"

#include <string_view>

#include "Reasons.h"
#include "Words.h"
#include "pellando_tools.h"

namespace tools {

void ListMeshes(const std::string& scenePath, MeshListing& listing) {
    listing = MeshListing();
    if (creases::ListSceneMeshes(scenePath.c_str(), listing.meshes) == 0) return;
    listing.meshes.clear();
    listing.code = PELLANDO_TOOLS_FAILED;
    listing.error = "scene-unreadable";
    listing.message = CannotRead("the scene", ReadErrorOf(scenePath)) + "; it was left as it was";
}

MeshChoice ChooseMesh(const std::vector<creases::SceneMesh>& meshes, const std::string& name) {
    MeshChoice choice;
    const creases::MeshMatch match = creases::FindSceneMesh(meshes, name);
    if (match.mesh) {
        choice.found = true;
        choice.mesh = *match.mesh;
        choice.ownName = match.ownName;
        return choice;
    }
    choice.ambiguous = !match.candidates.empty();
    if (choice.ambiguous) {
        for (const creases::SceneMesh* mesh : match.candidates) choice.candidates.push_back(*mesh);
    } else {
        choice.candidates = meshes;
    }
    return choice;
}

std::string DescribeMesh(const creases::SceneMesh& mesh) {
    std::string text = Quoted(mesh.name);
    if (!mesh.parent.empty()) text += " under " + Quoted(mesh.parent);
    text += mesh.vertices >= 0 ? ", " + Plural(static_cast<std::uint64_t>(mesh.vertices), "vertex", "vertices")
                               : std::string(", vertex count not stated");
    if (mesh.intermediate) text += ", intermediate";
    return text;
}

}  // namespace tools

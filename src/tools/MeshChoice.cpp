#include "MeshChoice.h"

#include <string_view>

#include "Reasons.h"
#include "Words.h"
#include "pellando_tools.h"

namespace tools {

namespace {

std::string_view LastPart(std::string_view path) {
    const std::size_t bar = path.rfind('|');
    return bar == std::string_view::npos ? path : path.substr(bar + 1);
}

}  // namespace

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
    std::string_view wanted = name;
    if (!wanted.empty() && wanted[0] == '|') wanted.remove_prefix(1);
    // FindSceneMesh answers every mesh as a candidate when none matches, and
    // the matching ones when several do. A mesh no name can match (Maya's
    // names never hold "|") tells the two apart.
    std::vector<creases::SceneMesh> listed = meshes;
    creases::SceneMesh unmatchable;
    unmatchable.name = unmatchable.parent = "|";
    listed.push_back(unmatchable);
    std::vector<const creases::SceneMesh*> candidates;
    const creases::SceneMesh* found = wanted.empty() ? nullptr : creases::FindSceneMesh(listed, name, candidates);
    const bool several = !found && !wanted.empty() && !candidates.empty() && candidates.back() != &listed.back();
    if (several && wanted.find('|') == std::string_view::npos) {
        // Several meshes under the parent named: the visible one, if only one is.
        bool byParent = true;
        const creases::SceneMesh* visible = nullptr;
        std::size_t visibleCount = 0;
        for (const creases::SceneMesh* mesh : candidates) {
            byParent = byParent && mesh->name != wanted;
            if (!mesh->intermediate) {
                visible = mesh;
                ++visibleCount;
            }
        }
        if (byParent && visibleCount == 1) found = visible;
    }
    if (found) {
        choice.found = true;
        choice.mesh = *found;
        choice.ownName = found->name == LastPart(wanted);
        return choice;
    }
    choice.ambiguous = several;
    if (several) {
        for (const creases::SceneMesh* mesh : candidates) choice.candidates.push_back(*mesh);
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

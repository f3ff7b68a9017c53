/*
 * Lists a scene's mesh nodes, after ruling out files that cannot be scenes, and picks one of them
 * by a name through maya::FindSceneMesh. When a name fails, the choice keeps candidates for the
 * message. MeshPath and DescribeMesh give the text that lists those candidates.
 */
#include "tools/MeshChoice.h"

#include <algorithm>
#include <string_view>

#include "pellando_tools.h"
#include "tools/FileFailures.h"
#include "tools/FileKinds.h"
#include "tools/Phrases.h"

namespace tools {

void ListMeshes(const std::string& scenePath, MeshListing& listing) {
    // Resetting first means a reused listing keeps nothing from an earlier call.
    listing = MeshListing();
    const FileKind kind = KindOf(scenePath);
    const auto notAScene = [&](const std::string& looks) {
        listing.meshes.clear();
        listing.failure = answers::Error::NotAScene;
        listing.message =
            "the scene " + ValidText(scenePath) + " is " + looks + ", not a Maya ASCII scene; nothing was done";
    };
    // The kind is checked before parsing, so an OBJ, empty or binary file never reaches
    // ListSceneMeshes.
    if (!MayBeScene(kind)) return notAScene(KindWords(kind));
    if (!maya::ListSceneMeshes(scenePath.c_str(), listing.meshes)) {
        listing.meshes.clear();
        listing.failure = answers::Error::SceneUnreadable;
        const int error = ReadErrorOf(scenePath);
        // Both -1 (it reads now) and 0 (the 0x1A cut) give no system error number, though the
        // message still uses them.
        listing.systemError = std::max(0, error);
        listing.message = CannotRead("the scene", error) + "; it was left as it was";
        return;
    }
    // A Text file passes when mesh nodes are found in it. A Maya-headed scene with no meshes stays
    // a valid, empty listing.
    if (kind == FileKind::Text && listing.meshes.empty())
        notAScene("a text file without Maya's header and without mesh nodes");
}

MeshChoice ChooseMesh(const std::vector<maya::SceneMesh>& meshes, const std::string& name) {
    MeshChoice choice;
    const maya::MeshMatch match = maya::FindSceneMesh(meshes, name);
    if (match.mesh) {
        choice.found = true;
        choice.mesh = *match.mesh;
        choice.ownName = match.ownName;
        return choice;
    }
    // When several meshes match, only those become candidates; when none match, every listed mesh
    // does, so the message can show what there is to choose.
    choice.ambiguous = !match.candidates.empty();
    if (choice.ambiguous) {
        for (const maya::SceneMesh* mesh : match.candidates) choice.candidates.push_back(*mesh);
    } else {
        choice.candidates = meshes;
    }
    return choice;
}

std::string MeshPath(const maya::SceneMesh& mesh) {
    // Parent "pCube1" and name "pCubeShape1" give "pCube1|pCubeShape1".
    return mesh.parent.empty() ? mesh.name : mesh.parent + "|" + mesh.name;
}

std::string DescribeMesh(const maya::SceneMesh& mesh) {
    std::string text = Quoted(mesh.name);
    if (!mesh.parent.empty()) text += " under " + Quoted(mesh.parent);
    // A negative vertex count means the node does not state one.
    text += mesh.vertices >= 0 ? ", " + Plural(static_cast<std::uint64_t>(mesh.vertices), "vertex", "vertices")
                               : std::string(", vertex count not stated");
    if (mesh.intermediate) text += ", intermediate";
    return text;
}

}  // namespace tools

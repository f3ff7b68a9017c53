/*
 * Lists a scene's mesh nodes by feeding the file to a SceneScan whose node watcher copies each
 * mesh node into a SceneMesh and keeps its start byte alongside. A LineIndex built from the same
 * runs then turns those byte positions into line numbers once the feed ends. FindSceneMesh
 * resolves a person's name against that list.
 */
#include "maya/SceneMeshes.h"

#include <string_view>

#include "files/LineIndex.h"
#include "files/TextReader.h"
#include "maya/SceneFeed.h"
#include "maya/SceneScan.h"
#include "platform/Platform.h"

namespace maya {

namespace {

// Gives the text after the last '|': "a|b|c" gives "c", and a path with no bar is returned whole.
std::string_view LastPart(std::string_view path) {
    const std::size_t bar = path.rfind('|');
    return bar == std::string_view::npos ? path : path.substr(bar + 1);
}

}  // namespace

bool ListSceneMeshes(const char* scenePath, std::vector<SceneMesh>& meshes, text::TextRules rules) {
    meshes.clear();
    files::TextReader scene;
    if (!scene.open(scenePath, rules)) return false;
    const mesh::EdgeSet none;
    SceneScan scan(none, -1, true);
    scan.passOverEdgeNumbers();
    std::vector<std::uint64_t> starts;
    scan.watchNodes([&](const SceneNode& node) {
        if (!node.mesh) return;
        SceneMesh mesh;
        mesh.node = node.ordinal;
        mesh.name = node.name;
        mesh.parent = node.parent;
        mesh.vertices = node.vertices;
        mesh.edges = node.edges;
        mesh.intermediate = node.intermediate;
        const CreasePairs& pairs = node.statement().pairs;
        mesh.creased = pairs.creased();
        // A value counts only where a pair with a non-zero value points at it, so with values
        // ["0", "1.5", "2"] and pairs pointing at 2 and then 1, creaseValues is ["1.5", "2"], in
        // the values' own order.
        std::vector<bool> used(pairs.values().size(), false);
        for (const auto& pair : pairs.pairs())
            if (!pairs.isZero(pair.second)) used[pair.second] = true;
        for (std::size_t i = 0; i < used.size(); ++i)
            if (used[i]) mesh.creaseValues.push_back(pairs.values()[i]);
        mesh.faceListAt = node.faceList;
        meshes.push_back(mesh);
        // Kept in step with meshes, index for index, so line numbers can be looked up after the
        // feed.
        starts.push_back(node.start);
    });
    files::LineIndex lines;
    // Each run is indexed before the scan reads it; returning true lets the feed run to the end.
    const files::RunsRead read = FeedScene(scene, scan, [&lines](std::string_view run, std::uint64_t at) {
        lines.add(run, at);
        return true;
    });
    if (read.failed) return false;
    // The last node is only reported to the watcher here, so this must come before the loop below.
    scan.finish();
    const std::uint64_t addressed = scan.addressed().ordinal;
    // Lets lineAt read bytes of the file again; a short read counts as failure.
    const auto reread = [scenePath](std::uint64_t from, std::size_t size, char* into) {
        return platform::ReadAt(scenePath, from, size, into) == static_cast<std::int64_t>(size);
    };
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        meshes[i].line = lines.lineAt(starts[i], reread);
        if (meshes[i].faceListAt != UINT64_MAX) meshes[i].faceListLine = lines.lineAt(meshes[i].faceListAt, reread);
        // A face block whose line cannot be found is marked as none, as the header's convention
        // says.
        if (meshes[i].faceListLine == 0) meshes[i].faceListAt = UINT64_MAX;
        meshes[i].addressed = meshes[i].node == addressed;
    }
    return true;
}

MeshMatch FindSceneMesh(const std::vector<SceneMesh>& meshes, const std::string& name) {
    MeshMatch match;
    std::string_view wanted = name;
    // A name of "|" alone becomes empty and matches nothing.
    if (!wanted.empty() && wanted[0] == '|') wanted.remove_prefix(1);
    if (wanted.empty()) return match;
    std::vector<const SceneMesh*>& found = match.candidates;
    const std::size_t bar = wanted.rfind('|');
    if (bar != std::string_view::npos) {
        // "parent|shape": the shape of that name under a parent whose path
        // ends in that name.
        const std::string_view parent = wanted.substr(0, bar), shape = wanted.substr(bar + 1);
        for (const SceneMesh& mesh : meshes) {
            std::string_view theirs = mesh.parent;
            if (!theirs.empty() && theirs[0] == '|') theirs.remove_prefix(1);
            // The parent must match whole trailing path parts: "b" matches "a|b" but not "ab".
            const bool parentMatches = theirs == parent || (theirs.size() > parent.size() &&
                                                            theirs.substr(theirs.size() - parent.size()) == parent &&
                                                            theirs[theirs.size() - parent.size() - 1] == '|');
            if (mesh.name == shape && parentMatches) found.push_back(&mesh);
        }
        match.ownName = true;
    } else {
        for (const SceneMesh& mesh : meshes)
            if (mesh.name == wanted) found.push_back(&mesh);
        match.ownName = !found.empty();
        if (found.empty()) {
            const SceneMesh* visible = nullptr;
            std::size_t visibleCount = 0;
            for (const SceneMesh& mesh : meshes) {
                // Falls back to meshes whose parent transform has this name.
                if (LastPart(mesh.parent) != wanted) continue;
                found.push_back(&mesh);
                if (!mesh.intermediate && visibleCount++ == 0) visible = &mesh;
            }
            // For "pCube1" over "pCubeShape1" and an intermediate "pCubeShape1Orig", only the
            // visible shape is kept.
            if (found.size() > 1 && visibleCount == 1) found = {visible};
        }
    }
    if (found.size() == 1) {
        match.mesh = found.front();
        found.clear();
    } else {
        match.ownName = false;
        // Candidates are only listed when two or more meshes were found.
        if (found.size() < 2) found.clear();
    }
    return match;
}

}  // namespace maya

// pellando meshes: the mesh nodes of a scene, to choose the one a crease
// transfer writes into (pellando creases --mesh NAME).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "Output.h"
#include "Text.h"
#include "tools/MeshChoice.h"

namespace cli {

namespace {

// "none", "10 at 1000", "2 at 1.9, 5".
std::string Creases(const maya::SceneMesh& mesh) {
    // With no creased edges the text is "none". Otherwise it is the count followed by each crease
    // value as text.
    if (mesh.creased == 0) return "none";
    std::string text = std::to_string(mesh.creased) + " at ";
    for (std::size_t i = 0; i < mesh.creaseValues.size(); ++i)
        text += (i ? ", " : "") + ValidText(mesh.creaseValues[i]);
    return text;
}

// A negative count stands for no count and shows as "-". JsonCount turns the same case into null.
std::string Count(std::int64_t n) { return n < 0 ? std::string("-") : std::to_string(n); }

std::string Notes(const maya::SceneMesh& mesh) {
    std::string notes;
    if (mesh.intermediate) notes = "intermediate (hidden)";
    // ", " is added only when both notes are present.
    if (mesh.addressed) notes += std::string(notes.empty() ? "" : ", ") + "GetCreases writes here";
    return notes;
}

void PrintTable(const std::vector<maya::SceneMesh>& meshes) {
    // The header row sets the column count. The notes column has an empty header.
    std::vector<std::vector<std::string>> rows = {{"line", "mesh", "parent", "vertices", "edges", "creased", ""}};
    for (const maya::SceneMesh& mesh : meshes) {
        rows.push_back({std::to_string(mesh.line), ValidText(mesh.name), ValidText(mesh.parent), Count(mesh.vertices),
                        Count(mesh.edges), Creases(mesh), Notes(mesh)});
    }
    // Each width is that column's widest cell, header included, so every pad below is zero or
    // more.
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    // Numbers to the right, names to the left.
    const bool right[] = {true, false, false, true, true, false, false};
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string pad(widths[i] - row[i].size(), ' ');
            line += i ? "  " : "";
            // Right-aligned cells take their pad before them, left-aligned cells after. The last
            // column is never padded, and trailing spaces are trimmed below.
            line += right[i] ? pad + row[i] : row[i] + (i + 1 < row.size() ? pad : "");
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}

std::string JsonCount(std::int64_t n) { return n < 0 ? std::string("null") : std::to_string(n); }

// Written by hand, not through PrintJson, because the meshes field is a nested list of objects.
void PrintMeshesJson(const std::string& scene, const tools::MeshListing& listing) {
    const bool ok = listing.failure == answers::Error::None;
    std::printf(
        "{\n  \"ok\": %s,\n  \"error\": %s,\n  \"message\": %s,\n  \"system_error\": %d,\n  \"scene\": %s,\n"
        "  \"meshes\": ",
        ok ? "true" : "false", ok ? "null" : JsonString(answers::CodeOf(listing.failure)).c_str(),
        ok ? "null" : JsonString(listing.message).c_str(), listing.systemError, JsonString(scene).c_str());
    // On failure "meshes" is null, and standard output is flushed before RunMeshes writes its
    // message to standard error.
    if (!ok) {
        std::printf("null\n}\n");
        std::fflush(stdout);
        return;
    }
    std::printf("[");
    for (std::size_t i = 0; i < listing.meshes.size(); ++i) {
        const maya::SceneMesh& mesh = listing.meshes[i];
        std::string values;
        for (std::size_t v = 0; v < mesh.creaseValues.size(); ++v)
            values += (v ? ", " : "") + JsonString(mesh.creaseValues[v]);
        std::printf(
            "%s\n    {\"name\": %s, \"parent\": %s, \"line\": %llu, \"vertices\": %s, \"edges\": %s, "
            "\"creased\": %llu, \"crease_values\": [%s], \"intermediate\": %s, \"addressed\": %s}",
            i ? "," : "", JsonString(mesh.name).c_str(), JsonString(mesh.parent).c_str(),
            static_cast<unsigned long long>(mesh.line), JsonCount(mesh.vertices).c_str(), JsonCount(mesh.edges).c_str(),
            static_cast<unsigned long long>(mesh.creased), values.c_str(), mesh.intermediate ? "true" : "false",
            mesh.addressed ? "true" : "false");
    }
    // An empty list prints as "[]". Otherwise the closing bracket goes on a line of its own.
    std::printf("%s]\n}\n", listing.meshes.empty() ? "" : "\n  ");
}

}  // namespace

// In JSON mode the object is printed first. A failure then adds a message on standard error and
// exits 1.
int RunMeshes(const Arguments& arguments) {
    const std::string& scene = arguments.paths[0];
    tools::MeshListing listing;
    tools::ListMeshes(scene, listing);
    if (arguments.json) PrintMeshesJson(scene, listing);
    if (listing.failure != answers::Error::None) {
        Say("meshes", listing.message);
        return 1;
    }
    // JSON mode prints nothing more after the object.
    if (arguments.json) return 0;
    if (listing.meshes.empty()) {
        std::printf("%s has no mesh node\n", ValidText(scene).c_str());
        return 0;
    }
    PrintTable(listing.meshes);
    // When no mesh has addressed set, a note says that GetCreases writes into none of them.
    if (std::none_of(listing.meshes.begin(), listing.meshes.end(),
                     [](const maya::SceneMesh& m) { return m.addressed; }))
        std::printf("(GetCreases writes into none of them: the scene's last edge list is outside any mesh node)\n");
    return 0;
}

}  // namespace cli

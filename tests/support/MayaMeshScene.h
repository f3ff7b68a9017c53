// A whole mesh node as Maya writes it, for reading meshes back: positions,
// edges with their flags (some listed larger vertex first), faces as loops
// of signed edge numbers wrapped over lines, `mu 0` UVs and a crease
// statement. And a closed grid (a torus of quads) to fill one with.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "MayaScene.h"

namespace maya {

struct TestMesh {
    std::vector<std::string> positions;                // "x y z"
    EdgeList edges;                                    // as listed
    std::vector<int> flags;                            // by edge: 0 hard, 1 soft
    std::vector<std::vector<int>> faces;               // signed edge numbers
    std::vector<std::pair<int, std::string>> creases;  // edge, value
};

// The edge from vertex a to b in `mesh` (adding it, listed in the order
// `swap` says, when it is new) as a signed edge number.
inline int SignedEdge(TestMesh& mesh, std::map<std::pair<int, int>, int>& known, int a, int b, bool swap) {
    auto found = known.find({a, b});
    if (found != known.end()) return found->second;
    found = known.find({b, a});
    if (found != known.end()) return -1 - found->second;
    const int e = static_cast<int>(mesh.edges.size());
    if (swap) {
        mesh.edges.emplace_back(b, a);
        known[{b, a}] = e;
        return -1 - e;
    }
    mesh.edges.emplace_back(a, b);
    known[{a, b}] = e;
    return e;
}

// A w x h torus of quads (no border); every third new edge listed with its
// vertices the other way round; flags all soft.
inline TestMesh Torus(int w, int h) {
    TestMesh mesh;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mesh.positions.push_back(std::to_string(x) + " " + std::to_string(y) + ".5 " + std::to_string(x * y));
    std::map<std::pair<int, int>, int> known;
    const auto v = [w, h](int x, int y) { return (y % h) * w + (x % w); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int corners[4] = {v(x, y), v(x + 1, y), v(x + 1, y + 1), v(x, y + 1)};
            std::vector<int> face;
            for (int i = 0; i < 4; ++i)
                face.push_back(SignedEdge(mesh, known, corners[i], corners[(i + 1) % 4], mesh.edges.size() % 3 == 2));
            mesh.faces.push_back(face);
        }
    }
    mesh.flags.assign(mesh.edges.size(), 1);
    return mesh;
}

// The mesh node's lines, from createNode on; faces wrapped as Maya wraps
// them, a `mu 0` a face (UV n for the face's corner n).
inline std::string MeshNodeText(const TestMesh& mesh, const std::string& name) {
    std::string out = "createNode transform -n \"" + name + "\";\n";
    out += "createNode mesh -n \"" + name + "Shape\" -p \"" + name + "\";\n";
    out += "\tsetAttr -k off \".v\";\n\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n";
    out += "\tsetAttr -s 4 \".uvst[0].uvsp[0:3]\" -type \"float2\" 0 0 1 0 1 1 0 1;\n";
    const std::size_t n = mesh.positions.size();
    out += "\tsetAttr -s " + std::to_string(n) + " \".vt[0:" + std::to_string(n - 1) + "]\" ";
    for (std::size_t i = 0; i < n; ++i) out += (i % 4 == 3 ? "\n\t\t " : " ") + mesh.positions[i];
    out += ";\n";
    AppendEdgeList(out, mesh.edges, &mesh.flags);
    std::size_t corners = 0;
    for (const auto& face : mesh.faces) corners += face.size();
    out += "\tsetAttr -s " + std::to_string(mesh.faces.size()) + " -ch " + std::to_string(corners) +
           " \".fc[0:" + std::to_string(mesh.faces.size() - 1) + "]\" -type \"polyFaces\" ";
    for (const auto& face : mesh.faces) {
        out += "\n\t\tf " + std::to_string(face.size());
        for (int e : face) out += " " + std::to_string(e);
        out += "\n\t\tmu 0 " + std::to_string(face.size());
        for (std::size_t c = 0; c < face.size(); ++c) out += " " + std::to_string(c % 4);
    }
    out += ";\n";
    out += "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge " + std::to_string(mesh.creases.size());
    if (mesh.creases.empty()) out += " ;\n";
    for (std::size_t i = 0; i < mesh.creases.size(); ++i)
        out += std::string(i ? " \n" : " \n") + "\t\t" + std::to_string(mesh.creases[i].first) + " " +
               mesh.creases[i].second + (i + 1 == mesh.creases.size() ? " ;\n" : "");
    AppendMeshEnd(out);
    return out;
}

inline std::string MeshScene(const TestMesh& mesh, const std::string& name = "grid") {
    std::string out;
    AppendSceneStart(out, "scene.ma");
    out += MeshNodeText(mesh, name);
    AppendSceneEnd(out, "scene.ma");
    return out;
}

}  // namespace maya

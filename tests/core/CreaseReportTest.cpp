/*
 * Tests the report that a crease transfer fills, not just its result: each case writes an OBJ mesh
 * and a Maya ASCII scene into a scratch folder and runs TransferCreases through the Transfer
 * helper. The report's group, vertex and edge counts, the scene's mesh node, and the lines its
 * crease statement replaces or follows are checked against scenes built with the maya helpers. A
 * run with a report is compared byte for byte with GetCreasesOBJ on the same files. Dry runs and a
 * refusing proceed callback must leave the scene untouched. Scene facts that are never stated must
 * stay at their unknown values.
 */
#include "transfer/CreaseTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MayaScene.h"
#include "Target.h"
#include "Scratch.h"
#include "leanOBJ/leanOBJ.h"
#include "pellando.h"

namespace {

using transfer::CreaseReport;
using EdgePairs = std::set<std::pair<int, int>>;

// Two quads side by side, one group each: 6 vertices, 7 crease edges (all
// edges: the two groups meet at 1-4, the rest is open border).
const char kTwoQuads[] = "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\n"
                         "g left\nf 1 2 5 4\ng right\nf 2 3 6 5\n";
// Zero-based pairs in the scene's own order and direction; 4-1 and 3-0 are reversed here, while
// the report's pairs come back with the smaller vertex first.
const maya::EdgeList kTwoQuadEdges = {{0, 1}, {1, 2}, {4, 1}, {3, 0}, {2, 5}, {4, 5}, {3, 4}};

// A mesh node as Maya writes it, with `vertices` positions.
void AppendMesh(std::string& out, const std::string& name, int vertices, const maya::EdgeList& edges,
                const std::string& creaseStatement = maya::EmptyCreaseStatement()) {
    out += "createNode transform -n \"" + name + "\";\n";
    out += "createNode mesh -n \"" + name + "Shape\" -p \"" + name + "\";\n";
    out += "\tsetAttr -k off \".v\";\n";
    // The report's scene vertex count is read from the -s number; every position is written as 0 0
    // 0.
    out += "\tsetAttr -s " + std::to_string(vertices) + " \".vt[0:" + std::to_string(vertices - 1) + "]\" ";
    for (int v = 0; v < vertices; ++v) out += " 0 0 0";
    out += ";\n";
    maya::AppendEdgeList(out, edges);
    maya::AppendFaceList(out);
    out += creaseStatement;
    maya::AppendMeshEnd(out);
}

// A scene with a first mesh of another shape, then the mesh of kTwoQuads.
std::string TwoMeshScene(int vertices, const maya::EdgeList& edges,
                         const std::string& creaseStatement = maya::EmptyCreaseStatement()) {
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    // A first mesh of 3 vertices and 3 edges, so the report must name gridShape, whose 7 edges it
    // counts, and not simply the first node.
    AppendMesh(out, "other", 3, {{0, 1}, {1, 2}, {2, 0}});
    AppendMesh(out, "grid", vertices, edges, creaseStatement);
    maya::AppendSceneEnd(out, "scene.ma");
    return out;
}

// The line number (from 1) of the `occurrence`th line holding `text`.
std::uint64_t LineOf(const std::string& bytes, const std::string& text, int occurrence = 1) {
    std::size_t at = std::string::npos;
    for (int i = 0; i < occurrence; ++i) at = bytes.find(text, at == std::string::npos ? 0 : at + 1);
    // Newlines before the match plus one gives the 1-based line: a match on the third line has two
    // newlines before it.
    return static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n')) + 1;
}

EdgePairs Pairs(const std::vector<mesh::Edge>& edges) {
    EdgePairs pairs;
    for (mesh::Edge e : edges) pairs.emplace(mesh::EdgeFirst(e), mesh::EdgeSecond(e));
    return pairs;
}

struct Transfer {
    Scratch scratch;
    transfer::CreaseRequest request;
    CreaseReport report;
    float result = 0;
    // Both files are written once; a real transfer then rewrites scene.ma in place, so each
    // Transfer works on its own scratch folder.
    Transfer(const std::string& obj, const std::string& scene) {
        scratch.write("mesh.obj", obj);
        scratch.write("scene.ma", scene);
    }
    float transfer(char groupChar = 'g') {
        request.meshPath = scratch.path("mesh.obj");
        request.scenePath = scratch.path("scene.ma");
        request.groupChar = groupChar;
        // With kTwoQuads this is 2.0, the same number the report gives as groupCount.
        result = transfer::TransferCreases(request, &report).exportResult();
        return result;
    }
};

// What the export writes, for the same two files.
std::string ExportScene(const std::string& obj, const std::string& scene, float& result) {
    Scratch scratch;
    scratch.write("mesh.obj", obj);
    scratch.write("scene.ma", scene);
    // The exported entry point, on a fresh copy of the same two files, so its written scene can be
    // compared with a run that asked for a report.
    result = GetCreasesOBJ(scratch.path("mesh.obj").c_str(), scratch.path("scene.ma").c_str(), 'g');
    return scratch.read("scene.ma");
}

TEST(CreaseReportTest, NamesTheMeshNodeCountsAndReplacedLineOfAMayaScene) {
    const std::string scene = TwoMeshScene(6, kTwoQuadEdges);
    Transfer run(kTwoQuads, scene);
    // Asked for so that writtenEdges and droppedEdges can be compared as pairs below.
    run.request.listEdges = true;
    EXPECT_EQ(run.transfer(), 2.0f);
    const CreaseReport& r = run.report;
    EXPECT_EQ(r.groupCount, 2);
    EXPECT_EQ(r.meshVertices, 6);
    EXPECT_EQ(r.creaseEdges, 7u);
    EXPECT_TRUE(r.sceneRead);
    EXPECT_EQ(r.meshNode, "gridShape");
    EXPECT_EQ(r.sceneVertices, 6);
    EXPECT_EQ(r.sceneEdges, 7);
    EXPECT_EQ(r.written, 7u);
    EXPECT_EQ(r.placement, CreaseReport::Placement::Replaced);
    // The second ".cd" line, because the first one belongs to the "other" mesh; the empty
    // statement fills one line and names no edges, so oldEdges is 0.
    EXPECT_EQ(r.firstLine, LineOf(scene, "setAttr \".cd\"", 2));
    EXPECT_EQ(r.lastLine, r.firstLine);
    EXPECT_EQ(r.oldEdges, 0);
    EXPECT_EQ(Pairs(r.writtenEdges), EdgePairs({{0, 1}, {1, 2}, {1, 4}, {0, 3}, {2, 5}, {4, 5}, {3, 4}}));
    EXPECT_TRUE(r.droppedEdges.empty());
    EXPECT_FALSE(r.stopped);

    // The report changes nothing that is written.
    float exported = 0;
    EXPECT_EQ(run.scratch.read("scene.ma"), ExportScene(kTwoQuads, scene, exported));
    EXPECT_EQ(exported, run.result);
}

// Maya's non-empty statement: the head, then one pair a line.
TEST(CreaseReportTest, AStatementOverSeveralLinesIsReplacedThroughItsLastLine) {
    // The head states 2 edges and the pairs follow on two more lines, so the replaced range runs
    // from the head's line to two lines after it.
    const std::string old = "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 2 \n\t\t0 1.9 \n\t\t3 1.9 ;\n";
    const std::string scene = TwoMeshScene(6, kTwoQuadEdges, old);
    Transfer run(kTwoQuads, scene);
    run.transfer();
    EXPECT_EQ(run.report.placement, CreaseReport::Placement::Replaced);
    EXPECT_EQ(run.report.firstLine, LineOf(scene, "Index_Data Edge 2"));
    EXPECT_EQ(run.report.lastLine, run.report.firstLine + 2);
    EXPECT_EQ(run.report.oldEdges, 2);
}

TEST(CreaseReportTest, WithoutACreaseStatementTellsTheLineTheNewOneFollows) {
    // Edges of other vertices first, so that the edge list wraps over lines.
    maya::EdgeList edges;
    // Thirty edges, 10-11 through 39-40, come before the seven quad edges, giving 37 entries,
    // .ed[0:36], long enough to wrap.
    for (int i = 10; i < 40; ++i) edges.emplace_back(i, i + 1);
    edges.insert(edges.end(), kTwoQuadEdges.begin(), kTwoQuadEdges.end());
    std::string scene;
    maya::AppendSceneStart(scene, "scene.ma");
    AppendMesh(scene, "grid", 6, edges, "");
    maya::AppendSceneEnd(scene, "scene.ma");
    Transfer run(kTwoQuads, scene);
    EXPECT_EQ(run.transfer(), 2.0f);
    EXPECT_EQ(run.report.placement, CreaseReport::Placement::Inserted);
    // After the line that ends the edge list, glued to its last triple.
    ASSERT_LT(LineOf(scene, ".ed[0:36]"), LineOf(scene, "3 4 0;"));
    EXPECT_EQ(run.report.firstLine, LineOf(scene, "3 4 0;"));
    EXPECT_EQ(run.report.lastLine, run.report.firstLine);
    // -1 marks that there was no old statement to count.
    EXPECT_EQ(run.report.oldEdges, -1);
    const std::string after = run.scratch.read("scene.ma");
    // In the written scene the new statement starts on the line after the one that ends the edge
    // list.
    EXPECT_EQ(LineOf(after, "Index_Data Edge 7"), run.report.firstLine + 1);
}

// Another version of the mesh: in the scene the shared edge 1-4 is gone
// (the faces were cut along other diagonals), and it states 10 vertices.
TEST(CreaseReportTest, CreaseEdgesTheSceneLacksAreCountedAsDropped) {
    // Eight edges: 1-4 is missing, and 1-5 and 0-4 are added. So 6 of the 7 crease edges are
    // written and 1-4 is dropped, even though the scene's 10 vertices differ from the mesh's 6.
    const maya::EdgeList triangulated = {{0, 1}, {1, 2}, {1, 5}, {3, 0}, {2, 5}, {4, 5}, {3, 4}, {0, 4}};
    Transfer run(kTwoQuads, TwoMeshScene(10, triangulated));
    run.request.listEdges = true;
    EXPECT_EQ(run.transfer(), 2.0f);
    EXPECT_EQ(run.report.sceneVertices, 10);
    EXPECT_EQ(run.report.sceneEdges, 8);
    EXPECT_EQ(run.report.creaseEdges, 7u);
    EXPECT_EQ(run.report.written, 6u);
    EXPECT_EQ(Pairs(run.report.droppedEdges), EdgePairs({{1, 4}}));
    EXPECT_EQ(run.report.writtenEdges.size(), 6u);
}

TEST(CreaseReportTest, ADryRunLeavesTheSceneByteForByteAndCreatesNothing) {
    const std::string scene = TwoMeshScene(6, kTwoQuadEdges);
    Transfer dry(kTwoQuads, scene);
    dry.request.dryRun = true;
    bool asked = false;
    // Returns true and records the call; a dry run must never ask.
    dry.request.proceed = [&asked](const CreaseReport&) { return asked = true; };
    EXPECT_EQ(dry.transfer(), 2.0f);
    EXPECT_EQ(dry.scratch.read("scene.ma"), scene);
    // Only the two inputs remain, so the dry run leaves no other file in the folder.
    EXPECT_EQ(dry.scratch.names(), (std::vector<std::string>{"mesh.obj", "scene.ma"}));
    EXPECT_FALSE(asked);

    // It reports what the real run does.
    Transfer real(kTwoQuads, scene);
    real.transfer();
    EXPECT_EQ(dry.report.written, real.report.written);
    EXPECT_EQ(dry.report.sceneEdges, real.report.sceneEdges);
    EXPECT_EQ(dry.report.meshNode, real.report.meshNode);
    EXPECT_EQ(dry.report.placement, real.report.placement);
    EXPECT_EQ(dry.report.firstLine, real.report.firstLine);
    EXPECT_EQ(dry.report.lastLine, real.report.lastLine);
}

// The dry run counts offsets as the writer would: CR LF scenes and a scene
// without a crease statement give the same places as a real run.
TEST(CreaseReportTest, ADryRunFindsThePlacesARealRunFinds) {
    std::string noStatement;
    maya::AppendSceneStart(noStatement, "scene.ma");
    AppendMesh(noStatement, "grid", 6, kTwoQuadEdges, "");
    // The scene with a statement, one without a statement and without AppendSceneEnd, and the
    // first scene as target::Native gives it.
    for (const std::string& scene : {TwoMeshScene(6, kTwoQuadEdges), noStatement,
                                     target::Native(TwoMeshScene(6, kTwoQuadEdges))}) {
        Transfer dry(kTwoQuads, scene), real(kTwoQuads, scene);
        dry.request.dryRun = true;
        EXPECT_EQ(dry.transfer(), real.transfer());
        EXPECT_EQ(dry.report.placement, real.report.placement);
        EXPECT_EQ(dry.report.firstLine, real.report.firstLine);
        EXPECT_EQ(dry.report.lastLine, real.report.lastLine);
    }
}

TEST(CreaseReportTest, RefusingBeforeTheCommitWritesNothing) {
    const std::string scene = TwoMeshScene(10, kTwoQuadEdges);
    Transfer run(kTwoQuads, scene);
    std::size_t writtenSeen = 0;
    std::int64_t verticesSeen = 0;
    // The callback sees the full report before anything is written: 7 edges to write and the
    // scene's stated 10 vertices. Returning false stops the run, yet the result stays 2.0 and the
    // scene is left byte for byte.
    run.request.proceed = [&](const CreaseReport& r) {
        writtenSeen = r.written;
        verticesSeen = r.sceneVertices;
        return false;
    };
    EXPECT_EQ(run.transfer(), 2.0f);
    EXPECT_TRUE(run.report.stopped);
    EXPECT_EQ(writtenSeen, 7u);
    EXPECT_EQ(verticesSeen, 10);
    EXPECT_EQ(run.scratch.read("scene.ma"), scene);
    EXPECT_EQ(run.scratch.names(), (std::vector<std::string>{"mesh.obj", "scene.ma"}));
}

// Edge lists outside any mesh node, a vertex count after the edges, and
// failures before the scene is read.
TEST(CreaseReportTest, WhatTheSceneDoesNotStateStaysUnknown) {
    {
        // An edge list with no createNode before it: no mesh node is named and the vertex count
        // stays -1, yet all 7 edges are still written.
        Transfer run(kTwoQuads, "\tsetAttr -s 7 \".ed[0:6]\"  0 1 0 1 2 0 4 1 0 3 0 0 2 5 0 4 5 0 3 4 0;\n");
        EXPECT_EQ(run.transfer(), 2.0f);
        EXPECT_EQ(run.report.meshNode, "");
        EXPECT_EQ(run.report.sceneVertices, -1);
        EXPECT_EQ(run.report.written, 7u);
    }
    {
        // The .vt count that follows the edges of node "late" is still taken as 6; the 9 of the
        // next node does not replace it.
        Transfer run(kTwoQuads, "createNode mesh -n \"late\";\n\tsetAttr -s 7 \".ed[0:6]\"  0 1 0 1 2 0 4 1 0 3 0 0 2 5 0 "
                           "4 5 0 3 4 0;\n\tsetAttr -s 6 \".vt\";\ncreateNode mesh -n \"next\";\n\tsetAttr -s 9 \".vt\";\n");
        run.transfer();
        EXPECT_EQ(run.report.meshNode, "late");
        EXPECT_EQ(run.report.sceneVertices, 6);
    }
    {
        // The one face repeats a single vertex, so it gives no crease edges. The run fails before
        // the scene is read, with meshVertices already counted as 1.
        Transfer run("v 0 0 0\nf 1 1 1\n", TwoMeshScene(6, kTwoQuadEdges));
        EXPECT_EQ(run.transfer(), PELLANDO_NO_CREASE_EDGES);
        EXPECT_FALSE(run.report.sceneRead);
        EXPECT_EQ(run.report.meshVertices, 1);
    }
}

}  // namespace

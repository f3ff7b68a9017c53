// A scene's mesh nodes listed, one of them chosen by name, and a transfer
// into it with a chosen crease value, keeping the creases it had or not.
#include "maya/SceneMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MayaScene.h"
#include "Target.h"
#include "Scratch.h"
#include "transfer/CreaseTransfer.h"
#include "pellando.h"

namespace {

// One quad in one group: its four border edges are the crease edges.
const char kQuadObj[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3 4\n";
// Edge i of the quad is the i-th pair here, so crease pairs written into a scene address edges 0
// to 3 by these positions.
const maya::EdgeList kQuadEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

// Builds a transform and a mesh shape parented to it. The shape's extra attributes come next, then
// four vertices, the quad's edge and face lists, and the given crease statement last, so every
// mesh built here has 4 vertices and 4 edges.
std::string Mesh(const std::string& transform, const std::string& shape, const std::string& extra,
                 const std::string& creases) {
    std::string out = "createNode transform -n \"" + transform + "\";\n";
    out += "createNode mesh -n \"" + shape + "\" -p \"" + transform + "\";\n" + extra;
    out += "\tsetAttr -s 4 \".vt[0:3]\"  0 0 0 1 0 0 1 1 0 0 1 0;\n";
    maya::AppendEdgeList(out, kQuadEdges);
    maya::AppendFaceList(out);
    out += creases;
    return out;
}

// A body and its deformer's original (hidden), a plane whose statement sets
// creases 1.9 and 5 and one 0, and a node that is no mesh last.
std::string Scene() {
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    // Both body shapes carry an empty crease statement, which a transfer into either one replaces.
    out += Mesh("body", "bodyShape", "", maya::EmptyCreaseStatement());
    out += Mesh("body", "bodyShapeOrig", "\tsetAttr \".io\" yes;\n", maya::EmptyCreaseStatement());
    out += Mesh("plane", "planeShape", "",
                "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 3 \n\t\t0 1.9 \n\t\t2 0 \n\t\t3 5 ;\n");
    // This node sets a .cd attribute too, but it is no mesh, so it must be neither listed nor
    // written.
    out += "createNode dynGlobals -s -n \"dynGlobals1\";\n\tsetAttr \".cd\" -type \"string\" \"./test\";\n";
    maya::AppendSceneEnd(out, "scene.ma");
    return out;
}

TEST(SceneMeshesTest, ListsEveryMeshNodeWithWhatItHolds) {
    Scratch scratch;
    scratch.write("scene.ma", Scene());
    std::vector<maya::SceneMesh> meshes;
    ASSERT_TRUE(maya::ListSceneMeshes(scratch.path("scene.ma").c_str(), meshes));
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0].name, "bodyShape");
    EXPECT_EQ(meshes[0].parent, "body");
    EXPECT_EQ(meshes[0].vertices, 4);
    EXPECT_EQ(meshes[0].edges, 4);
    EXPECT_FALSE(meshes[0].intermediate);
    EXPECT_EQ(meshes[0].creased, 0u);
    EXPECT_TRUE(meshes[1].intermediate);
    EXPECT_EQ(meshes[2].name, "planeShape");
    // The plane's statement holds three pairs, but the pair with value 0 is not counted as creased
    // and its value is not listed.
    EXPECT_EQ(meshes[2].creased, 2u);
    EXPECT_EQ(meshes[2].creaseValues, (std::vector<std::string>{"1.9", "5"}));
    // GetCreases writes into the last edge list's node.
    EXPECT_FALSE(meshes[0].addressed || meshes[1].addressed);
    EXPECT_TRUE(meshes[2].addressed);
    // Lines counted from 1: the createNode mesh lines.
    const std::string scene = Scene();
    EXPECT_EQ(meshes[0].line, 7u);
    std::size_t at = scene.find("createNode mesh -n \"planeShape\"");
    // A node's line is one more than the number of LFs before its createNode mesh statement.
    EXPECT_EQ(meshes[2].line, 1u + std::count(scene.begin(), scene.begin() + at, '\n'));

    // A scene that cannot be opened answers false.
    EXPECT_FALSE(maya::ListSceneMeshes(scratch.path("missing.ma").c_str(), meshes));
}

TEST(SceneMeshesTest, ANameFindsOneMeshOrListsTheCandidates) {
    std::vector<maya::SceneMesh> meshes(4);
    const char* names[][2] = {{"bodyShape", "body"}, {"bodyShapeOrig", "body"}, {"planeShape", "|grp|plane"},
                              {"planeShape", "other"}};
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        meshes[i].node = 10 + i;
        meshes[i].name = names[i][0];
        meshes[i].parent = names[i][1];
    }
    struct Case {
        const char* name;
        int found;               // index, or -1
        std::size_t candidates;  // when it names several
    };
    // A name matches a shape by its own name, with a leading |, as parent|shape, or as a full
    // path. A parent name alone picks its one mesh. A name fitting several meshes yields no mesh
    // and lists them as candidates, and an unknown or empty name yields neither.
    for (const Case& c : std::vector<Case>{{"bodyShape", 0, 0},
                                           {"|bodyShape", 0, 0},
                                           {"body", -1, 2},  // two visible meshes under "body"
                                           {"planeShape", -1, 2},
                                           {"plane|planeShape", 2, 0},
                                           {"|grp|plane|planeShape", 2, 0},
                                           {"other", 3, 0},
                                           {"nothing", -1, 0},
                                           {"", -1, 0}}) {
        const maya::MeshMatch match = maya::FindSceneMesh(meshes, c.name);
        // The found mesh's index comes from its address within the vector; -1 stands for none.
        EXPECT_EQ(match.mesh ? static_cast<int>(match.mesh - meshes.data()) : -1, c.found) << c.name;
        EXPECT_EQ(match.candidates.size(), c.candidates) << c.name;
    }
    // A parent over one visible mesh and its intermediate original names the visible one.
    meshes[1].intermediate = true;
    const maya::MeshMatch body = maya::FindSceneMesh(meshes, "body");
    EXPECT_EQ(body.mesh, &meshes[0]);
    EXPECT_FALSE(body.ownName);
}

// Each transfer gets its own scratch folder holding the quad OBJ and a scene. run() returns the
// scene as rewritten and keeps exportResult() in result, which the tests expect to be 1 for a
// transfer that succeeds.
struct Transfer {
    Scratch scratch;
    transfer::CreaseRequest request;
    transfer::CreaseReport report;
    float result = 0;
    explicit Transfer(const std::string& scene) {
        scratch.write("mesh.obj", kQuadObj);
        scratch.write("scene.ma", scene);
        request.meshPath = scratch.path("mesh.obj");
        request.scenePath = scratch.path("scene.ma");
    }
    std::string run() {
        result = transfer::TransferCreases(request, &report).exportResult();
        return scratch.read("scene.ma");
    }
};

// Only the chosen node's statement changes; the report names it.
TEST(SceneMeshesTest, ATransferWritesIntoTheChosenNode) {
    const std::string scene = Scene();
    std::vector<maya::SceneMesh> meshes;
    Scratch listing;
    listing.write("scene.ma", scene);
    ASSERT_TRUE(maya::ListSceneMeshes(listing.path("scene.ma").c_str(), meshes));

    Transfer transfer(scene);
    // The node number taken from the listing picks the hidden original, which is not the mesh
    // whose edge list comes last.
    transfer.request.meshNode = static_cast<std::int64_t>(meshes[1].node);
    const std::string after = transfer.run();
    EXPECT_EQ(transfer.result, 1.0f);
    EXPECT_EQ(transfer.report.meshNode, "bodyShapeOrig");
    EXPECT_EQ(transfer.report.meshParent, "body");
    EXPECT_TRUE(transfer.report.intermediate);
    EXPECT_EQ(transfer.report.written, 4u);
    std::string expected = scene;
    const std::size_t orig = expected.find("bodyShapeOrig");
    const std::string empty = maya::EmptyCreaseStatement();
    // The expected scene differs only in the empty statement after bodyShapeOrig, which now holds
    // four pairs for edges 0 to 3 at 1000, the value used when the request sets none.
    expected.replace(expected.find(empty, orig), empty.size(),
                     "  setAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 4\n 0 1000 1 1000 2 1000 3 1000  ;\n");
    EXPECT_EQ(after, target::Native(expected));
}

// The crease value chosen, and the old pairs kept: a new edge wins on an
// edge both have; the report says what was replaced.
TEST(SceneMeshesTest, AChosenValueAndTheOldCreasesKept) {
    const std::string head = "  setAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge ";
    struct Case {
        const char* value;
        bool keep;
        std::string statement;
    };
    const std::string plane = "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 3 \n\t\t0 1.9 \n\t\t2 0 \n"
                              "\t\t3 5 ;\n";
    // With no node chosen, the transfer goes into planeShape. Its old edges 0, 2 and 3 all lie
    // among the quad's four, so even with keep set none is kept and each takes the new value.
    for (const Case& c : std::vector<Case>{{"1000", false, head + "4\n 0 1000 1 1000 2 1000 3 1000  ;\n"},
                                           {"2.5", false, head + "4\n 0 2.5 1 2.5 2 2.5 3 2.5  ;\n"},
                                           {"10", true, head + "4\n 0 10 1 10 2 10 3 10  ;\n"}}) {
        Transfer transfer(Scene());
        transfer.request.value = c.value;
        transfer.request.keep = c.keep;
        std::string after = transfer.run();
        EXPECT_EQ(transfer.result, 1.0f) << c.value;
        // The report counts all three old pairs, two of them non-zero, and lists every old value,
        // the 0 included.
        EXPECT_EQ(transfer.report.oldPairs, 3u);
        EXPECT_EQ(transfer.report.oldCreased, 2u);
        EXPECT_EQ(transfer.report.oldValues, (std::vector<std::string>{"1.9", "0", "5"}));
        EXPECT_EQ(transfer.report.statementPairs, 4u);
        EXPECT_EQ(transfer.report.kept, 0u);
        std::string expected = Scene();
        expected.replace(expected.find(plane), plane.size(), c.statement);
        EXPECT_EQ(after, target::Native(expected)) << c.value;
    }
    // Kept pairs beyond the new edges stay, with their values.
    std::string scene = Scene();
    // Moving the old pair from edge 3 to edge 7 puts it outside the new edges. With keep set it
    // stays after them with its value 5, which makes five pairs.
    scene.replace(scene.find("\t\t3 5 ;"), 7, "\t\t7 5 ;");
    Transfer transfer(scene);
    transfer.request.keep = true;
    transfer.request.value = "3";
    const std::string after = transfer.run();
    EXPECT_EQ(transfer.report.kept, 1u);
    EXPECT_EQ(transfer.report.statementPairs, 5u);
    EXPECT_NE(after.find(target::Native(head + "5\n 0 3 1 3 2 3 3 3 7 5  ;\n")), std::string::npos);
}

}  // namespace

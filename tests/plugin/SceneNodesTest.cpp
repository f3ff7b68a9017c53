// GetCreases reads a scene node by node: only the addressed mesh node's
// edge list and crease statement count, every other node's lines stay as
// they are, whatever attribute names they use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MayaScene.h"
#include "Target.h"
#include "Plugin.h"
#include "Scratch.h"

namespace {

using maya::LibraryStatement;
using target::CrLf;
using target::Native;

// One quad in one group: its four border edges are the crease edges.
const char kQuadObj[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3 4\n";
const maya::EdgeList kQuadEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

// A mesh node as Maya writes it; `creases` stands where Maya puts the
// statement (after the face list), `before` right after the vertices.
std::string Mesh(const std::string& name, const maya::EdgeList& edges, const std::string& creases,
                 const std::string& before = "") {
    std::string out;
    maya::AppendMeshStart(out, name);
    out += before;
    maya::AppendEdgeList(out, edges);
    maya::AppendFaceList(out);
    out += creases;
    maya::AppendMeshEnd(out);
    return out;
}

std::string Scene(const std::string& body) {
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    out += body;
    maya::AppendSceneEnd(out, "scene.ma");
    return out;
}

const std::string kDynGlobals =
    "createNode dynGlobals -s -n \"dynGlobals1\";\n\tsetAttr \".cd\" -type \"string\" \"./test\";\n";
const std::string kReference =
    "createNode reference -n \"sharedRN\";\n\tsetAttr \".ed\" -type \"dataReferenceEdits\" \n\t\t\"sharedRN\"\n"
    "\t\t\"sharedRN\" 2\n\t\t2 \"|shared|sharedShape\" \"edgeList.ed[0:3]\" 9 8 0 7 6 0;\n";
const std::string kSelectBlocks =
    "select -ne :time1;\n\tsetAttr \".o\" 1;\nselect -ne :initialShadingGroup;\n\tsetAttr -s 2 \".dsm\";\n"
    "\tsetAttr \".ro\" yes;\n";

float Transfer(const Scratch& scratch, const std::string& scene) {
    scratch.write("mesh.obj", kQuadObj);
    scratch.write("scene.ma", scene);
    return Call("GetCreases", scratch.path("mesh.obj").c_str(), 0, scratch.path("scene.ma").c_str());
}

// Each layout as Maya writes it, and what the transfer must make of it:
// only the addressed mesh's statement changes.
TEST(SceneNodesTest, OnlyTheAddressedMeshNodesLinesChange) {
    const std::string empty = maya::EmptyCreaseStatement(), found = LibraryStatement({0, 1, 2, 3});
    const std::string other = Mesh("other", {{5, 6}, {6, 7}}, empty);
    struct Case {
        const char* name;
        std::string before, after;
    };
    const std::vector<Case> cases = {
        {"another node's .cd after the mesh", Scene(Mesh("quad", kQuadEdges, empty) + kDynGlobals),
         Scene(Mesh("quad", kQuadEdges, found) + kDynGlobals)},
        {".ed[ lines of a reference node after the mesh", Scene(Mesh("quad", kQuadEdges, empty) + kReference),
         Scene(Mesh("quad", kQuadEdges, found) + kReference)},
        {"select -ne blocks after the mesh", Scene(Mesh("quad", kQuadEdges, empty) + kSelectBlocks),
         Scene(Mesh("quad", kQuadEdges, found) + kSelectBlocks)},
        {"several meshes: the last edge list's", Scene(other + Mesh("quad", kQuadEdges, empty) + kDynGlobals),
         Scene(other + Mesh("quad", kQuadEdges, found) + kDynGlobals)},
        {"a mesh without a statement, another's after it", Scene(Mesh("quad", kQuadEdges, "") + kDynGlobals),
         Scene(Mesh("quad", kQuadEdges, "") + kDynGlobals)},
        {"the statement before the edge list", Scene(Mesh("quad", kQuadEdges, "", empty) + kDynGlobals),
         Scene(Mesh("quad", kQuadEdges, "", found) + kDynGlobals)},
    };
    for (const Case& c : cases) {
        for (bool crlf : {false, true}) {
            Scratch scratch;
            std::string before = crlf ? CrLf(c.before) : c.before;
            std::string after = c.after;
            if (std::string(c.name) == "a mesh without a statement, another's after it")
                after.insert(after.find("\tsetAttr -s 1 -ch 4"), found);
            // Lines the library writes end as the platform's; the others keep theirs.
            std::string expected = crlf ? CrLf(after) : Native(after);
            if (crlf && !target::kWindowsRules) {
                const std::string written = CrLf(found), kept = found;
                expected.replace(expected.find(written), written.size(), kept);
            }
            ASSERT_EQ(Transfer(scratch, before), 1.0f) << c.name;
            EXPECT_EQ(scratch.read("scene.ma"), expected) << c.name << (crlf ? ", CR LF" : "");
        }
    }
}

// Running a transfer twice gives the file that running it once gives, also
// when the mesh's statement (marked or plain) stands before its edge list.
TEST(SceneNodesTest, TwiceIsOnceWhereverTheStatementStandsInTheNode) {
    const std::string marked = "  \tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 1\n 2 1000  ;\n";
    const std::string plain = "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 1 \n\t\t2 1.5 ;\n";
    for (const std::string& statement : {marked, plain}) {
        for (const std::string& scene : {Scene(Mesh("quad", kQuadEdges, "", statement) + kDynGlobals),
                                         Scene(Mesh("quad", kQuadEdges, statement) + kDynGlobals)}) {
            Scratch scratch;
            ASSERT_EQ(Transfer(scratch, scene), 1.0f);
            const std::string once = scratch.read("scene.ma");
            EXPECT_EQ(once.find("Index_Data Edge 1"), std::string::npos);
            EXPECT_NE(once.find(Native(LibraryStatement({0, 1, 2, 3}))), std::string::npos);
            EXPECT_EQ(Call("GetCreases", scratch.path("mesh.obj").c_str(), 0, scratch.path("scene.ma").c_str()), 1.0f);
            EXPECT_EQ(scratch.read("scene.ma"), once);
        }
    }
}

// Edge blocks outside the addressed node are not its edges: a scene whose
// only edge-count line is in another node leaves the mesh's blocks unread.
// A scene without any edge-count line is read as this library read every
// scene before it read them by node: as one node, its edge blocks and its
// crease statement counted wherever they stand.
TEST(SceneNodesTest, EdgeBlocksCountInTheAddressedNodeOrWithoutAnEdgeCountLineAnywhere) {
    Scratch scratch;
    const std::string block = "\tsetAttr \".ed[0:3]\"  0 1 0 1 2 0 2 3 0 3 0 0;\n";
    const std::string countElsewhere = "//Maya ASCII 2024 scene\ncreateNode mesh -n \"countShape\";\n"
                                       "\tsetAttr -s 4 \".ed\";\ncreateNode mesh -n \"quadShape\";\n" +
                                       block;
    EXPECT_EQ(Transfer(scratch, countElsewhere), PELLANDO_NO_EDGE_LIST);
    EXPECT_EQ(scratch.read("scene.ma"), countElsewhere);
    // The edge list of the quad without a count line, after a header node.
    const std::string blocksOnly = "//Maya ASCII 2024 scene\ncreateNode mesh -n \"quadShape\";\n" + block;
    EXPECT_EQ(Transfer(scratch, blocksOnly), 1.0f);
    EXPECT_EQ(scratch.read("scene.ma"), Native(blocksOnly + LibraryStatement({0, 1, 2, 3})));
    // Blocks and a plain statement in several nodes: all blocks are numbered
    // in file order, and the scene's last statement is replaced.
    const std::string spread = "createNode mesh -n \"aShape\";\n\tsetAttr \".ed[0:1]\"  5 6 0 6 7 0;\n"
                               "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n"
                               "createNode mesh -n \"bShape\";\n\tsetAttr \".ed[0:3]\"  0 1 0 1 2 0 2 3 0 3 0 0;\n"
                               "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n"
                               "createNode lightLinker -s -n \"lightLinker1\";\n";
    EXPECT_EQ(Transfer(scratch, spread), 1.0f);
    const std::string lastStatement = "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n";
    const std::size_t last = spread.rfind(lastStatement);
    EXPECT_EQ(scratch.read("scene.ma"), Native(spread.substr(0, last) + LibraryStatement({2, 3, 4, 5}) +
                                               spread.substr(last + lastStatement.size())));
    // Without any node line the file is one node, read as a whole.
    const std::string noNodes = block;
    EXPECT_EQ(Transfer(scratch, noNodes), 1.0f);
    EXPECT_EQ(scratch.read("scene.ma"), Native(noNodes + LibraryStatement({0, 1, 2, 3})));
}

}  // namespace

// A scene's mesh taken out as OBJ by the tools' rules: which mesh node is
// read, the refusals (history, no faces, a broken node) with their words,
// and the warnings of what the OBJ file cannot carry.
#include "tools/ObjTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MayaMeshScene.h"
#include "Scratch.h"
#include "pellando_tools.h"

namespace {

// A torus mesh "grid", a history-only mesh "box" fed by a polyCube, and a
// mesh "empty" with neither faces nor history; `last` comes last, so that
// its edge list is GetCreases's.
std::string Scene(const maya::TestMesh& grid, const std::string& last = "grid") {
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    const std::string box =
        "createNode transform -n \"box\";\n"
        "createNode mesh -n \"boxShape\" -p \"box\";\n"
        "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n"
        "createNode transform -n \"empty\";\n"
        "createNode mesh -n \"emptyShape\" -p \"empty\";\n"
        "\tsetAttr -s 4 \".ed[0:3]\"  0 1 0 1 2 0 2 3 0 3 0 0;\n"
        "\tsetAttr -s 4 \".vt[0:3]\"  0 0 0 1 0 0 1 1 0 0 1 0;\n"
        "createNode polyCube -n \"polyCube1\";\n";
    if (last == "grid") out += box;
    out += maya::MeshNodeText(grid, "grid");
    if (last != "grid") out += box;
    maya::AppendSceneEnd(out, "scene.ma");
    out += "connectAttr \"polyCube1.out\" \"boxShape.i\";\n";
    return out;
}

struct ObjRun {
    Scratch scratch;
    tools::ObjOptions options;
    tools::ObjOutcome outcome;
    explicit ObjRun(const std::string& scene) {
        scratch.write("scene.ma", scene);
        options.scenePath = scratch.path("scene.ma");
        options.objPath = scratch.path("out.obj");
    }
    void go(const char* mesh = nullptr) {
        options.meshNamed = mesh != nullptr;
        options.meshName = mesh ? mesh : "";
        tools::RunSceneToObj(options, outcome);
    }
};

TEST(ObjToolTest, ReadsTheNamedMeshOrGetCreasessAndRefusesOneWithoutFaces) {
    const maya::TestMesh grid = maya::Torus(4, 3);
    struct Case {
        const char* what;
        std::string last;  // the node whose edge list comes last
        const char* mesh;  // null: GetCreases's
        int code;
        const char* error;
        const char* words;  // in the message
    };
    const std::vector<Case> cases = {
        {"GetCreases's mesh", "grid", nullptr, PELLANDO_TOOLS_OK, "", ""},
        {"by its parent's name", "empty", "grid", PELLANDO_TOOLS_OK, "", ""},
        {"history only", "grid", "boxShape", PELLANDO_TOOLS_REFUSED, "mesh-from-history",
         "from \"polyCube1\" (connectAttr \"polyCube1.out\" \"boxShape.i\"), which only Maya computes; delete its "
         "history"},
        {"no faces, GetCreases's", "empty", nullptr, PELLANDO_TOOLS_REFUSED, "no-faces",
         "the mesh node \"empty|emptyShape\" (line "},
        {"no such mesh", "grid", "nothing", PELLANDO_TOOLS_NO_SUCH_MESH, "no-such-mesh",
         "no mesh node of the scene is named \"nothing\"; its mesh nodes:\n  box|boxShape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjRun run(Scene(grid, c.last));
        run.go(c.mesh);
        EXPECT_EQ(run.outcome.code, c.code);
        EXPECT_STREQ(run.outcome.error(), c.error);
        EXPECT_NE(run.outcome.message.find(c.words), std::string::npos) << run.outcome.message;
        EXPECT_EQ(run.outcome.ok, c.code == PELLANDO_TOOLS_OK);
        EXPECT_EQ(run.scratch.exists("out.obj"), run.outcome.ok);
        if (run.outcome.ok) {
            EXPECT_EQ(run.outcome.chosen.name, "gridShape");
            EXPECT_EQ(run.outcome.report.faces, 12u);
            EXPECT_TRUE(run.outcome.warnings.empty());
        }
    }
}

TEST(ObjToolTest, ABrokenNodeIsRefusedWithItsLine) {
    maya::TestMesh grid = maya::Torus(4, 3);
    grid.faces[5][2] = grid.faces[5][1];  // no longer a loop
    ObjRun run(Scene(grid));
    run.go("gridShape");
    EXPECT_EQ(run.outcome.code, PELLANDO_TOOLS_FAILED);
    EXPECT_STREQ(run.outcome.error(), "mesh-inconsistent");
    EXPECT_NE(run.outcome.message.find("cannot be read as a mesh: line "), std::string::npos) << run.outcome.message;
    EXPECT_NE(run.outcome.message.find("face 5 does not close"), std::string::npos) << run.outcome.message;
    EXPECT_EQ(run.scratch.names(), std::vector<std::string>{"scene.ma"});
}

// A crease inside a region, a hard edge inside a smoothing region: warned,
// and written all the same.
TEST(ObjToolTest, WarnsOfWhatTheObjFileCannotCarry) {
    maya::TestMesh grid = maya::Torus(4, 3);
    grid.creases = {{0, "1.5"}};
    grid.flags[0] = 0;
    ObjRun run(Scene(grid));
    run.go("grid");
    ASSERT_TRUE(run.outcome.ok) << run.outcome.message;
    std::vector<std::string> codes;
    for (const tools::Warning& warning : run.outcome.warnings) codes.push_back(warning.code());
    EXPECT_EQ(codes, (std::vector<std::string>{"creases-not-carried", "hard-edges-not-carried"}));
    EXPECT_EQ(run.outcome.warnings[0].text,
              "1 creased edge lies inside a crease region (no two regions meet there): a crease transfer of the OBJ "
              "file would not set it");
    EXPECT_TRUE(run.outcome.written);
}

}  // namespace

namespace {

// An OBJ file that is there: replaced unasked only where it was taken out of
// a scene before (its first line says so), or holds nothing; any other is
// refused and left byte for byte, unless forced.
TEST(ObjToolTest, AnExistingObjFileOfOnesOwnIsReplacedOnlyWhenForced) {
    const std::string own = "# body\nmtllib body.mtl\nv 0 0 0\nvn 0 0 1\ng body\nf 1//1 1//1 1//1\n";
    struct Case {
        const char* what;
        std::string there;  // the output's bytes before the run
        bool dryRun, force;
        const char* error;    // "" for a run that writes (or would)
        const char* warning;  // the warning's code, "" for none
    };
    const std::vector<Case> cases = {
        {"an OBJ file of one's own", own, false, false, "output-exists", ""},
        {"the same, as a dry run", own, true, false, "output-exists", ""},
        {"a text file", "notes\n", false, false, "output-exists", ""},
        {"one of one's own, forced", own, false, true, "", "output-exists"},
        {"the same, forced as a dry run", own, true, true, "", "output-exists"},
        {"one taken out of a scene before", "# other|otherShape, from a Maya ASCII scene\nv 1 2 3\n", false, false, "",
         ""},
        {"the same with CR LF", "# otherShape, from a Maya ASCII scene\r\nv 1 2 3\r\n", false, false, "", ""},
        {"that line not first", "# body\n# grid|gridShape, from a Maya ASCII scene\nv 1 2 3\n", false, false,
         "output-exists", ""},
        {"an empty file", "", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjRun run(Scene(maya::Torus(4, 3)));
        run.scratch.write("out.obj", c.there);
        run.options.dryRun = c.dryRun;
        run.options.force = c.force;
        run.go("grid");
        EXPECT_STREQ(run.outcome.error(), c.error) << run.outcome.message;
        std::vector<std::string> codes;
        for (const tools::Warning& warning : run.outcome.warnings) codes.push_back(warning.code());
        EXPECT_EQ(codes, *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        const bool writes = !*c.error && !c.dryRun;
        EXPECT_EQ(run.scratch.read("out.obj") == c.there, !writes);
        if (*c.error) {
            EXPECT_EQ(run.outcome.code, PELLANDO_TOOLS_REFUSED);
            EXPECT_NE(run.outcome.message.find("not written from a scene"), std::string::npos) << run.outcome.message;
            EXPECT_NE(run.outcome.message.find("--force"), std::string::npos) << run.outcome.message;
        }
    }
}

}  // namespace

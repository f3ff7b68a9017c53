// The crease transfer's rules as tools apply them: which scene mesh a name
// chooses, when the scene may be written (vertex counts, an intermediate
// object, strict, force, a mesh named by its own name), the verdict's codes
// and the crease values taken.
#include "tools/CreaseTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MayaScene.h"
#include "Scratch.h"
#include "pellando_tools.h"
#include "tools/MeshChoice.h"

namespace {

// One quad in one group: its four border edges are the crease edges.
const char kQuadObj[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3 4\n";

std::string MeshNode(const std::string& transform, const std::string& shape, bool intermediate, int vertices) {
    std::string out = "createNode mesh -n \"" + shape + "\" -p \"" + transform + "\";\n";
    if (intermediate) out += "\tsetAttr \".io\" yes;\n";
    out += "\tsetAttr -s " + std::to_string(vertices) + " \".vt[0:" + std::to_string(vertices - 1) + "]\" ";
    for (int v = 0; v < vertices; ++v) out += " 0 0 0";
    out += ";\n";
    maya::AppendEdgeList(out, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    maya::AppendFaceList(out);
    out += maya::EmptyCreaseStatement();
    return out;
}

// A body whose deformer's original (hidden) comes after it, so that
// GetCreases's rule (the last edge list) finds the original; `bodyVertices`
// for the visible body.
std::string Scene(int bodyVertices = 4) {
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    out += "createNode transform -n \"body\";\n";
    out += MeshNode("body", "bodyShape", false, bodyVertices);
    out += MeshNode("body", "bodyShapeOrig", true, 4);
    maya::AppendSceneEnd(out, "scene.ma");
    return out;
}

struct ToolRun {
    Scratch scratch;
    tools::CreaseOptions options;
    tools::CreaseOutcome outcome;
    explicit ToolRun(const std::string& scene) {
        scratch.write("mesh.obj", kQuadObj);
        scratch.write("scene.ma", scene);
        options.meshPath = scratch.path("mesh.obj");
        options.scenePath = scratch.path("scene.ma");
    }
    void go() { tools::RunCreases(options, outcome); }
    std::vector<std::string> warningCodes() const {
        std::vector<std::string> codes;
        for (const tools::Warning& warning : outcome.warnings) codes.push_back(warning.code());
        return codes;
    }
};

// Each rule, alone and overruled: what is answered, what is warned, and
// whether the scene was written.
TEST(CreaseToolTest, TheRulesDecideWhetherTheSceneIsWritten) {
    struct Case {
        const char* what;
        int bodyVertices;
        const char* mesh;  // null: GetCreases's mesh (the hidden original)
        bool force, strict;
        int code;
        const char* error;
        std::vector<std::string> warnings;
        const char* written;  // the node written into, or null when nothing is
    };
    const std::vector<Case> cases = {
        {"the original found by the rule",
         4,
         nullptr,
         false,
         false,
         PELLANDO_TOOLS_REFUSED,
         "intermediate-mesh",
         {},
         nullptr},
        {"the original forced", 4, nullptr, true, false, 1, "", {"intermediate-mesh"}, "bodyShapeOrig"},
        {"the original forced, strict",
         4,
         nullptr,
         true,
         true,
         PELLANDO_TOOLS_REFUSED,
         "strict",
         {"intermediate-mesh"},
         nullptr},
        {"the original by its own name", 4, "bodyShapeOrig", false, false, 1, "", {}, "bodyShapeOrig"},
        {"the original as parent|name", 4, "|body|bodyShapeOrig", false, true, 1, "", {}, "bodyShapeOrig"},
        {"the visible mesh by its parent", 4, "body", false, true, 1, "", {}, "bodyShape"},
        {"the visible mesh by name", 4, "bodyShape", false, false, 1, "", {}, "bodyShape"},
        {"vertex counts differ",
         5,
         "bodyShape",
         false,
         false,
         PELLANDO_TOOLS_REFUSED,
         "vertex-counts-differ",
         {},
         nullptr},
        {"vertex counts differ, forced", 5, "bodyShape", true, false, 1, "", {"vertex-counts-differ"}, "bodyShape"},
        {"vertex counts differ, forced, strict",
         5,
         "bodyShape",
         true,
         true,
         PELLANDO_TOOLS_REFUSED,
         "strict",
         {"vertex-counts-differ"},
         nullptr},
    };
    for (const Case& c : cases) {
        const std::string scene = Scene(c.bodyVertices);
        ToolRun run(scene);
        run.options.meshNamed = c.mesh != nullptr;
        run.options.meshName = c.mesh ? c.mesh : "";
        run.options.force = c.force;
        run.options.strict = c.strict;
        run.go();
        EXPECT_EQ(run.outcome.code, c.code) << c.what;
        EXPECT_STREQ(run.outcome.error(), c.error) << c.what;
        EXPECT_EQ(run.outcome.ok, c.written != nullptr) << c.what;
        EXPECT_EQ(run.warningCodes(), c.warnings) << c.what;
        EXPECT_EQ(run.outcome.sceneWritten, c.written != nullptr) << c.what;
        const std::string after = run.scratch.read("scene.ma");
        if (!c.written) {
            EXPECT_EQ(after, scene) << c.what;
            EXPECT_FALSE(run.outcome.message.empty()) << c.what;
        } else {
            // The new statement follows the written node's createNode line.
            const std::size_t node = after.find("-n \"" + std::string(c.written) + "\"");
            const std::size_t statement = after.find("Index_Data Edge 4");
            ASSERT_NE(statement, std::string::npos) << c.what;
            EXPECT_LT(node, statement) << c.what;
            EXPECT_EQ(after.find("-n \"", node + 1) > statement, true) << c.what;
        }
        EXPECT_EQ(run.scratch.names(), (std::vector<std::string>{"mesh.obj", "scene.ma"})) << c.what;
    }
}

// A refusal says what to do in the caller's own words.
TEST(CreaseToolTest, AnIntermediateObjectIsRefusedWithTheVisibleMeshesAndHowToChoose) {
    ToolRun program(Scene());
    program.go();
    EXPECT_NE(program.outcome.message.find("\"bodyShapeOrig\" is an intermediate object"), std::string::npos);
    EXPECT_NE(program.outcome.message.find("visible mesh: \"bodyShape\" under \"body\", 4 vertices"), std::string::npos)
        << program.outcome.message;
    EXPECT_NE(program.outcome.message.find("--mesh NAME"), std::string::npos);
    EXPECT_NE(program.outcome.message.find("--force"), std::string::npos);

    ToolRun api(Scene());
    api.options.names.mesh = "mesh_name";
    api.options.names.force = "force";
    api.go();
    EXPECT_NE(api.outcome.message.find("choose one with mesh_name (or force writes"), std::string::npos)
        << api.outcome.message;
    // A dry run is refused the same way.
    ToolRun dry(Scene());
    dry.options.dryRun = true;
    dry.go();
    EXPECT_STREQ(dry.outcome.error(), "intermediate-mesh");
    EXPECT_FALSE(dry.outcome.ok);
}

TEST(CreaseToolTest, ANameChoosesOneMeshOrListsTheCandidates) {
    std::vector<maya::SceneMesh> meshes(5);
    const char* names[][2] = {{"bodyShape", "body"},
                              {"bodyShapeOrig", "body"},
                              {"planeShape", "|grp|plane"},
                              {"planeShape", "other"},
                              {"twinShape", "twins"}};
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        meshes[i].node = 10 + i;
        meshes[i].name = names[i][0];
        meshes[i].parent = names[i][1];
    }
    meshes[1].intermediate = true;
    meshes.push_back(meshes[4]);
    meshes.back().node = 20;  // a second visible mesh under "twins"
    meshes.back().name = "twinShape2";
    struct Case {
        const char* name;
        const char* found;  // its name, or null
        bool ownName, ambiguous;
        std::size_t candidates;
    };
    for (const Case& c : std::vector<Case>{{"bodyShape", "bodyShape", true, false, 0},
                                           {"|bodyShapeOrig", "bodyShapeOrig", true, false, 0},
                                           {"body", "bodyShape", false, false, 0},  // the visible one
                                           {"twins", nullptr, false, true, 2},      // two visible ones
                                           {"planeShape", nullptr, false, true, 2},
                                           {"plane|planeShape", "planeShape", true, false, 0},
                                           {"other", "planeShape", false, false, 0},
                                           {"nothing", nullptr, false, false, 6},
                                           {"", nullptr, false, false, 6}}) {
        const tools::MeshChoice choice = tools::ChooseMesh(meshes, c.name);
        EXPECT_EQ(choice.found, c.found != nullptr) << c.name;
        if (c.found) {
            EXPECT_EQ(choice.mesh.name, c.found) << c.name;
            EXPECT_EQ(choice.ownName, c.ownName) << c.name;
        }
        EXPECT_EQ(choice.ambiguous, c.ambiguous) << c.name;
        EXPECT_EQ(choice.candidates.size(), c.candidates) << c.name;
    }
}

// Stopped before anything is written, with the verdict's usage codes.
TEST(CreaseToolTest, OptionsAndNamesThatCannotBeUsedStopBeforeTheTransfer) {
    struct Case {
        const char* value;
        const char* mesh;
        int code;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{{"2.5x", nullptr, PELLANDO_TOOLS_INVALID_ARGUMENT, "invalid-value"},
                                           {"1000", "nothing", PELLANDO_TOOLS_NO_SUCH_MESH, "no-such-mesh"},
                                           {"1000", "", PELLANDO_TOOLS_NO_SUCH_MESH, "no-such-mesh"}}) {
        ToolRun run(Scene());
        run.options.value = c.value;
        run.options.meshNamed = c.mesh != nullptr;
        run.options.meshName = c.mesh ? c.mesh : "";
        run.go();
        EXPECT_EQ(run.outcome.code, c.code) << c.value;
        EXPECT_STREQ(run.outcome.error(), c.error) << c.value;
        EXPECT_TRUE(tools::IsUsageError(run.outcome.failure));
        EXPECT_TRUE(!run.outcome.ok && !run.outcome.transferred);
    }
    // Candidates: every mesh, each with its parent, vertices and whether it is intermediate.
    ToolRun unknown(Scene());
    unknown.options.meshNamed = true;
    unknown.options.meshName = "nothing";
    unknown.go();
    EXPECT_NE(unknown.outcome.message.find(
                  "\n  body|bodyShapeOrig  (\"bodyShapeOrig\" under \"body\", 4 vertices, intermediate)"),
              std::string::npos)
        << unknown.outcome.message;
    // The scene given as the mesh, under another spelling.
    ToolRun same(Scene());
    same.options.scenePath = same.scratch.path("./mesh.obj");
    same.go();
    EXPECT_EQ(same.outcome.code, PELLANDO_TOOLS_OUTPUT_IS_INPUT);
    // A scene that cannot be read for its meshes: a failure, not a usage error.
    ToolRun missing(Scene());
    missing.options.scenePath = missing.scratch.path("missing.ma");
    missing.options.meshNamed = true;
    missing.options.meshName = "bodyShape";
    missing.go();
    EXPECT_EQ(missing.outcome.code, PELLANDO_TOOLS_FAILED);
    EXPECT_STREQ(missing.outcome.error(), "scene-unreadable");
    EXPECT_FALSE(tools::IsUsageError(missing.outcome.failure));
}

TEST(CreaseToolTest, ACreaseValueIsANonNegativeDecimalNumber) {
    for (const char* valid : {"0", "1000", "2.5", "007", "0.125"}) EXPECT_TRUE(tools::IsCreaseValue(valid)) << valid;
    for (const char* invalid : {"", "-1", "+1", ".5", "5.", "1e3", "2,5", " 1", "1 ", "inf", "1.2.3", "0x10"})
        EXPECT_FALSE(tools::IsCreaseValue(invalid)) << invalid;
}

// The node was chosen by name from one listing; another program then put a
// node before it (one without an edge list, or a mesh). The node at that
// number is another one: nothing is written.
TEST(CreaseToolTest, ASceneChangedSinceItsMeshesWereListedIsNotWritten) {
    for (const std::string& inserted :
         {std::string("createNode transform -n \"inserted\";\n"), MeshNode("inserted", "insertedShape", false, 4)}) {
        ToolRun run(Scene());
        run.options.meshNamed = true;
        run.options.meshName = "bodyShape";
        std::string changed = Scene();
        changed.insert(changed.find("createNode transform"), inserted);
        // Between the listing and the transfer (where a caller's file is tried).
        tools::CallerFile meanwhile;
        meanwhile.open = [&](std::string&) {
            run.scratch.write("scene.ma", changed);
            return answers::Error::None;
        };
        run.options.caller = &meanwhile;
        run.go();
        EXPECT_STREQ(run.outcome.error(), "scene-changed") << inserted;
        EXPECT_EQ(run.outcome.code, PELLANDO_TOOLS_CANNOT_WRITE) << inserted;
        EXPECT_EQ(run.scratch.read("scene.ma"), changed) << inserted;
    }
}

}  // namespace

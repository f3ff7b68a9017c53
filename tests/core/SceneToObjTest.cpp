// A scene's mesh written as OBJ: vertices with tweaks, faces as vertex
// loops, creases as groups and hard edges as smoothing groups, holes left
// out; and the round trips: the OBJ file's crease transfer and hard-edge
// transfer into the scene set the same edges again.
#include "transfer/SceneToObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "MayaMeshScene.h"
#include "Scratch.h"
#include "Target.h"
#include "maya/MeshReader.h"
#include "maya/SceneMeshes.h"
#include "tools/CreaseTool.h"

namespace {

// Maya's cube; edges 10 and 11 soft (the bottom face with its two side
// neighbours), the rest hard; creases around the front face, and one
// between the top and the back, which share a region.
std::string CubeScene(const std::string& tweaks = "", const std::string& holes = "") {
    return "//Maya ASCII 2024 scene\n"
           "createNode transform -n \"pCube1\";\n"
           "createNode mesh -n \"pCubeShape1\" -p \"pCube1\";\n" +
           tweaks +
           "\tsetAttr -s 14 \".uvst[0].uvsp[0:13]\" -type \"float2\" 0.375 0 0.625 0 0.375\n"
           "\t\t 0.25 0.625 0.25 0.375 0.5 0.625 0.5 0.375 0.75 0.625 0.75 0.375 1 0.625 1 0.875\n"
           "\t\t 0 0.875 0.25 0.125 0 0.125 0.25;\n"
           "\tsetAttr -s 8 \".vt[0:7]\"  -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5\n"
           "\t\t -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;\n"
           "\tsetAttr -s 12 \".ed[0:11]\"  0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0\n"
           "\t\t 4 6 0 5 7 0 6 0 1 7 1 1;\n"
           "\tsetAttr -s 6 -ch 24 \".fc[0:5]\" -type \"polyFaces\" \n"
           "\t\tf 4 0 5 -2 -5\n"
           "\t\tmu 0 4 0 1 3 2\n" +
           holes +
           "\t\tf 4 1 7 -3 -7\n"
           "\t\tmu 0 4 2 3 5 4\n"
           "\t\tf 4 2 9 -4 -9\n"
           "\t\tmu 0 4 4 5 7 6\n"
           "\t\tf 4 3 11 -1 -11\n"
           "\t\tmu 0 4 6 7 9 8\n"
           "\t\tf 4 -12 -10 -8 -6\n"
           "\t\tf 4 10 4 6 8\n"
           "\t\tmu 0 4 12 0 2 13;\n"
           "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 6 \n"
           "\t\t0 2 \n\t\t1 2 \n\t\t2 2 \n\t\t4 2 \n\t\t5 2 \n\t\t6 0 ;\n"
           "createNode lightLinker -s -n \"lightLinker1\";\n"
           "// End of cube.ma\n";
}

transfer::ObjRequest Request(const Scratch& scratch, const std::string& scene = "scene.ma") {
    transfer::ObjRequest request;
    request.scenePath = scratch.path(scene);
    request.objPath = scratch.path("out.obj");
    std::vector<maya::SceneMesh> meshes;
    EXPECT_TRUE(maya::ListSceneMeshes(request.scenePath.c_str(), meshes));
    const maya::SceneMesh& mesh = meshes.front();
    request.meshNode = mesh.node;
    request.meshName = mesh.name;
    request.meshParent = mesh.parent;
    request.splitAt = mesh.faceListAt;
    request.splitLine = mesh.faceListLine;
    return request;
}

TEST(SceneToObj, WritesCreasesAsGroupsAndHardEdgesAsSmoothingGroups) {
    Scratch scratch;
    scratch.write("scene.ma", CubeScene());
    transfer::ObjRequest request = Request(scratch);
    transfer::ObjReport report;
    ASSERT_EQ(transfer::SceneToObj(request, report), answers::Status::Done) << report.problem;
    EXPECT_EQ(scratch.read("out.obj"),
              target::Native("# pCube1|pCubeShape1, from a Maya ASCII scene\n"
                             "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv -0.5 0.5 0.5\nv 0.5 0.5 0.5\n"
                             "v -0.5 0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\n"
                             "g crease_region_1\ns off\nf 1 2 4 3\n"
                             "g crease_region_2\nf 3 4 6 5\nf 5 6 8 7\n"
                             "s 1\nf 7 8 2 1\nf 2 8 6 4\nf 7 1 3 5\n"));
    EXPECT_TRUE(report.written);
    EXPECT_EQ(report.vertices, 8u);
    EXPECT_EQ(report.faces, 6u);
    EXPECT_EQ(report.regions, 2u);
    EXPECT_EQ(report.creasedEdges, 5u);
    EXPECT_EQ(report.creasesNotCarried, 1u);  // edge 2, inside the second region
    EXPECT_EQ(report.smoothingGroups, 1u);
    EXPECT_EQ(report.facesSmoothingOff, 3u);
    EXPECT_EQ(report.hardEdgesNotCarried, 0u);
    EXPECT_EQ(report.borderEdges, 0u);
    EXPECT_EQ(report.creaseValues, std::vector<std::string>{"2"});
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"out.obj", "scene.ma"}));

    // The same content again: left alone.
    transfer::ObjReport again;
    ASSERT_EQ(transfer::SceneToObj(request, again), answers::Status::Done);
    EXPECT_TRUE(again.upToDate);
    EXPECT_FALSE(again.written);
}

// Without groups and smoothing, with UVs: `vt` lines, `v/vt` corners where
// the face has a UV at every corner. Tweaks are added to the positions;
// a face's holes are left out and counted.
TEST(SceneToObj, WritesUvsTweaksAndLeavesHolesOut) {
    Scratch scratch;
    scratch.write("scene.ma", CubeScene("\tsetAttr \".pt[1]\" -type \"float3\" 0 0.25 -1.5 ;\n", "\t\th 3 4 6 -12\n"));
    transfer::ObjRequest request = Request(scratch);
    request.groups = request.smoothing = false;
    request.uvs = true;
    transfer::ObjReport report;
    ASSERT_EQ(transfer::SceneToObj(request, report), answers::Status::Done) << report.problem;
    const std::string obj = scratch.read("out.obj");
    EXPECT_NE(obj.find(target::Native("\nv 0.5 -0.25 -1\nv -0.5 0.5 0.5\n")), std::string::npos) << obj;
    EXPECT_NE(obj.find(target::Native("\nvt 0.375 0\nvt 0.625 0\n")), std::string::npos);
    EXPECT_NE(obj.find(target::Native("\nf 1/1 2/2 4/4 3/3\n")), std::string::npos);
    EXPECT_NE(obj.find(target::Native("\nf 2 8 6 4\nf 7/13 1/1 3/3 5/14\n")), std::string::npos);
    EXPECT_EQ(obj.find("\ng "), std::string::npos);
    EXPECT_EQ(obj.find("\ns "), std::string::npos);
    EXPECT_EQ(report.uvs, 14u);
    EXPECT_EQ(report.facesWithoutUvs, 1u);
    EXPECT_EQ(report.tweaked, 1u);
    EXPECT_EQ(report.holes, 1u);
    EXPECT_EQ(report.facesWithHoles, 1u);
}

TEST(SceneToObj, ABrokenNodeOrAMissingSceneWritesNothing) {
    Scratch scratch;
    std::string broken = CubeScene();
    broken.replace(broken.find("f 4 2 9 -4 -9"), 13, "f 4 2 9 -4 -10");
    scratch.write("broken.ma", broken);
    transfer::ObjRequest request = Request(scratch, "broken.ma");
    transfer::ObjReport report;
    EXPECT_EQ(transfer::SceneToObj(request, report), answers::Status::Failed);
    EXPECT_TRUE(report.sceneRead);
    EXPECT_FALSE(report.meshRead);
    EXPECT_EQ(report.problemLine, 16u);
    EXPECT_NE(report.problem.find("face 2 does not close"), std::string::npos);

    request.scenePath = scratch.path("missing.ma");
    transfer::ObjReport missing;
    EXPECT_EQ(transfer::SceneToObj(request, missing), answers::Status::Failed);
    EXPECT_FALSE(missing.sceneRead);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"broken.ma"});
}

TEST(SceneToObj, ADryRunCountsTheBytesAndWritesNothing) {
    Scratch scratch;
    scratch.write("scene.ma", CubeScene());
    transfer::ObjRequest request = Request(scratch);
    request.dryRun = true;
    transfer::ObjReport dry;
    ASSERT_EQ(transfer::SceneToObj(request, dry), answers::Status::Done);
    EXPECT_FALSE(dry.written);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"scene.ma"});
    request.dryRun = false;
    transfer::ObjReport wet;
    ASSERT_EQ(transfer::SceneToObj(request, wet), answers::Status::Done);
    EXPECT_EQ(dry.bytes, scratch.read("out.obj").size());
}

// A large scene is worked on by two threads: the node read in two parts, the
// second from its first face block on, the regions found and the faces put
// into text side by side. Whatever the scene, that gives what one thread
// gives: the same file, or the same failure at the same line. Parts that do
// not join as one reading would (what the second part reads changes what
// the first read), and broken nodes, are read again in one part, and what
// was written of the OBJ file meanwhile is dropped.
TEST(SceneToObj, TwoThreadsGiveWhatOneGives) {
    const auto edited = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string cube = CubeScene();
    const std::string faces = "\tsetAttr -s 6 -ch 24 \".fc[0:5]\"";
    const std::string facesEnd = "\t\tmu 0 4 12 0 2 13;\n";
    const std::string creases =
        "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 6 \n"
        "\t\t0 2 \n\t\t1 2 \n\t\t2 2 \n\t\t4 2 \n\t\t5 2 \n\t\t6 0 ;\n";
    std::string crlf;
    for (char c : cube) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    // A torus large enough for several chunks of faces a thread, its
    // regions crossing from one chunk into the next.
    maya::TestMesh torus = maya::Torus(256, 256);
    std::mt19937 random(11);
    for (std::size_t face = 0; face < torus.faces.size(); face += 256 * 37) {
        for (std::size_t x = 0; x < 256; ++x) {
            const int e = torus.faces[face + x][0];
            torus.creases.emplace_back(e >= 0 ? e : -1 - e, "1.5");
        }
    }
    std::sort(torus.creases.begin(), torus.creases.end());
    for (int& flag : torus.flags) flag = static_cast<int>(random() % 50 != 0);

    struct Case {
        const char* what;
        std::string scene;
        bool inTwoParts;  // else read again in one
        bool done;
    };
    const Case cases[] = {
        {"Maya's cube", cube, true, true},
        {"tweaks before the faces, a hole among them",
         CubeScene("\tsetAttr \".pt[1]\" -type \"float3\" 0 0.25 -1.5 ;\n", "\t\th 3 4 6 -12\n"), true, true},
        {"CR LF", crlf, true, true},
        {"two face blocks",
         edited(edited(cube, "\".fc[0:5]\"", "\".fc[0:1]\""), "\t\tmu 0 4 2 3 5 4\n",
                "\t\tmu 0 4 2 3 5 4;\n\tsetAttr \".fc[2:5]\" -type \"polyFaces\" \n"),
         true, true},
        {"the crease statement before the faces", edited(edited(cube, creases, ""), faces, creases + faces), true,
         true},
        {"a tweak after the faces",
         edited(cube, facesEnd, facesEnd + "\tsetAttr \".pt[2]\" -type \"float3\" 0 1 0 ;\n"), false, true},
        {"positions after the faces", edited(cube, facesEnd, facesEnd + "\tsetAttr \".vt[7]\" 0.5 -0.5 -0.75;\n"),
         false, true},
        {"an edge after the faces", edited(cube, facesEnd, facesEnd + "\tsetAttr \".ed[11]\" 7 1 0;\n"), false, true},
        {"crease statements before and after the faces",
         edited(cube, faces, "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 1 \n\t\t3 4 ;\n" + faces),
         false, true},
        {"a face that does not close", edited(cube, "f 4 2 9 -4 -9", "f 4 2 9 -4 -8"), false, false},
        {"a face past the edge list", edited(cube, "f 4 2 9 -4 -9", "f 4 2 9 -4 -90"), false, false},
        {"a face list cut short", edited(cube, facesEnd, "\t\tmu 0 4 12 0 2 13\n"), false, false},
        {"a torus of 256 x 256 quads", maya::MeshScene(torus), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        scratch.write("scene.ma", c.scene);
        transfer::ObjRequest request = Request(scratch);
        request.uvs = true;
        ASSERT_NE(request.splitLine, 0u);
        transfer::ObjReport one, two;
        request.twoThreadsFrom = UINT64_MAX;
        const answers::Status oneStatus = transfer::SceneToObj(request, one);
        const std::string oneObj = c.done ? scratch.read("out.obj") : "";
        request.twoThreadsFrom = 0;
        request.objPath = scratch.path("two.obj");
        const answers::Status twoStatus = transfer::SceneToObj(request, two);
        EXPECT_EQ(oneStatus, c.done ? answers::Status::Done : answers::Status::Failed) << one.problem;
        EXPECT_EQ(twoStatus, oneStatus);
        EXPECT_FALSE(one.readInTwoParts);
        EXPECT_EQ(two.readInTwoParts, c.inTwoParts);
        EXPECT_EQ(two.problem, one.problem);
        EXPECT_EQ(two.problemLine, one.problemLine);
        // Read in two parts, the OBJ file's vertices are written before the
        // faces are in: where the parts do not join, that file is dropped.
        const std::vector<std::string> left =
            c.done ? std::vector<std::string>{"out.obj", "scene.ma", "two.obj"} : std::vector<std::string>{"scene.ma"};
        EXPECT_EQ(scratch.names(), left);
        if (!c.done) {
            EXPECT_FALSE(one.problem.empty());
            continue;
        }
        const std::string twoObj = scratch.read("two.obj");
        const auto differ = std::mismatch(oneObj.begin(), oneObj.end(), twoObj.begin(), twoObj.end());
        EXPECT_TRUE(twoObj == oneObj) << "the files differ from byte " << (differ.first - oneObj.begin()) << ": \""
                                      << oneObj.substr(differ.first - oneObj.begin(), 40) << "\" in one, \""
                                      << twoObj.substr(differ.second - twoObj.begin(), 40) << "\" in the other";
        EXPECT_EQ(two.faces, one.faces);
        EXPECT_EQ(two.creasedEdges, one.creasedEdges);
        EXPECT_EQ(two.creaseValues, one.creaseValues);
        EXPECT_EQ(two.regions, one.regions);
        EXPECT_EQ(two.creasesNotCarried, one.creasesNotCarried);
        EXPECT_EQ(two.smoothingGroups, one.smoothingGroups);
        EXPECT_EQ(two.facesSmoothingOff, one.facesSmoothingOff);
        EXPECT_EQ(two.hardEdgesNotCarried, one.hardEdgesNotCarried);
        EXPECT_EQ(two.holes, one.holes);
        EXPECT_EQ(two.tweaked, one.tweaked);
        EXPECT_EQ(two.bytes, one.bytes);
    }
}

// ---- Round trips

// The creased edges (value above 0) and the flags of the scene's first mesh.
struct SceneEdges {
    std::vector<std::int32_t> creased;
    std::vector<std::uint8_t> flags;
};

SceneEdges ReadEdges(const std::string& path) {
    std::vector<maya::SceneMesh> meshes;
    EXPECT_TRUE(maya::ListSceneMeshes(path.c_str(), meshes));
    const maya::SceneMesh* mesh = nullptr;
    for (const maya::SceneMesh& m : meshes)
        if (m.addressed || (!mesh && m.edges > 0)) mesh = &m;
    maya::MeshReader reader(mesh->node, mesh->name, mesh->parent);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    reader.addLines(bytes.str());
    reader.finish();
    EXPECT_FALSE(reader.failed()) << reader.problem();
    return {reader.geometry().creased, reader.geometry().edgeFlags};
}

// `obj` into a copy of `scene`: its creases (value 2) or its hard edges.
SceneEdges TransferBack(Scratch& scratch, const std::string& scene, const std::string& obj, const std::string& mesh,
                        bool creases) {
    scratch.write("back.ma", scratch.read(scene));
    tools::CreaseOptions options;
    options.meshPath = scratch.path(obj);
    options.scenePath = scratch.path("back.ma");
    options.meshNamed = true;
    options.meshName = mesh;
    options.value = "2";
    options.creases = creases;
    options.hardEdges = creases ? transfer::HardEdges::None : transfer::HardEdges::SmoothingGroups;
    options.force = true;  // an intermediate mesh (a deformer's original) is read back as well
    tools::CreaseOutcome outcome;
    tools::RunCreases(options, outcome);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    return ReadEdges(scratch.path("back.ma"));
}

// How many edges of exactly two corners have another flag in `after`.
std::size_t FlagsChanged(const maya::TestMesh& mesh, const SceneEdges& after) {
    std::vector<int> uses(mesh.edges.size(), 0);
    for (const auto& face : mesh.faces)
        for (int e : face) ++uses[static_cast<std::size_t>(e >= 0 ? e : -1 - e)];
    std::size_t changed = 0;
    for (std::size_t e = 0; e < mesh.edges.size(); ++e) changed += uses[e] == 2 && after.flags[e] != mesh.flags[e];
    return changed;
}

TEST(SceneToObjRoundTrip, GeneratedTorusesGiveBackTheirCreasesAndFlags) {
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        maya::TestMesh mesh = maya::Torus(6 + round, 5);
        const int w = 6 + round;
        // Two rings of creases cut the torus into two bands; the rounds
        // after the first add creases inside a band, and random flags.
        std::vector<int> creased;
        for (std::size_t face = 0; face < mesh.faces.size(); ++face) {
            const int y = static_cast<int>(face) / w;
            if (y == 1 || y == 3) {
                const int e = mesh.faces[face][0];
                creased.push_back(e >= 0 ? e : -1 - e);
            }
        }
        if (round > 0) {
            creased.push_back(static_cast<int>(random() % mesh.edges.size()));
            for (int& flag : mesh.flags) flag = static_cast<int>(random() % 3 != 0);
        }
        std::sort(creased.begin(), creased.end());
        creased.erase(std::unique(creased.begin(), creased.end()), creased.end());
        for (int e : creased) mesh.creases.emplace_back(e, "2");

        Scratch scratch;
        scratch.write("scene.ma", maya::MeshScene(mesh));
        transfer::ObjRequest request = Request(scratch);
        transfer::ObjReport report;
        ASSERT_EQ(transfer::SceneToObj(request, report), answers::Status::Done) << report.problem;
        EXPECT_EQ(report.regions, 2u);

        const SceneEdges creasesBack = TransferBack(scratch, "scene.ma", "out.obj", "gridShape", true);
        std::vector<std::int32_t> expected(creased.begin(), creased.end());
        std::vector<std::int32_t> lost;
        std::set_difference(expected.begin(), expected.end(), creasesBack.creased.begin(), creasesBack.creased.end(),
                            std::back_inserter(lost));
        EXPECT_EQ(lost.size(), report.creasesNotCarried);
        EXPECT_EQ(report.creasesNotCarried + creasesBack.creased.size(), expected.size());
        EXPECT_TRUE(
            std::includes(expected.begin(), expected.end(), creasesBack.creased.begin(), creasesBack.creased.end()));

        const SceneEdges flagsBack = TransferBack(scratch, "scene.ma", "out.obj", "gridShape", false);
        EXPECT_EQ(FlagsChanged(mesh, flagsBack), report.hardEdgesNotCarried);
        if (round == 0) {
            EXPECT_EQ(report.creasesNotCarried + report.hardEdgesNotCarried, 0u);
        }
    }
}

// The bundled examples: creased from their own OBJ files first, then taken
// out as OBJ and creased from that into the scene as it was.
TEST(SceneToObjRoundTrip, TheExamplesGiveBackTheirCreasesAndFlags) {
    struct Example {
        const char* name;
        const char* mesh;
    };
    for (const Example& example :
         {Example{"cube", "pCubeShape1"}, Example{"pipe", "pipeShape"}, Example{"ring", "ringShape"}}) {
        SCOPED_TRACE(example.name);
        Scratch scratch;
        const std::string folder = std::string(PELLANDO_SOURCE_DIR) + "/examples/";
        std::ifstream objIn(folder + example.name + ".obj", std::ios::binary),
            sceneIn(folder + example.name + ".ma", std::ios::binary);
        std::stringstream obj, scene;
        obj << objIn.rdbuf();
        scene << sceneIn.rdbuf();
        scratch.write("given.obj", obj.str());
        scratch.write("scene.ma", scene.str());
        const SceneEdges creased = TransferBack(scratch, "scene.ma", "given.obj", example.mesh, true);
        scratch.write("creased.ma", scratch.read("back.ma"));
        ASSERT_FALSE(creased.creased.empty());

        transfer::ObjRequest request = Request(scratch, "creased.ma");
        transfer::ObjReport report;
        ASSERT_EQ(transfer::SceneToObj(request, report), answers::Status::Done) << report.problem;
        EXPECT_EQ(report.creasesNotCarried, 0u);
        EXPECT_EQ(TransferBack(scratch, "scene.ma", "out.obj", example.mesh, true).creased, creased.creased);

        const SceneEdges flags = ReadEdges(scratch.path("creased.ma"));
        const SceneEdges flagsBack = TransferBack(scratch, "creased.ma", "out.obj", example.mesh, false);
        std::size_t changed = 0;
        for (std::size_t e = 0; e < flags.flags.size(); ++e) changed += flags.flags[e] != flagsBack.flags[e];
        EXPECT_EQ(changed, report.hardEdgesNotCarried);
    }
}

}  // namespace

// The mesh's smoothing into the scene's edge flags: every edge list Maya
// writes gives the flags a plain second reading of the rule gives, only
// those bytes change, a second run changes nothing, and however the
// transfer is scheduled it writes the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "MayaScene.h"
#include "Mounts.h"
#include "ReferenceHardEdges.h"
#include "Scratch.h"
#include "Target.h"
#include "transfer/CreaseTransfer.h"

namespace {

using transfer::HardEdges;

// ---- Meshes

// A cube: its eight corners, its six faces, each face's smoothing group
// from `groups` ("" writes no "s" line before it), its normals per face
// (`flat`) or per corner, pointing out from the centre.
std::string Cube(const std::vector<std::string>& groups, bool normals = false, bool flat = false) {
    std::string obj = "# cube\n";
    for (int i = 0; i < 8; ++i)
        obj += "v " + std::to_string(i & 1) + " " + std::to_string(i >> 1 & 1) + " " + std::to_string(i >> 2) + "\n";
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const char* faceNormals[6] = {"0 0 -1", "0 0 1", "0 -1 0", "0 1 0", "-1 0 0", "1 0 0"};
    if (normals && flat)
        for (const char* n : faceNormals) obj += std::string("vn ") + n + "\n";
    if (normals && !flat)
        for (int i = 0; i < 8; ++i)
            obj += "vn " + std::to_string(2 * (i & 1) - 1) + " " + std::to_string(2 * (i >> 1 & 1) - 1) + " " +
                   std::to_string(2 * (i >> 2) - 1) + "\n";
    for (int f = 0; f < 6; ++f) {
        if (!groups.empty() && !groups[f].empty()) obj += "s " + groups[f] + "\n";
        obj += "f";
        for (int v : faces[f]) {
            obj += " " + std::to_string(v + 1);
            if (normals) obj += "//" + std::to_string(flat ? f + 1 : v + 1);
        }
        obj += "\n";
    }
    return obj;
}

// The cube's twelve edges as Maya might list them: some the larger vertex
// first.
maya::EdgeList CubeEdges() {
    return {{0, 1}, {2, 0}, {3, 2}, {1, 3}, {4, 5}, {6, 4}, {7, 6}, {5, 7}, {0, 4}, {5, 1}, {2, 6}, {7, 3}};
}

// A grid of n x n quads in blocks of 3 x 3: each block a smoothing group
// (every third "s off") and a normal of its own index, the same for blocks
// of even number, tilted for odd ones; every fourth block starts a group;
// some faces with relative references (unless `relative` is false).
std::string Grid(int n, bool triangles = false, bool relative = true) {
    std::string obj = "# grid\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) obj += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    int block = 0;
    for (int by = 0; by < n; by += 3)
        for (int bx = 0; bx < n; bx += 3, ++block) {
            obj += block % 2 ? "vn 0 0.1 1\n" : "vn 0 0 2\n";
            if (block % 4 == 0) obj += "g part" + std::to_string(block) + "\n";
            obj += block % 3 == 2 ? "s off\n" : "s " + std::to_string(block % 4 + 1) + "\n";
            for (int y = by; y < by + 3 && y < n; ++y)
                for (int x = bx; x < bx + 3 && x < n; ++x) {
                    const int v = y * (n + 1) + x + 1;
                    const int corners[4] = {v, v + 1, v + n + 2, v + n + 1};
                    const auto corner = [&](int c) {
                        if (relative && (x + y) % 7 == 0) return " " + std::to_string(c - (n + 1) * (n + 1) - 1) + "//-1";
                        return " " + std::to_string(c) + "//" + std::to_string(block + 1);
                    };
                    if (triangles) {
                        obj += "f" + corner(corners[0]) + corner(corners[1]) + corner(corners[2]) + "\n";
                        obj += "f" + corner(corners[0]) + corner(corners[2]) + corner(corners[3]) + "\n";
                    } else {
                        obj += "f" + corner(corners[0]) + corner(corners[1]) + corner(corners[2]) + corner(corners[3]) +
                               "\n";
                    }
                }
        }
    return obj;
}

maya::EdgeList GridEdges(int n) {
    maya::EdgeList edges;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            const int v = y * (n + 1) + x;
            if (x < n) edges.emplace_back(v, v + 1);
            if (y < n) edges.emplace_back(v + n + 1, v);
        }
    return edges;
}

// ---- Scenes

// Flags of both kinds, so that each rule changes some and leaves some.
std::vector<int> MixedFlags(std::size_t count) {
    std::vector<int> flags(count);
    for (std::size_t i = 0; i < count; ++i) flags[i] = (i * 7 / 3) % 2;
    return flags;
}

void AppendMesh(std::string& out, const std::string& name, int vertices, const maya::EdgeList& edges,
                const std::vector<int>& flags) {
    out += "createNode transform -n \"" + name + "\";\n";
    out += "createNode mesh -n \"" + name + "Shape\" -p \"" + name + "\";\n";
    out += "\tsetAttr -k off \".v\";\n";
    out += "\tsetAttr -s " + std::to_string(vertices) + " \".vt\";\n";
    maya::AppendEdgeList(out, edges, &flags);
    maya::AppendFaceList(out);
    out += maya::EmptyCreaseStatement();
    maya::AppendMeshEnd(out);
}

std::string OneMeshScene(int vertices, const maya::EdgeList& edges, const std::vector<int>& flags) {
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    AppendMesh(out, "mesh", vertices, edges, flags);
    maya::AppendSceneEnd(out, "scene.ma");
    return out;
}

// Maya 2011's wrapping: two tabs and no blank before a continuation line,
// a blank at the end of every line, triples cut between lines (eight
// numbers on the first line, then twelve a line).
std::string Maya2011Scene(int vertices, const maya::EdgeList& edges, const std::vector<int>& flags) {
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    out += "createNode mesh -n \"meshShape\" -p \"mesh\";\n\tsetAttr -s " + std::to_string(vertices) + " \".vt\";\n";
    out += "\tsetAttr -s " + std::to_string(edges.size()) + " \".ed\";\n";
    for (std::size_t first = 0; first < edges.size(); first += maya::kEdgesPerBlock) {
        const std::size_t last = std::min(edges.size(), first + maya::kEdgesPerBlock) - 1;
        std::vector<int> numbers;
        for (std::size_t i = first; i <= last; ++i)
            for (int n : {edges[i].first, edges[i].second, flags[i]}) numbers.push_back(n);
        out += "\tsetAttr \".ed[" + std::to_string(first) + ":" + std::to_string(last) + "]\"  ";
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (i == 8 || (i > 8 && (i - 8) % 12 == 0)) out += "\n\t\t";
            out += std::to_string(numbers[i]) + (i + 1 == numbers.size() ? ";" : " ");
        }
        out += "\n";
    }
    out += maya::EmptyCreaseStatement();
    maya::AppendSceneEnd(out, "scene.ma");
    return out;
}

// ---- Runs

struct Outcome {
    answers::Status status = answers::Status::Failed;
    std::string scene;
    transfer::CreaseReport report;
    std::vector<std::string> names;
};

// The POSIX rules unless a test asks for others, so that the scene's bytes
// compare with the fixture's on every target (both rules are run below).
struct Asked {
    HardEdges from = HardEdges::Auto;
    bool creases = false;
    bool dryRun = false;
    text::TextRules rules = text::kPosixRules;
    transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
    std::string folder = std::string();  // where the files are made; "" for the temporary folder
};

Outcome Transfer(const std::string& obj, const std::string& scene, const Asked& setup = Asked()) {
    std::unique_ptr<Scratch> made(setup.folder.empty() ? new Scratch() : new Scratch(setup.folder));
    const Scratch& scratch = *made;
    scratch.write("mesh.obj", obj);
    scratch.write("scene.ma", scene);
    transfer::CreaseRequest request;
    request.meshPath = scratch.path("mesh.obj");
    request.scenePath = scratch.path("scene.ma");
    request.rules = setup.rules;
    request.dryRun = setup.dryRun;
    request.creases = setup.creases;
    request.hardEdges = setup.from;
    Outcome run;
    run.status = transfer::TransferCreases(request, &run.report, setup.schedule).status;
    run.scene = scratch.read("scene.ma");
    run.names = scratch.names();
    return run;
}

// The scene after a run holds the flags the reference gives, and no other
// byte changed: the same size, and each byte that differs a flag digit
// turned into the other.
void ExpectFlags(const std::string& obj, const std::string& before, const Outcome& run, bool byNormals,
                 const std::string& node = "") {
    ASSERT_EQ(run.status, answers::Status::Done);
    const ReferenceMesh mesh = ReadReferenceMesh(obj);
    const ReferenceFlags rule(mesh, byNormals);
    const std::vector<ReferenceTriple> old = ReadReferenceTriples(before, node);
    const std::vector<ReferenceTriple> now = ReadReferenceTriples(run.scene, node);
    ASSERT_EQ(now.size(), old.size());
    ASSERT_FALSE(old.empty());
    std::int64_t changed = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        EXPECT_EQ(now[i].a, old[i].a);
        EXPECT_EQ(now[i].b, old[i].b);
        EXPECT_EQ(now[i].flag, rule.flag(old[i].a, old[i].b, old[i].flag)) << "edge " << i;
        changed += now[i].flag != old[i].flag;
    }
    ASSERT_EQ(run.scene.size(), before.size());
    std::int64_t differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == run.scene[i]) continue;
        ++differing;
        EXPECT_TRUE((before[i] == '0' && run.scene[i] == '1') || (before[i] == '1' && run.scene[i] == '0')) << i;
    }
    EXPECT_EQ(differing, changed);
    EXPECT_EQ(run.report.flags.changed, changed);
    EXPECT_EQ(run.report.flags.edges, static_cast<std::int64_t>(old.size()));
    EXPECT_EQ(run.names, (std::vector<std::string>{"mesh.obj", "scene.ma"}));
}

// ---- The rule on a cube

TEST(HardEdgesTest, ACubeInOneSmoothingGroupIsAllSoftInSixAllHard) {
    const std::string scene = OneMeshScene(8, CubeEdges(), std::vector<int>(12, 0));
    const Outcome one = Transfer(Cube({"1", "1", "1", "1", "1", "1"}), scene);
    ASSERT_EQ(one.status, answers::Status::Done);
    EXPECT_EQ(ReadReferenceTriples(one.scene).size(), 12u);
    for (const ReferenceTriple& t : ReadReferenceTriples(one.scene)) EXPECT_EQ(t.flag, 1);
    EXPECT_EQ(one.report.flags.softAfter, 12);
    EXPECT_EQ(one.report.hardEdgesFrom, HardEdges::SmoothingGroups);

    const Outcome six = Transfer(Cube({"1", "2", "3", "4", "5", "6"}), one.scene);
    ASSERT_EQ(six.status, answers::Status::Done);
    for (const ReferenceTriple& t : ReadReferenceTriples(six.scene)) EXPECT_EQ(t.flag, 0);
    EXPECT_EQ(six.report.flags.hardAfter, 12);
    EXPECT_EQ(six.scene, scene);
}

// By normals: a normal per corner shared by the faces smooths every edge;
// a normal per face breaks every one.
TEST(HardEdgesTest, SharedNormalsSmoothAndFaceNormalsBreak) {
    const std::string scene = OneMeshScene(8, CubeEdges(), MixedFlags(12));
    for (bool flat : {false, true}) {
        const std::string obj = Cube({}, true, flat);
        const Outcome run = Transfer(obj, scene);
        ExpectFlags(obj, scene, run, true);
        EXPECT_EQ(run.report.hardEdgesFrom, HardEdges::Normals);
        EXPECT_EQ(run.report.flags.hardAfter, flat ? 12 : 0) << flat;
    }
}

// "s off", "s 0" and no "s" line at all are no smoothing: every edge of
// such a face is hard; names are groups like numbers, "01" is 1.
TEST(HardEdgesTest, SmoothingOffAndNamedGroups) {
    const std::string scene = OneMeshScene(8, CubeEdges(), std::vector<int>(12, 1));
    const std::vector<std::vector<std::string>> cases = {
        {"", "1", "1", "1", "1", "1"},   {"off", "1", "1", "1", "1", "1"}, {"0", "1", "1", "1", "1", "1"},
        {"01", "1", "1", "1", "1", "1"}, {"a", "a", "b", "b", "a", "b"},   {"2", "2", "off", "2", "0", "2"},
    };
    for (const auto& groups : cases) {
        const std::string obj = Cube(groups);
        ExpectFlags(obj, scene, Transfer(obj, scene, {HardEdges::SmoothingGroups}), false);
    }
}

// ---- Every layout of an edge list

TEST(HardEdgesTest, EveryLayoutGetsTheReferenceFlagsAndOnlyThoseBytesChange) {
    const int n = 12;  // 312 edges: a count statement and blocks of 166
    const std::string obj = Grid(n);
    const maya::EdgeList edges = GridEdges(n);
    const std::vector<int> flags = MixedFlags(edges.size());
    const int vertices = (n + 1) * (n + 1);
    maya::EdgeList oneMore = edges;
    oneMore.resize(maya::kEdgesPerBlock + 1);  // a last block of one edge: ".ed[166]"

    struct Layout {
        const char* name;
        std::string scene;
        std::string node;
        bool whole = true;  // the scene lists every edge of the mesh
    };
    std::string several;
    maya::AppendSceneStart(several, "scene.ma");
    AppendMesh(several, "first", vertices, edges, flags);
    several +=
        "createNode reference -n \"sharedRN\";\n\tsetAttr \".ed\" -type \"dataReferenceEdits\" \n\t\t"
        "\"sharedRN\"\n\t\t2 \"|mesh|meshShape\" \"setAttr .ed[0:1] 0 1 0 1 2 0\";\n";
    AppendMesh(several, "mesh", vertices, edges, flags);
    AppendMesh(several, "deformed", vertices, edges, flags);
    several += "\tsetAttr \".io\" yes;\n";
    maya::AppendSceneEnd(several, "scene.ma");
    // The last edge list is the intermediate one's: it is addressed.
    std::string crlf = OneMeshScene(vertices, edges, flags);
    crlf = target::CrLf(crlf);
    std::vector<int> oneMoreFlags(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(oneMore.size()));

    const std::vector<Layout> layouts = {
        {"blocks of 166", OneMeshScene(vertices, edges, flags), ""},
        {"Maya 2011 wrapping", Maya2011Scene(vertices, edges, flags), ""},
        {"CR LF", crlf, ""},
        {"a one-edge last block", OneMeshScene(vertices, oneMore, oneMoreFlags), "", false},
        {"several meshes and reference edits", several, "deformedShape"},
    };
    for (bool byNormals : {false, true}) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(layout.name) + (byNormals ? ", by normals" : ", by smoothing groups"));
            const Outcome run =
                Transfer(obj, layout.scene, {byNormals ? HardEdges::Normals : HardEdges::SmoothingGroups});
            ExpectFlags(obj, layout.scene, run, byNormals, layout.node);
            EXPECT_GT(run.report.flags.changed, 0);
            EXPECT_EQ(run.report.edgeByEdge, !layout.whole);
            if (!layout.node.empty()) {
                // The other nodes' bytes, reference edits included, are the same.
                const std::size_t at = layout.scene.find("createNode mesh -n \"deformedShape\"");
                EXPECT_EQ(run.scene.substr(0, at), layout.scene.substr(0, at));
            }
            // A second run finds nothing to change and writes nothing.
            const Outcome again =
                Transfer(obj, run.scene, {byNormals ? HardEdges::Normals : HardEdges::SmoothingGroups});
            EXPECT_EQ(again.scene, run.scene);
            EXPECT_EQ(again.report.flags.changed, 0);
            EXPECT_TRUE(again.report.upToDate);
        }
    }
}

// ---- Edges the rule leaves

// The open border keeps its flags; an edge of three faces keeps its flag;
// an edge the mesh lacks is unmatched and keeps its flag. Where the mesh's
// edges and the scene's differ, the edges are decided one by one, and a
// triangulated mesh gives its quads' edges the same flags as the quads.
TEST(HardEdgesTest, BorderNonManifoldAndUnmatchedEdgesKeepTheirFlags) {
    const int n = 6;
    const int vertices = (n + 1) * (n + 1);
    const maya::EdgeList edges = GridEdges(n);
    const std::vector<int> flags = MixedFlags(edges.size());
    const std::string quads = Grid(n);
    const std::string scene = OneMeshScene(vertices, edges, flags);

    const Outcome plain = Transfer(quads, scene, {HardEdges::SmoothingGroups});
    ExpectFlags(quads, scene, plain, false);
    EXPECT_EQ(plain.report.flags.border, 4 * n);
    EXPECT_EQ(plain.report.flags.unmatched, 0);
    EXPECT_FALSE(plain.report.edgeByEdge);

    const std::string triangles = Grid(n, true);
    const Outcome triangulated = Transfer(triangles, scene, {HardEdges::SmoothingGroups});
    ExpectFlags(triangles, scene, triangulated, false);
    EXPECT_TRUE(triangulated.report.edgeByEdge);
    EXPECT_EQ(ReadReferenceTriples(triangulated.scene).size(), ReadReferenceTriples(plain.scene).size());
    EXPECT_EQ(triangulated.scene, plain.scene);

    maya::EdgeList extra = edges;
    extra.emplace_back(0, vertices - 1);  // no face has it
    std::vector<int> extraFlags = flags;
    extraFlags.push_back(1);
    const std::string extraScene = OneMeshScene(vertices, extra, extraFlags);
    const Outcome unmatched = Transfer(quads, extraScene, {HardEdges::SmoothingGroups});
    ExpectFlags(quads, extraScene, unmatched, false);
    EXPECT_EQ(unmatched.report.flags.unmatched, 1);
    EXPECT_TRUE(unmatched.report.edgeByEdge);

    // A fin: a third face on the inner edge (1, n + 2).
    const std::string fin =
        quads + "s 1\nv 0 0 1\nf 2 " + std::to_string(n + 3) + " " + std::to_string(vertices + 1) + "\n";
    const Outcome nonManifold = Transfer(fin, scene, {HardEdges::SmoothingGroups});
    ExpectFlags(fin, scene, nonManifold, false);
    EXPECT_EQ(nonManifold.report.flags.nonManifold, 1);
}

// Flags are written into the replacement from each run of the scene as the
// scan reads it, before the scan knows whether they hold; in the end the
// scene holds the flags the reference gives and no other byte changed
// (ExpectFlags), whether it was copied ahead or as it goes:
// - the first of two edge lists, read with flags that change, then
//   replaced by the last as the addressed one a megabyte further on (in a
//   later run): its flags are turned back;
// - an edge the mesh lacks, taken for soft until the edges are decided one
//   by one: its hard flag is turned back;
// - a megabyte and a half of edge list whose flags change in every block,
//   written a stretch of a run at a time: no stretch writes over the one
//   before with the run's old digits.
TEST(HardEdgesTest, FlagsWrittenAsTheSceneIsReadEndAsTheVerdictSays) {
    const int n = 6;
    const int vertices = (n + 1) * (n + 1);
    const maya::EdgeList edges = GridEdges(n);
    const std::vector<int> flags = MixedFlags(edges.size());

    std::string twoMeshes;
    maya::AppendSceneStart(twoMeshes, "scene.ma");
    AppendMesh(twoMeshes, "first", vertices, edges, flags);
    for (int i = 0; twoMeshes.size() < (3u << 19); ++i)
        twoMeshes += "createNode transform -n \"pad" + std::to_string(i) + "\";\n";
    AppendMesh(twoMeshes, "mesh", vertices, edges, flags);
    maya::AppendSceneEnd(twoMeshes, "scene.ma");

    maya::EdgeList extra = edges;
    extra.emplace_back(0, vertices - 1);  // no face has it
    std::vector<int> extraFlags = flags;
    extraFlags.push_back(0);

    const int large = 250;  // 125,500 edges
    const maya::EdgeList largeEdges = GridEdges(large);

    struct Case {
        const char* name;
        std::string obj, scene, node;
        bool edgeByEdge;
        std::int64_t changedAtLeast;
    };
    const std::vector<Case> cases = {
        {"an edge list replaced as the addressed one", Grid(n), twoMeshes, "meshShape", false, 1},
        {"an edge the mesh lacks", Grid(n), OneMeshScene(vertices, extra, extraFlags), "", true, 1},
        {"changes in every block of a large edge list", Grid(large, false, false),
         OneMeshScene((large + 1) * (large + 1), largeEdges, MixedFlags(largeEdges.size())), "", false,
         static_cast<std::int64_t>(largeEdges.size() / 4)},
    };
    ASSERT_GT(cases.back().scene.size(), std::size_t(1) << 20);
    for (const Case& c : cases) {
        for (std::uint64_t copyAheadFrom : {std::uint64_t(0), std::uint64_t(UINT64_MAX)})
        for (std::int64_t edgeListSplitFrom : {std::int64_t(0), std::int64_t(INT64_MAX)}) {
            SCOPED_TRACE(std::string(c.name) + (copyAheadFrom ? ", copied as it goes" : ", copied ahead") +
                         (edgeListSplitFrom ? "" : ", edge lists read in two parts"));
            Asked setup;
            setup.from = HardEdges::SmoothingGroups;
            setup.schedule.copyAheadFrom = copyAheadFrom;
            setup.schedule.edgeListSplitFrom = edgeListSplitFrom;
            setup.schedule.passOverFrom = 0;
            const Outcome run = Transfer(c.obj, c.scene, setup);
            ExpectFlags(c.obj, c.scene, run, false, c.node);
            EXPECT_GE(run.report.flags.changed, c.changedAtLeast);
            EXPECT_EQ(run.report.edgeByEdge, c.edgeByEdge);
        }
    }
}

// ---- The sources

TEST(HardEdgesTest, AutoTakesSmoothingGroupsElseNormalsElseAnswersNoSmoothing) {
    const std::string scene = OneMeshScene(8, CubeEdges(), MixedFlags(12));
    // "s off" alone is no smoothing group: the normals decide.
    const std::string normalsOnly = "s off\n" + Cube({}, true, false);
    const Outcome byNormals = Transfer(normalsOnly, scene);
    EXPECT_EQ(byNormals.report.hardEdgesFrom, HardEdges::Normals);
    ExpectFlags(normalsOnly, scene, byNormals, true);

    const std::string both = Cube({"1", "1", "2", "2", "1", "1"}, true, true);
    const Outcome byGroups = Transfer(both, scene);
    EXPECT_EQ(byGroups.report.hardEdgesFrom, HardEdges::SmoothingGroups);
    ExpectFlags(both, scene, byGroups, false);

    // An "s" inside another line is no smoothing group line; one after a
    // CR LF line end is.
    const std::string lookalikes = "mtllib s 1.mtl\nusemtl s 2\ng s 3\n# s 4\n" + normalsOnly;
    EXPECT_EQ(Transfer(lookalikes, scene).report.hardEdgesFrom, HardEdges::Normals);
    const std::string afterCrLf = "# cube\r\ns 2\r\n" + Cube({}, true, false);
    EXPECT_EQ(Transfer(afterCrLf, scene).report.hardEdgesFrom, HardEdges::SmoothingGroups);

    const Outcome neither = Transfer(Cube({}), scene);
    EXPECT_EQ(neither.status, answers::Status::NoSmoothing);
    EXPECT_EQ(neither.scene, scene);
    EXPECT_FALSE(neither.report.meshSmoothingGroups);
    EXPECT_FALSE(neither.report.meshNormals);
}

// ---- Schedules, rules, dry runs, creases with flags

// However the transfer is scheduled (the scene copied ahead or not, the mesh
// read in one part or two, on a second thread or not), under either text
// rules, it writes the same bytes, and a dry run reports the same and
// writes nothing.
TEST(HardEdgesTest, EverySchedulePlaceAndDryRunAgree) {
    const int n = 30;
    const std::string obj = Grid(n);
    const maya::EdgeList edges = GridEdges(n);
    const std::string scene = OneMeshScene((n + 1) * (n + 1), edges, MixedFlags(edges.size()));
    for (text::TextRules rules : {text::kPosixRules, text::kWindowsRules}) {
        for (HardEdges from : {HardEdges::SmoothingGroups, HardEdges::Normals}) {
            SCOPED_TRACE(std::string(rules.windows ? "windows" : "posix") +
                         (from == HardEdges::Normals ? ", normals" : ", groups"));
            Asked setup;
            setup.from = from;
            setup.rules = rules;
            setup.schedule.copyAheadFrom = UINT64_MAX;
            setup.schedule.splitFrom = UINT64_MAX;
            const Outcome onePass = Transfer(obj, scene, setup);
            ASSERT_EQ(onePass.status, answers::Status::Done);
            if (!rules.windows) ExpectFlags(obj, scene, onePass, from == HardEdges::Normals);
            for (std::uint64_t splitAt : {std::uint64_t(0), std::uint64_t(obj.size() / 3), std::uint64_t(2000)}) {
                for (bool secondThread : {true, false}) {
                    for (std::uint64_t edgeListSplitAt : {std::uint64_t(UINT64_MAX), std::uint64_t(0),
                                                          std::uint64_t(splitAt / 2 + 1)}) {
                        Asked split = setup;
                        split.schedule = {0, 0, splitAt, secondThread};
                        if (edgeListSplitAt != UINT64_MAX) {
                            split.schedule.edgeListSplitFrom = 0;
                            split.schedule.edgeListSplitAt = edgeListSplitAt;
                            split.schedule.passOverFrom = 0;
                        }
                        const Outcome run = Transfer(obj, scene, split);
                        EXPECT_EQ(run.status, answers::Status::Done);
                        EXPECT_EQ(run.scene, onePass.scene) << splitAt << " " << secondThread << " " << edgeListSplitAt;
                        EXPECT_EQ(run.report.flags.changed, onePass.report.flags.changed);
                        EXPECT_EQ(run.report.flags.hardAfter, onePass.report.flags.hardAfter);
                    }
                }
            }
            Asked dry = setup;
            dry.dryRun = true;
            const Outcome dryRun = Transfer(obj, scene, dry);
            EXPECT_EQ(dryRun.status, answers::Status::Done);
            EXPECT_EQ(dryRun.scene, scene);
            EXPECT_EQ(dryRun.names, (std::vector<std::string>{"mesh.obj", "scene.ma"}));
            EXPECT_EQ(dryRun.report.flags.changed, onePass.report.flags.changed);
            EXPECT_EQ(dryRun.report.flags.hardAfter, onePass.report.flags.hardAfter);
        }
    }
}

// Creases and flags in one rewrite give what the two give one after the
// other, and the creases what the crease transfer alone gives: however the
// mesh is read, in one part or two, and wherever its group lines fall
// against its smoothing lines (a group that changes within a smoothing
// group and comes back, as well as the other way round).
TEST(HardEdgesTest, CreasesWithFlagsAreTheTwoRewritesInOne) {
    const int n = 30;
    // A group line before every fifth face, naming one of two groups by turns.
    const auto groupsWithin = [](const std::string& grid) {
        std::string obj;
        for (std::size_t at = 0, next, faces = 0; at < grid.size(); at = next) {
            next = grid.find('\n', at) + 1;
            if (grid[at] == 'f' && faces++ % 5 == 0) obj += faces % 2 ? "g within\n" : "g other\n";
            obj.append(grid, at, next - at);
        }
        return obj;
    };
    // Without relative references a later part is read to its end.
    const std::string absolute = Grid(n, false, false);
    for (const std::string& obj : {Grid(n), groupsWithin(Grid(n)), absolute, groupsWithin(absolute)}) {
        const maya::EdgeList edges = GridEdges(n);
        const std::string scene = OneMeshScene((n + 1) * (n + 1), edges, MixedFlags(edges.size()));
        Asked creasesOnly;
        creasesOnly.creases = true;
        creasesOnly.from = HardEdges::None;
        const Outcome creases = Transfer(obj, scene, creasesOnly);
        ASSERT_EQ(creases.status, answers::Status::Done);
        const Outcome thenFlags = Transfer(obj, creases.scene, {HardEdges::SmoothingGroups});
        ASSERT_EQ(thenFlags.status, answers::Status::Done);
        EXPECT_GT(thenFlags.report.flags.changed, 0);
        for (std::uint64_t splitAt : {UINT64_MAX, std::uint64_t(obj.size() / 3), std::uint64_t(2000)}) {
            for (bool secondThread : {true, false}) {
                SCOPED_TRACE(std::to_string(splitAt) + (secondThread ? " on two threads" : " on one"));
                Asked both = creasesOnly;
                both.from = HardEdges::SmoothingGroups;
                if (splitAt != UINT64_MAX) both.schedule = {0, 0, splitAt, secondThread};
                const Outcome inOne = Transfer(obj, scene, both);
                ASSERT_EQ(inOne.status, answers::Status::Done);
                EXPECT_EQ(inOne.scene, thenFlags.scene);
                EXPECT_EQ(inOne.report.creaseEdges, creases.report.creaseEdges);
                EXPECT_EQ(inOne.report.groupCount, creases.report.groupCount);
                EXPECT_EQ(inOne.report.flags.changed, thenFlags.report.flags.changed);
            }
        }
    }
}

// ---- Over a clone

// Where the scene's file system clones, the rewrite starts from a clone of
// the scene and writes only where it differs from the copy: under either
// rules, with a CR LF scene, lone LFs before or after the edge list (the
// first byte a copy by the Windows rules changes), a last line without its
// LF, creases with the flags or not, the bytes are those of the copy.
TEST(HardEdgesTest, OverACloneTheBytesAreTheCopys) {
    std::string why;
    const std::string xfs = mounts::Xfs("clones", why);
    if (xfs.empty()) GTEST_SKIP() << why;
    const int n = 12;
    const std::string obj = Grid(n);
    const maya::EdgeList edges = GridEdges(n);
    const std::string plain = OneMeshScene((n + 1) * (n + 1), edges, MixedFlags(edges.size()));
    std::string crlf;
    for (char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string loneBefore = crlf, loneAfter = crlf;
    loneBefore.erase(loneBefore.find("\r\n", loneBefore.find(".ed[") - 40), 1);
    loneAfter.erase(loneAfter.rfind("\r\n"), 1);
    const std::string unended = plain.substr(0, plain.size() - 1);
    const std::string crlfUnended = crlf.substr(0, crlf.size() - 2);
    const std::vector<std::string> scenes = {plain, crlf, loneBefore, loneAfter, unended, crlfUnended};
    for (text::TextRules rules : {text::kPosixRules, text::kWindowsRules})
        for (bool creases : {false, true})
            for (std::size_t i = 0; i < scenes.size(); ++i) {
                SCOPED_TRACE(std::string(rules.windows ? "windows" : "posix") + (creases ? ", creases" : "") +
                             ", scene " + std::to_string(i));
                Asked copy;
                copy.from = HardEdges::SmoothingGroups;
                copy.creases = creases;
                copy.rules = rules;
                copy.folder = xfs;
                copy.schedule.clone = false;
                Asked clone = copy;
                clone.schedule.clone = true;
                const Outcome copied = Transfer(obj, scenes[i], copy);
                const Outcome cloned = Transfer(obj, scenes[i], clone);
                ASSERT_EQ(copied.status, answers::Status::Done);
                EXPECT_FALSE(copied.report.cloned);
                EXPECT_EQ(cloned.status, answers::Status::Done);
                EXPECT_EQ(cloned.report.cloned, target::kClonesOnXfs);
                EXPECT_EQ(cloned.scene, copied.scene);
                EXPECT_EQ(cloned.report.flags.changed, copied.report.flags.changed);
                EXPECT_GT(cloned.report.flags.changed, 0);
                EXPECT_EQ(cloned.names, (std::vector<std::string>{"mesh.obj", "scene.ma"}));
            }
}

#ifdef __linux__
// The bytes of the file at `path` that share no block with another file.
std::int64_t UnsharedBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    std::vector<char> room(sizeof(fiemap) + 512 * sizeof(fiemap_extent));
    fiemap* map = reinterpret_cast<fiemap*>(room.data());
    std::int64_t unshared = 0;
    for (std::uint64_t at = 0;;) {
        std::memset(room.data(), 0, room.size());
        map->fm_start = at;
        map->fm_length = FIEMAP_MAX_OFFSET - at;
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = 512;
        if (ioctl(fd, FS_IOC_FIEMAP, map) != 0) {
            ::close(fd);
            return -1;
        }
        if (map->fm_mapped_extents == 0) break;
        bool last = false;
        for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            if (!(extent.fe_flags & FIEMAP_EXTENT_SHARED)) unshared += static_cast<std::int64_t>(extent.fe_length);
            at = extent.fe_logical + extent.fe_length;
            last = last || (extent.fe_flags & FIEMAP_EXTENT_LAST);
        }
        if (last) break;
    }
    ::close(fd);
    return unshared;
}

// A hard-edge rewrite of a large scene over a clone writes the blocks that
// hold the digits it changes, and no others: the new scene shares the rest
// with the old one (kept here by a hard link). The same with the creases,
// which the statement and what follows it add.
TEST(HardEdgesTest, OverACloneOnlyTheChangedBlocksAreWritten) {
    std::string why;
    const std::string xfs = mounts::Xfs("clones", why);
    if (xfs.empty()) GTEST_SKIP() << why;
    const int n = 12;
    const std::string obj = Grid(n);
    const maya::EdgeList edges = GridEdges(n);
    std::string scene = OneMeshScene((n + 1) * (n + 1), edges, MixedFlags(edges.size()));
    // Two megabytes of other nodes before the mesh and after it.
    std::string padding;
    for (int i = 0; padding.size() < (2u << 20); ++i)
        padding += "createNode transform -n \"pad" + std::to_string(i) + "\";\n";
    scene.insert(scene.find("createNode transform -n \"mesh\""), padding);
    scene += padding;
    for (bool creases : {false, true}) {
        SCOPED_TRACE(creases ? "creases" : "flags alone");
        Scratch scratch(xfs);
        scratch.write("mesh.obj", obj);
        scratch.write("scene.ma", scene);
        ASSERT_EQ(::link(scratch.path("scene.ma").c_str(), scratch.path("old.ma").c_str()), 0);
        transfer::CreaseRequest request;
        request.meshPath = scratch.path("mesh.obj");
        request.scenePath = scratch.path("scene.ma");
        request.rules = text::kPosixRules;
        request.creases = creases;
        request.hardEdges = HardEdges::SmoothingGroups;
        transfer::CreaseReport report;
        ASSERT_EQ(transfer::TransferCreases(request, &report).status, answers::Status::Done);
        ASSERT_TRUE(report.cloned);
        ASSERT_GT(report.flags.changed, 0);
        EXPECT_EQ(scratch.read("old.ma"), scene);
        const std::string now = scratch.read("scene.ma");
        // The blocks the changed digits stand in; with the creases, also
        // those from the statement's place on.
        std::set<std::size_t> blocks;
        for (std::size_t i = 0; i < std::min(now.size(), scene.size()); ++i)
            if (now[i] != scene[i]) blocks.insert(i / 4096);
        if (creases) {
            for (std::size_t b = scene.find(maya::EmptyCreaseStatement()) / 4096; b <= now.size() / 4096; ++b)
                blocks.insert(b);
        }
        const std::int64_t unshared = UnsharedBytes(scratch.path("scene.ma"));
        ASSERT_GE(unshared, 0);
        EXPECT_GT(unshared, 0);
        EXPECT_LE(unshared, static_cast<std::int64_t>(blocks.size()) * 4096);
        if (!creases) {
            EXPECT_LT(unshared, static_cast<std::int64_t>(scene.size() / 8));
        }
    }
}
#endif

}  // namespace

// However a crease transfer is scheduled (the scene cloned, copied ahead or
// not, the mesh read in one part or two, split anywhere, on a second thread
// or one after the other), it answers, writes and reports the same.
#include "transfer/CreaseTransfer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MayaScene.h"
#include "Mounts.h"
#include "Target.h"
#include "Scratch.h"
#include "pellando.h"

namespace {

using target::CrLf;

// A grid of n x n quads in blocks of 4 x 4, each block a group and its own
// smoothing group, faces written as v/vt/vn; every fifth face with relative
// references.
std::string GridMesh(int n) {
    std::string obj = "# grid\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) obj += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    obj += "vt 0 0\nvn 0 0 1\n";
    int face = 0;
    for (int by = 0; by < n; by += 4)
        for (int bx = 0; bx < n; bx += 4) {
            obj += "g block" + std::to_string(bx) + "_" + std::to_string(by) + "\ns " + std::to_string(bx + by) + "\n";
            for (int y = by; y < by + 4 && y < n; ++y)
                for (int x = bx; x < bx + 4 && x < n; ++x) {
                    const int v = y * (n + 1) + x + 1;
                    const int corners[4] = {v, v + 1, v + n + 2, v + n + 1};
                    obj += "f";
                    for (int c : corners) {
                        const int vertices = (n + 1) * (n + 1);
                        if (++face % 5 == 0) obj += " " + std::to_string(c - vertices - 1);
                        else obj += " " + std::to_string(c) + "/1/1";
                    }
                    obj += "\n";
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

struct Outcome {
    float result = 0;
    std::string scene;
    transfer::CreaseReport report;
    std::vector<std::string> names;
};

Outcome Transfer(const std::string& folder, const std::string& obj, const std::string& scene, char group,
                 const transfer::CreaseSchedule& schedule, bool dryRun, text::TextRules rules) {
    Scratch scratch(folder);
    scratch.write("mesh.obj", obj);
    scratch.write("scene.ma", scene);
    transfer::CreaseRequest request;
    request.meshPath = scratch.path("mesh.obj");
    request.scenePath = scratch.path("scene.ma");
    request.groupChar = group;
    request.rules = rules;
    request.dryRun = dryRun;
    request.listEdges = true;
    Outcome outcome;
    outcome.result = transfer::TransferCreases(request, &outcome.report, schedule).exportResult();
    outcome.scene = scratch.read("scene.ma");
    outcome.names = scratch.names();
    return outcome;
}

void ExpectSame(const Outcome& a, const Outcome& b, const std::string& what) {
    EXPECT_EQ(a.result, b.result) << what;
    EXPECT_TRUE(a.scene == b.scene) << what;
    EXPECT_EQ(a.names, b.names) << what;
    const transfer::CreaseReport &x = a.report, &y = b.report;
    EXPECT_EQ(x.groupCount, y.groupCount) << what;
    EXPECT_EQ(x.meshVertices, y.meshVertices) << what;
    EXPECT_EQ(x.creaseEdges, y.creaseEdges) << what;
    EXPECT_EQ(x.sceneRead, y.sceneRead) << what;
    EXPECT_EQ(x.meshNode, y.meshNode) << what;
    EXPECT_EQ(x.sceneVertices, y.sceneVertices) << what;
    EXPECT_EQ(x.sceneEdges, y.sceneEdges) << what;
    EXPECT_EQ(x.written, y.written) << what;
    EXPECT_EQ(x.placement, y.placement) << what;
    EXPECT_EQ(x.firstLine, y.firstLine) << what;
    EXPECT_EQ(x.lastLine, y.lastLine) << what;
    EXPECT_EQ(x.oldEdges, y.oldEdges) << what;
    EXPECT_EQ(x.writtenEdges.size(), y.writtenEdges.size()) << what;
    EXPECT_EQ(x.droppedEdges.size(), y.droppedEdges.size()) << what;
}

// Every schedule, in a folder of `parent`, against the one pass that
// copies the scene whole. `clones`, when known: whether the file system
// clones, so that every transfer that writes the scene starts from a clone.
void CheckEverySchedule(const std::string& parent, std::optional<bool> clones) {
    const int n = 24;
    const std::string obj = GridMesh(n);
    const maya::EdgeList edges = GridEdges(n);
    std::string twoMeshes;
    maya::AppendSceneStart(twoMeshes, "two.ma");
    for (const char* name : {"first", "second"}) {
        maya::AppendMeshStart(twoMeshes, name);
        maya::AppendEdgeList(twoMeshes, edges);
        maya::AppendFaceList(twoMeshes);
        twoMeshes += maya::EmptyCreaseStatement();
        maya::AppendMeshEnd(twoMeshes);
    }
    maya::AppendSceneEnd(twoMeshes, "two.ma");
    const std::string plain = maya::Scene(edges);
    std::string noStatement = plain;
    noStatement.erase(noStatement.find(maya::EmptyCreaseStatement()), std::string(maya::EmptyCreaseStatement()).size());
    std::string marked = maya::Scene(edges, "  \tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 1\n 5 1000  ;\n");
    // Line ends of every kind, a lone CR, and 0x1A bytes (the end of a file
    // under the Windows rules; unreadable there when anything else follows).
    std::string mixed = CrLf(plain);
    for (std::size_t at = mixed.find("\r\n"), n = 0; at != std::string::npos; at = mixed.find("\r\n", at + 1), ++n)
        if (n % 3 == 0) mixed.erase(at, 1);
    mixed.insert(mixed.find("requires"), "lone\rCR\n");
    // CR LF throughout but for one LF, after the statement or just before
    // it: the first byte a copy by the Windows rules changes.
    std::string loneAfter = CrLf(plain), loneBefore = loneAfter;
    loneAfter.erase(loneAfter.rfind("\r\n"), 1);
    loneBefore.erase(loneBefore.find("\r\n", loneBefore.find(".fc[")), 1);
    // Scenes that end, without their last LF, in the statement, and in the
    // edge list the statement is put after.
    const std::string statement = maya::EmptyCreaseStatement();
    const std::string endsInStatement = plain.substr(0, plain.find(statement) + statement.size() - 1);
    const std::string endsInEdges = noStatement.substr(0, noStatement.find("\tsetAttr -s 1 -ch 4") - 1);
    const std::vector<std::string> scenes = {plain, CrLf(plain), plain.substr(0, plain.size() - 1), noStatement,
                                             marked, twoMeshes, mixed, plain + "\x1a\x1a", loneAfter, loneBefore,
                                             endsInStatement, endsInEdges, mixed + "\x1a junk", "no edges here\n"};

    struct Choice {
        bool ahead;
        std::uint64_t splitAt;  // UINT64_MAX: one part
        bool thread;
        std::uint64_t edgeListAt;  // where the scene's edge list is split; UINT64_MAX: not split
    };
    const std::uint64_t middle = 0, nowhere = UINT64_MAX;
    const std::vector<Choice> choices = {
        {true, UINT64_MAX, true, nowhere},      {false, 0, true, middle},          {false, 1, true, 100},
        {false, obj.size() / 3, true, nowhere}, {true, obj.size() / 2, true, 3000}, {true, obj.size() - 5, true, 1},
        {true, 0, false, middle},               {true, obj.size() / 2, false, nowhere},
    };
    std::vector<transfer::CreaseSchedule> schedules;
    for (const Choice& c : choices) {
        transfer::CreaseSchedule s = transfer::DefaultSchedule();
        s.copyAheadFrom = c.ahead ? 0 : UINT64_MAX;
        s.splitFrom = c.splitAt == UINT64_MAX ? UINT64_MAX : 0;
        s.splitAt = c.splitAt == UINT64_MAX ? 0 : c.splitAt;
        s.secondThread = c.thread;
        if (c.edgeListAt != nowhere) {
            s.edgeListSplitFrom = 0;
            s.edgeListSplitAt = c.edgeListAt;
            s.passOverFrom = 0;  // the second part, taken, never read again where nothing else wants it
        }
        schedules.push_back(s);
    }


    // The one-pass schedule: nothing cloned or copied ahead, the mesh in one
    // part.
    transfer::CreaseSchedule onePass = transfer::DefaultSchedule();
    onePass.copyAheadFrom = onePass.splitFrom = UINT64_MAX;
    onePass.edgeListSplitFrom = INT64_MAX;
    onePass.clone = false;
    // A 0x1A byte in the middle of the mesh: the end of the input under the
    // Windows rules, with more text after it (unreadable, in any part).
    const std::string cut = obj.substr(0, obj.size() / 2) + "\x1a" + obj.substr(obj.size() / 2);
    for (text::TextRules rules : {text::kPosixRules, text::kWindowsRules})
    for (const std::string& mesh : {obj, CrLf(obj), obj + "\x1a", cut})
    for (std::size_t i = 0; i < scenes.size(); ++i)
        for (char group : {'g', 's'})
            for (bool dryRun : {false, true}) {
                // Every scene with the plain mesh; the other meshes with groups, written.
                if (mesh != obj && (group == 's' || dryRun)) continue;
                const Outcome expected = Transfer(parent, mesh, scenes[i], group, onePass, dryRun, rules);
                EXPECT_FALSE(expected.report.cloned);
                ASSERT_TRUE(expected.result > 0 || i == scenes.size() - 1 || i == scenes.size() - 2 ||
                            (mesh == cut && rules.windows))
                    << i;
                for (const transfer::CreaseSchedule& s : schedules) {
                    const std::string what = "scene " + std::to_string(i) + ", " + group + (dryRun ? ", dry" : "") +
                                             ", ahead " + std::to_string(s.copyAheadFrom == 0) + ", split at " +
                                             std::to_string(s.splitFrom == 0 ? s.splitAt : -1) + ", edge list at " +
                                             std::to_string(s.edgeListSplitFrom == 0 ? s.edgeListSplitAt : -1) +
                                             ", thread " + std::to_string(s.secondThread) +
                                             (rules.windows ? ", Windows rules" : "");
                    const Outcome outcome = Transfer(parent, mesh, scenes[i], group, s, dryRun, rules);
                    ExpectSame(outcome, expected, what);
                    // The plain scene's list of eight blocks is shared wherever it is split
                    // (where the mesh could be read).
                    if (i == 0 && expected.result > 0) {
                        EXPECT_EQ(outcome.report.edgeListInTwoParts, s.edgeListSplitFrom == 0) << what;
                    }
                    EXPECT_FALSE(expected.report.edgeListInTwoParts);
                    // A scene written is written over a clone where one can be made.
                    if (clones) {
                        EXPECT_EQ(outcome.report.cloned, *clones && !dryRun && expected.result > 0) << what;
                    }
                }
            }
}

TEST(CreaseScheduleTest, EveryScheduleAnswersWritesAndReportsTheSame) {
    Scratch scratch;
    CheckEverySchedule(scratch.path(), std::nullopt);
}

// Where the file system clones the scene, and only the part from the first
// change on is written over the clone, the scene's new bytes are those of
// the copy (the place of the first change under the Windows rules, a last
// line without its LF, bytes after a 0x1A included).
TEST(CreaseScheduleTest, EveryScheduleWritesOverACloneWhatACopyWouldHold) {
    std::string why;
    const std::string xfs = mounts::Xfs("clones", why);
    if (xfs.empty()) GTEST_SKIP() << why;
    CheckEverySchedule(xfs, target::kClonesOnXfs);
}

}  // namespace

#include "transfer/SceneRewrite.h"
#include "maya/SceneScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MayaScene.h"
#include "Scratch.h"
#include "pellando.h"

namespace {

using mesh::MakeEdge;

// A scene made of the pieces that decide what is read and replaced, odd ones
// included: edge lists inline and in blocks, several edge-count lines,
// marked, Maya and library statements over one or several lines, text where
// numbers should be, CR LF and lone CR, no LF at the end.
std::string RandomScene(unsigned& state) {
    auto next = [&state](unsigned range) { return ((state = state * 1103515245u + 12345u) >> 8) % range; };
    const char* pieces[] = {
        "createNode mesh -n \"aShape\";\n",
        "\tsetAttr -s 12 \".ed\";\n",
        "\tsetAttr \".ed[0:3]\"  0 1 0 1 2 0\n\t\t 2 3 0 3 0 0;\n",
        "\tsetAttr -s 4 \".ed[0:3]\"  3 2 0 1 0 0 0 2 1 1 3 0;\n",
        "\tsetAttr \".ed[4:5]\" 4 5 0\n\t\t 5 6 0 x\n",
        "\tsetAttr \".ed[6:7]\" 007 +6 0 -1 4\n",
        "\t\t 6 7 0;\n",
        "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n",
        "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 2\n\t\t0 1.9 \n\t\t3 1.9 ;\n",
        "  \tsetAttr \".cd\" old marker\n 1 1000  ;\n",
        "  setAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 1\n 2 1000  ;\r\n",
        "\tsetAttr \".cd\"\n",
        "\t\t4 1.9 \n",
        "\tsetAttr \".vt[0:3]\" 1 2 3 4;\n",
        "\t\tf 4 0 1 2 3\n",
        "x .ed[ y\r",
        "\r\n",
        ";\n",
    };
    std::string scene = "//Maya ASCII 2024 scene\n";
    for (int n = 1 + static_cast<int>(next(14)); n > 0; --n) scene += pieces[next(sizeof pieces / sizeof *pieces)];
    if (next(4) == 0) scene.pop_back();
    return scene;
}

// With the scene copied ahead (here at any size) and in one pass, a rewrite
// gives the same result and the same bytes.
TEST(SceneRewriteTest, CopyAheadGivesWhatOnePassGives) {
    Scratch scratch;
    mesh::EdgeSet creases;
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {3, 0}, {4, 5}, {6, 7}, {1, 1}, {-1, 4}})
        creases.insert(MakeEdge(a, b));
    unsigned state = 7;
    for (int round = 0; round < 400; ++round) {
        const std::string scene = RandomScene(state);
        for (text::TextRules rules : {text::kPosixRules, text::kWindowsRules}) {
            scratch.write("one.ma", scene);
            scratch.write("ahead.ma", scene);
            const answers::Status onePass = transfer::SceneRewrite(scratch.path("one.ma").c_str(), rules, false).finish(creases);
            transfer::SceneRewrite rewrite(scratch.path("ahead.ma").c_str(), rules, false);
            rewrite.copyAhead(nullptr);
            const answers::Status ahead = rewrite.finish(creases);
            ASSERT_EQ(ahead, onePass) << testing::PrintToString(scene) << rules.windows;
            ASSERT_EQ(scratch.read("ahead.ma"), scratch.read("one.ma")) << testing::PrintToString(scene) << rules.windows;
        }
    }
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"ahead.ma", "one.ma"}));
}

// A rewrite given up (the mesh had no crease edge, or failed) leaves the scene
// and its folder as they were, the copy begun or not.
TEST(SceneRewriteTest, UnfinishedRewriteLeavesTheScene) {
    Scratch scratch;
    const std::string scene = maya::Scene({{0, 1}, {1, 2}});
    scratch.write("scene.ma", scene);
    for (bool copyAhead : {true, false}) {
        {
            transfer::SceneRewrite rewrite(scratch.path("scene.ma").c_str(), platform::kTextRules, false);
            if (copyAhead) rewrite.copyAhead(nullptr);
        }
        EXPECT_EQ(scratch.read("scene.ma"), scene);
        EXPECT_EQ(scratch.names(), (std::vector<std::string>{"scene.ma"}));
    }
}

TEST(SceneRewriteTest, MissingSceneAnswersMinusOne) {
    Scratch scratch;
    mesh::EdgeSet creases;
    creases.insert(MakeEdge(0, 1));
    for (bool copyAhead : {true, false}) {
        transfer::SceneRewrite rewrite(scratch.path("missing.ma").c_str(), platform::kTextRules, false);
        if (copyAhead) rewrite.copyAhead(nullptr);
        EXPECT_EQ(rewrite.finish(creases), answers::Status::Failed);
    }
    EXPECT_TRUE(scratch.names().empty());
}

}  // namespace

namespace {

struct ScanResult {
    maya::StatementPlace place;
    std::vector<std::int64_t> numbers;
    std::int64_t edges = 0;
    std::string node;
    bool operator==(const ScanResult& o) const {
        return place.kind == o.place.kind && place.from == o.place.from && place.to == o.place.to &&
               place.announced == o.place.announced && numbers == o.numbers && edges == o.edges && node == o.node;
    }
};

ScanResult Result(const maya::SceneScan& scan) {
    ScanResult result;
    result.place = scan.place();
    scan.creaseNumbers().forEach([&result](std::int64_t n) { result.numbers.push_back(n); });
    result.edges = scan.edgeCount();
    result.node = scan.addressed().name;
    return result;
}

// The scan on text alone: the scene as one run of lines, as runs cut at any
// line, and line by line (places counted with one LF a line) finds the same
// statement place, edge numbers and mesh node.
TEST(SceneScanTest, RunsOfAnyLengthAndSingleLinesScanAlike) {
    mesh::EdgeSet creases;
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {3, 0}, {4, 5}, {6, 7}, {1, 1}, {-1, 4}})
        creases.insert(MakeEdge(a, b));
    unsigned state = 11;
    for (int round = 0; round < 300; ++round) {
        const std::string scene = RandomScene(state);
        maya::SceneScan whole(creases);
        whole.addLines(scene, 0);
        const ScanResult expected = Result(whole);

        maya::SceneScan single(creases);
        std::uint64_t at = 0;
        for (std::size_t start = 0; start < scene.size();) {
            std::size_t lf = scene.find('\n', start);
            if (lf == std::string::npos) lf = scene.size();
            single.addLine(std::string_view(scene).substr(start, lf - start), at, at + (lf - start) + 1);
            at += lf - start + 1;
            start = lf + 1;
        }
        ASSERT_TRUE(Result(single) == expected) << testing::PrintToString(scene);

        for (std::size_t cut = 0; cut < scene.size(); ++cut) {
            if (cut > 0 && scene[cut - 1] != '\n') continue;
            maya::SceneScan parted(creases);
            parted.addLines(std::string_view(scene).substr(0, cut), 0);
            parted.addLines(std::string_view(scene).substr(cut), cut);
            ASSERT_TRUE(Result(parted) == expected) << testing::PrintToString(scene) << " cut at " << cut;
        }
    }
}

// The scene of the worked example: the edge list starts at line 1; line 3
// holds the edges 0-1, 1-2, 2-3 and 3-0; lines 5 and 6 hold the marked
// statement. Crease edges 0-3 and 1-2 are edges 3 and 1; the statement's
// two lines are replaced.
TEST(SceneScanTest, TheWorkedExampleScene) {
    const std::string scene =
        "a\n\tsetAttr -s 4 \".ed\";\n\tsetAttr \".ed[0:3]\"\n 0 1 0 1 2 0 2 3 0 3 0 1;\nb\n"
        "  \tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 1\n 5 1000  ;\nc\n";
    mesh::EdgeSet creases;
    creases.insert(MakeEdge(0, 3));
    creases.insert(MakeEdge(1, 2));
    maya::SceneScan scan(creases);
    scan.addLines(scene, 0);
    const ScanResult result = Result(scan);
    EXPECT_EQ(result.numbers, (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(result.edges, 4);
    EXPECT_EQ(result.place.kind, maya::StatementPlace::Kind::Replaced);
    EXPECT_EQ(result.place.from, scene.find("  \tsetAttr"));
    EXPECT_EQ(result.place.to, scene.find("c\n"));
    EXPECT_EQ(result.place.announced, 1);
}

}  // namespace

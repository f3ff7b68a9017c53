#include "transfer/SceneRewrite.h"
#include "maya/SceneScan.h"
#include "maya/SceneFeed.h"
#include "files/TextReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MayaScene.h"
#include "Target.h"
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
        "\tsetAttr -s 2 -ch 8 \".fc[0:1]\" -type \"polyFaces\" \n",
        "\t\tmu 0 4 0 1 3 2;\n",
        "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n",
        "\tsetAttr \".io\" yes;\n",
        "\tsetAttr -s 4 \".vt\";\n",
        "createNode transform -n \"t\";\n",
        "select -ne :time1;\n",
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
    maya::SceneNode addressed;
    bool operator==(const ScanResult& o) const {
        const maya::SceneNode &a = addressed, &b = o.addressed;
        return place.kind == o.place.kind && place.from == o.place.from && place.to == o.place.to &&
               place.announced == o.place.announced && numbers == o.numbers && edges == o.edges && node == o.node &&
               a.ordinal == b.ordinal && a.vertices == b.vertices && a.edges == b.edges &&
               a.intermediate == b.intermediate && a.edgeList == b.edgeList && a.faceList == b.faceList;
    }
};

ScanResult Result(const maya::SceneScan& scan) {
    ScanResult result;
    result.place = scan.place();
    scan.creaseNumbers().forEach([&result](std::int64_t n) { result.numbers.push_back(n); });
    result.edges = scan.edgeCount();
    result.node = scan.addressed().name;
    result.addressed = scan.addressed();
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


// A stretch of an edge list read beside the scan, here from the text in
// memory, fed in runs of `linesARun` lines from a line the test picks.
class TextSplit final : public maya::EdgeListSplit {
public:
    TextSplit(const std::string& scene, const mesh::EdgeSmoothing* smoothing, std::uint64_t from, int linesARun)
        : scene_(scene), smoothing_(smoothing), from_(from), linesARun_(linesARun) {}

    std::uint64_t listStarts(std::uint64_t at, std::int64_t, std::int64_t, const maya::EdgeNumbers& numbers) override {
        part_.reset();
        if (from_ < at || from_ >= scene_.size()) return UINT64_MAX;
        part_.reset(new maya::EdgeListPart(numbers, smoothing_, true, from_));
        for (std::size_t start = from_; start < scene_.size();) {
            std::size_t end = start;
            for (int n = 0; n < linesARun_ && end < scene_.size(); ++n) {
                const std::size_t lf = scene_.find('\n', end);
                end = lf == std::string::npos ? scene_.size() : lf + 1;
            }
            if (!part_->addLines(std::string_view(scene_).substr(start, end - start), start)) break;
            start = end;
        }
        return from_;
    }
    const maya::EdgeListPart* take() override {
        if (part_ && part_->usable()) ++taken;
        return part_.get();
    }
    void drop() override { part_.reset(); }

    int taken = 0;

private:
    const std::string& scene_;
    const mesh::EdgeSmoothing* smoothing_;
    std::uint64_t from_;
    int linesARun_;
    std::unique_ptr<maya::EdgeListPart> part_;
};

struct FlagsResult {
    maya::FlagCounts counts;
    std::vector<std::int64_t> changes;
    std::vector<mesh::Edge> hard;
    bool operator==(const FlagsResult& o) const {
        const maya::FlagCounts &a = counts, &b = o.counts;
        return a.edges == b.edges && a.hardBefore == b.hardBefore && a.softBefore == b.softBefore &&
               a.hardAfter == b.hardAfter && a.softAfter == b.softAfter && a.otherFlags == b.otherFlags &&
               a.changed == b.changed && a.border == b.border && a.nonManifold == b.nonManifold &&
               a.unmatched == b.unmatched && changes == o.changes && hard == o.hard && o.consistent == consistent;
    }
    bool consistent = false;
};

// The scan of `scene`, fed in runs of `linesARun` lines, with a stretch read
// beside it from `from` (UINT64_MAX: none).
std::pair<ScanResult, FlagsResult> ScanWithPart(const std::string& scene, const mesh::EdgeSet& creases,
                                                const mesh::EdgeSmoothing& smoothing, std::uint64_t from,
                                                int linesARun, int* taken) {
    maya::SceneScan scan(creases);
    maya::EdgeFlags flags(smoothing);
    std::vector<mesh::Edge> hard;
    flags.listHard(&hard);
    scan.watchFlags(&flags);
    TextSplit split(scene, &smoothing, from, linesARun);
    if (from != UINT64_MAX) scan.readEdgeListsWith(&split);
    for (std::size_t start = 0; start < scene.size();) {
        std::size_t end = start;
        for (int n = 0; n < linesARun && end < scene.size(); ++n) {
            const std::size_t lf = scene.find('\n', end);
            end = lf == std::string::npos ? scene.size() : lf + 1;
        }
        scan.addLines(std::string_view(scene).substr(start, end - start), start);
        start = end;
    }
    scan.finish();
    if (taken) *taken += split.taken;
    FlagsResult result{flags.counts(), {}, hard, flags.consistent()};
    flags.changes().forEach([&result](std::int64_t at) { result.changes.push_back(at); });
    return {Result(scan), result};
}

// A stretch of the edge list read beside the scan, wherever it starts and
// whatever the lines are, leaves the scan with what it finds alone: the
// same statement place, crease edge numbers (an edge listed in both parts
// keeps its first number), node, flag counts, flags that change and hard
// edges. Scenes of odd pieces, and a scene as Maya writes one, where the
// stretch is taken from every block that follows a finished one.
TEST(SceneScanTest, AnEdgeListReadInTwoPartsScansAsOnePart) {
    mesh::EdgeSet creases;
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {3, 0}, {4, 5}, {6, 7}, {1, 1}, {-1, 4}, {30, 31}, {62, 31}})
        creases.insert(MakeEdge(a, b));
    // Flags: the edges of vertex 2 and 31 hard, 5-6 of one face, the rest soft.
    mesh::EdgeSet decided;
    std::vector<mesh::Edge> hardOnes = {MakeEdge(1, 2), MakeEdge(2, 3), MakeEdge(30, 31), MakeEdge(31, 32),
                                        MakeEdge(5, 6)};
    for (mesh::Edge e : hardOnes) decided.insert(e);
    std::vector<mesh::FlagAnswer> answers(decided.slotCount());
    for (mesh::Edge e : hardOnes)
        answers[decided.find(e)] = mesh::AnswerFor(e == MakeEdge(5, 6) ? 1 : 2, true);
    const mesh::EdgeSmoothing smoothing(decided, answers, mesh::AnswerFor(2, false), 0, true);

    const auto check = [&](const std::string& scene, int* taken) {
        const auto expected = ScanWithPart(scene, creases, smoothing, UINT64_MAX, 1 << 30, nullptr);
        for (std::size_t from = 0; from < scene.size(); ++from) {
            if (from > 0 && scene[from - 1] != '\n') continue;
            for (int linesARun : {1, 3, 1 << 30}) {
                const auto got = ScanWithPart(scene, creases, smoothing, from, linesARun, taken);
                ASSERT_TRUE(got.first == expected.first) << testing::PrintToString(scene) << " from " << from;
                ASSERT_TRUE(got.second == expected.second) << testing::PrintToString(scene) << " from " << from;
            }
        }
    };
    unsigned state = 5;
    int takenOdd = 0;
    for (int round = 0; round < 300; ++round) check(RandomScene(state), &takenOdd);
    EXPECT_GT(takenOdd, 100);
    // Block lines that say more than their edges: the scan reads that too.
    const std::string list = "createNode mesh -n \"aShape\";\n\tsetAttr -s 8 \".ed\";\n"
                             "\tsetAttr \".ed[0:1]\" 0 1 0 1 2 0;\n\tsetAttr \".ed[2:3]\" 2 3 0 3 0 0;\n";
    for (const char* more : {"\tsetAttr \".ed[4:4]\" 4 5 0; setAttr \".io\" yes;\n",
                             "\tsetAttr \".ed[4:4]\" 4 5 0; setAttr -s 9 \".vt\";\n",
                             "\tsetAttr \".ed[4:4]\" 4 5 0; setAttr \".fc[0]\" -type \"polyFaces\";\n",
                             "\tsetAttr \".ed[4:4]\" 4 5 0; setAttr -s 4 \".ed\";\n",
                             "\tsetAttr \".ed[4:4]\" 4 5 0;\n\t\t 6 7 0;\n\tsetAttr \".ed[5:5]\" 1 2 0;\n",
                             "\tsetAttr \".ed[4:4]\" 4 5 0\n\t\t 6 7 0 t\n\tsetAttr \".ed[5:5]\" 1 2 0;\n"}) {
        int taken = 0;
        check(list + more + list.substr(list.find("\tsetAttr \".ed[0")) + maya::EmptyCreaseStatement(), &taken);
    }

    // As Maya writes a mesh of 400 edges: blocks of 166, the flags on the
    // block lines and on their continuation lines; the edges of vertex 31
    // listed again in the last block.
    maya::EdgeList edges;
    for (int v = 0; v < 200; ++v) edges.emplace_back(v, v + 1), edges.emplace_back(v + 1, v + 40);
    edges.emplace_back(31, 30);
    edges.emplace_back(62, 31);
    for (const std::string& scene : {maya::Scene(edges), target::CrLf(maya::Scene(edges))}) {
        int taken = 0;
        check(scene, &taken);
        EXPECT_EQ(taken, 3 * 3) << "each block, fed in three ways";
    }
}


// Where nothing but the scan wants the scene's bytes, a stretch the scan
// takes from beside it is not read again, and the scan and the read end as
// one reading of every byte ends: the same findings, the same byte count,
// and the same answer to whether the last line has its LF, a stretch that
// runs to the end of the scene included. The lists are megabytes long, so
// that stretches end in later runs than they start in.
TEST(SceneScanTest, AStretchTakenIsPassedOverUnread) {
    Scratch scratch;
    mesh::EdgeSet creases;
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {30, 31}, {62, 31}, {150, 151}, {90000, 90001}})
        creases.insert(MakeEdge(a, b));
    maya::EdgeList edges;
    for (int v = 0; v < 90000; ++v) edges.emplace_back(v, v + 1), edges.emplace_back(v + 1, v + 400);
    edges.emplace_back(31, 30);
    const std::string whole = maya::Scene(edges);
    // A mesh node whose edge list and face list end the scene: the stretch
    // runs to its end.
    std::string bare;
    maya::AppendSceneStart(bare, "bare.ma");
    maya::AppendMeshStart(bare, "mesh");
    maya::AppendEdgeList(bare, edges);
    maya::AppendFaceList(bare);
    for (const std::string& scene : {whole, target::CrLf(whole), bare, bare.substr(0, bare.size() - 1),
                                     bare.substr(0, bare.size() - 2)}) {
        ASSERT_GT(scene.size(), std::size_t(2) << 20);
        scratch.write("scene.ma", scene);
        const auto feed = [&](std::uint64_t from, std::uint64_t& shown) {
            maya::SceneScan scan(creases);
            TextSplit split(scene, nullptr, from, 1 << 30);
            if (from != UINT64_MAX) scan.readEdgeListsWith(&split);
            files::TextReader reader;
            EXPECT_TRUE(reader.open(scratch.path("scene.ma").c_str(), text::kPosixRules));
            const files::RunsRead read = maya::FeedScene(
                reader, scan,
                [&shown](std::string_view run, std::uint64_t) {
                    shown += run.size();
                    return true;
                },
                nullptr, 0);
            scan.finish();
            return std::make_pair(Result(scan), read);
        };
        std::uint64_t all = 0;
        const auto expected = feed(UINT64_MAX, all);
        ASSERT_EQ(all, scene.size());
        // Every 97th block's line, and every line of the last blocks.
        std::vector<std::size_t> starts;
        const std::string block = "\tsetAttr \".ed[";
        for (std::size_t at = scene.find(block), n = 0; at != std::string::npos; at = scene.find(block, at + 1), ++n)
            if (n % 97 == 0) starts.push_back(at);
        for (std::size_t at = scene.rfind(block) - 3000; at < scene.size(); ++at)
            if (scene[at - 1] == '\n') starts.push_back(at);
        int passedOver = 0;
        for (std::size_t from : starts) {
            std::uint64_t shown = 0;
            const auto got = feed(from, shown);
            const std::string what = testing::PrintToString(scene.substr(scene.size() - 20)) + " from " +
                                     std::to_string(from);
            ASSERT_TRUE(got.first == expected.first) << what;
            EXPECT_EQ(got.second.bytes, expected.second.bytes) << what;
            EXPECT_EQ(got.second.lastLineEnded, expected.second.lastLineEnded) << what;
            EXPECT_EQ(got.second.whole, expected.second.whole) << what;
            if (shown < scene.size()) ++passedOver;
        }
        EXPECT_GT(passedOver, 5) << testing::PrintToString(scene.substr(scene.size() - 20));
    }
}

}  // namespace

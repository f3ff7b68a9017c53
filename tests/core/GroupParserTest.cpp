#include "transfer/CreaseTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ReferenceCreases.h"
#include "obj/GroupParser.h"
#include "platform/Platform.h"
#include "Scratch.h"
#include "pellando.h"

namespace {

using EdgePairs = std::set<std::pair<std::int32_t, std::int32_t>>;

EdgePairs Pairs(const mesh::EdgeSet& edges) {
    EdgePairs pairs;
    edges.forEach([&pairs](mesh::Edge e) { pairs.emplace(mesh::EdgeFirst(e), mesh::EdgeSecond(e)); });
    return pairs;
}

// The mesh as the crease transfer reads it (a dry run, against a scene of
// one edge): its status (0 for a mesh read whole, with or without crease
// edges), its groups and its crease edges, listed whether the scene holds
// them or not.
struct Read {
    float status = 0;
    int groupCount = 0;
    EdgePairs edges;
};

Read ReadByTransfer(const Scratch& scratch, char group, const transfer::CreaseSchedule& schedule,
                    text::TextRules rules) {
    transfer::CreaseRequest request;
    request.meshPath = scratch.path("mesh.obj");
    request.scenePath = scratch.path("scene.ma");
    request.groupChar = group;
    request.rules = rules;
    request.dryRun = true;
    request.listEdges = true;
    transfer::CreaseReport report;
    const float result = transfer::TransferCreases(request, &report, schedule).exportResult();
    Read read;
    read.status = result > 0 || result == PELLANDO_NO_CREASE_EDGES ? 0.0f : result;
    read.groupCount = report.groupCount;
    for (const auto* edges : {&report.writtenEdges, &report.droppedEdges})
        for (mesh::Edge e : *edges) read.edges.emplace(mesh::EdgeFirst(e), mesh::EdgeSecond(e));
    return read;
}

Read ReadInOnePart(const Scratch& scratch, char group, text::TextRules rules) {
    transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
    schedule.splitFrom = UINT64_MAX;
    return ReadByTransfer(scratch, group, schedule, rules);
}

// A mesh read in two parts at once, the tail from the line after `share` of
// its bytes on, or (share 0) after the estimated middle of its work.
Read ReadInTwoParts(const Scratch& scratch, char group, double share, text::TextRules rules) {
    transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
    schedule.splitFrom = 0;
    std::uint64_t size = 0;
    platform::RegularFileSize(scratch.path("mesh.obj").c_str(), size);
    schedule.splitAt = share > 0 ? std::max<std::uint64_t>(1, static_cast<std::uint64_t>(size * share)) : 0;
    return ReadByTransfer(scratch, group, schedule, rules);
}

// A mesh of the pieces real files have, and of the odd ones (tabs, signs,
// "/" in odd places, relative references, unreadable numbers, CR).
std::string RandomMesh(unsigned& state, int lines, int vertices) {
    auto next = [&state](unsigned range) { return ((state = state * 1103515245u + 12345u) >> 8) % range; };
    const char* pieces[] = {" ", "  ", "\t", "/", "//", "-", "+", "x", "0", "\r", "1", "2", "3", "12", "-1", "-2", "7/7/7"};
    std::string obj;
    for (int i = 0; i < lines; ++i) {
        switch (next(7)) {
        case 0: obj += "v 1 2 3"; break;
        case 1: obj += next(2) ? "g " : "s "; obj += std::to_string(next(4)); break;
        case 2: obj += next(4) ? "" : "vt 0 0"; break;
        case 3:
            obj += "f";
            for (int n = 3 + static_cast<int>(next(2)); n > 0; --n) obj += " " + std::to_string(1 + next(vertices)) + "/1/1";
            break;
        default:
            obj += next(8) ? "f " : (next(2) ? "f" : "f\t");
            for (int n = static_cast<int>(next(7)); n > 0; --n) obj += pieces[next(sizeof pieces / sizeof *pieces)];
            break;
        }
        obj += next(10) ? "\n" : "\r\n";
    }
    return obj;
}

// The library's reading, in one part and in two (split at `shares`), by
// both text rules, against the plain reading of the same rules.
void ExpectPlainReading(const Scratch& scratch, const std::string& obj, std::initializer_list<double> shares) {
    scratch.write("mesh.obj", obj);
    scratch.write("scene.ma", "\tsetAttr -s 1 \".ed[0:0]\"  0 1 0;\n");
    for (text::TextRules rules : {text::kPosixRules, text::kWindowsRules})
        for (char group : {'g', 's'}) {
            ReferenceBoundaries plain = ReferenceGroupBoundaries(obj, group, rules.windows);
            for (double share : shares) {
                const Read fast = share < 0 ? ReadInOnePart(scratch, group, rules)
                                            : ReadInTwoParts(scratch, group, share, rules);
                const std::string what = testing::PrintToString(obj.substr(0, 2000)) + " split at " +
                                         std::to_string(share) + (rules.windows ? ", Windows rules" : "");
                ASSERT_EQ(fast.status, plain.status) << what;
                ASSERT_EQ(fast.groupCount, plain.groups) << what;
                ASSERT_EQ(fast.edges, plain.edges) << what;
            }
        }
}

TEST(GroupParserTest, MatchesAPlainReadingOnRandomMeshes) {
    Scratch scratch;
    unsigned state = 2024;
    for (int round = 0; round < 300; ++round) {
        const int lines = 1 + static_cast<int>((state = state * 1103515245u + 12345u) >> 8) % 60;
        ASSERT_NO_FATAL_FAILURE(ExpectPlainReading(scratch, RandomMesh(state, lines, 12), {-1.0, 0.0, 0.1, 0.5, 0.9}));
    }
}

// Megabytes of them: runs of lines that span the split.
TEST(GroupParserTest, MatchesAPlainReadingOnALargeRandomMesh) {
    Scratch scratch;
    unsigned state = 77;
    ExpectPlainReading(scratch, RandomMesh(state, 200000, 3000), {0.0, 0.37});
}

}  // namespace

namespace {

// The limit of distinct group lines counts the groups of both parts, the
// tail's own and those it shares with the head, whatever the tail holds
// after them.
TEST(GroupParserTest, GroupLimitCountsBothParts) {
    Scratch scratch;
    auto groups = [](int from, int to) {
        std::string text;
        for (int group = from; group < to; ++group) text += "g part" + std::to_string(group) + "\nf 1 2 3\n";
        return text;
    };
    const std::string v = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
    struct Case {
        std::string obj;
        float status;
    };
    const std::vector<Case> cases = {
        {v + groups(0, 4000) + groups(4000, 8191) + groups(0, 8191), PELLANDO_OK},
        {v + groups(0, 4000) + groups(4000, 8192), PELLANDO_TOO_MANY_GROUPS},
        {v + groups(0, 8191) + groups(0, 100) + groups(8191, 8192), PELLANDO_TOO_MANY_GROUPS},
        {v + groups(0, 100) + groups(100, 8192) + "f -1 -2 -3\n", PELLANDO_TOO_MANY_GROUPS},
        {v + groups(0, 8000) + "f -1 -2 -3\n" + groups(8000, 8191), PELLANDO_OK},
    };
    scratch.write("scene.ma", "\tsetAttr -s 1 \".ed[0:0]\"  0 1 0;\n");
    for (const Case& c : cases) {
        scratch.write("mesh.obj", c.obj);
        for (double share : {0.2, 0.5, 0.9}) {
            const Read read = ReadInTwoParts(scratch, 'g', share, platform::kTextRules);
            EXPECT_EQ(read.status, c.status) << share;
            if (c.status == PELLANDO_OK) {
                EXPECT_EQ(read.groupCount, 8191) << share;
            }
        }
    }
}

}  // namespace

namespace {

// The mesh cut at `cut` (a line's start) into two parts, each read by a
// parser of its own and joined in file order: the part before reads on
// where a relative reference stopped the later one.
void ReadCut(const std::string& obj, std::size_t cut, char group, obj::SmoothingSource smoothing,
             obj::GroupBoundaries& read) {
    obj::GroupParser head(group, true, platform::kTextRules, smoothing);
    obj::GroupParser tail(group, false, platform::kTextRules, smoothing);
    ASSERT_EQ(head.parse(std::string_view(obj).substr(0, cut)), obj::GroupParser::End::Read);
    const std::string_view rest = std::string_view(obj).substr(cut);
    const obj::GroupParser::End end = tail.parse(rest);
    ASSERT_EQ(head.absorb(tail), obj::GroupParser::End::Read);
    if (end == obj::GroupParser::End::Relative) {
        ASSERT_EQ(head.parse(rest.substr(tail.stoppedWithin())), obj::GroupParser::End::Read);
    }
    read = head.merge();
}

// The parser on text alone: the mesh as one run of lines, and cut at every
// line into two parts (ReadCut), gives the plain reading's groups and edges.
void ExpectPartedReadingsPlain(const std::string& obj, char group) {
    const ReferenceBoundaries plain = ReferenceGroupBoundaries(obj, group);
    if (plain.status != 0) return;
    obj::GroupParser whole(group, true, platform::kTextRules);
    ASSERT_EQ(whole.parse(obj), obj::GroupParser::End::Read);
    obj::GroupBoundaries read = whole.merge();
    ASSERT_EQ(read.groupCount, plain.groups) << testing::PrintToString(obj);
    ASSERT_EQ(Pairs(read.edges), plain.edges) << testing::PrintToString(obj);

    std::vector<std::size_t> cuts = {0};
    for (std::size_t i = 0; i < obj.size(); ++i)
        if (obj[i] == '\n') cuts.push_back(i + 1);
    for (std::size_t cut : cuts) {
        ASSERT_NO_FATAL_FAILURE(ReadCut(obj, cut, group, obj::SmoothingSource::None, read));
        ASSERT_EQ(read.groupCount, plain.groups) << testing::PrintToString(obj) << " cut at " << cut;
        ASSERT_EQ(Pairs(read.edges), plain.edges) << testing::PrintToString(obj) << " cut at " << cut;
    }
}

TEST(GroupParserTest, APartedReadingOfTextGivesThePlainReading) {
    unsigned state = 99;
    for (int round = 0; round < 200; ++round) {
        const int lines = 1 + static_cast<int>((state = state * 1103515245u + 12345u) >> 8) % 30;
        const std::string obj = RandomMesh(state, lines, 9);
        for (char group : {'g', 's'}) ASSERT_NO_FATAL_FAILURE(ExpectPartedReadingsPlain(obj, group));
    }
}

// A face's edges are held until the next face has met them: an edge the two
// share is toggled by neither, the others as ever. Faces that share edges
// in every way that could go wrong: across a group line (both groups keep
// the edge), an edge met more than once, a face that a relative reference
// leaves to the part before after it met the face before, faces too large
// to be matched against.
TEST(GroupParserTest, EdgesSharedWithTheFaceBeforeCountAsEver) {
    std::string v;
    for (int i = 0; i < 45; ++i) v += "v 0 0 0\n";
    std::string large = "f";
    for (int i = 1; i <= 40; ++i) large += " " + std::to_string(i);
    std::string ring32 = "f";  // just as many edges as are matched against
    for (int i = 1; i <= 32; ++i) ring32 += " " + std::to_string(i);
    const std::vector<std::string> meshes = {
        "g a\nf 1 2 5 4\nf 2 3 6 5\nf 4 5 8 7\nf 5 6 9 8\n",
        "g a\nf 1 2 3\ng b\nf 3 2 4\ng a\nf 2 3 4\n",
        "g a\nf 1 2 3\nf 2 1 2 1\nf 1 2 3\n",
        "g a\nf 1 2 3\nf 1 2 3\nf 3 2 1\n",
        "g a\nf 1 2 3\nf 3 2 -1\nf 3 2 4\nf 4 3 -2/1/1 5\n",
        "g a\nf 1 2 3\nf 3 2 1 -1\n",
        "g a\n" + large + "\nf 2 1 41\nf 41 1 42\n" + large + "\n",
        "g a\nf 40 39 41\n" + large + "\n" + large + "\n",
        "g a\n" + ring32 + "\nf 32 1 33\nf 2 1 32\n" + ring32 + "\n",
        "g a\nf 1 1 2\nf 1 2 2\nf 2 1\nf 1\nf 1\n",
        "g a\nf 1 2 3\nv 0 0 0\ns 1\nf 3 2 -1\ng b\n\nf 2 3 4\nf 4 3 2\n",
    };
    for (const std::string& mesh : meshes)
        for (char group : {'g', 's'}) ASSERT_NO_FATAL_FAILURE(ExpectPartedReadingsPlain(v + mesh, group));
}

// The same by smoothing groups: the mesh in two parts, cut at every line,
// gives the answers of one reading and the same sum of its face edges (a
// part's face with a relative reference, left to the part before, counts
// there alone). The faces name normals, so that they are read by their edges
// alone, the toggles of faces that follow each other paired.
TEST(GroupParserTest, APartedReadingBySmoothingGroupsGivesTheWholeReading) {
    unsigned state = 7;
    auto next = [&state](unsigned range) { return ((state = state * 1103515245u + 12345u) >> 8) % range; };
    constexpr int kVertices = 7;
    for (int round = 0; round < 150; ++round) {
        std::string obj = "vn 0 0 1\n";
        for (int i = 0; i < kVertices; ++i) obj += "v 0 0 0\n";
        for (int line = static_cast<int>(next(24)); line >= 0; --line) {
            switch (next(6)) {
            case 0: obj += next(3) ? "s " + std::to_string(next(3)) : std::string("s off"); break;
            case 1: obj += next(2) ? "g a" : "g b"; break;
            default:
                obj += "f";
                for (int n = 3 + static_cast<int>(next(2)); n > 0; --n)
                    obj += " " + (next(12) ? std::to_string(1 + next(kVertices)) : std::string("-1")) + "//1";
            }
            obj += "\n";
        }
        for (char group : {'g', '\0'}) {
            obj::GroupParser whole(group, true, platform::kTextRules, obj::SmoothingSource::Groups);
            ASSERT_EQ(whole.parse(obj), obj::GroupParser::End::Read);
            const obj::GroupBoundaries one = whole.merge();
            for (std::size_t cut = 0; cut < obj.size(); ++cut) {
                if (cut > 0 && obj[cut - 1] != '\n') continue;
                obj::GroupBoundaries two;
                ASSERT_NO_FATAL_FAILURE(ReadCut(obj, cut, group, obj::SmoothingSource::Groups, two));
                const std::string what = testing::PrintToString(obj) + " cut at " + std::to_string(cut);
                ASSERT_EQ(two.smoothing.meshSum(), one.smoothing.meshSum()) << what;
                ASSERT_EQ(Pairs(two.edges), Pairs(one.edges)) << what;
                for (std::int32_t a = 0; a < kVertices; ++a)
                    for (std::int32_t b = a + 1; b < kVertices; ++b) {
                        const mesh::FlagAnswer x = one.smoothing.answer(mesh::MakeEdge(a, b));
                        const mesh::FlagAnswer y = two.smoothing.answer(mesh::MakeEdge(a, b));
                        ASSERT_EQ(y.choice, x.choice) << what << " edge " << a << "-" << b;
                        ASSERT_EQ(int(y.faces), int(x.faces)) << what << " edge " << a << "-" << b;
                    }
            }
        }
    }
}

}  // namespace

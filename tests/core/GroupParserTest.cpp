#include "transfer/CreaseTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ReferenceCreases.h"
#include "transfer/MeshFile.h"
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

obj::GroupBoundaries ReadInOnePart(const std::string& path, char group) {
    transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
    schedule.splitFrom = UINT64_MAX;
    return transfer::ReadGroupBoundaries(path.c_str(), group, schedule);
}

// A mesh read in two parts at once, the tail from the line after `share` of
// its bytes on, or (share 0) from where the second thread finds the work
// left halved.
obj::GroupBoundaries ReadInTwoParts(const std::string& path, char group, double share) {
    transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
    schedule.splitFrom = 0;
    std::uint64_t size = 0;
    platform::RegularFileSize(path.c_str(), size);
    schedule.splitAt = share > 0 ? std::max<std::uint64_t>(1, static_cast<std::uint64_t>(size * share)) : 0;
    return transfer::ReadGroupBoundaries(path.c_str(), group, schedule);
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

// The library's reading, in one part and in two (split at `shares`), against
// the plain reading of the same rules.
void ExpectPlainReading(const Scratch& scratch, const std::string& obj, std::initializer_list<double> shares) {
    scratch.write("mesh.obj", obj);
    for (char group : {'g', 's'}) {
        ReferenceBoundaries plain = ReferenceGroupBoundaries(obj, group);
        for (double share : shares) {
            obj::GroupBoundaries fast = share < 0 ? ReadInOnePart(scratch.path("mesh.obj"), group)
                                                      : ReadInTwoParts(scratch.path("mesh.obj"), group, share);
            ASSERT_EQ(fast.status, plain.status) << testing::PrintToString(obj.substr(0, 2000)) << share;
            ASSERT_EQ(fast.groupCount, plain.groups) << testing::PrintToString(obj.substr(0, 2000)) << share;
            ASSERT_EQ(Pairs(fast.edges), plain.edges) << testing::PrintToString(obj.substr(0, 2000)) << share;
        }
    }
}

TEST(GroupBoundariesTest, MatchesAPlainReadingOnRandomMeshes) {
    Scratch scratch;
    unsigned state = 2024;
    for (int round = 0; round < 300; ++round) {
        const int lines = 1 + static_cast<int>((state = state * 1103515245u + 12345u) >> 8) % 60;
        ASSERT_NO_FATAL_FAILURE(ExpectPlainReading(scratch, RandomMesh(state, lines, 12), {-1.0, 0.0, 0.1, 0.5, 0.9}));
    }
}

// Megabytes of them: a run of lines that the head is reading when the second
// thread chooses where the tail begins.
TEST(GroupBoundariesTest, MatchesAPlainReadingOnALargeRandomMesh) {
    Scratch scratch;
    unsigned state = 77;
    ExpectPlainReading(scratch, RandomMesh(state, 200000, 3000), {0.0, 0.37});
}

}  // namespace

namespace {

// The limit of distinct group lines counts the groups of both parts, the
// tail's own and those it shares with the head, whatever the tail holds
// after them.
TEST(GroupBoundariesTest, GroupLimitCountsBothParts) {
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
    for (const Case& c : cases) {
        scratch.write("mesh.obj", c.obj);
        for (double share : {0.2, 0.5, 0.9}) {
            obj::GroupBoundaries read = ReadInTwoParts(scratch.path("mesh.obj"), 'g', share);
            EXPECT_EQ(read.status, c.status) << share;
            if (c.status == PELLANDO_OK) {
                EXPECT_EQ(read.groupCount, 8191) << share;
            }
        }
    }
}

}  // namespace

namespace {

// The parser on text alone: the mesh as one run of lines, and cut at a line
// into two parts, each read by a parser of its own and joined in file order
// (the part before reads on where a relative reference stopped the later
// one), gives the plain reading's groups and edges.
TEST(ObjGroupParserTest, APartedReadingOfTextGivesThePlainReading) {
    unsigned state = 99;
    for (int round = 0; round < 200; ++round) {
        const int lines = 1 + static_cast<int>((state = state * 1103515245u + 12345u) >> 8) % 30;
        const std::string obj = RandomMesh(state, lines, 9);
        for (char group : {'g', 's'}) {
            const ReferenceBoundaries plain = ReferenceGroupBoundaries(obj, group);
            if (plain.status != 0) continue;
            obj::GroupParser whole(group, true);
            ASSERT_EQ(whole.parse(obj), obj::GroupParser::End::Read);
            obj::GroupBoundaries read = whole.merge();
            ASSERT_EQ(read.groupCount, plain.groups) << testing::PrintToString(obj);
            ASSERT_EQ(Pairs(read.edges), plain.edges) << testing::PrintToString(obj);

            std::vector<std::size_t> cuts = {0};
            for (std::size_t i = 0; i < obj.size(); ++i)
                if (obj[i] == '\n') cuts.push_back(i + 1);
            for (std::size_t cut : cuts) {
                obj::GroupParser head(group, true), tail(group, false);
                ASSERT_EQ(head.parse(std::string_view(obj).substr(0, cut)), obj::GroupParser::End::Read);
                const std::string_view rest = std::string_view(obj).substr(cut);
                const obj::GroupParser::End end = tail.parse(rest);
                ASSERT_EQ(head.absorb(tail), obj::GroupParser::End::Read);
                if (end == obj::GroupParser::End::Relative) {
                    ASSERT_EQ(head.parse(rest.substr(tail.stoppedWithin())), obj::GroupParser::End::Read);
                }
                read = head.merge();
                ASSERT_EQ(read.groupCount, plain.groups) << testing::PrintToString(obj) << " cut at " << cut;
                ASSERT_EQ(Pairs(read.edges), plain.edges) << testing::PrintToString(obj) << " cut at " << cut;
            }
        }
    }
}

}  // namespace

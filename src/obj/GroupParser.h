// The OBJ side of a transfer, on text in memory: the groups of a mesh and
// the edges on each group's boundary, and (with a SmoothingReader) its
// smoothing edge by edge, in the same reading. It knows nothing of files or
// threads; CreaseTransfer.cpp feeds it a file and decides how.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "answers/Answers.h"
#include "mesh/EdgeSet.h"
#include "mesh/EdgeSmoothing.h"
#include "mesh/PairedToggles.h"
#include "obj/Smoothing.h"
#include "text/TextRules.h"

namespace obj {

// At most this many distinct group lines are numbered.
constexpr int kMaxGroups = 8191;

// What reading a mesh gives.
struct GroupBoundaries {
    answers::Status status = answers::Status::Done;  // or Failed, TooManyGroups
    int groupCount = 0;                              // distinct group lines read
    std::int64_t vertexLines = 0;                    // "v" + blank lines read
    std::int64_t faceLines = 0;                      // "f" lines read
    mesh::EdgeSet edges;                             // the crease edges: every group's boundary, merged
    // With a smoothing source: its answers for a scene's edges, and what
    // the mesh has to read them from.
    mesh::EdgeSmoothing smoothing;
    bool sawSmoothingGroup = false;  // a smoothing group line other than "s off" and "s 0"
    bool sawNormal = false;          // a face corner that names a normal
};

// Reads OBJ lines: a line whose first byte is the group character starts
// (or returns to) the group named by its whole text, and every face toggles
// its edges in its group's edge set, so each group keeps the edges its faces
// use an odd number of times: where it meets another group, and the open
// border. A mesh may be read in parts, each by a parser of its own, and the
// parts joined in file order (absorb).
class GroupParser {
public:
    enum class End {
        Read,           // all of the lines
        TooManyGroups,  // a new group line beyond kMaxGroups
        Relative,       // (a later part) a face with a relative reference: the vertex lines before the part
                        // are not known, so that line and the rest are left to the part before
    };

    // The first part's faces before any group line belong to group 0, the
    // first group's number; a later part's go to slot 0, the group in force
    // where the part begins, known once the part before is read.
    // Lines are read by `rules`: under the Windows rules a group line's text
    // ends before the CR of its CR LF.
    // `groupChar` 0 reads no groups. With a smoothing source, the
    // smoothing is read beside the groups: a later part by groups must
    // begin at a smoothing group line (a face before one ends the part as a
    // relative reference does).
    GroupParser(char groupChar, bool first, text::TextRules rules, SmoothingSource smoothing = SmoothingSource::None);

    // No groups, and the smoothing of the edges of `edges` read exactly (see
    // SmoothingReader), the whole mesh in one part.
    GroupParser(text::TextRules rules, SmoothingSource smoothing, mesh::EdgeSet edges);

    // Reads a run of whole lines, each with its LF but the mesh's last line,
    // which may have none.
    End parse(std::string_view lines);

    // After a Relative end: where in the run the face line not read begins.
    std::size_t stoppedWithin() const { return stoppedWithin_; }

    // Distinct group lines and vertex lines ("v" and a blank) read.
    int groups() const { return groups_; }
    std::int64_t vertexLines() const { return vertexLines_; }
    std::int64_t faceLines() const { return faceLines_; }

    // Takes in the part that follows this one, read to its end or to a
    // Relative end, as if this part had read on: its groups are numbered
    // after this part's, its edges toggled into the same groups' sets.
    // TooManyGroups when the groups together are too many.
    End absorb(GroupParser& later);

    // The crease edges: every numbered group's edge set, merged.
    GroupBoundaries merge();

private:
    End parseWithSmoothing(std::string_view lines);
    bool groupLine(const char* p, const char* lf, const char* end);
    void toggleCorners();
    void flushPairs();  // the edges held into their set: the current group's, or the segment
    void foldSegment();

    char groupChar_;
    text::TextRules rules_;
    bool first_;
    std::unordered_map<std::string, int> slots_;  // group line text -> slot
    std::vector<std::string> texts_;              // a later part's texts by slot (slot 0: none)
    std::vector<mesh::EdgeSet> edges_;            // by slot; one small set per group, so that the set
                                                  // being toggled stays in the cache
    int current_ = 0;
    int groups_ = 0;  // distinct group lines
    std::int64_t vertexLines_ = 0;
    std::int64_t faceLines_ = 0;
    std::int64_t faceLinesFolded_ = 0;  // faceLines_ at the smoothing's last fold
    std::size_t stoppedWithin_ = 0;
    mesh::PairedToggles pairs_;        // the last face's edges, held back (with smoothing, the segment's)
    std::vector<mesh::Edge> toggled_;  // with smoothing, a later part's edges of the face being read
    std::unique_ptr<SmoothingReader> smoothing_;
    std::vector<Corner> corners_;  // of the face being read, with smoothing
};

}  // namespace obj

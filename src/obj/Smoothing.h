// The smoothing of an OBJ mesh, edge by edge, on text in memory: from its
// smoothing group lines ("s 1", "s off") or from the normals its faces'
// corners name ("f 1//4 2//5 3//6"). Read beside the groups by GroupParser,
// which hands it the lines and faces; it knows nothing of files or threads.
//
// The rule: an edge of two faces is hard when the two are in different
// smoothing groups, or either has none ("s off", "s 0", or no "s" line before
// it); by normals, when at either end the two faces' corners name normals
// that differ (by more than 1e-4 in a coordinate once each is made of length
// one: an exporter that writes the same normal twice makes no hard edge), a
// corner without a normal counting as no smoothing. It is soft otherwise. An
// edge of one face, or of more than two, is neither.
//
// Two ways to read. Toggling keeps, for each smoothing group, the edges its
// faces use an odd number of times (every face without smoothing counted on
// its own): what stays is where smoothing breaks, and the open border; the
// other edges are taken for soft, which mesh::EdgeSmoothing checks by sums.
// Exact reading counts, for every edge of a given set (the scene's), the
// faces that use it and their smoothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mesh/EdgeCounter.h"
#include "mesh/EdgeSet.h"
#include "mesh/EdgeSmoothing.h"
#include "mesh/KeyedEdgeSet.h"

namespace obj {

enum class SmoothingSource {
    None,     // not read
    Groups,   // smoothing group lines
    Normals,  // the corners' normals
};

// A face's (or a corner pair's) smoothing where it has none.
constexpr std::uint64_t kNoSmoothing = UINT64_MAX;

// Whether the line from p to its LF (or end) `lf` is a smoothing group line:
// "s" alone, or "s" and a blank, tab or CR.
inline bool IsSmoothingLine(const char* p, const char* lf) {
    return *p == 's' && (p + 1 == lf || p[1] == ' ' || p[1] == '\t' || p[1] == '\r');
}

// A corner of a face: its vertex and its normal (-1: none), zero-based.
struct Corner {
    std::int32_t vertex;
    std::int32_t normal;
};

class SmoothingReader {
public:
    // Toggling, for the first part of a mesh or a later one (which must
    // begin at a smoothing group line when read by groups).
    SmoothingReader(SmoothingSource source, bool first);
    // Exact reading of the edges of `edges`.
    SmoothingReader(SmoothingSource source, mesh::EdgeSet edges);

    SmoothingSource source() const { return source_; }
    bool exactly() const { return exactly_; }

    // An "s" line, without its line end (read for its smoothing by groups;
    // seen by normals).
    void smoothingLine(std::string_view line);
    // A "vn" line from its "vn" to its LF or `end`.
    void normalLine(const char* line, const char* end);
    std::int64_t normalLines() const { return first_ ? static_cast<std::int64_t>(normals_.size() / 3) : -1; }

    // Whether a face here would have a known smoothing: false for a later
    // part's face before its first smoothing group line.
    bool knowsFace() const { return source_ != SmoothingSource::Groups || keyKnown_; }

    // A face's corners, in order; the last closes it.
    void face(const Corner* corners, std::size_t count);

    // Whether a face may be read by its edges alone (groupEdge): by groups,
    // toggling, its smoothing known, and the mesh seen to name normals
    // (what else the corners would tell).
    bool byGroupsAlone() const { return source_ == SmoothingSource::Groups && !exactly_ && keyKnown_ && sawNormal_; }
    // An edge of a face so read, in the face's order. (Here: the hot loop of
    // reading a mesh by groups.)
    void groupEdge(mesh::Edge e) {
        if (mesh::EdgeFirst(e) == mesh::EdgeSecond(e)) return;
        if (inSegment_)
            segmentEdge(e);
        else
            noneEdge(e);
    }

    // Whether the faces read now are toggled in the segment: the run of
    // faces since the last smoothing group line (or fold), of a smoothing
    // group. A reader of groups beside the smoothing may then leave a
    // face's edges to the segment alone and fold the segment into its group
    // too (foldSegment): one toggle an edge instead of two.
    bool inSegment() const { return inSegment_; }
    // An edge of two vertices of a face in the segment.
    void segmentEdge(mesh::Edge e) {
        countEdge(e);
        segment_.toggle(e);
    }
    // The same in two steps, for a reader that pairs the toggles of faces
    // that follow each other first (see mesh::PairedToggles): every edge
    // counted, and those left toggled in the segment.
    void countEdge(mesh::Edge e) { sum_ += mesh::EdgeMix(e); }
    void uncountEdge(mesh::Edge e) { sum_ -= mesh::EdgeMix(e); }
    void toggleSegment(mesh::Edge e) { segment_.toggle(e); }
    // An edge of two vertices of a face without smoothing.
    void noneEdge(mesh::Edge e) {
        sum_ += mesh::EdgeMix(e);
        none_.add(e);
    }
    // Toggles what the segment kept into its smoothing group's edges and,
    // when not null, into `group` (the edges of the group its faces are
    // in); the segment starts over. `faces`: the faces read since the last
    // fold, where known.
    void foldSegment(mesh::EdgeSet* group = nullptr, std::uint64_t faces = UINT64_MAX);

    // Takes in the part that follows this one, as GroupParser::absorb does.
    void absorb(SmoothingReader& later);

    // Toggling: what was read, as answers for a scene's edges.
    mesh::EdgeSmoothing decide();
    // Exact reading: the answers for the edges given.
    mesh::EdgeSmoothing decideExactly();

    // Whether the mesh has what each source reads: a smoothing group line
    // other than "s off" and "s 0", a corner that names a normal.
    bool sawSmoothingGroup() const { return sawGroup_; }
    bool sawNormal() const { return sawNormal_; }

private:
    struct EdgeFaces {
        std::uint32_t faces = 0;                              // faces that use the edge
        std::uint32_t none = 0;                               // of them, without smoothing
        std::uint64_t key[2] = {kNoSmoothing, kNoSmoothing};  // the first two's smoothing
    };

    void edge(std::int32_t a, std::int32_t b, std::uint64_t key);
    std::uint64_t keyOf(std::string_view value);
    bool sameSmoothing(std::uint64_t a, std::uint64_t b) const;
    bool sameNormal(std::uint32_t a, std::uint32_t b) const;
    mesh::FlagAnswer answerFor(const EdgeFaces& faces) const;

    SmoothingSource source_;
    bool first_;
    bool sawGroup_ = false;
    bool sawNormal_ = false;
    std::uint64_t sum_ = 0;  // EdgeMix of every face edge, once for each face

    // By groups: the group in force, the edges its faces since its line
    // toggled (a small set that stays in the cache, folded into the group's
    // own at the next line), and each group's edges.
    std::uint64_t key_ = kNoSmoothing;
    bool keyKnown_;
    bool inSegment_ = false;  // key_ is a smoothing group, read by toggling
    mesh::EdgeSet segment_;
    std::unordered_map<std::uint64_t, mesh::EdgeSet> byKey_;
    std::unordered_map<std::string, std::uint64_t> texts_;  // keys of group names that are no number
    // By normals: (edge, the two corners' normals) pairs.
    mesh::KeyedEdgeSet keyed_;
    std::vector<float> normals_;  // x, y, z of each "vn" line read, made of length one
    // Faces without smoothing, each edge counted.
    mesh::EdgeCounter none_;

    // Exact reading.
    bool exactly_ = false;
    mesh::EdgeSet exactEdges_;
    std::vector<EdgeFaces> exact_;  // by slot of exactEdges_
};

}  // namespace obj

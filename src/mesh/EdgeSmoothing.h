// What a mesh's smoothing makes of each edge of a scene's edge list: hard
// (the smoothing breaks there), soft (smoothed across), or left as the
// scene has it (an edge of one face, of more than two, or of none).
//
// A reading of the mesh keeps only the edges it can decide apart from the
// others: those where smoothing breaks and the open border. Every other
// edge of the mesh is taken for an edge of two faces smoothed across it.
// That guess is checked as a whole: the mesh's edges, each counted once for
// every face it has, must sum to the scene's edges, each counted for the
// faces its answer assumes (EdgeMix makes the sums). Where the sums differ
// (a scene edge the mesh lacks, a mesh edge the scene lacks, an edge of more
// than two faces of the same smoothing), the edges are decided one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/EdgeSet.h"

namespace mesh {

enum class FlagChoice : std::uint8_t {
    Hard,         // two faces whose smoothing breaks at the edge
    Soft,         // two faces smoothed across it
    Border,       // one face: the scene's flag stays
    NonManifold,  // more than two faces: the scene's flag stays
    Unmatched,    // no face of the mesh uses it: the scene's flag stays
};

struct FlagAnswer {
    FlagChoice choice = FlagChoice::Unmatched;
    std::uint8_t faces = 0;  // the faces the answer takes the edge to have (at most 255)
};

// The number an edge adds to the sums, once for each face that uses it:
// a 64-bit mix, so that two different collections of edges sum alike only
// by a chance of about one in 2^64.
inline std::uint64_t EdgeMix(Edge e) {
    std::uint64_t z = e + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class EdgeSmoothing {
public:
    // Answers `bySlot` (by slot of `edges`) for the edges of `edges`, and
    // `absent` for every other one. `meshSum`: the sum of EdgeMix over the
    // mesh's face edges, once for each face; `exact`: the answers were found
    // edge by edge, and need no sum to check them.
    EdgeSmoothing(EdgeSet edges, std::vector<FlagAnswer> bySlot, FlagAnswer absent, std::uint64_t meshSum, bool exact);
    EdgeSmoothing() : EdgeSmoothing(EdgeSet(), {}, FlagAnswer(), 0, true) {}

    FlagAnswer answer(Edge e) const {
        const std::uint64_t run = (e >> 32) >> runShift_;
        if (run >= runCount_ || !(runs_[run / 64] >> (run % 64) & 1)) return absent_;
        const std::size_t bit = static_cast<std::size_t>((e * 0xD6E8FEB86659FD93ull) >> filterShift_);
        if (!(filter_[bit / 64] >> (bit % 64) & 1)) return absent_;
        const std::size_t slot = edges_.find(e);
        return slot == EdgeSet::npos ? absent_ : bySlot_[slot];
    }

    std::uint64_t meshSum() const { return meshSum_; }
    bool exact() const { return exact_; }
    std::size_t decided() const { return edges_.size(); }

private:
    EdgeSet edges_;
    std::vector<FlagAnswer> bySlot_;
    FlagAnswer absent_;
    std::uint64_t meshSum_;
    bool exact_;
    // A bit for every run of 2^runShift_ vertex numbers that holds the
    // smaller vertex of a decided edge: a scene lists its edges vertex by
    // vertex, more or less, so that the bits asked for next are mostly in
    // the cache line asked for last; most edges stop there.
    std::vector<std::uint64_t> runs_;
    std::uint64_t runCount_ = 0;
    unsigned runShift_ = 0;
    // Then a bit for every decided edge's hash: these bits stay in the
    // cache where the set does not.
    std::vector<std::uint64_t> filter_;
    unsigned filterShift_ = 48;
};

// The answer for an edge that `faces` faces use: `broken` says whether the
// smoothing breaks between the two, where there are two.
inline FlagAnswer AnswerFor(std::uint32_t faces, bool broken) {
    FlagAnswer answer;
    answer.faces = static_cast<std::uint8_t>(faces > 255 ? 255 : faces);
    answer.choice = faces == 0   ? FlagChoice::Unmatched
                    : faces == 1 ? FlagChoice::Border
                    : faces > 2  ? FlagChoice::NonManifold
                    : broken     ? FlagChoice::Hard
                                 : FlagChoice::Soft;
    return answer;
}

}  // namespace mesh

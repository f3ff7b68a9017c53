// A face's edges on their way into a toggled edge set, held back one face.
//
// Faces that follow each other in a mesh file mostly share an edge (a row
// of a grid, a strip), and an edge toggled twice leaves a set as it was: so
// each edge of a face is first matched against the edges of the face
// before, still held here, and a pair that meets never reaches the set.
// What a set holds at the end is the same; it is reached by half the
// toggles on a grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/EdgeSet.h"

namespace mesh {

class PairedToggles {
public:
    // An edge of the face being read.
    void add(Edge e) {
        for (std::size_t i = 0; i < matched_; ++i) {
            if (before_[i] == e && !(met_ >> i & 1)) {
                met_ |= std::uint32_t(1) << i;
                return;
            }
        }
        face_.push_back(e);
    }

    // The face is read whole: the edges of the face before that none of
    // its edges met go to `toggle(e)`, and its own edges wait for the next.
    template <class Toggle>
    void endFace(Toggle&& toggle) {
        for (std::size_t i = 0; i < before_.size(); ++i)
            if (i >= matched_ || !(met_ >> i & 1)) toggle(before_[i]);
        before_.swap(face_);
        face_.clear();
        met_ = 0;
        // A large face is not matched against: its edges go on at once.
        matched_ = before_.size() <= kMatched ? before_.size() : 0;
    }

    // The face being read is left unread: what it met is given back.
    void dropFace() {
        face_.clear();
        met_ = 0;
    }

    // Every edge held goes to `toggle(e)`: before the set it belongs to is
    // changed or read. No face may be being read.
    template <class Toggle>
    void flush(Toggle&& toggle) {
        for (Edge e : before_) toggle(e);
        before_.clear();
        matched_ = 0;
    }

    bool empty() const { return before_.empty() && face_.empty(); }

private:
    static constexpr std::size_t kMatched = 32;  // one bit each in met_

    std::vector<Edge> before_;  // the face before's edges
    std::vector<Edge> face_;    // the face being read's edges that met none of them
    std::size_t matched_ = 0;   // how many of before_ are matched against
    std::uint32_t met_ = 0;     // which of before_ an edge of the face being read met
};

}  // namespace mesh
